/*
 * Tests the summary record of DCM data points: a 2-word header whose word 1 counts entries,
 * followed by 3 words per point. Points are added by kind, in call order and list order, and the
 * size grows by 3 per point. The tests cover views into caller words versus owning copies and
 * assignment, sizes computed from a stored count that must not wrap, the print texts, and the
 * header's and point's own field setters.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ExceptionText.h"
#include "RecordWords.h"
#include "RawRecords/RawSummaryDCMData.h"
#include "WordText.h"

using rawrecords::DCMDataPointList;
using rawrecords::RawSummaryDCMData;
using rawrecords::RawSummaryDCMDataPoint;

namespace {

// A summary of `n` points in caller memory: point i has DCM id 0x100 + i,
// kind i % 3 and time stamp 1000 + i.
std::vector<uint32_t> summaryWords(uint32_t n) {
  // Point i sits at word 2 + 3i, so three points make 11 words and point 2 starts at word 8; the
  // kind goes in bits 16 and up of the point's first word.
  std::vector<uint32_t> w = {0, n};
  for (uint32_t i = 0; i < n; ++i) {
    w.push_back(((i % 3) << 16) | (0x100 + i));
    w.push_back(1000 + i);
    w.push_back(0);
  }
  return w;
}

}  // namespace

// A fresh summary is just its header: 2 zero words. Point 0 is past the zero entries, so
// getDataPoint returns nullptr.
TEST(SummaryDCMData, FreshSummaryIsItsHeader) {
  RawSummaryDCMData summary(0);
  EXPECT_EQ(summary.sizeofdata(), 2u);
  EXPECT_EQ(summary.getHeader()->getNumEntries(), 0u);
  EXPECT_EQ(recordWords(summary), (std::vector<uint32_t>{0, 0}));
  EXPECT_EQ(summary.getDataPoint(0), nullptr);
  expectThrowsWith([] { RawSummaryDCMData s(1); }, "The version is 1.");
}

TEST(SummaryDCMData, AddedPointsInCallAndListOrder) {
  RawSummaryDCMData summary(0);
  // Each list element is {time stamp, DCM id}. The point's first word holds kind 1 and id 0x1234,
  // and the 64-bit time stamp is split into low word 2 and high word 1.
  EXPECT_TRUE(summary.addMissingMicroslices(DCMDataPointList{{(1ull << 32) + 2, 0x1234}}));
  EXPECT_EQ(summary.sizeofdata(), 5u);
  EXPECT_EQ(recordWords(summary), (std::vector<uint32_t>{0, 1, 0x00011234, 2, 1}));

  // Missing DCMs are kind 0, and the id 0x12345 is cut to 16 bits, 0x2345. The empty list adds
  // nothing yet returns true, and addDataPoints takes its kind, here 2, as an argument. That gives
  // 2 + 4 * 3 = 14 words.
  EXPECT_TRUE(summary.addMissingDCMs(DCMDataPointList{{10, 0x12345}, {11, 7}}));
  EXPECT_TRUE(summary.addCorruptMicroslices(DCMDataPointList{}));
  EXPECT_TRUE(summary.addDataPoints(DCMDataPointList{{12, 8}}, 2));
  EXPECT_EQ(summary.sizeofdata(), 14u);
  const uint32_t expected[][3] = {{0x00011234, 2, 1}, {0x2345, 10, 0}, {7, 11, 0}, {0x00020008, 12, 0}};
  for (uint32_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    // The caller owns the returned point, so the unique_ptr deletes it.
    std::unique_ptr<RawSummaryDCMDataPoint> point(summary.getDataPoint(i));
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(recordWords(*point), std::vector<uint32_t>(expected[i], expected[i] + 3));
  }
  EXPECT_EQ(summary.getDataPoint(4), nullptr);
}

TEST(SummaryDCMData, ViewsReadAndCopiesAndAssignment) {
  std::vector<uint32_t> words = summaryWords(3);
  // The size comes from the count in word 1: 2 + 3 * 3 = 11 words, read in place.
  const RawSummaryDCMData view(words.data(), -1, 2);
  EXPECT_EQ(view.sizeofdata(), 11u);
  EXPECT_EQ(view.getBuffer(), words.data());
  std::unique_ptr<RawSummaryDCMDataPoint> point(view.getDataPoint(2));
  // The point returned by a view is itself a view into the caller's words, at word 2 + 3 * 2 = 8.
  EXPECT_EQ(point->getBuffer(), words.data() + 8);
  EXPECT_EQ(point->getDCMID(), 0x102u);

  RawSummaryDCMData copyIn(0);
  // readData copies all 11 words and returns the address just past them.
  EXPECT_EQ(copyIn.readData(words.data()), words.data() + 11);
  EXPECT_EQ(recordWords(copyIn), words);

  RawSummaryDCMData copy(copyIn);
  // The copy owns its words, so adding to it grows only the copy to 14 and leaves copyIn
  // unchanged.
  copy.addMissingDCMs(DCMDataPointList{{1, 1}});
  EXPECT_EQ(copy.sizeofdata(), 14u);
  EXPECT_EQ(recordWords(copyIn), words);

  const RawSummaryDCMData viewCopy(view);
  EXPECT_EQ(viewCopy.getBuffer(), words.data());

  auto source = std::make_unique<RawSummaryDCMData>(0);
  source->addMissingDCMs(DCMDataPointList{{5, 6}});
  RawSummaryDCMData target(0);
  target = *source;
  // Self-assignment must leave the words intact.
  target = target;
  source.reset();  // the target owns its words and its header view
  EXPECT_EQ(recordWords(target), (std::vector<uint32_t>{0, 1, 6, 5, 0}));
  // After assignment the header view points at the target's own buffer, not at the source's.
  EXPECT_EQ(target.getHeader()->getBuffer(), target.getBuffer());
}

TEST(SummaryDCMData, SizesFromDataDoNotWrap) {
  // 2 + 3 * 0x55555555 is 2^32 + 1: refused, not read as 1 word.
  std::vector<uint32_t> words = {0, 0x55555555};
  RawSummaryDCMData copyIn(0);
  EXPECT_EQ(copyIn.readData(words.data()), nullptr);
  // A refused read leaves the size at UINT32_MAX.
  EXPECT_EQ(copyIn.sizeofdata(), UINT32_MAX);
  // (0x400000 - 2) / 3 + 1 is 1398101 points, and 2 + 3 * 1398101 is 0x400001 words, one word over
  // 0x400000, which is refused as well.
  std::vector<uint32_t> large = {0, (0x400000 - 2) / 3 + 1};
  EXPECT_EQ(RawSummaryDCMData(0).readData(large.data()), nullptr);
  // A refused summary's points are not handed out past the words held.
  EXPECT_EQ(copyIn.getDataPoint(0), nullptr);
  expectThrowsWith(
      [] {
        // The header's version is the top byte of word 0, so 0x01000000 is version 1.
        const uint32_t v1[] = {0x01000000, 0};
        RawSummaryDCMData s(v1, -1, 2);
      },
      "The version is 1.");
}

TEST(SummaryDCMData, PrintTexts) {
  std::vector<uint32_t> words = {0, 1, 0x00011234, 2, 1};
  const RawSummaryDCMData summary(words.data(), 0, 2);
  std::ostringstream out;
  summary.print(out);
  const std::string text = out.str();
  // The text must begin with the title, the size and the version, followed by the byte offset of
  // the first word.
  EXPECT_EQ(text.rfind("\n---SummaryDCMData---------------------------------------------"
                       "(size=5, version=0)\n[Offset=00000000 bytes] \t",
                       0),
            0u)
      << text;
  // The point's words follow in hex, and then the header prints its own line with the entry count
  // and version.
  EXPECT_NE(text.find(" 0x00011234\n 0x00000002\n 0x00000001\n\nSummaryDCMData Header(size=2, "
                      "version=0): getNumEntries=1 Version=0\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\nSummaryDCMDataHeader RAW 32bit words (converted, if required, to native "
                      "endian format): 0x00000000 0x00000001\nSummaryDCMDataHeader RAW bits"),
            std::string::npos)
      << text;
  // The text ends with the two header words in binary, with no separator between them and no
  // trailing newline.
  EXPECT_EQ(text.substr(text.size() - 2 * binaryText(0).size()), binaryText(0) + binaryText(1));

  std::unique_ptr<RawSummaryDCMDataPoint> point(summary.getDataPoint(0));
  std::ostringstream pointOut;
  point->print(pointOut);
  // DCMID=4660 is 0x1234 in decimal. The expected text, including its field names, is matched
  // exactly as the record prints it.
  EXPECT_EQ(pointOut.str(),
            "SummaryDCMDataPoint: Verion=0 Type=1 DCMID=4660 TimeStampLow=2 TimeStampHigh=1 "
            "Data size = 3\n\nRAW(hex):0x00011234 0x00000002 0x00000001 \nRAW(binary):" +
                binaryText(0x00011234) + "    " + binaryText(2) + "    " + binaryText(1));
}

TEST(SummaryDCMDataHeader, FieldsAndVersion) {
  // Only the top byte of word 0 holds the version, so 0x00FFFFFF reads as version 0.
  std::vector<uint32_t> words = {0x00FFFFFF, 0xFFFFFFFF};
  rawrecords::RawSummaryDCMDataHeader header(words.data(), -1);
  EXPECT_EQ(header.getVersion(), 0u);
  // advanceNumEntries wraps the entry count from 0xFFFFFFFF to 0, leaves word 0 alone, and still
  // returns true.
  EXPECT_TRUE(header.advanceNumEntries());
  EXPECT_EQ(words, (std::vector<uint32_t>{0x00FFFFFF, 0}));
  EXPECT_TRUE(header.setNumEntries(0x12345678));
  EXPECT_EQ(words[1], 0x12345678u);
  EXPECT_EQ(recordWords(rawrecords::RawSummaryDCMDataHeader(0)), (std::vector<uint32_t>{0, 0}));
}

TEST(SummaryDCMDataPoint, FieldTableWithTruncation) {
  typedef RawSummaryDCMDataPoint P;
  struct Case {
    const char* name;
    bool (*set)(P&);
    std::vector<uint32_t> before;
    std::vector<uint32_t> after;
  };
  // The DCM id is the low 16 bits of word 0, and the kind is bits 16-23, so both leave the top
  // byte standing. The time stamp puts its low half in word 1 and its high half in word 2.
  const Case cases[] = {
      {"DCM id keeps 16 bits", [](P& p) { return p.setDCMID(0x12345); }, {0xFFFF0000, 0, 0}, {0xFFFF2345, 0, 0}},
      {"kind keeps 8 bits", [](P& p) { return p.setDataType(0x1FF); }, {0xFF00FFFF, 0, 0}, {0xFFFFFFFF, 0, 0}},
      {"time stamp high then low",
       [](P& p) { return p.setTimeStamp(0x0102030405060708ull); },
       {0, 0, 0},
       {0, 0x05060708, 0x01020304}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint32_t> words = c.before;
    P point(words.data(), 0);
    EXPECT_TRUE(c.set(point));
    EXPECT_EQ(words, c.after);
  }
  EXPECT_EQ(recordWords(P(0)), (std::vector<uint32_t>{0, 0, 0}));
  const uint32_t v2[] = {0x02000000, 0, 0};
  // The version is read from the top byte of word 0, so 0x02000000 gives 2.
  EXPECT_EQ(P::figureOutTheVersionStatic(v2), 2);
}
