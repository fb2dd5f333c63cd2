/*
 * Checks the 7-word configuration header on its own: its fresh words, the bit field that each
 * setter writes and each getter reads, the version taken from word 2, and the print layout. The
 * setters run from a table against views of a 7-word vector, so the exact word before and after
 * each call shows which bits a field occupies and that the value is cut to fit.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ExceptionText.h"
#include "RawRecords/RawConfigurationHeader.h"

using rawrecords::RawConfigurationHeader;

namespace {

// Copies sizeofdata words; a fresh header has 7.
std::vector<uint32_t> wordsOf(const RawConfigurationHeader& header) {
  const uint32_t* w = static_cast<const uint32_t*>(header.getBuffer());
  return std::vector<uint32_t>(w, w + header.sizeofdata());
}

}  // namespace

TEST(ConfigurationHeader, FreshWordsOfBothVersions) {
  const RawConfigurationHeader v1(1);
  // Word 2 carries the version in its low bits and a block size of 0, since this header stands
  // alone.
  EXPECT_EQ(wordsOf(v1), (std::vector<uint32_t>{0x464E4F43, 0x54525453, 1, 0, 0, 0, 0}));
  EXPECT_EQ(v1.getMarkerHi1(), 0x464E4F43u);
  EXPECT_EQ(v1.getMarkerHi2(), 0x54525453u);
  const RawConfigurationHeader v0(0);
  EXPECT_EQ(wordsOf(v0), (std::vector<uint32_t>{0x464E4F43, 0x54525453, 0, 0, 0, 0, 0}));
}

TEST(ConfigurationHeader, FieldTableCutsToTheField) {
  typedef RawConfigurationHeader H;
  struct Case {
    const char* name;
    bool (H::*set)(uint32_t);
    uint32_t (H::*get)() const;
    uint32_t value;
    // word is the index written; before and after are its whole contents around the setter, and
    // readBack is the getter's value after cutting.
    uint32_t word, before, after, readBack;
  };
  // The table pins down the layout. Word 2 holds the size at bits 16-31 and the detector at bits
  // 12-14 (9 & 7 = 1). Word 4 holds the run number at 0-23 and the run type at 24-31. Word 5 holds
  // the index at the bottom, the partition at 16-23 and the subrun at 24-29 (64 becomes 0, bits
  // 30-31 kept). Word 6 holds the system number at 0-15 and the version index from bit 16.
  const Case cases[] = {
      {"detector 9 keeps 3 bits, leaves version, bit 15 and size", &H::setDetectorID, &H::getDetectorID, 9, 2,
       0xFFFF8FFF, 0xFFFF9FFF, 1},
      {"block size 16 bits", &H::setConfigurationBlockSize, &H::getConfigurationBlockSize, 0x12345, 2, 0x0000FFFF,
       0x2345FFFF, 0x2345},
      {"resource manager leaves bits 16-31", &H::setResourceManagerID, &H::getResourceManagerID, 0x1FFFF, 3, 0xFFFF0000,
       0xFFFFFFFF, 0xFFFF},
      {"run number 24 bits", &H::setRunNumber, &H::getRunNumber, 0x1ABCDEF, 4, 0xFF000000, 0xFFABCDEF, 0xABCDEF},
      {"run type", &H::setRunType, &H::getRunType, 0x102, 4, 0, 0x02000000, 2},
      {"configuration index", &H::setConfigurationIDX, &H::getConfigurationIDX, 0x10009, 5, 0, 9, 9},
      {"partition", &H::setPartition, &H::getPartition, 0x1FF, 5, 0, 0x00FF0000, 0xFF},
      {"subrun 64 stores 0, bits 30-31 kept", &H::setSubrun, &H::getSubrun, 64, 5, 0xFF000000, 0xC0000000, 0},
      {"system number", &H::setSystemNumber, &H::getSystemNumber, 0x10002, 6, 0xFFFF0000, 0xFFFF0002, 2},
      {"system version index", &H::setSystemVersionIDX, &H::getSystemVersionIDX, 0x7, 6, 0, 0x00070000, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint32_t> words(7, 0);
    words[c.word] = c.before;
    // A view with explicit version 1, so each setter writes straight into the vector.
    RawConfigurationHeader header(words.data(), 1);
    EXPECT_TRUE((header.*c.set)(c.value));
    EXPECT_EQ(words[c.word], c.after);
    EXPECT_EQ((header.*c.get)(), c.readBack);
  }
  RawConfigurationHeader own(1);
  own.setSystemNumber(0xFFFF);
  // Advancing from 0xFFFF wraps to 0 within the 16-bit field and still reports success.
  EXPECT_TRUE(own.advanceSystemNumber());
  EXPECT_EQ(own.getSystemNumber(), 0u);
}

TEST(ConfigurationHeader, VersionFromWordTwoAndRefusal) {
  std::vector<uint32_t> words = {0x464E4F43, 0x54525453, 0x00150001, 0, 0, 0, 0};
  // 0x00150001 is version 1 in the low bits and block size 0x15 from bit 16.
  EXPECT_EQ(RawConfigurationHeader::figureOutTheVersionStatic(words.data()), 1);
  const RawConfigurationHeader view(words.data(), -1);
  EXPECT_EQ(view.getConfigurationHeaderVersion(), 1u);
  EXPECT_EQ(view.getConfigurationBlockSize(), 0x15u);

  RawConfigurationHeader learner(-1);
  learner.readData(words.data());
  EXPECT_EQ(wordsOf(learner), words);

  words[2] = 0x00150002;
  // With -1 the version is read from word 2, and 2 is above the maximum, so construction throws.
  expectThrowsWith([&] { RawConfigurationHeader refused(words.data(), -1); },
                   "The version is 2. Whereas the maximum version allowed is 1");
  expectThrowsWith([] { RawConfigurationHeader fresh(2); },
                   "The version is 2. Whereas the maximum version allowed is 1");
  // An explicit version does not look at word 2.
  const RawConfigurationHeader given(words.data(), 0);
  // The getter reads word 2's version field, so it reports 2 although the header was made as
  // version 0.
  EXPECT_EQ(given.getConfigurationHeaderVersion(), 2u);

  // Re-pointing alone teaches no version.
  RawConfigurationHeader unknown(-1);
  std::vector<uint32_t> good = {0x464E4F43, 0x54525453, 1, 0, 0, 0, 0};
  // setBufferSource points at words that hold a valid version but leaves the version unknown, so
  // print gives only the notice and getters throw.
  unknown.setBufferSource(good.data());
  std::string text;
  unknown.print(text);
  EXPECT_EQ(text, "RawRecord is of unknown version\n");
  expectThrowsWith([&] { unknown.getRunNumber(); }, "is Not allowed");
}

TEST(ConfigurationHeader, PrintLayoutHasNoLineEnd) {
  RawConfigurationHeader header(1);
  header.setRunNumber(12);
  header.setSystemNumber(2);
  std::string text;
  // The text opens with a line break and has none at the end; fields appear in word order, with
  // the markers in decimal.
  header.print(text);
  EXPECT_EQ(text,
            "\n---RawConfigurationHeader---------------------------------------------"
            "size = 7 words\n"
            " MarkerHi1=1179537219 MarkerHi2=1414681683 ConfigurationHeaderVersion=1"
            " DetectorID=0 ConfigurationBlockSize=0 ResourceManagerID=0 RunNumber=12 RunType=0"
            " ConfigurationIDX=0 Partition=0 Subrun=0 SystemNumber=2 SystemVersionIDX=0");
}
