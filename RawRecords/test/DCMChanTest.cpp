/*
 * Tests the one-word DCM channel record, which packs the diblock (bits 0-7), the DCM (bits 8-12)
 * and the detector (bits 13-15) into the low half of a word, with the global DCM ID as that whole
 * 16-bit half. A table of setter and getter member pointers checks bit placement and truncation
 * through a view over a local word. Further tests cover the zeroed own buffer, reading a view,
 * copy and assignment semantics, and print matching operator<<.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "RawRecords/RawDCMChan.h"

using rawrecords::RawDCMChan;

namespace {

// One table row: the value handed to the setter, the word before and after the call, and what the
// getter reads back once the value has been truncated.
struct DCMChanCase {
  const char* name;
  bool (RawDCMChan::*set)(uint32_t);
  uint32_t (RawDCMChan::*get)() const;
  uint32_t value;
  uint32_t before;
  uint32_t after;
  uint32_t readBack;
};

// Bits 16-31 belong to the microblock header the word may sit in: every row
// checks that no setter touches them.
const DCMChanCase kCases[] = {
    {"diblock", &RawDCMChan::setDiblockId, &RawDCMChan::getDiblockId, 7, 0, 0x00000007, 7},
    {"dcm", &RawDCMChan::setDCMId, &RawDCMChan::getDCMId, 10, 0, 0x00000A00, 10},
    {"detector", &RawDCMChan::setDetId, &RawDCMChan::getDetId, 2, 0, 0x00004000, 2},
    {"global id", &RawDCMChan::setGlobalDCMID, &RawDCMChan::getGlobalDCMID, 0x4A07, 0, 0x00004A07, 0x4A07},
    {"global id cut to 16 bits, high half kept", &RawDCMChan::setGlobalDCMID, &RawDCMChan::getGlobalDCMID, 0x12345,
     0xABCD0000, 0xABCD2345, 0x2345},
    {"dcm 32 cut to 0, neighbours kept", &RawDCMChan::setDCMId, &RawDCMChan::getDCMId, 32, 0x00004A07, 0x00004007, 0},
    {"diblock on a microblock header word", &RawDCMChan::setDiblockId, &RawDCMChan::getDiblockId, 1, 0xFC4A4A07,
     0xFC4A4A01, 1},
    {"detector cut to 3 bits", &RawDCMChan::setDetId, &RawDCMChan::getDetId, 9, 0xFFFF0000, 0xFFFF2000, 1},
    {"diblock cleared in a full word", &RawDCMChan::setDiblockId, &RawDCMChan::getDiblockId, 0, 0xFFFFFFFF, 0xFFFFFF00,
     0},
    {"dcm cleared in a full word", &RawDCMChan::setDCMId, &RawDCMChan::getDCMId, 0, 0xFFFFFFFF, 0xFFFFE0FF, 0},
    {"detector cleared in a full word", &RawDCMChan::setDetId, &RawDCMChan::getDetId, 0, 0xFFFFFFFF, 0xFFFF1FFF, 0},
    {"global id cleared in a full word", &RawDCMChan::setGlobalDCMID, &RawDCMChan::getGlobalDCMID, 0, 0xFFFFFFFF,
     0xFFFF0000, 0},
};

}  // namespace

TEST(DCMChan, SettersWriteOnlyTheirBits) {
  for (const DCMChanCase& c : kCases) {
    SCOPED_TRACE(c.name);
    uint32_t word = c.before;
    // The record is a view over the local word, so the setter's write is visible in word itself.
    RawDCMChan chan(&word);
    EXPECT_TRUE((chan.*c.set)(c.value));
    EXPECT_EQ(word, c.after);
    EXPECT_EQ((chan.*c.get)(), c.readBack);
  }
}

TEST(DCMChan, FreshRecordHoldsZero) {
  // The default constructor owns a single word set to zero.
  RawDCMChan chan;
  EXPECT_EQ(chan.sizeofdata(), 1u);
  EXPECT_TRUE(chan.isInternalBuffer());
  EXPECT_EQ(*static_cast<uint32_t*>(chan.getBuffer()), 0u);
  EXPECT_EQ(chan.getGlobalDCMID(), 0u);
}

TEST(DCMChan, ViewReadsFieldsAndIdFormula) {
  // The low half 0x4A07 splits into diblock 7, DCM 0x4A & 0x1F = 10 and detector 0x4A >> 5 = 2,
  // and the top half is not read.
  uint32_t word = 0xFC4A4A07;
  RawDCMChan chan(&word);
  EXPECT_FALSE(chan.isInternalBuffer());
  EXPECT_EQ(chan.getDiblockId(), 7u);
  EXPECT_EQ(chan.getDCMId(), 10u);
  EXPECT_EQ(chan.getDetId(), 2u);
  EXPECT_EQ(chan.getGlobalDCMID(), 0x4A07u);
  // With those fields, 2*8192 + 10*256 + 7 = 18951 = 0x4A07, so the global ID is the three fields
  // in their bit positions.
  EXPECT_EQ(chan.getGlobalDCMID(), chan.getDetId() * 8192 + chan.getDCMId() * 256 + chan.getDiblockId());
}

TEST(DCMChan, CopiesKeepOwnBufferOrView) {
  uint32_t word = 0x4A07;
  RawDCMChan view(&word);
  // A copy of a view points at the same word.
  RawDCMChan viewCopy(view);
  EXPECT_EQ(viewCopy.getBuffer(), static_cast<void*>(&word));

  RawDCMChan own;
  own.setGlobalDCMID(0x1234);
  // A copy of an owning record gets its own word: clearing its diblock turns 0x1234 into 0x1200
  // there while the source keeps 0x1234.
  RawDCMChan ownCopy(own);
  EXPECT_NE(ownCopy.getBuffer(), own.getBuffer());
  ownCopy.setDiblockId(0);
  EXPECT_EQ(own.getGlobalDCMID(), 0x1234u);
  EXPECT_EQ(ownCopy.getGlobalDCMID(), 0x1200u);

  RawDCMChan assigned;
  // Assigning a view to an owning record makes the target a view over the same word.
  assigned = view;
  EXPECT_EQ(assigned.getBuffer(), static_cast<void*>(&word));
}

TEST(DCMChan, PrintLayout) {
  uint32_t word = 0x00004A07;
  RawDCMChan chan(&word);
  std::string text;
  chan.print(text);
  // The text shows the fields, the raw word in lower-case hex, then the four bytes in binary with
  // the most significant byte first.
  EXPECT_EQ(text,
            " DiblockId=7 DCMId=10 DetId=2  RAW=0x00004a07\n"
            "00000000 00000000 01001010 00000111 \n");
  std::ostringstream streamed;
  streamed << chan;
  EXPECT_EQ(streamed.str(), text);
}
