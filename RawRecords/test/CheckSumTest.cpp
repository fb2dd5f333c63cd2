#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "RawRecords/QuorCheckSum.h"
#include "SampleRecord.h"

using rawrecords::QuorCheckSum;

TEST(CheckSum, KnownValues) {
  struct Case {
    const char* text;
    uint32_t crc;
  } cases[] = {{"123456789", 0x58E3FA20}, {"abc", 0x562F9CCD}, {"", 0}};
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
  // Around the joins of three streams over 2048- and 256-byte blocks, and both kinds in one run.
  const std::size_t lengths[] = {0,    1,    7,    8,    9,    63,   767,        768,  769,
                                 1000, 6143, 6144, 6145, 6912, 7701, 12288 + 17, 18432};
  for (std::size_t offset = 0; offset < 8; ++offset) {
    for (std::size_t n : lengths) {
      SCOPED_TRACE(testing::Message() << "offset " << offset << " length " << n);
      EXPECT_EQ(QuorCheckSum::crcHardware(data.data() + offset, n), QuorCheckSum::crcPortable(data.data() + offset, n));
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
  // A record that learnt its version (and size) from stored words, then was
  // cleared: its own buffer grew from the one placeholder word to the record.
  sample::SampleRecord r(-1);  // one placeholder word in the own buffer
  uint32_t stored[3] = {0x00000101, 0, 0};
  r.readData(stored);
  r.clear();
  EXPECT_TRUE(r.addCheckSum());
  EXPECT_EQ(r.calculateCheckSum(0), 0u);
}

TEST(CheckSum, AddCheckSumWritesOrAppendsTheLastWord) {
  // The size counts three words; the record's words are 0x11, 0x22 as far as
  // its buffer holds them. Appending may move the own buffer: the record must
  // follow it (ASan reports a use of the old one), and nothing past the
  // buffer is read.
  struct Case {
    const char* name;
    uint32_t ownWords;  // words the own buffer holds before closing
    bool view;
  } cases[] = {
      {"own buffer lacks only the checksum word", 2, false},
      {"own buffer lacks two words", 1, false},
      {"own buffer already holds the checksum word", 3, false},
      {"view writes into caller memory", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    uint32_t stored[4] = {0x11, 0x22, 0, 0x5A5A5A5A};
    std::unique_ptr<sample::SizedRecord> r;
    if (c.view) {
      r = std::make_unique<sample::SizedRecord>(stored, 3);
    } else {
      r = std::make_unique<sample::SizedRecord>(c.ownWords);
      std::memcpy(r->getBuffer(), stored, 4 * c.ownWords);
      r->setWords(3);
    }
    EXPECT_TRUE(r->addCheckSum());
    EXPECT_TRUE(r->isInternalBuffer() != c.view);
    if (!c.view) {
      EXPECT_EQ(r->ownWords(), 3u);
    }
    const uint32_t* w = static_cast<const uint32_t*>(r->getBuffer());
    EXPECT_EQ(w[0], 0x11u);
    EXPECT_EQ(w[1], c.ownWords == 1 ? 0u : 0x22u);
    EXPECT_EQ(w[2], QuorCheckSum::crcPortable(w, 8));
    EXPECT_EQ(r->calculateCheckSum(0), 0u);
    EXPECT_EQ(stored[3], 0x5A5A5A5Au);
  }
}

TEST(CheckSum, ThreadsChecksumApartWithThePortableEngine) {
  QuorCheckSum portable(false);
  std::vector<std::vector<uint32_t>> buffers(8);
  for (std::size_t t = 0; t < buffers.size(); ++t) {
    buffers[t].resize(4096 + 7 * t);
    for (std::size_t i = 0; i < buffers[t].size(); ++i) buffers[t][i] = static_cast<uint32_t>(i * 2654435761u + t);
  }
  std::vector<uint32_t> got(buffers.size(), 0);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < buffers.size(); ++t)
    threads.emplace_back([&, t] {
      for (int round = 0; round < 50; ++round)
        got[t] = portable.processCRC(buffers[t].data(), static_cast<uint32_t>(buffers[t].size()));
    });
  for (std::thread& thread : threads) thread.join();
  for (std::size_t t = 0; t < buffers.size(); ++t)
    EXPECT_EQ(got[t], QuorCheckSum::crcPortable(buffers[t].data(), 4 * buffers[t].size())) << t;
}
