/*
 * Checks the base-time conversions in both directions, a random round trip through timespec, and
 * where convertUnixTimeToString gives text and where it gives none.
 */
#include "QuorTimingUtilities/TimeConversions.h"

#include <limits>
#include <random>

#include <gtest/gtest.h>

namespace tu = quordaq::timeutils;

namespace {

timespec unixTime(time_t sec, long nsec) {
  timespec t{};
  t.tv_sec = sec;
  t.tv_nsec = nsec;
  return t;
}

}  // namespace

TEST(TimeConversions, BaseTimeToUnixTimeAndText) {
  struct Case {
    unsigned long base;
    time_t sec;
    long nsec;
    const char* text;
  } cases[] = {
      {0, 1262304000, 0, "2010-Jan-01 00:00:00.000000000000 UTC"},
      {1, 1262304000, 15, "2010-Jan-01 00:00:00.000000015625 UTC"},
      {1120208640000000, 1279807260, 0, "2010-Jul-22 14:01:00.000000000000 UTC"},
      {1120208640000001, 1279807260, 15, "2010-Jul-22 14:01:00.000000015625 UTC"},
      {0x43d950a5b0000, 1280954160, 0, "2010-Aug-04 20:36:00.000000000000 UTC"},
      {63999999, 1262304000, 999999984, "2010-Jan-01 00:00:00.999999984375 UTC"},
  };
  // Each base time is checked against its seconds, truncated nanoseconds and 12-digit picosecond
  // text; 1120208640000000 is 17503260 s × 64000000 ticks past the epoch, 2010-07-22 14:01 UTC.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base);
    timespec t{};
    tu::convertQuorTimeToUnixTime(c.base, t);
    EXPECT_EQ(t.tv_sec, c.sec);
    EXPECT_EQ(t.tv_nsec, c.nsec);
    EXPECT_EQ(tu::convertQuorTimeToString(c.base), c.text);
  }
}

TEST(TimeConversions, UnixTimeToBaseTimeIsTheNearestTick) {
  struct Case {
    time_t sec;
    long nsec;
    bool ok;
    unsigned long base;
  } cases[] = {
      {1279807260, 0, true, 1120208640000000},
      {1279807260, 5000000, true, 1120208640320000},
      {1279807260, 15, true, 1120208640000001},  // 0.96 of a tick
      {1279807260, 7, true, 1120208640000000},   // 0.448 of a tick
      {1262304000, 0, true, 0},
      {1262303999, 999999999, false, 0},  // below the epoch
      {1279807260, -1, false, 0},
      {1279807260, 1000000000, false, 0},
      {static_cast<time_t>(1262304000) + 300000000000L, 0, false, 0},  // past 2^64 ticks
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sec);
    // The output starts at 42 so that a refusal is seen to leave it untouched; the last case needs
    // 3e11 × 64000000 = 1.92e19 ticks, above 2^64 ≈ 1.84e19.
    unsigned long base = 42;
    EXPECT_EQ(tu::convertUnixTimeToQuorTime(unixTime(c.sec, c.nsec), base), c.ok);
    EXPECT_EQ(base, c.ok ? c.base : 42UL);
  }
}

TEST(TimeConversions, BaseToUnixToBaseKeepsTheTick) {
  std::mt19937_64 random(7);
  // The fixed seed makes the 100000 draws the same on every run.
  for (int i = 0; i < 100000; ++i) {
    const unsigned long base = random() >> 8;  // keeps the seconds inside time_t and the count
    timespec t{};
    tu::convertQuorTimeToUnixTime(base, t);
    unsigned long back = 0;
    // Truncating to nanoseconds loses less than 1 ns, under half of a 15.625 ns tick, so rounding
    // back must find the same tick; 2^56 ticks are about 1.1e9 s, far inside time_t.
    ASSERT_TRUE(tu::convertUnixTimeToQuorTime(t, back));
    ASSERT_EQ(back, base);
  }
}

TEST(TimeConversions, UnixTimeTextOrNoneWhereThereIsNone) {
  // kMin and kMax make the folding of nanoseconds overflow time_t, while the two int-year bounds
  // sit at the edge of what utcText can print.
  const time_t kMax = std::numeric_limits<time_t>::max();
  const time_t kMin = std::numeric_limits<time_t>::min();
  const long kNsecMax = std::numeric_limits<long>::max();
  const long kNsecMin = std::numeric_limits<long>::min();
  const time_t kLastOfIntYears = 67767976233532799;    // 2147483647-Dec-31 23:59:59
  // tm_year INT_MIN is year INT_MIN + 1900 = -2147481748.
  const time_t kFirstOfIntYears = -67768040609740800;  // the first second gmtime gives
  struct Case {
    const char* name;
    time_t sec;
    long nsec;
    const char* text;  // "" for none
  } cases[] = {
      {"plain", 1279807260, 5000000, "2010-Jul-22 14:01:00.005000000 UTC"},
      {"before the base epoch", 1262303999, 0, "2009-Dec-31 23:59:59.000000000 UTC"},
      {"negative nanoseconds borrow a second", 10, -1, "1970-Jan-01 00:00:09.999999999 UTC"},
      {"whole seconds of nanoseconds carry", 0, 1999999999, "1970-Jan-01 00:00:01.999999999 UTC"},
      {"a whole negative second", 0, -1000000000, "1969-Dec-31 23:59:59.000000000 UTC"},
      {"the last year with an int", kLastOfIntYears, 999999999, "2147483647-Dec-31 23:59:59.999999999 UTC"},
      {"carried past the last int year", kLastOfIntYears, 1000000000, ""},
      {"past the last int year", kLastOfIntYears + 1, 0, ""},
      {"the first second gmtime gives", kFirstOfIntYears, 0, "-2147481748-Jan-01 00:00:00.000000000 UTC"},
      {"borrowed below the first second", kFirstOfIntYears, -1, ""},
      {"lowest seconds, borrowed", kMin, -1, ""},
      {"lowest seconds, typed fraction -1", kMin, -10000000, ""},
      {"lowest seconds, lowest nanoseconds", kMin, kNsecMin, ""},
      {"highest seconds, carried", kMax, 1000000000, ""},
      {"highest seconds, highest nanoseconds", kMax, kNsecMax, ""},
      {"highest seconds", kMax, 0, ""},
      {"lowest seconds", kMin, 0, ""},
      {"highest nanoseconds carried into zero seconds", 0, kNsecMax, "2262-Apr-11 23:47:16.854775807 UTC"},
  };
  // The last case shows a fold that fits: kNsecMax is 9223372036 s plus 854775807 ns past 1970,
  // which falls in April 2262.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(tu::convertUnixTimeToString(unixTime(c.sec, c.nsec)), c.text);
  }
}
