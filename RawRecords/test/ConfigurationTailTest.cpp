/*
 * Tests the five-word configuration tail record: reserved words 0 and 1, two fixed marker words
 * and a checksum word, with the version in the low bits of word 0. The checks cover the fresh
 * layout, an init on a view that rewrites only the version and the markers, learning the version
 * through readData, refusing versions above 0, and the printed layout, which is rebuilt here with
 * the hexText and binaryText helpers.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ExceptionText.h"
#include "RawRecords/RawConfigurationTail.h"
#include "WordText.h"

using rawrecords::RawConfigurationTail;

namespace {

// Takes exactly sizeofdata() words, which is five for this record.
std::vector<uint32_t> wordsOf(const RawConfigurationTail& tail) {
  const uint32_t* w = static_cast<const uint32_t*>(tail.getBuffer());
  return std::vector<uint32_t>(w, w + tail.sizeofdata());
}

}  // namespace

TEST(ConfigurationTail, FreshWordsAndChecksumWord) {
  RawConfigurationTail tail(0);
  EXPECT_EQ(wordsOf(tail), (std::vector<uint32_t>{0, 0, 0x464E4F43, 0x44444E45, 0}));
  EXPECT_EQ(tail.getMarkerLo1(), 0x464E4F43u);
  EXPECT_EQ(tail.getMarkerLo2(), 0x44444E45u);
  // setCRC replaces only word 4.
  EXPECT_TRUE(tail.setCRC(0xCAFEF00D));
  EXPECT_EQ(wordsOf(tail), (std::vector<uint32_t>{0, 0, 0x464E4F43, 0x44444E45, 0xCAFEF00D}));

  // init writes version and markers only.
  std::vector<uint32_t> memory = {0xFFFFF000, 7, 0, 0, 9};
  RawConfigurationTail view(memory.data(), 0);
  view.init();
  EXPECT_EQ(memory, (std::vector<uint32_t>{0xFFFFF000, 7, 0x464E4F43, 0x44444E45, 9}));
  // Reserved1 is the upper 20 bits of word 0 (0xFFFFF000 gives 0xFFFFF), so init's version write
  // leaves it intact.
  EXPECT_EQ(view.getReserved1(), 0xFFFFFu);
  EXPECT_EQ(view.getReserved2(), 7u);
}

TEST(ConfigurationTail, VersionFromWordZeroAndRefusal) {
  std::vector<uint32_t> words = {0xABC00000, 0, 0x464E4F43, 0x44444E45, 5};
  RawConfigurationTail learner(-1);
  // A version -1 record copies the words into its own buffer and takes its version from the low
  // bits of word 0: 0xABC00000 has those bits clear, so the version is 0 even though reserved bits
  // are set.
  learner.readData(words.data());
  EXPECT_EQ(wordsOf(learner), words);
  EXPECT_EQ(learner.getVersion(), 0u);

  words[0] = 0x00000001;
  // Both a view over words with version 1 and a fresh record asked for version 1 throw the same
  // text.
  expectThrowsWith([&] { RawConfigurationTail refused(words.data(), -1); },
                   "The version is 1. Whereas the maximum version allowed is 0");
  expectThrowsWith([] { RawConfigurationTail fresh(1); }, "The version is 1. Whereas the maximum version allowed is 0");
}

TEST(ConfigurationTail, PrintLayout) {
  RawConfigurationTail tail(0);
  tail.setCRC(0x80000001);
  std::string text;
  tail.print(text);
  std::string expected =
      "\n---RawConfigurationTail---------------------------------------------size = 5 words\n"
      " MarkerLo1=1179537219 MarkerLo2=1145327173"
      "\nRawConfigurationTail Data RAW 32bit WORDs (converted, if required, to native endian "
      "format):";
  const std::vector<uint32_t> words = wordsOf(tail);
  // Each word is printed in hex followed by one blank, and then each word again in binary on its
  // own line.
  for (uint32_t w : words) expected += hexText(w) + " ";
  expected +=
      "\nRawConfigurationTail Data RAW 32bit Bits (converted, if required, to native endian "
      "format):";
  for (uint32_t w : words) expected += "\n    " + binaryText(w);
  EXPECT_EQ(text, expected);
}
