/*
 * Tests RawEventHeader for versions 0 and 1: the words of a fresh header, a table of setters and
 * getters, the word-7 flags, the 40-bit event number, wrap-around, version-0 refusals, version
 * detection, printing and copying. Headers built over a caller's array are expected to write
 * straight into it, so most tests compare that array with the expected words.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "ExceptionText.h"
#include "RawRecords/RawEventHeader.h"
#include "RecordWords.h"
#include "WordText.h"

using rawrecords::RawEventHeader;
using rawrecords::version_t;

namespace {

// Each case sets `word` to `before`, calls `set` with `value`, then expects the word to become
// `after` and `get` to return `readBack`.
struct FieldCase {
  const char* name;
  version_t version;
  bool (RawEventHeader::*set)(uint32_t);
  uint32_t (RawEventHeader::*get)() const;
  uint32_t value;
  uint32_t word;
  uint32_t before;
  uint32_t after;
  uint32_t readBack;
};

std::vector<FieldCase> fieldCases() {
  using H = RawEventHeader;
  // For example, subrun 63 into word 4 holding 0xC0000000 gives 0xFF000000, because 63 << 24 is
  // 0x3F000000 and bits 30-31 are kept. Subrun 64 stores 0 because only its low 6 bits fit.
  return {
      {"data logger keeps version", 1, &H::setDataLoggerID, &H::getDataLoggerID, 0x1FFFF, 2, 0x00000001, 0xFFFF0001,
       0xFFFF},
      {"run number 24 bits", 0, &H::setRunNumber, &H::getRunNumber, 0x1234567, 3, 0xAB000000, 0xAB234567, 0x234567},
      {"run type top byte", 0, &H::setRunType, &H::getRunType, 0x1FF, 3, 0x00FFFFFF, 0xFFFFFFFF, 0xFF},
      {"configuration index", 0, &H::setConfigIDX, &H::getConfigIDX, 0x12345, 4, 0, 0x2345, 0x2345},
      {"partition cut to 8 bits", 0, &H::setPartition, &H::getPartition, 0x1FF, 4, 0, 0x00FF0000, 0xFF},
      {"subrun 64 stores 0", 0, &H::setSubrun, &H::getSubrun, 64, 4, 0x3F000000, 0, 0},
      {"subrun 63 leaves bits 30-31", 1, &H::setSubrun, &H::getSubrun, 63, 4, 0xC0000000, 0xFF000000, 63},
      {"event number low word", 0, &H::setEventNumberLo, &H::getEventNumberLo, 0xDEADBEEF, 5, 0, 0xDEADBEEF,
       0xDEADBEEF},
      {"event number high 8 bits keep type", 0, &H::setEventNumberHi, &H::getEventNumberHi, 0x1FF, 6, 0x7F000000,
       0x7F0000FF, 0xFF},
      {"event type top byte", 1, &H::setEventType, &H::getEventType, 0x5A, 6, 0x12, 0x5A000012, 0x5A},
      {"event size whole word", 0, &H::setEventSize, &H::getEventSize, 0xFFFFFFFF, 1, 0, 0xFFFFFFFF, 0xFFFFFFFF},
      {"data block number keeps flags", 0, &H::setDataBlockNumber, &H::getDataBlockNumber, 0x10005, 7, 0xE0000000,
       0xE0000005, 5},
      {"trigger filled 2 stores 0", 1, &H::setTriggerFilled, &H::getTriggerFilled, 2, 7, 0x10000000, 0, 0},
      {"trigger filled 3 stores 1", 1, &H::setTriggerFilled, &H::getTriggerFilled, 3, 7, 0, 0x10000000, 1},
      {"tail filled bit 27", 1, &H::setTailFilled, &H::getTailFilled, 1, 7, 0x0000FFFF, 0x0800FFFF, 1},
  };
}

}  // namespace

TEST(EventHeader, FreshHeadersHoldMarkersSizeAndVersion) {
  for (version_t v : {0, 1}) {
    SCOPED_TRACE(v);
    RawEventHeader header(v);
    // A fresh header is the doubled marker, size 8, the version in word 2 and five zero words.
    EXPECT_EQ(recordWords(header), (std::vector<uint32_t>{0xB3C7B3C7, 8, static_cast<uint32_t>(v), 0, 0, 0, 0, 0}));
    EXPECT_EQ(header.getTailVersion(), 0);
  }
  // Version -1 is unknown: the header reports one word of data and prints only a notice.
  RawEventHeader unknown(-1);
  EXPECT_EQ(unknown.sizeofdata(), 1u);
  std::ostringstream out;
  unknown.print(out);
  EXPECT_EQ(out.str(), "RawRecord is of unknown version\n");
}

TEST(EventHeader, FieldTableBothVersions) {
  for (const FieldCase& c : fieldCases()) {
    SCOPED_TRACE(c.name);
    std::vector<uint32_t> words(8, 0);
    words[c.word] = c.before;
    std::vector<uint32_t> expected = words;
    expected[c.word] = c.after;
    RawEventHeader header(words.data(), c.version);
    // Every table setter returns true even when it cuts the value down to fit its field.
    EXPECT_TRUE((header.*c.set)(c.value));
    EXPECT_EQ(words, expected);
    EXPECT_EQ((header.*c.get)(), c.readBack);
  }
}

TEST(EventHeader, FlagsOfWordSeven) {
  std::vector<uint32_t> words(8, 0);
  RawEventHeader header(words.data(), 1);
  header.setEventIncomplete(true);
  EXPECT_EQ(words[7], 0x20000000u);
  header.setMonteCarloFlag(true);
  header.setCRCCalculationUsed(true);
  // Event incomplete is bit 29, Monte Carlo bit 30 and CRC used bit 31; clearing Monte Carlo
  // leaves 0xA0000000.
  EXPECT_EQ(words[7], 0xE0000000u);
  EXPECT_TRUE(header.isEventIncomplete() && header.getMonteCarloFlag() && header.isCRCCalculationUsed());
  header.setMonteCarloFlag(false);
  EXPECT_EQ(words[7], 0xA0000000u);
}

TEST(EventHeader, FortyBitEventNumber) {
  std::vector<uint32_t> words(8, 0);
  words[6] = 0x7F000000;  // event type
  RawEventHeader header(words.data(), 0);
  // The low 32 bits 0x3456789A go to word 5 and the top 8 bits 0x12 go to the low byte of word 6,
  // keeping the event type 0x7F above them.
  header.setEventNumber(0x123456789AULL);
  EXPECT_EQ(words[5], 0x3456789Au);
  EXPECT_EQ(words[6], 0x7F000012u);
  EXPECT_EQ(header.getEventNumber(), 0x123456789AULL);

  struct Case {
    uint64_t from;
    uint64_t to;
  };
  // Advancing 0xFFFFFFFFFF wraps to 0, and advancing 0xFFFFFFFF carries into the high byte; the
  // event type survives each step.
  const Case steps[] = {{0xFFFFFFFFFFULL, 0}, {0xFFFFFFFFULL, 0x100000000ULL}, {7, 8}};
  for (const Case& c : steps) {
    header.setEventNumber(c.from);
    header.advanceEventNumber();
    EXPECT_EQ(header.getEventNumber(), c.to) << std::hex << c.from;
    EXPECT_EQ(header.getEventType(), 0x7Fu);
  }
  header.setEventNumber(0xAB00000001ULL);  // bits above 40 are cut
  EXPECT_EQ(header.getEventNumber(), 0xAB00000001ULL & 0xFFFFFFFFFFULL);
}

TEST(EventHeader, BookkeepingWraps) {
  std::vector<uint32_t> words(8, 0);
  words[7] = 0xE000FFFF;
  words[1] = 0xFFFFFFFE;
  RawEventHeader header(words.data(), 1);
  // The data block number in the low 16 bits wraps from 0xFFFF to 0, and the flag bits stay set.
  header.advanceDataBlockNumber();
  EXPECT_EQ(words[7], 0xE0000000u);
  // The event size wraps modulo 2^32: 0xFFFFFFFE + 3 gives 1.
  header.addEventSize(3);
  EXPECT_EQ(words[1], 1u);
}

TEST(EventHeader, VersionZeroRefusesTheFlagsOfVersionOne) {
  RawEventHeader header(0);
  const std::vector<uint32_t> before = recordWords(header);
  struct Case {
    const char* name;
    std::function<void()> call;
  };
  const Case cases[] = {
      {"getTriggerFilled", [&] { header.getTriggerFilled(); }},
      {"setTriggerFilled", [&] { header.setTriggerFilled(1); }},
      {"getTailFilled", [&] { header.getTailFilled(); }},
      {"setTailFilled", [&] { header.setTailFilled(1); }},
  };
  // Each version-1-only call must throw this text and leave the header words unchanged.
  for (const Case& c : cases)
    expectThrowsWith(c.call, std::string("\nFunction ") + c.name + "  is Not allowed for version 0.");
  EXPECT_EQ(recordWords(header), before);
}

TEST(EventHeader, VersionFromWordTwoAndRefusedVersions) {
  // Word 2 holds the version 1 in its low half and data logger 7 in its high half.
  const uint32_t words[8] = {0xB3C7B3C7, 8, 0x00070001, 0, 0, 0, 0, 0};
  EXPECT_EQ(RawEventHeader::figureOutTheVersionStatic(words), 1);
  // Version -1 makes the header take its version from the words.
  RawEventHeader view(words, -1);
  EXPECT_EQ(view.getVersion(), 1u);
  EXPECT_EQ(view.getDataLoggerID(), 7u);
  expectThrowsWith([] { RawEventHeader h(2); }, "The version is 2. Whereas the maximum version allowed is 1");
  // The thrown text also carries the signature of the function that refused the version.
  expectThrowsWith([] { RawEventHeader h(2); }, "virtual bool rawrecords::RawEventHeader::setFunctionPointers()");
}

TEST(EventHeader, PrintsSeventeenOrNineteenFieldsOnOneLine) {
  const std::string fields =
      "\nRawEvent Header: MarkerLeft=46023 MarkerRight=46023 Version=%V DataLoggerID=3"
      " RunNumber=1000 RunType=2 ConfigIDX=9 Partition=1 Subrun=4 EventNumberLo=5"
      " EventNumberHi=1 EventType=0 EventSize=8 DataBlockNumber=0 isEventIncomplete=0"
      " MonteCarloFlag=1 isCRCCalculationUsed=0";
  for (version_t v : {0, 1}) {
    SCOPED_TRACE(v);
    RawEventHeader header(v);
    header.setDataLoggerID(3);
    header.setRunNumber(1000);
    header.setRunType(2);
    header.setConfigIDX(9);
    header.setPartition(1);
    header.setSubrun(4);
    // 0x100000005 splits into EventNumberLo=5 and EventNumberHi=1 in the printed line.
    header.setEventNumber(0x100000005ULL);
    header.setMonteCarloFlag(true);
    if (v == 1) header.setTriggerFilled(1);
    std::string expected = fields;
    expected.replace(expected.find("%V"), 2, std::to_string(v));
    // Only version 1 prints the trigger-filled and tail-filled fields, giving 19 fields instead of
    // 17.
    if (v == 1) expected += " isTriggerFilled=1 isTailFilled=0";
    const std::vector<uint32_t> w = recordWords(header);
    // The raw words follow twice: once as hex on one line, then in binary with one word per line.
    expected += "\nRAW:";
    for (uint32_t word : w) expected += " " + hexText(word);
    expected += "\nRAW:";
    for (uint32_t word : w) expected += "\n" + binaryText(word);
    std::ostringstream out;
    header.print(out);
    EXPECT_EQ(out.str(), expected);
  }
}

TEST(EventHeader, CopiesOwnWordsAndViews) {
  RawEventHeader own(1);
  own.setRunNumber(77);
  RawEventHeader copy(own);
  // Copying a header that owns its words gives the copy its own buffer with equal contents.
  EXPECT_TRUE(copy.isInternalBuffer());
  EXPECT_NE(copy.getBuffer(), own.getBuffer());
  EXPECT_EQ(recordWords(copy), recordWords(own));

  std::vector<uint32_t> words = recordWords(own);
  RawEventHeader view(words.data(), 1);
  RawEventHeader viewCopy(own);
  // Assigning a view makes the target refer to the same external array as the view.
  viewCopy = view;
  EXPECT_EQ(viewCopy.getBuffer(), words.data());

  RawEventHeader learner(-1);
  // A header of unknown version learns version 1 from the words it reads.
  learner.readData(words.data());
  EXPECT_EQ(learner.getVersion(), 1u);
  EXPECT_EQ(recordWords(learner), words);
}
