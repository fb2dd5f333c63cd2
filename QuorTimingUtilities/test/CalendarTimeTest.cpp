/*
 * Checks that calendarToUnixTime accepts real instants and refuses impossible fields, both in UTC
 * and in a zone with a clock change.
 */
#include "QuorTimingUtilities/CalendarTime.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "QuorTimingUtilities/test/ZoneGuard.h"

namespace tu = quordaq::timeutils;

namespace {

// Takes the calendar's own year and month and shifts them to struct tm's offsets, so month 0
// becomes tm_mon -1 and month 13 becomes 12.
struct tm fields(int year, int month, int day, int hour, int minute, int second) {
  struct tm f = {};
  f.tm_year = year - 1900;
  f.tm_mon = month - 1;
  f.tm_mday = day;
  f.tm_hour = hour;
  f.tm_min = minute;
  f.tm_sec = second;
  return f;
}

}  // namespace

TEST(CalendarTime, UtcFieldsThatNameNoInstantAreRefused) {
  struct Case {
    const char* name;
    struct tm f;
    bool ok;
    time_t seconds;
  } cases[] = {
      {"plain", fields(2010, 7, 22, 14, 1, 0), true, 1279807260},
      {"leap day", fields(2024, 2, 29, 12, 0, 0), true, 1709208000},
      {"leap day of 2000", fields(2000, 2, 29, 0, 0, 0), true, 951782400},
      {"month 0", fields(2021, 0, 1, 0, 0, 0), false, 0},
      {"month 13", fields(2021, 13, 1, 0, 0, 0), false, 0},
      {"day 0", fields(2021, 1, 0, 0, 0, 0), false, 0},
      {"February 30", fields(2021, 2, 30, 0, 0, 0), false, 0},
      {"February 29 of 2023", fields(2023, 2, 29, 0, 0, 0), false, 0},
      {"April 31", fields(2021, 4, 31, 0, 0, 0), false, 0},
      {"hour 24", fields(2021, 1, 1, 24, 0, 0), false, 0},
      {"minute 60", fields(2021, 1, 1, 0, 60, 0), false, 0},
      {"second 60", fields(2021, 1, 1, 0, 0, 60), false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // 99 is a marker: a refused call must leave it as it was.
    time_t t = 99;
    EXPECT_EQ(tu::calendarToUnixTime(c.f, true, t), c.ok);
    EXPECT_EQ(t, c.ok ? c.seconds : 99);
  }
}

TEST(CalendarTime, LocalTimeSkippedByAClockChangeIsRefused) {
  // US Central rule: UTC-6, with daylight time from the second Sunday of March (14 March 2010) to
  // the first Sunday of November.
  ZoneGuard zone("CST6CDT,M3.2.0,M11.1.0");
  time_t t = 99;
  EXPECT_TRUE(tu::calendarToUnixTime(fields(2010, 7, 22, 9, 1, 0), false, t));
  // 09:01 daylight time, UTC-5, is 14:01 UTC, the same instant as the plain UTC case.
  EXPECT_EQ(t, 1279807260);
  t = 99;
  // At 02:00 the clock jumps to 03:00, so 02:30 on that day never happens.
  EXPECT_FALSE(tu::calendarToUnixTime(fields(2010, 3, 14, 2, 30, 0), false, t));
  EXPECT_EQ(t, 99);
  EXPECT_TRUE(tu::calendarToUnixTime(fields(2010, 3, 14, 3, 30, 0), false, t));
}
