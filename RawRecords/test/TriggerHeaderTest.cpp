/*
 * Checks RawTriggerHeader, a six-word record. Word 0 holds the 0xAAAA delimiter in its upper half
 * and the version in its low 12 bits. Word 1 packs the hardware flag (bit 31), the source (bits
 * 27–30), the sub id (bits 16–23) and the source id (bits 0–15). Words 2–3 and 4–5 hold the 40-bit
 * trigger and master numbers, low 32 bits first. A header built on a caller's array writes
 * straight into it, so each case can compare the whole array after one call. The file also covers
 * version checks, learning the version from read data, copy semantics and the print text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ExceptionText.h"
#include "RawRecords/RawTriggerHeader.h"
#include "RecordWords.h"

using rawrecords::RawTriggerHeader;
using rawrecords::version_t;

namespace {

typedef std::vector<uint32_t> Words;

}  // namespace

TEST(TriggerHeader, FreshHeadersOfEveryVersion) {
  for (version_t v = 0; v <= 2; ++v) {
    SCOPED_TRACE(v);
    RawTriggerHeader header(v);
    // A fresh header has word 0 set to 0xAAAA0000 plus the version and five zero words. For v = 2,
    // word 0 is 0xAAAA0002.
    EXPECT_EQ(recordWords(header), (Words{0xAAAA0000u + v, 0, 0, 0, 0, 0}));
    EXPECT_EQ(header.getDelimiter(), 0xAAAAu);
    EXPECT_EQ(header.getVersion(), static_cast<uint32_t>(v));
    EXPECT_TRUE(header.isInternalBuffer());
  }
}

TEST(TriggerHeader, FieldTableCutsValuesToTheirBits) {
  using H = RawTriggerHeader;
  struct Case {
    const char* name;
    bool (H::*set)(uint32_t);
    uint32_t (H::*get)() const;
    uint32_t value;
    Words before;
    Words after;
    uint32_t readBack;
  };
  const Words zero(6, 0);
  const Words full(6, 0xFFFFFFFF);
  // Each case applies one setter to a known array and compares all six words, so bits outside the
  // field must survive. Setters return true even when the value is cut.
  const Case cases[] = {
      {"hardware flag 2 keeps bit 0 only", &H::setHWFlag, &H::getHWFlag, 2, zero, zero, 0},
      {"hardware flag 1 is bit 31", &H::setHWFlag, &H::getHWFlag, 1, zero, {0, 0x80000000, 0, 0, 0, 0}, 1},
      {"source cut to 4 bits", &H::setSource, &H::getSource, 0x1F, zero, {0, 0x78000000, 0, 0, 0, 0}, 15},
      {"source cleared leaves bits 24-26 and 31",
       &H::setSource,
       &H::getSource,
       0,
       full,
       {0xFFFFFFFF, 0x87FFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
       0},
      {"source id cut to 16 bits",
       &H::setSourceID,
       &H::getSourceID,
       0x12345,
       zero,
       {0, 0x00002345, 0, 0, 0, 0},
       0x2345},
      {"source sub id 300 stored as 44",
       &H::setSourceSubID,
       &H::getSourceSubID,
       300,
       zero,
       {0, 0x002C0000, 0, 0, 0, 0},
       44},
      {"source sub id cleared in a full word",
       &H::setSourceSubID,
       &H::getSourceSubID,
       0,
       full,
       {0xFFFFFFFF, 0xFF00FFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
       0},
      {"trigger number low is word 2",
       &H::setTriggerNumberLow,
       &H::getTriggerNumberLow,
       0xDEADBEEF,
       zero,
       {0, 0, 0xDEADBEEF, 0, 0, 0},
       0xDEADBEEF},
      {"trigger number high cut to 8 bits",
       &H::setTriggerNumberHigh,
       &H::getTriggerNumberHigh,
       0x1FF,
       zero,
       {0, 0, 0, 0xFF, 0, 0},
       0xFF},
      {"trigger number high leaves bits 8-31",
       &H::setTriggerNumberHigh,
       &H::getTriggerNumberHigh,
       0,
       full,
       {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFF00, 0xFFFFFFFF, 0xFFFFFFFF},
       0},
      {"master low is word 4",
       &H::setMasterTriggerNumberLow,
       &H::getMasterTriggerNumberLow,
       7,
       zero,
       {0, 0, 0, 0, 7, 0},
       7},
      {"master high cut to 8 bits",
       &H::setMasterTriggerNumberHigh,
       &H::getMasterTriggerNumberHigh,
       0x1AB,
       zero,
       {0, 0, 0, 0, 0, 0xAB},
       0xAB},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Words words = c.before;
    // Passing version 0 instead of −1 stops the header from reading its version from word 0. In
    // the all-ones cases that word would give 0xFFF = 4095, which is above the allowed 2.
    RawTriggerHeader header(words.data(), 0);
    EXPECT_TRUE((header.*c.set)(c.value));
    EXPECT_EQ(words, c.after);
    EXPECT_EQ((header.*c.get)(), c.readBack);
  }
}

TEST(TriggerHeader, FortyBitNumbers) {
  using H = RawTriggerHeader;
  struct Case {
    const char* name;
    bool (H::*set)(uint64_t);
    uint64_t (H::*get)() const;
    uint64_t value;
    Words after;
    uint64_t readBack;
  };
  // The setter stores the low 32 bits in the first word and the next 8 bits in the second. So
  // 0x123456789A becomes 0x3456789A and 0x12. Bits from 40 upward are dropped, so 2^40 stores
  // zeros and all ones read back as 0xFFFFFFFFFF.
  const Case cases[] = {
      {"trigger number split",
       &H::setTriggerNumber,
       &H::getTriggerNumber,
       0x123456789Aull,
       {0, 0, 0x3456789A, 0x12, 0, 0},
       0x123456789Aull},
      {"2^40 stores 0 in both words",
       &H::setTriggerNumber,
       &H::getTriggerNumber,
       0x10000000000ull,
       {0, 0, 0, 0, 0, 0},
       0},
      {"all ones keep 40 bits",
       &H::setTriggerNumber,
       &H::getTriggerNumber,
       ~0ull,
       {0, 0, 0xFFFFFFFF, 0xFF, 0, 0},
       0xFFFFFFFFFFull},
      {"master number split",
       &H::setMasterTriggerNumber,
       &H::getMasterTriggerNumber,
       0xAB00000001ull,
       {0, 0, 0, 0, 1, 0xAB},
       0xAB00000001ull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Words words(6, 0);
    RawTriggerHeader header(words.data(), 0);
    EXPECT_TRUE((header.*c.set)(c.value));
    EXPECT_EQ(words, c.after);
    EXPECT_EQ((header.*c.get)(), c.readBack);
  }
}

TEST(TriggerHeader, VersionsOutsideZeroToTwoAreRefused) {
  // Versions above 2 and negative versions other than −1 are refused with the same message. A −1
  // view instead reads its version from word 0 and refuses 3.
  for (version_t v : {3, -2}) {
    SCOPED_TRACE(v);
    expectThrowsWith([v] { RawTriggerHeader header(v); },
                     "The version is " + std::to_string(v) + ". Whereas the maximum version allowed is 2");
  }
  Words words = {0xAAAA0003, 0, 0, 0, 0, 0};
  expectThrowsWith([&words] { RawTriggerHeader view(words.data(), -1); },
                   "The version is 3. Whereas the maximum version allowed is 2");
}

TEST(TriggerHeader, VersionComesFromTwelveBitsWithoutTheDelimiter) {
  const uint32_t any[] = {0xAAAA0FFF};
  // The static reader takes word 0's low 12 bits without checking the delimiter or the range. So
  // 0xAAAA0FFF gives 4095 and 0x12341001 gives 1.
  EXPECT_EQ(RawTriggerHeader::figureOutTheVersionStatic(any), 4095);
  const uint32_t noDelimiter[] = {0x12341001};
  EXPECT_EQ(RawTriggerHeader::figureOutTheVersionStatic(noDelimiter), 1);

  // A −1 view takes its version from word 0 and reads its fields in the caller's words. Bit 31 of
  // word 1 is the flag, and words 2 and 3 give trigger number 9.
  Words words = {0xAAAA0002, 0x80000000, 9, 0, 0, 0};
  RawTriggerHeader view(words.data(), -1);
  EXPECT_EQ(view.getVersion(), 2u);
  EXPECT_EQ(view.getBuffer(), static_cast<void*>(words.data()));
  EXPECT_EQ(view.getHWFlag(), 1u);
  EXPECT_EQ(view.getTriggerNumber(), 9u);
}

TEST(TriggerHeader, UnknownVersionLearnsFromReadData) {
  // With version −1 the header holds one zero word. readData learns version 1 from the source,
  // copies six words into its own buffer, and returns a pointer just past them. The seventh source
  // word is never read into the record.
  RawTriggerHeader header(-1);
  EXPECT_EQ(recordWords(header), Words{0});
  const Words source = {0xAAAA0001, 0x00C80000, 5, 0, 6, 0, 0xFFFFFFFF};
  EXPECT_EQ(header.readData(static_cast<const void*>(source.data())), static_cast<const void*>(source.data() + 6));
  EXPECT_EQ(header.getVersion(), 1u);
  EXPECT_TRUE(header.isInternalBuffer());
  EXPECT_EQ(recordWords(header), Words(source.begin(), source.begin() + 6));
}

TEST(TriggerHeader, CopiesOwnWordsOrViewTheSameMemory) {
  RawTriggerHeader own(1);
  own.setTriggerNumber(3);
  // Copying a header that owns its words gives separate words, so the two numbers diverge.
  RawTriggerHeader copy(own);
  copy.setTriggerNumber(4);
  EXPECT_EQ(own.getTriggerNumber(), 3u);
  EXPECT_EQ(copy.getTriggerNumber(), 4u);
  EXPECT_TRUE(copy.isInternalBuffer());

  Words words = {0xAAAA0000, 0, 0, 0, 0, 0};
  RawTriggerHeader view(words.data(), -1);
  // Copying a view shares the caller's memory. Assigning a view to an owning header makes that
  // header a view of the same words.
  RawTriggerHeader viewCopy(view);
  EXPECT_EQ(viewCopy.getBuffer(), static_cast<void*>(words.data()));
  own = view;
  EXPECT_EQ(own.getBuffer(), static_cast<void*>(words.data()));
}

TEST(TriggerHeader, PrintLayout) {
  RawTriggerHeader header(1);
  header.setHWFlag(1);
  header.setSource(3);
  header.setSourceID(0x1234);
  header.setSourceSubID(202);
  header.setTriggerNumber(0x123456789Aull);
  header.setMasterTriggerNumber(5);
  std::string text;
  header.print(text);
  // The delimiter is printed in hex and every other field in decimal. Source id 0x1234 prints as
  // 4660. The number 0x123456789A splits into low 0x3456789A = 878082202 and high 0x12 = 18.
  EXPECT_EQ(text,
            "++++ Trigger Header ++++\n"
            "Trigger Delimiter:\t0xaaaa\n"
            "Trigger Version:\t1\n"
            "Hardware Flag:\t\t1\n"
            "Trigger Source:\t\t3\n"
            "Trigger Source ID:\t4660\n"
            "Trigger Source Sub ID:\t202\n"
            "Trigger Number Low:\t878082202\n"
            "Trigger Number High:\t18\n"
            "Master Trig Num Low:\t5\n"
            "Master Trig Num High:\t0\n");
}
