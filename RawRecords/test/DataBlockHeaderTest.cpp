/*
 * Tests the five-word data block header: word 0 holds a 16-bit marker above the version, word 1
 * the data size, word 2 the microblock count above a buffer id, word 3 the low 32 bits of the
 * trigger number, and word 4 its high 8 bits under five flag bits at the top. The checks cover
 * fresh headers of versions 0-2, each setter's bit placement through a view over a word vector,
 * version detection that ignores the marker, the version-dependent marker check, copies and
 * readData, and the printed text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "ExceptionText.h"
#include "RecordWords.h"
#include "RawRecords/RawDataBlockHeader.h"
#include "WordText.h"

using rawrecords::RawDataBlockHeader;
using rawrecords::version_t;

TEST(DataBlockHeader, FreshHeaderIsAnEmptyBlock) {
  for (version_t v = 0; v <= 2; ++v) {
    SCOPED_TRACE(v);
    RawDataBlockHeader header(v);
    // A fresh header has marker 0xDABC in the top half of word 0 with the version below it, and a
    // data size of 6.
    EXPECT_EQ(recordWords(header), (std::vector<uint32_t>{0xDABC0000u + v, 6, 0, 0, 0}));
    EXPECT_TRUE(header.checkMarker());
    EXPECT_EQ(header.getTrigNum(), 0u);
  }
  // Versions above 2 are refused at construction.
  expectThrowsWith([] { RawDataBlockHeader header(3); }, "The version is 3. Whereas the maximum version allowed is 2");
}

TEST(DataBlockHeader, FieldTableWithTruncation) {
  typedef RawDataBlockHeader H;
  struct Case {
    const char* name;
    // Each case is a lambda that runs a setter on the header and returns its result, together with
    // the five words before and after.
    bool (*set)(H&);
    std::vector<uint32_t> before;
    std::vector<uint32_t> after;
  };
  const Case cases[] = {
      {"marker cut to 16 bits, version kept",
       [](H& h) { return h.setMarker(0x1DABC); },
       {0x00000002, 0, 0, 0, 0},
       {0xDABC0002, 0, 0, 0, 0}},
      {"trigger number split, flags kept",
       [](H& h) { return h.setTrigNum(0x123456789Aull); },
       {0, 0, 0, 0, 0xF8000000},
       {0, 0, 0, 0x3456789A, 0xF8000012}},
      {"trigger number 2^40 stores 0",
       [](H& h) { return h.setTrigNum(1ull << 40); },
       {0, 0, 0, 7, 0x000000FF},
       {0, 0, 0, 0, 0}},
      {"count wraps, buffer id kept",
       [](H& h) { return h.advanceNumMicroBlocks(); },
       {0, 0, 0xFFFF1234, 0, 0},
       {0, 0, 0x00001234, 0, 0}},
      {"all five flags",
       [](H& h) {
         // The && chain stops at the first false, so the case passes only if all five flag setters
         // return true.
         return h.setMissingData(true) && h.setMonteCarloFlag(true) && h.setCRCCalculationUsed(true) &&
                h.setConnectionInitialization(true) && h.setCloseConnection(true);
       },
       {0, 0, 0, 0, 0x000000FF},
       {0, 0, 0, 0, 0xF80000FF}},
      {"data size adds in 32 bits", [](H& h) { return h.addDataSize(3); }, {0, 0xFFFFFFFE, 0, 0, 0}, {0, 1, 0, 0, 0}},
      {"buffer id in the low half",
       [](H& h) { return h.setBuffId(0xBEEF); },
       {0, 0, 0xFFFF0000, 0, 0},
       {0, 0, 0xFFFFBEEF, 0, 0}},
      {"trigger number high keeps 8 bits",
       [](H& h) { return h.setTrigNumHi(0x1FF); },
       {0, 0, 0, 0, 0},
       {0, 0, 0, 0, 0xFF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint32_t> words = c.before;
    // A version-2 view over a copy of the before words, so the setters write into words.
    H header(words.data(), 2);
    EXPECT_TRUE(c.set(header));
    EXPECT_EQ(words, c.after);
  }
}

TEST(DataBlockHeader, VersionIsReadFromTheWordsWithoutTheMarker) {
  const uint32_t words[] = {0xFABC0001, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0};
  // Only the low half of word 0 is read, so the 0xFABC marker still gives version 1.
  EXPECT_EQ(RawDataBlockHeader::figureOutTheVersionStatic(words), 1);
  RawDataBlockHeader view(words, -1);
  EXPECT_EQ(view.getVersion(), 1u);
  // The count is the upper half of word 2, so 0xFFFFFFFF reads as 0xFFFF.
  EXPECT_EQ(view.getNumMicroBlocks(), 0xFFFF);
}

TEST(DataBlockHeader, MarkerCheckDependsOnTheVersion) {
  struct Case {
    version_t version;
    uint32_t marker;
    uint16_t count;
    bool accepted;
  };
  // Version 0 accepts only 0xDABC, while versions 1 and 2 also accept 0xFABC, but only with a
  // count of at most 2; any other marker is refused.
  const Case cases[] = {
      {0, 0xDABC, 7, true},  {0, 0xFABC, 0, false},     {0, 0x1234, 0, false}, {1, 0xDABC, 9, true},
      {1, 0xFABC, 0, true},  {1, 0xFABC, 1, true},      {1, 0xFABC, 2, true},  {1, 0xFABC, 3, false},
      {1, 0x1234, 0, false}, {2, 0xDABC, 0xFFFF, true}, {2, 0xFABC, 2, true},  {2, 0xFABC, 3, false},
      {2, 0xABCD, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "v" << c.version << " marker " << std::hex << c.marker << " count " << c.count);
    RawDataBlockHeader header(c.version);
    header.setMarker(c.marker);
    header.setNumMicroBlocks(c.count);
    EXPECT_EQ(header.checkMarker(), c.accepted);
  }
}

TEST(DataBlockHeader, CopiesAndReadData) {
  RawDataBlockHeader header(2);
  header.setTrigNum(0x0102030405ull);
  // The copy owns a separate buffer holding the same five words.
  const RawDataBlockHeader copy(header);
  EXPECT_EQ(recordWords(copy), recordWords(header));
  EXPECT_NE(copy.getBuffer(), header.getBuffer());

  RawDataBlockHeader learner(-1);
  // readData returns the address just past the five header words and learns version 2 from word 0.
  const uint32_t* past = static_cast<const uint32_t*>(learner.readData(header.getBuffer()));
  EXPECT_EQ(past, static_cast<const uint32_t*>(header.getBuffer()) + 5);
  EXPECT_EQ(learner.getVersion(), 2u);
  EXPECT_EQ(recordWords(learner), recordWords(header));
}

TEST(DataBlockHeader, PrintText) {
  // Marker 0xDABC is 55996, word 2 holds count 3 and buffer id 4, and word 4 = 0x20000001 gives
  // TriggerNumberHi 1 with the checksum flag set.
  std::vector<uint32_t> words = {0xDABC0002, 6, 0x00030004, 0x10, 0x20000001};
  const RawDataBlockHeader header(words.data(), 2);
  std::ostringstream out;
  header.print(out);
  const std::string text = out.str();
  // rfind with position 0 tests that the text starts with the title line.
  EXPECT_EQ(text.rfind("\nRawDataBlockHeader Header (size=5, version=2):  \n", 0), 0u) << text;
  EXPECT_NE(text.find("Version=2 Marker=55996 TriggerNumberLo=16 TriggerNumberHi=1 "
                      "NumMicroBlocks=3 BuffId=4 DataSize=6 MonteCarloFlag=0 "
                      "isCRCCalculationUsed=1 isConnectionInitialization=0 isCloseConnection=0 "
                      "isMissingData=0\n"),
            std::string::npos)
      << text;
  std::string bits = "\nRawDataBlockHeader RAW bits (converted, if required, to native endian format):";
  for (uint32_t w : words) bits += "\n" + binaryText(w);
  // The text ends with one binary line per raw word.
  EXPECT_EQ(text.substr(text.size() - bits.size()), bits);
}
