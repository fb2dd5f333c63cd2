/*
 * Checks the five-word trigger time record through its accessors. A record made with no caller
 * words starts as zero words. Each setter masks its value into its word and keeps the neighbouring
 * bits. The 56-bit stamp is split across words 0 and 1, below the version byte. Versions above 0
 * are refused whether they are passed in or read from the words. The table test drives setters and
 * getters through member pointers over a copy of caller words, so each case checks the exact words
 * written.
 */
#include <gtest/gtest.h>
#include <sys/time.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "ExceptionText.h"
#include "QuorTimingUtilities/test/ZoneGuard.h"
#include "RawRecords/RawTriggerTime.h"
#include "RecordWords.h"

using rawrecords::RawTriggerTime;

namespace {

typedef std::vector<uint32_t> Words;

}  // namespace

TEST(TriggerTime, FreshRecordIsFiveZeroWords) {
  RawTriggerTime time(0);
  EXPECT_EQ(recordWords(time), Words(5, 0));
  EXPECT_EQ(time.getVersion(), 0u);
}

TEST(TriggerTime, FieldTableCutsValuesToTheirBits) {
  using T = RawTriggerTime;
  struct Case {
    const char* name;
    bool (T::*set)(uint32_t);
    uint32_t (T::*get)() const;
    uint32_t value;
    // before seeds the viewed words and after is what they must hold once the setter has run, so
    // set bits in before show which neighbouring bits are kept.
    Words before;
    Words after;
    uint32_t readBack;
  };
  const Words zero(5, 0);
  // For example, stamp high 0xFF123456 written over a word 1 of 0x00FFFFFF leaves 0x00123456: the
  // value's top byte is dropped and the word's top byte, the version, stays 0.
  const Case cases[] = {
      {"stamp low is word 0",
       &T::setTriggerTimeStampLow,
       &T::getTriggerTimeStampLow,
       0x89ABCDEF,
       zero,
       {0x89ABCDEF, 0, 0, 0, 0},
       0x89ABCDEF},
      {"stamp high cut to 24 bits, version bits kept",
       &T::setTriggerTimeStampHigh,
       &T::getTriggerTimeStampHigh,
       0xFF123456,
       {0, 0x00FFFFFF, 0, 0, 0},
       {0, 0x00123456, 0, 0, 0},
       0x123456},
      {"seconds are word 2",
       &T::setTriggerTimeStamp_sec,
       &T::getTriggerTimeStamp_sec,
       1000,
       zero,
       {0, 0, 1000, 0, 0},
       1000},
      {"microseconds are word 3",
       &T::setTriggerTimeStamp_usec,
       &T::getTriggerTimeStamp_usec,
       999999,
       zero,
       {0, 0, 0, 999999, 0},
       999999},
      {"clock source cut to 8 bits",
       &T::setClockSource,
       &T::getClockSource,
       0x1AB,
       zero,
       {0, 0, 0, 0, 0x000000AB},
       0xAB},
      {"original length cut to 24 bits beside the clock source",
       &T::setTriggerOrigLength,
       &T::getTriggerOrigLength,
       0x1234567,
       {0, 0, 0, 0, 0x000000FF},
       {0, 0, 0, 0, 0x234567FF},
       0x234567},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Words words = c.before;
    // The view writes straight into words, so comparing them with after checks the stored layout
    // and not only what the getter returns.
    RawTriggerTime time(words.data(), 0);
    EXPECT_TRUE((time.*c.set)(c.value));
    EXPECT_EQ(words, c.after);
    EXPECT_EQ((time.*c.get)(), c.readBack);
  }
}

TEST(TriggerTime, FiftySixBitStampKeepsTheVersion) {
  Words words = {0, 0x00000000, 0, 0, 0};
  RawTriggerTime time(words.data(), 0);
  // 0x0123456789ABCDEF splits into low word 0x89ABCDEF and high 0x234567; the value's top byte
  // 0x01 is dropped, so the read-back below is 0x0023456789ABCDEF.
  EXPECT_TRUE(time.setTriggerTimeStamp(0x0123456789ABCDEFull));
  EXPECT_EQ(words, (Words{0x89ABCDEF, 0x00234567, 0, 0, 0}));
  EXPECT_EQ(time.getTriggerTimeStamp(), 0x0023456789ABCDEFull);
  EXPECT_EQ(time.getVersion(), 0u);
}

TEST(TriggerTime, TimevalPairs) {
  RawTriggerTime time(0);
  timeval tv;
  tv.tv_sec = 1000;
  tv.tv_usec = 999999;
  EXPECT_TRUE(time.setTriggerTimeStampTv(tv));
  EXPECT_EQ(recordWords(time), (Words{0, 0, 1000, 999999, 0}));
  const timeval back = time.getTriggerTimeStampTv();
  EXPECT_EQ(back.tv_sec, 1000);
  EXPECT_EQ(back.tv_usec, 999999);

  // Seconds are an unsigned word: widened, never negative; only 32 bits are stored.
  time.setTriggerTimeStampTvSec(static_cast<time_t>(0x1FFFFFFFFll));
  EXPECT_EQ(time.getTriggerTimeStamp_sec(), 0xFFFFFFFFu);
  EXPECT_EQ(time.getTriggerTimeStampTvSec(), static_cast<time_t>(4294967295ll));
}

TEST(TriggerTime, VersionAboveZeroIsRefused) {
  expectThrowsWith([] { RawTriggerTime time(1); }, "The version is 1. Whereas the maximum version allowed is 0");
  // Word 1 has a top byte of 1; passing -1 makes the view take its version from the words, which
  // then throws.
  Words words = {0, 0x01000000, 0, 0, 0};
  expectThrowsWith([&words] { RawTriggerTime view(words.data(), -1); },
                   "The version is 1. Whereas the maximum version allowed is 0");
  // The static reader takes the version from the words without building a record, so it reports 1
  // where the constructor refuses.
  EXPECT_EQ(RawTriggerTime::figureOutTheVersionStatic(words.data()), 1);
}

TEST(TriggerTime, PrintLayout) {
  // Holds the zone at UTC so 1000 seconds prints as the same calendar time on any host.
  const ZoneGuard utc("UTC");
  RawTriggerTime time(0);
  time.setTriggerTimeStamp(0x0123456789ABCDEFull);
  time.setTriggerTimeStamp_sec(1000);
  time.setTriggerTimeStamp_usec(999999);
  time.setClockSource(0x0A);
  time.setTriggerOrigLength(300);
  std::string text;
  time.print(text);
  // Low and high print as the decimals of 0x89ABCDEF and 0x234567, 1000 seconds after the epoch is
  // 00:16:40, and the clock source prints as two hex digits.
  EXPECT_EQ(text,
            "++++ Trigger Time ++++\n"
            "Trigger Time Version:\t0\n"
            "Gen Timestamp Low:\t2309737967\n"
            "Gen Timestamp High:\t2311527\n"
            "Gen Timestamp:\t\t9927935178558959\n"
            "Gen Time:\t\tThu Jan  1 00:16:40 1970\n"
            "Gen usec:\t\t999999\n"
            "Clock Source:\t\t0x0a\n"
            "Original Trig Length:\t300\n");
}
