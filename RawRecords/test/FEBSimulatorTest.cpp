/*
 * Tests the front-end board simulator that fills one nanoslice it owns with a hit or a miss. A
 * random draw against the hit probability decides a hit unless the call forces it. Hits put the
 * pixel, time stamp and a pulse height cut to 12 bits into the nanoslice, and advance a sequence
 * counter that wraps at 8. Misses leave the counter alone. The data-form call writes
 * version-dependent values, and for versions 1 and 2 it ignores short input.
 */
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "RawRecords/FEBSimulator.h"

using rawrecords::FEBSimulator;
using rawrecords::RawNanoSlice;
using rawrecords::RawNanoSliceHeader;

namespace {

std::vector<uint32_t> wordsOf(const RawNanoSlice& nano) {
  const uint32_t* w = static_cast<const uint32_t*>(nano.getBuffer());
  return std::vector<uint32_t>(w, w + nano.sizeofdata());
}

const RawNanoSliceHeader& headerOf(const FEBSimulator& feb) { return *feb.getLastNanoSlice()->getHeader(); }

}  // namespace

// The board is neither copyable nor assignable.
static_assert(!std::is_copy_constructible<FEBSimulator>::value, "the board owns its nanoslice");
static_assert(!std::is_copy_assignable<FEBSimulator>::value, "the board owns its nanoslice");

TEST(FEBSimulator, ProbabilityZeroGivesEmptyNanoSlicesAndKeepsTheSequence) {
  FEBSimulator feb(9, 0.0f, 0);
  for (uint32_t pixel = 0; pixel < 40; ++pixel) {
    // With probability 0 no call hits. The pixel cycles 0 to 31 and then 0 to 7, so the last pixel
    // address is 39 % 32 = 7.
    feb.generateNanoSlice(pixel % 32);
    ASSERT_FALSE(feb.nonEmptyNanoSlice());
  }
  const RawNanoSliceHeader& header = headerOf(feb);
  EXPECT_EQ(header.getPixelAddr(), 7u);
  // Misses never advance the sequence.
  EXPECT_EQ(header.getSequence(), 0u);
  EXPECT_EQ(header.getFEBStatus(), 64u);
  EXPECT_EQ(header.getFEBId(), 9u);
  EXPECT_TRUE(header.getLinkStatus());
  EXPECT_FALSE(header.getDebugMode());
  EXPECT_EQ(feb.getLastNanoSlice()->getTimeStamp(), 0u);
  EXPECT_EQ(feb.getLastNanoSlice()->getPulseHeight(), 0u);

  // A probability above 1 hits every time, and the first hit carries sequence 0.
  feb.setHitProbability(2.0f);
  feb.generateNanoSlice(1);
  EXPECT_TRUE(feb.nonEmptyNanoSlice());
  EXPECT_EQ(headerOf(feb).getSequence(), 0u);
}

TEST(FEBSimulator, ProbabilityAboveOneHitsEveryTimeAndCountsHits) {
  FEBSimulator feb(3, 1.5f, 0);
  for (uint32_t hit = 0; hit < 10; ++hit) {
    feb.generateNanoSlice(hit);
    ASSERT_TRUE(feb.nonEmptyNanoSlice());
    // The sequence counts hits modulo 8, so the ninth hit wraps back to 0.
    EXPECT_EQ(headerOf(feb).getSequence(), hit % 8) << hit;
    EXPECT_LE(feb.getLastNanoSlice()->getPulseHeight(), 0xFFFu);
  }
  // With no arguments the pixel is chosen by the board but stays below 32.
  feb.generateNanoSlice();
  EXPECT_TRUE(feb.nonEmptyNanoSlice());
  EXPECT_LT(headerOf(feb).getPixelAddr(), 32u);
  EXPECT_EQ(headerOf(feb).getSequence(), 10u % 8);
}

TEST(FEBSimulator, SequenceCanBeAdvancedAndReset) {
  FEBSimulator feb(0);
  feb.generateNanoSlice(0, 1, 1, true);
  EXPECT_EQ(headerOf(feb).getSequence(), 0u);
  feb.advanceSEQ();
  feb.generateNanoSlice(0, 1, 1, true);
  // The first hit advanced the counter to 1 and advanceSEQ took it to 2, so the next hit carries
  // 2.
  EXPECT_EQ(headerOf(feb).getSequence(), 2u);
  feb.resetSEQ();
  feb.generateNanoSlice(0, 1, 1, true);
  EXPECT_EQ(headerOf(feb).getSequence(), 0u);
}

TEST(FEBSimulator, FourArgumentHitCarriesTimeAndTwelveBitPulseHeight) {
  FEBSimulator feb(0);
  feb.setLinkID(12);
  // The last argument forces a hit. setLinkID(12) above sets the FEB id that the header reports.
  feb.generateNanoSlice(5, 1000, 0x12345, true);
  const RawNanoSlice& nano = *feb.getLastNanoSlice();
  EXPECT_TRUE(feb.nonEmptyNanoSlice());
  EXPECT_EQ(nano.getHeader()->getPixelAddr(), 5u);
  EXPECT_EQ(nano.getHeader()->getFEBStatus(), 64u);
  EXPECT_EQ(nano.getHeader()->getFEBId(), 12u);
  EXPECT_EQ(nano.getTimeStamp(), 1000u);
  // 0x12345 is cut to its low 12 bits, 0x345, which also appear in the upper half of the third
  // word.
  EXPECT_EQ(nano.getPulseHeight(), 0x345u);
  EXPECT_EQ(wordsOf(nano), (std::vector<uint32_t>{0x20058063, 1000, 0x0345CAFE}));
}

TEST(FEBSimulator, DataForm) {
  struct Case {
    const char* name;
    rawrecords::version_t version;
    std::vector<uint32_t> data;
    std::vector<uint32_t> words;  // empty: the nanoslice stays as it was
  };
  const Case cases[] = {
      {"no data does nothing", 0, {}, {}},
      {"version 0 takes data[0] as pulse height", 0, {0x1ABC, 9}, {0x20038003, 7, 0x0ABCCAFE}},
      {"version 1 needs three values", 1, {1, 2}, {}},
      {"version 1 writes data[1] into Value1", 1, {0x10, 0x20, 0x30}, {0x20238003, 7, 0x00200000}},
      {"version 2 needs three values", 2, {1, 2}, {}},
      {"version 2 writes samples 0 and 1", 2, {0x11, 0x22, 0x33}, {0x20438003, 7, 0x00220033, 0, 0, 0}},
      {"version 3 uses data[0] only", 3, {5, 6, 7}, {0x20638003, 7, 0, 0}},
      {"version 4 uses data[0] only", 4, {5}, {0x20838003, 7, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FEBSimulator feb(0, c.version);
    const std::vector<uint32_t> before = wordsOf(*feb.getLastNanoSlice());
    feb.generateNanoSlice(3, 7, c.data);
    // An empty word list in a case means the call changes nothing, so the nanoslice is compared
    // with its own words from before the call.
    EXPECT_EQ(wordsOf(*feb.getLastNanoSlice()), c.words.empty() ? before : c.words);
  }
}

// A hit of a sample version writes no pulse height: the samples stay as they were.
TEST(FEBSimulator, HitsOfSampleVersionsKeepTheSamples) {
  FEBSimulator feb(0, 2);
  feb.generateNanoSlice(1, 2, {0, 0xAAAA, 0xBBBB});
  feb.generateNanoSlice(1, 3, 0xFFF, true);
  // For version 2, the samples written by the data-form call survive a later hit, and only the
  // time stamp changes.
  EXPECT_EQ(feb.getLastNanoSlice()->getValue(0), 0xAAAAu);
  EXPECT_EQ(feb.getLastNanoSlice()->getValue(1), 0xBBBBu);
  EXPECT_EQ(feb.getLastNanoSlice()->getTimeStamp(), 3u);

  FEBSimulator v1(0, 1);
  v1.generateNanoSlice(1, 2, {0, 0xAAAA, 0xBBBB});
  v1.generateNanoSlice(1, 3, 0xFFF, true);
  // For version 1 the hit leaves Value1 at 0, although the data-form call had written 0xAAAA
  // there.
  EXPECT_EQ(v1.getLastNanoSlice()->getValue1(), 0u);
}

TEST(FEBSimulator, TimeStampedHitAndDefaults) {
  FEBSimulator feb(4);
  // A fresh nanoslice of this board holds 9 words and counts as empty.
  EXPECT_EQ(feb.getLastNanoSlice()->sizeofdata(), 9u);
  EXPECT_FALSE(feb.nonEmptyNanoSlice());
  EXPECT_FLOAT_EQ(rawrecords::DEFAULT_HIT_PROBABILITY, 0.1f);
  feb.generateNanoSlice(31, true);
  EXPECT_TRUE(feb.nonEmptyNanoSlice());
  EXPECT_EQ(headerOf(feb).getPixelAddr(), 31u);
  // The FEB id reads 0 here, although 4 was passed to the constructor.
  EXPECT_EQ(headerOf(feb).getFEBId(), 0u);
}
