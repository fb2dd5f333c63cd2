#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "RawRecords/QuorCheckSum.h"
#include "SampleRecord.h"

using rawrecords::QuorCheckSum;

TEST(CheckSum, KnownValues) {
  struct Case { const char* text; uint32_t crc; } cases[] = {
      {"123456789", 0x58E3FA20}, {"abc", 0x562F9CCD}, {"", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(QuorCheckSum::crcPortable(c.text, std::strlen(c.text)), c.crc);
    if (QuorCheckSum::hasHardwareCRC()) {
      EXPECT_EQ(QuorCheckSum::crcHardware(c.text, std::strlen(c.text)), c.crc);
    }
  }
  EXPECT_EQ(QuorCheckSum::getInstance()->processCRC(nullptr, 0), 0u);
  EXPECT_EQ(QuorCheckSum::getInstance(), QuorCheckSum::getInstance());
}

TEST(CheckSum, HardwareEqualsPortableOnAllLengthsAndAlignments) {
  if (!QuorCheckSum::hasHardwareCRC()) GTEST_SKIP() << "no crc32 instruction";
  std::mt19937 gen(42);
  std::vector<unsigned char> data(3 * 2048 * 3 + 64);
  for (auto& b : data) b = static_cast<unsigned char>(gen());
  const std::size_t lengths[] = {0, 1, 7, 8, 9, 63, 1000, 6143, 6144, 6145, 12288 + 17, 18432};
  for (std::size_t offset = 0; offset < 8; ++offset) {
    for (std::size_t n : lengths) {
      SCOPED_TRACE(testing::Message() << "offset " << offset << " length " << n);
      EXPECT_EQ(QuorCheckSum::crcHardware(data.data() + offset, n),
                QuorCheckSum::crcPortable(data.data() + offset, n));
    }
  }
}

TEST(CheckSum, ClosedRecordHasResidueZeroAndDetectsFlippedBits) {
  sample::SampleRecord r(1);
  r.setWide(0x1234);
  r.setCount(0x56);
  EXPECT_TRUE(r.addCheckSum());
  EXPECT_EQ(r.calculateCheckSum(0), 0u);
  uint32_t* w = static_cast<uint32_t*>(r.getBuffer());
  for (int word = 0; word < 2; ++word) {
    for (int bit : {0, 13, 31}) {
      SCOPED_TRACE(testing::Message() << "word " << word << " bit " << bit);
      w[word] ^= 1u << bit;
      EXPECT_NE(r.calculateCheckSum(0), 0u);
      w[word] ^= 1u << bit;
    }
  }
}

TEST(CheckSum, AddCheckSumAppendsWhenOwnBufferLacksTheWord) {
  // A view of 3 words turned into an own buffer of 1 word: the size counts
  // three words, the buffer holds fewer; nothing is read beyond the buffer.
  sample::SampleRecord r(-1);  // one placeholder word in the own buffer
  uint32_t stored[3] = {0x00000101, 0, 0};
  r.readData(stored);
  r.clear();
  EXPECT_TRUE(r.addCheckSum());
  EXPECT_EQ(r.calculateCheckSum(0), 0u);
}
