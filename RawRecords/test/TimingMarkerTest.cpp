/*
 * Tests a two-word timing marker. The low word holds bits 0-31 of the time and the high word's low
 * 24 bits hold bits 32-55, while the high word's top byte is left as found. The tests cover an
 * owning record against a view over caller words, generate filling the time from the tsc counter,
 * the print text and stream output, and readData copying two words into whichever buffer is in
 * use.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "RawRecords/RawTimingMarker.h"

using rawrecords::RawTimingMarker;

TEST(TimingMarker, FreshRecordHoldsTwoZeroWords) {
  RawTimingMarker marker;
  EXPECT_EQ(marker.sizeofdata(), 2u);
  EXPECT_EQ(marker.getTime(), 0u);
  EXPECT_TRUE(marker.isInternalBuffer());
}

TEST(TimingMarker, SetTimeSplitsIntoLowWordAndHighField) {
  RawTimingMarker marker;
  // Low word 0x89ABCDEF, high field 0x234567; the top byte 0x01 exceeds 56 bits and is dropped
  // from getTime.
  marker.setTime(0x0123456789ABCDEFull);
  EXPECT_EQ(marker.getLowWord(), 0x89ABCDEFu);
  EXPECT_EQ(marker.getHighWord(), 0x234567u);
  EXPECT_EQ(marker.getTime(), 0x0023456789ABCDEFull);
}

TEST(TimingMarker, SetHighWordKeepsTopByte) {
  uint32_t words[2] = {0, 0xAB000000};
  RawTimingMarker marker(words);
  // Only the low 24 bits are written, so the caller's top byte 0xAB survives.
  marker.setHighWord(0xFFFFFFFF);
  EXPECT_EQ(words[1], 0xABFFFFFFu);
}

TEST(TimingMarker, ViewReadsCallerWords) {
  // getHighWord ignores the top byte 0x01 and reads 2.
  uint32_t words[2] = {0x00000001, 0x01000002};
  RawTimingMarker marker(words);
  EXPECT_FALSE(marker.isInternalBuffer());
  EXPECT_EQ(marker.getBuffer(), static_cast<void*>(words));
  EXPECT_EQ(marker.getLowWord(), 1u);
  EXPECT_EQ(marker.getHighWord(), 2u);
  EXPECT_EQ(marker.getTime(), 0x0000000200000001ull);
}

TEST(TimingMarker, GenerateTakesLow56BitsOfCounter) {
  RawTimingMarker marker;
  // generate is called between two counter readings, so its masked value must lie between theirs.
  const uint64_t before = rawrecords::tsc();
  marker.generate();
  const uint64_t after = rawrecords::tsc();
  const uint64_t mask = (1ull << 56) - 1;
  EXPECT_GE(marker.getTime(), before & mask);
  EXPECT_LE(marker.getTime(), after & mask);
}

TEST(TimingMarker, PrintLayout) {
  RawTimingMarker marker;
  marker.setHighWord(0x12);
  marker.setLowWord(0x3039);
  std::string text;
  marker.print(text);
  // HighWord=18 is 0x12 and LowWord=12345 is 0x3039. RAW lists the words in buffer order, low word
  // first.
  EXPECT_EQ(text, "\nTiming Marker: HighWord=18 LowWord=12345  RAW=0x00003039 0x00000012\n");
  std::ostringstream streamed;
  streamed << marker;
  EXPECT_EQ(streamed.str(), text);
}

TEST(TimingMarker, ReadDataCopiesTwoWordsIntoTheWordsInUse) {
  const uint32_t source[3] = {0x3039, 0x12, 0xFFFFFFFF};
  RawTimingMarker own;
  // Exactly two words are copied, so the returned address is source + 2 and the third word is not
  // read.
  EXPECT_EQ(own.readData(static_cast<const void*>(source)), static_cast<const void*>(source + 2));
  EXPECT_TRUE(own.isInternalBuffer());
  EXPECT_EQ(own.getTime(), 0x0000001200003039ull);

  uint32_t caller[3] = {0, 0, 0x5A5A5A5A};
  RawTimingMarker view(caller);
  // In a view, readData writes into the caller's words and leaves the third word untouched.
  view.readData(static_cast<const void*>(source));
  EXPECT_EQ(view.getBuffer(), static_cast<void*>(caller));
  EXPECT_EQ(caller[0], 0x3039u);
  EXPECT_EQ(caller[1], 0x12u);
  EXPECT_EQ(caller[2], 0x5A5A5A5Au);
}
