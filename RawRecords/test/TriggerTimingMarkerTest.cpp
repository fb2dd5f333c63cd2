/*
 * Checks the four-word trigger timing marker the same way as the trigger time record. It holds two
 * 56-bit starts: one in words 0 and 1 below the version byte, the other in words 2 and 3, where
 * the high setter leaves the top byte of word 3 as it was. Versions above 0 are refused when
 * passed in or read from word 1, while the static reader still reports them. The print test pins a
 * raw hex row of the four words ahead of the named fields.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ExceptionText.h"
#include "RawRecords/RawTriggerTimingMarker.h"
#include "RecordWords.h"

using rawrecords::RawTriggerTimingMarker;

namespace {
typedef std::vector<uint32_t> Words;
}  // namespace

TEST(TriggerTimingMarker, FreshRecordIsFourZeroWords) {
  RawTriggerTimingMarker marker(0);
  EXPECT_EQ(recordWords(marker), Words(4, 0));
}

TEST(TriggerTimingMarker, FieldTableCutsValuesToTheirBits) {
  using M = RawTriggerTimingMarker;
  struct Case {
    const char* name;
    bool (M::*set)(uint32_t);
    uint32_t (M::*get)() const;
    uint32_t value;
    Words before;
    Words after;
    uint32_t readBack;
  };
  // Base high 0xFFFFFFFF stores only 0x00FFFFFF, so the value never reaches the version byte; 833
  // kHz high 0 written over 0xFFFFFFFF clears only the low 24 bits.
  const Case cases[] = {
      {"base low is word 0",
       &M::setTriggerStartLow_baseClock,
       &M::getTriggerStartLow_baseClock,
       0xCAFEF00D,
       {0, 0, 0, 0},
       {0xCAFEF00D, 0, 0, 0},
       0xCAFEF00D},
      {"base high cut to 24 bits, version bits kept",
       &M::setTriggerStartHigh_baseClock,
       &M::getTriggerStartHigh_baseClock,
       0xFFFFFFFF,
       {0, 0, 0, 0},
       {0, 0x00FFFFFF, 0, 0},
       0x00FFFFFF},
      {"833 kHz low is word 2",
       &M::setTriggerStartLow_833kHz,
       &M::getTriggerStartLow_833kHz,
       9,
       {0, 0, 0, 0},
       {0, 0, 9, 0},
       9},
      {"833 kHz high leaves bits 24-31",
       &M::setTriggerStartHigh_833kHz,
       &M::getTriggerStartHigh_833kHz,
       0,
       {0, 0, 0, 0xFFFFFFFF},
       {0, 0, 0, 0xFF000000},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Words words = c.before;
    // A view over a copy of before, so each setter's write lands in words and can be compared with
    // after.
    RawTriggerTimingMarker marker(words.data(), 0);
    EXPECT_TRUE((marker.*c.set)(c.value));
    EXPECT_EQ(words, c.after);
    EXPECT_EQ((marker.*c.get)(), c.readBack);
  }
}

TEST(TriggerTimingMarker, FiftySixBitStarts) {
  Words words(4, 0);
  RawTriggerTimingMarker marker(words.data(), 0);
  EXPECT_TRUE(marker.setTriggerStart_baseClock(0x0123456789ABCDEFull));
  // 0x2FFFFFFFF splits into low 0xFFFFFFFF in word 2 and high 2 in word 3.
  EXPECT_TRUE(marker.setTriggerStart_833kHz(0x00000002FFFFFFFFull));
  EXPECT_EQ(words, (Words{0x89ABCDEF, 0x00234567, 0xFFFFFFFF, 2}));
  EXPECT_EQ(marker.getTriggerStart_baseClock(), 0x0023456789ABCDEFull);
  EXPECT_EQ(marker.getTriggerStart_833kHz(), 0x00000002FFFFFFFFull);
  // Bit 56 lies above the 56 stored bits, so both 833 kHz words become zero.
  EXPECT_TRUE(marker.setTriggerStart_833kHz(1ull << 56));
  EXPECT_EQ(words[2], 0u);
  EXPECT_EQ(words[3], 0u);
}

TEST(TriggerTimingMarker, VersionAboveZeroIsRefused) {
  expectThrowsWith([] { RawTriggerTimingMarker marker(1); },
                   "The version is 1. Whereas the maximum version allowed is 0");
  Words words = {0, 0x02000000, 0, 0};
  // Word 1's top byte gives version 2 without a record being built; the constructor below refuses
  // it.
  EXPECT_EQ(RawTriggerTimingMarker::figureOutTheVersionStatic(words.data()), 2);
  expectThrowsWith([&words] { RawTriggerTimingMarker view(words.data(), -1); },
                   "The version is 2. Whereas the maximum version allowed is 0");
}

TEST(TriggerTimingMarker, PrintLayoutHoldsOneRawRow) {
  RawTriggerTimingMarker marker(0);
  marker.setTriggerStart_baseClock(5);
  // Puts 7 in word 2 and 1 in word 3, as the raw row and the Extraction lines show.
  marker.setTriggerStart_833kHz(0x0000000100000007ull);
  std::string text;
  marker.print(text);
  // The raw row lists the four words in order; every byte here is non-printing, so the ASCII
  // column is all dots.
  EXPECT_EQ(text,
            "++++ Trigger Timing Marker ++++\n"
            "[Offset=00000000 bytes] \t0x00000005\t0x00000000\t0x00000007\t0x00000001\t"
            "(ASCII=................)\n"
            "Trigger Timing Marker Version:\t0\n"
            "Start Low Quor Clock:\t\t5\n"
            "Start High Quor Clock:\t\t0\n"
            "Full Quor Clock:\t\t5\n"
            "Extraction Start Low:\t\t7\n"
            "Extraction Start High:\t\t1\n");
}
