/*
 * Checks the RawMilliBlock status flags. Each failure flag clears good() on its own, and set()
 * stores the sequence number and the start and end times and returns 0. The header's flag word is
 * read bit by bit.
 */
#include "MilliRing/RawMilliBlock.h"

#include <gtest/gtest.h>

using rawrecords::RawMilliBlock;

TEST(RawMilliBlockTest, FlagsAreSetOneByOne) {
  RawMilliBlock b;
  EXPECT_TRUE(b.good());
  b.set_tmo(true);
  EXPECT_TRUE(b.timeout_failure());
  EXPECT_FALSE(b.good());
  b.set_ovrwrt(true);
  EXPECT_EQ(b.set(7, 100, 200, true), 0);
  EXPECT_TRUE(b.timeout_failure() && b.overwrite_failure() && b.buffer_overflow());
  EXPECT_EQ(b.getSeqNum(), 7u);
  EXPECT_EQ(b.getTimeStart(), 100u);
  EXPECT_EQ(b.getTimeEnd(), 200u);
  // A false last argument clears the overflow flag that the earlier set() raised.
  b.set(8, 1, 2, false);
  EXPECT_FALSE(b.buffer_overflow());
  EXPECT_TRUE(b.timeout_failure() && b.overwrite_failure()) << "set leaves the other flags";
  b.set_tmo(false);
  b.set_ovrwrt(false);
  EXPECT_TRUE(b.good());
}

TEST(RawMilliBlockTest, HeaderFlagBits) {
  rawrecords::RawMilliBlockHeader h{};
  h.flags = 0x2;
  EXPECT_TRUE(h.truncated());
  EXPECT_FALSE(h.incomplete() || h.overflowCorruption());
  // 0x5 raises two bits at once, so both getters must report them while the 0x2 bit stays clear.
  h.flags = 0x5;
  EXPECT_TRUE(h.incomplete() && h.overflowCorruption());
  EXPECT_FALSE(h.truncated());
}
