/*
 * Tests the four-word event tail: its word layout, field packing, version rules and print format.
 * A fresh tail is four words whose first word carries the 0xEEEE marker over the version and
 * event-number-high bits, and whose last word holds two 0x3C7B markers. Each setter must change
 * only its own bits. The version is read back from word 0, and the tail's version and size are
 * derived from the event version.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "ExceptionText.h"
#include "RawRecords/RawEvent.h"
#include "RawRecords/RawEventTail.h"
#include "RecordWords.h"
#include "WordText.h"

using rawrecords::RawEventTail;
using rawrecords::version_t;

TEST(EventTail, FreshTailHoldsVersionAndMarkers) {
  RawEventTail tail(0);
  EXPECT_EQ(recordWords(tail), (std::vector<uint32_t>{0xEEEE0000, 0, 0, 0x3C7B3C7B}));
  EXPECT_EQ(tail.getMarker(), 0xEEEEu);
  EXPECT_EQ(tail.getMarkerLeft(), 0x3C7Bu);
  EXPECT_EQ(tail.getMarkerRight(), 0x3C7Bu);
  // Only tail version 0 exists, so asking for 1 must throw, and the message must name both the
  // refused version and the function that refused it.
  expectThrowsWith([] { RawEventTail t(1); }, "The version is 1. Whereas the maximum version allowed is 0");
  expectThrowsWith([] { RawEventTail t(1); }, "virtual bool rawrecords::RawEventTail::setFunctionPointers()");
}

TEST(EventTail, FieldsKeepTheirNeighbours) {
  RawEventTail tail(0);
  // 0x1FF does not fit the event-number-high field: only its low byte 0xFF is kept, and the marker
  // above it in word 0 must stay 0xEEEE.
  tail.setEventNumberHi(0x1FF);
  tail.setEventNumberLo(0x12345678);
  tail.setEventSize(43);
  EXPECT_EQ(recordWords(tail), (std::vector<uint32_t>{0xEEEE00FF, 0x12345678, 43, 0x3C7B3C7B}));
  EXPECT_EQ(tail.getVersion(), 0u);
  EXPECT_EQ(tail.getEventNumberHi(), 0xFFu);
}

TEST(EventTail, VersionFromWordZero) {
  const uint32_t words[4] = {0xEEEE0112, 0, 0, 0x3C7B3C7B};
  // 0x0112 in the low half of word 0 splits into event-number-high 0x12 in the low byte and
  // version 1 just above it.
  EXPECT_EQ(RawEventTail::figureOutTheVersionStatic(words), 1);
  expectThrowsWith([&] { RawEventTail t(words, 1); }, "The version is 1");
  // Passing -1 makes the tail take its version from word 0, and that version is still refused.
  expectThrowsWith([&] { RawEventTail t(words, -1); }, "The version is 1");
}

TEST(EventTail, TailVersionAndSizeOfEachEventVersion) {
  struct Case {
    version_t event;
    version_t tail;
    uint32_t size;
  };
  // Event versions 0 and 1 both use tail version 0 of four words, while an unknown event version
  // (-1) gives tail version -1 and size 0.
  const Case cases[] = {{0, 0, 4}, {1, 0, 4}, {-1, -1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    EXPECT_EQ(rawrecords::getTailVersion(c.event), c.tail);
    EXPECT_EQ(rawrecords::getTailSize(c.event), c.size);
  }
  // The event header refuses version 2.
  expectThrowsWith([] { rawrecords::getTailVersion(2); },
                   "virtual bool rawrecords::RawEventHeader::setFunctionPointers()");
  expectThrowsWith([] { rawrecords::getTailSize(2); },
                   "virtual bool rawrecords::RawEventHeader::setFunctionPointers()");
}

TEST(EventTail, PrintsFieldsThenWords) {
  RawEventTail tail(0);
  tail.setEventNumberLo(5);
  tail.setEventNumberHi(1);
  tail.setEventSize(43);
  // The fields print in decimal: 61166 is the 0xEEEE marker and 15483 is the 0x3C7B marker. The
  // raw words follow, first on one hex line and then one binary line per word.
  std::string expected =
      "\nRawEvent Tail version 0 : Marker=61166 EventNumberLo=5 EventNumberHi=1"
      " MarkerLeft=15483 MarkerRight=15483 EventSize=43\nRAW:";
  const std::vector<uint32_t> w = recordWords(tail);
  for (uint32_t word : w) expected += " " + hexText(word);
  expected += "\nRAW:";
  for (uint32_t word : w) expected += "\n" + binaryText(word);
  std::ostringstream out;
  tail.print(out);
  EXPECT_EQ(out.str(), expected);
}
