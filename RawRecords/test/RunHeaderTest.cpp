/*
 * Tests the run header and run tail records, each held as 25 32-bit words. Covered here: the fresh
 * words, how each setter cuts its value into its bits of one word, and the 40-bit universal event
 * numbers split over two words. Also covered: OR-ing trigger types, wrapping counters, the
 * checksum written on close, views versus owning copies, the version learnt from word 4, and the
 * print layout. ExposedHeader makes the protected setters public so one table of member pointers
 * can drive every field check against a whole-word comparison.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ExceptionText.h"
#include "RawRecords/RawRunHeader.h"
#include "RawRecords/RawRunTail.h"
#include "WordText.h"

using rawrecords::RawRunHeader;
using rawrecords::RawRunTail;

namespace {

// A header holds kQuor then kB3C7 in words 0 and 1; a tail holds kTail in both and puts kB3C7,
// kQuor in words 22 and 23.
const uint32_t kQuor = 0x726F7551;
const uint32_t kB3C7 = 0x37433342;
const uint32_t kTail = 0x4C494154;

// Copies exactly sizeofdata() words from wherever the record's buffer is, own or caller's; a
// RawRunTail is passed here too, through its conversion to RawRunHeader.
std::vector<uint32_t> wordsOf(const RawRunHeader& record) {
  const uint32_t* w = static_cast<const uint32_t*>(record.getBuffer());
  return std::vector<uint32_t>(w, w + record.sizeofdata());
}

// Expected words of a fresh version-0 header: markers in words 0 and 1, the run size 25 in word 15
// because the header counts its own words, and zeros elsewhere.
std::vector<uint32_t> freshHeaderWords() {
  std::vector<uint32_t> words(25, 0);
  words[0] = kQuor;
  words[1] = kB3C7;
  words[15] = 25;
  return words;
}

// Same as a fresh header except for the markers: kTail in words 0 and 1, and the header's two
// markers in words 22 and 23, the words the reserved 1 and 2 fields use.
std::vector<uint32_t> freshTailWords() {
  std::vector<uint32_t> words(25, 0);
  words[0] = kTail;
  words[1] = kTail;
  words[15] = 25;
  words[22] = kB3C7;
  words[23] = kQuor;
  return words;
}

// Opens the marker setters for the field table.
class ExposedHeader : public RawRunHeader {
 public:
  using RawRunHeader::RawRunHeader;
  using RawRunHeader::setMarkerHi;
  using RawRunHeader::setMarkerLo;
  using RawRunHeader::setReserved1;
  using RawRunHeader::setReserved2;
  using RawRunHeader::setVersion;
};

// One row per field: the value passed to the setter, the word index it lands in, that word's
// content before and after, and what the getter then returns.
struct FieldCase {
  const char* name;
  bool (ExposedHeader::*set)(uint32_t);
  uint32_t (ExposedHeader::*get)() const;
  uint32_t value;
  uint32_t word;
  uint32_t before;  // the word before the setter; every other word is 0xA5A5A5A5
  uint32_t after;
  uint32_t readBack;
};

}  // namespace

TEST(RunHeader, FreshHeaderAndTailWords) {
  RawRunHeader header(0);
  EXPECT_EQ(wordsOf(header), freshHeaderWords());
  EXPECT_EQ(header.sizeofdata(), 25u);
  EXPECT_TRUE(header.isInternalBuffer());

  RawRunTail tail(0);
  EXPECT_EQ(wordsOf(tail), freshTailWords());

  // Re-initialising resets only version, run size and markers; a tail keeps its markers.
  tail.setRunNumber(7);
  tail.setRunSize(99);
  tail.init();
  // After init the run size in word 15 is back from 99 to 25, while word 2 still holds the run
  // number 7.
  std::vector<uint32_t> expected = freshTailWords();
  expected[2] = 7;
  EXPECT_EQ(wordsOf(tail), expected);
}

// Every row starts from 25 words of 0xA5A5A5A5, with only the field's own word set to `before`. A
// setter that wrote another word or bits outside its field therefore fails the whole-vector
// comparison.
TEST(RunHeader, FieldTableCutsToTheField) {
  typedef ExposedHeader H;
  // Oversized values are masked, not refused, and the setter still returns true. For example, run
  // number 0x01000000 over 0xFF000005 clears the low 24 bits, keeps run type 0xFF, and gives
  // 0xFF000000 and a read-back of 0. Subrun 64 is 0x40, which the 6-bit field at bits 24-29 stores
  // as 0. Flag value 3 sets only bit 31 and reads back 1.
  const FieldCase cases[] = {
      {"run number cut to 24 bits, run type kept", &H::setRunNumber, &H::getRunNumber, 0x01000000, 2, 0xFF000005,
       0xFF000000, 0},
      {"run type", &H::setRunType, &H::getRunType, 0x1AB, 2, 0x00FFFFFF, 0xABFFFFFF, 0xAB},
      {"config index", &H::setConfigIDX, &H::getConfigIDX, 0x12345, 3, 0, 0x2345, 0x2345},
      {"partition", &H::setPartition, &H::getPartition, 0x1FF, 3, 0, 0x00FF0000, 0xFF},
      {"subrun 64 stores 0", &H::setSubrun, &H::getSubrun, 64, 3, 0x3F000000, 0, 0},
      {"subrun leaves bit 30 and the flag", &H::setSubrun, &H::getSubrun, 5, 3, 0xC0000000, 0xC5000000, 5},
      {"configuration block flag", &H::setConfigurationBlockSet, &H::getConfigurationBlockSet, 3, 3, 0, 0x80000000, 1},
      {"version 8 bits", &H::setVersion, &H::getVersion, 0x1FF, 4, 0, 0xFF, 0xFF},
      {"run control version", &H::setRunControlVersion, &H::getRunControlVersion, 0x1FF, 4, 0, 0xFF00, 0xFF},
      {"run control id", &H::setRunControlID, &H::getRunControlID, 0x1FFFF, 4, 0x000000FF, 0xFFFF00FF, 0xFFFF},
      {"data logger version 12 bits", &H::setDataLoggerVersion, &H::getDataLoggerVersion, 0x1FFF, 5, 0, 0xFFF, 0xFFF},
      {"data logger id leaves bits 12-15", &H::setDataLoggerID, &H::getDataLoggerID, 0x1234, 5, 0x0000F000, 0x1234F000,
       0x1234},
      {"run start time", &H::setRunStartTime, &H::getRunStartTime, 0xDEADBEEF, 6, 0, 0xDEADBEEF, 0xDEADBEEF},
      {"subrun start time", &H::setSubRunStartTime, &H::getSubRunStartTime, 1, 7, 0, 1, 1},
      {"subrun end time", &H::setSubRunEndTime, &H::getSubRunEndTime, 2, 8, 0, 2, 2},
      {"run end time", &H::setRunEndTime, &H::getRunEndTime, 3, 9, 0, 3, 3},
      {"total events", &H::setTotalEvents, &H::getTotalEvents, 4, 10, 0, 4, 4},
      {"universal start high 8 bits", &H::setUniversalEventStartHi, &H::getUniversalEventStartHi, 0x1FF, 12, 0xFFFFFF00,
       0xFFFFFFFF, 0xFF},
      {"universal end high 8 bits", &H::setUniversalEventEndHi, &H::getUniversalEventEndHi, 0x123, 14, 0, 0x23, 0x23},
      {"run size", &H::setRunSize, &H::getRunSize, 1000, 15, 25, 1000, 1000},
      {"trigger version 12 bits", &H::setTriggerVersion, &H::getTriggerVersion, 0x1001, 16, 0, 1, 1},
      {"trigger controller id", &H::setTriggerCtrlID, &H::getTriggerCtrlID, 0xBEEF, 16, 0xFFF, 0xBEEF0FFF, 0xBEEF},
      {"valid trigger types low 24 bits", &H::setValidTriggerTypesLow, &H::getValidTriggerTypesLow, 0xFFFFFFFF, 17, 0,
       0x00FFFFFF, 0x00FFFFFF},
      {"trigger modifier 6 bits", &H::setVTMod, &H::getVTMod, 0x7F, 17, 0, 0x3F000000, 0x3F},
      {"simulation flag", &H::setTriggerMC, &H::getTriggerMC, 1, 17, 0x40000000, 0xC0000000, 1},
      {"valid trigger types high", &H::setValidTriggerTypesHigh, &H::getValidTriggerTypesHigh, 0x80000001, 18, 0,
       0x80000001, 0x80000001},
      {"valid trigger types high 2", &H::setValidTriggerTypesHigh2, &H::getValidTriggerTypesHigh2, 5, 19, 0, 5, 5},
      {"trigger list index", &H::setTriggerListIDX, &H::getTriggerListIDX, 6, 20, 0, 6, 6},
      {"prescale list index", &H::setTriggerPrescaleListIDX, &H::getTriggerPrescaleListIDX, 7, 21, 0, 7, 7},
      {"reserved 1", &H::setReserved1, &H::getReserved1, kB3C7, 22, 0, kB3C7, kB3C7},
      {"reserved 2", &H::setReserved2, &H::getReserved2, kQuor, 23, 0, kQuor, kQuor},
      {"checksum word", &H::setCRC, &H::getCRC, 0x12345678, 24, 0, 0x12345678, 0x12345678},
      {"first marker", &H::setMarkerHi, &H::getMarkerHi, kTail, 0, 0, kTail, kTail},
      {"second marker", &H::setMarkerLo, &H::getMarkerLo, kTail, 1, 0, kTail, kTail},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint32_t> words(25, 0xA5A5A5A5);
    words[c.word] = c.before;
    std::vector<uint32_t> expected = words;
    expected[c.word] = c.after;
    // A view over the vector, so each setter writes straight into `words`.
    ExposedHeader header(words.data(), 0);
    EXPECT_TRUE((header.*c.set)(c.value));
    EXPECT_EQ(words, expected);
    EXPECT_EQ((header.*c.get)(), c.readBack);
  }
}

// Start and end are each split into a full low word (11 or 13) and an 8-bit high field (12 or 14),
// so only bits 0-39 survive.
TEST(RunHeader, FortyBitUniversalEventNumbers) {
  struct Case {
    const char* name;
    uint64_t value;
    uint32_t lo, hi;
    uint64_t readBack;
  };
  // For example, 0x123456789A gives low word 0x3456789A and high byte 0x12. Bit 40 alone gives 0
  // in both words and reads back 0.
  const Case cases[] = {
      {"40 bits", 0x123456789AULL, 0x3456789A, 0x12, 0x123456789AULL},
      {"2^40 reads back as 0", 1ULL << 40, 0, 0, 0},
      {"bits above 39 dropped", 0xFFFFFF0000000001ULL, 1, 0, 1},
      {"largest", 0xFFFFFFFFFFULL, 0xFFFFFFFF, 0xFF, 0xFFFFFFFFFFULL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint32_t> words(25, 0);
    words[12] = words[14] = 0xFFFFFF00;  // bits beyond the 8-bit high fields stay
    RawRunHeader header(words.data(), 0);
    EXPECT_TRUE(header.setUniversalEventStart(c.value));
    EXPECT_TRUE(header.setUniversalEventEnd(c.value));
    EXPECT_EQ(words[11], c.lo);
    EXPECT_EQ(words[12], 0xFFFFFF00 | c.hi);
    EXPECT_EQ(words[13], c.lo);
    EXPECT_EQ(words[14], 0xFFFFFF00 | c.hi);
    EXPECT_EQ(header.getUniversalEventStart(), c.readBack);
    EXPECT_EQ(header.getUniversalEventEnd(), c.readBack);
  }
}

// The add methods OR into the existing bits. 0x01000001 has bit 24 set, which lies outside the
// 24-bit low trigger types, so word 17 ends up as the flag 0x80000000, VTMod 0x2A in bits 24-29,
// and the OR of 0x000001 and 0x800000.
TEST(RunHeader, TriggerTypeSetsAndCounters) {
  RawRunHeader header(0);
  header.setVTMod(0x2A);
  header.setTriggerMC(1);
  EXPECT_TRUE(header.addValidTriggerTypesLow(0x01000001));
  EXPECT_TRUE(header.addValidTriggerTypesLow(0x00800000));
  EXPECT_EQ(wordsOf(header)[17], 0x80000000u | 0x2A000000u | 0x00800001u);
  header.addValidTriggerTypesHigh(0x1);
  header.addValidTriggerTypesHigh(0x80000000);
  EXPECT_EQ(header.getValidTriggerTypesHigh(), 0x80000001u);
  header.addValidTriggerTypesHigh2(0x10);
  // Adding the same bit twice leaves it set once.
  header.addValidTriggerTypesHigh2(0x10);
  EXPECT_EQ(header.getValidTriggerTypesHigh2(), 0x10u);

  // 25 from the fresh header plus 100.
  EXPECT_TRUE(header.addRunSize(100));
  EXPECT_EQ(header.getRunSize(), 125u);
  header.setRunSize(0xFFFFFFFF);
  // 0xFFFFFFFF + 2 wraps modulo 2^32 to 1 with no error.
  header.addRunSize(2);
  EXPECT_EQ(header.getRunSize(), 1u);

  header.setTotalEvents(0xFFFFFFFE);
  EXPECT_TRUE(header.advanceEventNumber());
  EXPECT_EQ(header.getTotalEvents(), 0xFFFFFFFFu);
  // The event count wraps from 0xFFFFFFFF to 0 in the same way.
  header.advanceEventNumber();
  EXPECT_EQ(header.getTotalEvents(), 0u);
}

// close stores the same value calculateCheckSum(1) gives. calculateCheckSum(0) then returns 0 for
// a record unchanged since close, and that 0 is what this test treats as verifying.
TEST(RunHeader, CloseWritesTheChecksumThatVerifies) {
  RawRunTail tail(0);
  tail.setRunNumber(1234);
  EXPECT_TRUE(tail.close());
  EXPECT_EQ(tail.getCRC(), tail.calculateCheckSum(1));
  EXPECT_EQ(tail.calculateCheckSum(0), 0u);

  const uint32_t first = tail.getCRC();
  tail.setSubrun(3);
  EXPECT_NE(tail.calculateCheckSum(0), 0u);  // changed after close: no longer verifies
  // Closing again stores a new checksum for the changed words, and the record verifies again.
  tail.close();
  EXPECT_NE(tail.getCRC(), first);
  EXPECT_EQ(tail.calculateCheckSum(0), 0u);
}

TEST(RunHeader, ViewsAndCopiesKeepTheWords) {
  std::vector<uint32_t> stored = freshTailWords();
  stored[2] = 42;
  const std::vector<uint32_t> original = stored;
  // A view made with a given version only points at the words and does not run init, so the tail
  // markers and run number 42 stay as stored.
  RawRunTail view(stored.data(), 0);
  EXPECT_EQ(stored, original);  // a view writes nothing
  EXPECT_EQ(view.getBuffer(), static_cast<void*>(stored.data()));

  // Version -1 makes the header learn version 0 from word 4, and it reads the tail's first marker
  // without writing anything.
  RawRunHeader headerOverTail(stored.data(), -1);
  EXPECT_EQ(headerOverTail.getMarkerHi(), kTail);
  EXPECT_EQ(stored, original);

  RawRunTail tail(0);
  tail.setRunNumber(9);
  // Copying an owning tail gives an owning copy with equal words, while copying the view below
  // keeps pointing at the caller's vector.
  const RawRunTail copy(tail);
  EXPECT_TRUE(copy.isInternalBuffer());
  EXPECT_EQ(wordsOf(copy), wordsOf(tail));
  EXPECT_EQ(copy.getMarkerLo(), kTail);

  const RawRunTail viewCopy(view);
  EXPECT_EQ(viewCopy.getBuffer(), static_cast<void*>(stored.data()));

  std::unique_ptr<RawRunHeader> assigned(new RawRunHeader(0));
  *assigned = tail;
  // The assigned header still reads 9 after the tail changes, so assignment copied the words into
  // its own buffer. The reset then destroys it while the tail lives on.
  tail.setRunNumber(10);
  EXPECT_TRUE(assigned->isInternalBuffer());
  EXPECT_EQ(assigned->getRunNumber(), 9u);
  assigned.reset();
}

// Only bits 0-7 of word 4 give the version, so 0x1200 is version 0 and 0x1201 is version 1, above
// the allowed maximum of 0.
TEST(RunHeader, VersionIsLearntFromWord4AndRefused) {
  std::vector<uint32_t> stored = freshHeaderWords();
  stored[4] = 0x00001200;  // only bits 0-7 count
  stored[2] = 77;
  EXPECT_EQ(RawRunHeader::figureOutTheVersionStatic(stored.data()), 0);

  RawRunHeader learner(-1);
  // readData copies the 25 words into the learner's own buffer and returns the address just past
  // them.
  EXPECT_EQ(learner.readData(stored.data()), static_cast<void*>(stored.data() + 25));
  EXPECT_EQ(wordsOf(learner), stored);
  EXPECT_TRUE(learner.isInternalBuffer());
  EXPECT_EQ(learner.getRunNumber(), 77u);

  // An unmarked tail of unknown version reads a stored tail.
  const std::vector<uint32_t> storedTail = freshTailWords();
  RawRunTail tail(-1);
  std::string text;
  tail.print(text);
  // Before any data is read, a version -1 record prints only this line.
  EXPECT_EQ(text, "RawRecord is of unknown version\n");
  tail.readData(storedTail.data());
  EXPECT_EQ(wordsOf(tail), storedTail);

  stored[4] = 0x00001201;
  RawRunHeader refused(-1);
  // The refusal happens both when reading into an owning record and when a view learns the
  // version.
  expectThrowsWith([&] { refused.readData(stored.data()); },
                   "The version is 1. Whereas the maximum version allowed is 0");
  expectThrowsWith([&] { RawRunHeader view(stored.data(), -1); },
                   "The version is 1. Whereas the maximum version allowed is 0");
  // Asking for version 1 directly fails while the version's function table is bound, and the
  // message names setFunctionPointers.
  expectThrowsWith([] { RawRunHeader fresh(1); }, "virtual bool rawrecords::RawRunHeader::setFunctionPointers()");
  // Fields of a header that has not learnt its version are refused, not read past its one word.
  expectThrowsWith([&] { refused.getRunNumber(); }, "is Not allowed");
}

// The layout is a title line with the version, one line of name=value fields, a RAW line of hex
// words, and a RAW line of binary words. Every binary word ends in a newline, and every word after
// the first is led by four spaces. Universal start 0x100000002 shows as Lo=2 and Hi=1.
TEST(RunHeader, PrintLayout) {
  RawRunHeader header(0);
  header.setRunNumber(1001);
  header.setTriggerMC(1);
  header.setUniversalEventStart(0x100000002ULL);
  std::string text;
  header.print(text);

  std::string expected = "RawRun Header-------------------------------------- version 0\n";
  expected +=
      " RunNumber=1001 RunType=0 ConfigIDX=0 Partition=0 Subrun=0 ConfigBlockSet=0"
      " RunControlVersion=0 RunControlID=0 DataLoggerVersion=0 DataLoggerID=0 RunStartTime=0"
      " SubRunStartTime=0 SubRunEndTime=0 RunEndTime=0 TotalEvents=0 UniversalEventStartLo=2"
      " UniversalEventStartHi=1 UniversalEventEndLo=0 UniversalEventEndHi=0 RunSize=25"
      " TriggerVersion=0 TriggerCtrlID=0 TriggerMC=1 VTMod=0 ValidTriggerTypesLow=0"
      " ValidTriggerTypesHigh=0 ValidTriggerTypesHigh2=0 TriggerListIDX=0"
      " TriggerPrescaleListIDX=0";
  const std::vector<uint32_t> words = wordsOf(header);
  expected += "\nRAW:";
  for (uint32_t w : words) expected += " " + hexText(w);
  expected += "\nRAW:";
  for (std::size_t i = 0; i < words.size(); ++i) expected += (i > 0 ? "    " : "") + binaryText(words[i]) + "\n";
  EXPECT_EQ(text, expected);
  // These two checks hold on the expected text itself: the title starts with "RawRun Header-", and
  // its 38 dashes all fall within the first 60 characters (13 letters, 38 dashes, then " version
  // ").
  EXPECT_EQ(expected.compare(0, 14, "RawRun Header-"), 0);
  EXPECT_EQ(std::count(expected.begin(), expected.begin() + 60, '-'), 38);
}
