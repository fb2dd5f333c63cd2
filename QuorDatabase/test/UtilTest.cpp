/*
 * Checks Util's fixed far-past and far-future time texts, and that TimeAsStringToTime_t reads
 * "YYYY-MM-DD hh:mm:ss" with an optional fraction as UTC under several TZ settings, refusing
 * malformed or out-of-range fields and leaving the output untouched; it also checks how TempDir
 * fails and where it is made by default.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <stdexcept>

#include "QuorDatabase/Util.h"
#include "QuorDatabase/test/TempDir.h"

using quor::database::Util;

TEST(Util, FixedTimes) {
  EXPECT_EQ(Util::GetFarPastTimeAsString(), "1900-01-01 00:00:00");
  EXPECT_EQ(Util::GetFarFutureTimeAsString(), "9999-12-31 23:59:59");
  time_t t = 0;
  EXPECT_TRUE(Util::TimeAsStringToTime_t(Util::GetFarPastTimeAsString(), t));
  // 1900 lies before the 1970 epoch, so the seconds come out negative.
  EXPECT_LT(t, 0);
}

TEST(Util, TimeTextsAreUtcWhateverTheZone) {
  struct Case {
    const char* text;
    bool ok;
    time_t seconds;
  } cases[] = {
      {"2000-01-01 00:00:00", true, 946684800},
      {"1970-01-01 00:00:00", true, 0},
      {"2024-02-29 12:34:56.789", true, 1709210096},
      {"2024-02-29 12:34:56.", false, 0},
      {"2024-02-29T12:34:56", false, 0},
      {"2024-13-01 00:00:00", false, 0},
      {"2024-01-01", false, 0},
      {"2024-01-01 00:00:00+02", false, 0},
      {"", false, 0},
      {"2000-02-29 00:00:00", true, 951782400},
      {"2024-00-10 00:00:00", false, 0},
      {"2024-01-00 00:00:00", false, 0},
      {"2021-02-30 00:00:00", false, 0},
      {"2023-02-29 00:00:00", false, 0},
      {"2021-04-31 00:00:00", false, 0},
      {"2021-04-30 24:00:00", false, 0},
      {"2021-04-30 23:60:00", false, 0},
      {"2021-04-30 23:59:60", false, 0},
  };
  // Each zone is set through TZ and applied with tzset; a local-time reading would shift every
  // result by the zone's offset, so equal results in all three zones show UTC is used. For
  // example, "2024-02-29 12:34:56.789" gives 1709210096 everywhere, with the fraction dropped.
  for (const char* zone : {"UTC", "America/Chicago", "Asia/Kolkata"}) {
    setenv("TZ", zone, 1);
    tzset();
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(zone) + " " + c.text);
      time_t t = -1;
      EXPECT_EQ(Util::TimeAsStringToTime_t(c.text, t), c.ok);
      EXPECT_EQ(t, c.ok ? c.seconds : -1);  // untouched when refused
    }
    time_t back = 0;
    ASSERT_TRUE(Util::TimeAsStringToTime_t(Util::GetCurrentTimeAsString(), back));
    EXPECT_LE(std::labs(back - time(nullptr)), 2);
  }
  // Restores the default zone so later tests are unaffected.
  unsetenv("TZ");
  tzset();
}

TEST(TempDir, FailureToMakeOneThrows) {
  EXPECT_THROW(quortest::TempDir("/nonexistent/base"), std::runtime_error);
  quortest::TempDir made;
  // With no argument the directory is made under /tmp.
  EXPECT_EQ(made.path().rfind("/tmp/quortest.", 0), 0u);
}
