// epochconvert run as a program: each argument form against the exact lines printed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorDatabase/test/DbTestSupport.h"

using quortest::ProgramResult;
using quortest::RunProgram;

namespace {

// In July this rule puts the zone 5 hours behind UTC, so "2010-Jul-22 9:01" is read as 14:01 UTC.
const char kCentral[] = "CST6CDT,M3.2.0,M11.1.0";  // a rule text needing no zone files

// The expected output opens with an empty line and ends with one after the body lines.
std::string lines(const std::vector<std::string>& body) {
  std::string text = "\n";
  for (const std::string& line : body) text += line + "\n";
  return text + "\n";
}

}  // namespace

// From the cases, base time 0 is UNIX 1262304000 (2010-Jan-01 00:00 UTC), and one unit is
// 1/64,000,000 s, which is 15.625 ns. For example, (1279807260 − 1262304000) × 64,000,000 =
// 1120208640000000, and 0.005 s adds 320000.
TEST(EpochConvert, ConvertsEachFormToTheOtherTwo) {
  // Times before 2010-Jan-01 UTC, such as 1262303999.5, have no base time and print "an invalid
  // Quor base time". The largest 64-bit value still converts.
  struct Case {
    const char* argument;
    const char* zone;
    std::vector<std::string> out;
  } cases[] = {
      {"1120208640000000",
       "UTC",
       {"A Quor base time of 1120208640000000 corresponds to...", "  a UNIX time of 1279807260 sec, 0 nsec",
        "  a calendar date of 2010-Jul-22 14:01:00.000000000000 UTC"}},
      {"0x43d950a5b0000",
       "UTC",
       {"A Quor base time of 1193610240000000 corresponds to...", "  a UNIX time of 1280954160 sec, 0 nsec",
        "  a calendar date of 2010-Aug-04 20:36:00.000000000000 UTC"}},
      {"0xZZ",
       "UTC",
       {"A Quor base time of 0 corresponds to...", "  a UNIX time of 1262304000 sec, 0 nsec",
        "  a calendar date of 2010-Jan-01 00:00:00.000000000000 UTC"}},
      {"1279807260.005000",
       "UTC",
       {"A UNIX time of 1279807260 sec, 5000000 nsec corresponds to...", "  a Quor base time of 1120208640320000",
        "  a calendar date of 2010-Jul-22 14:01:00.005000000 UTC"}},
      {"1279807260.0",
       "UTC",
       {"A UNIX time of 1279807260 sec, 0 nsec corresponds to...", "  a Quor base time of 1120208640000000",
        "  a calendar date of 2010-Jul-22 14:01:00.000000000 UTC"}},
      {"1262303999.5",
       "UTC",
       {"A UNIX time of 1262303999 sec, 500000000 nsec corresponds to...", "  an invalid Quor base time",
        "  a calendar date of 2009-Dec-31 23:59:59.500000000 UTC"}},
      {"2010-Jul-22 14:22:30.000000015625 UTC",
       "UTC",
       {"A time string of 2010-Jul-22 14:22:30.000000015625 UTC corresponds to...",
        "  a Quor base time of 1120291200000001", "  a UNIX time of 1279808550 sec, 15 nsec",
        "  a calendar date of 2010-Jul-22 14:22:30.000000015625 UTC"}},
      {"2010-Jul-22 9:01",
       kCentral,
       {"A time string of 2010-Jul-22 9:01 corresponds to...", "  a Quor base time of 1120208640000000",
        "  a UNIX time of 1279807260 sec, 0 nsec", "  a calendar date of 2010-Jul-22 14:01:00.000000000000 UTC"}},
      {"2010-Jul-22 00:00 UTC",
       kCentral,
       {"A time string of 2010-Jul-22 00:00 UTC corresponds to...", "  a Quor base time of 1116979200000000",
        "  a UNIX time of 1279756800 sec, 0 nsec", "  a calendar date of 2010-Jul-22 00:00:00.000000000000 UTC"}},
      {"2009-12-31 23:59:59 UTC",
       "UTC",
       {"A time string of 2009-12-31 23:59:59 UTC corresponds to...", "  an invalid Quor base time",
        "  a UNIX time of 1262303999 sec, 0 nsec", "  a calendar date of 2009-Dec-31 23:59:59.000000000 UTC"}},
      {"0.-1",
       "UTC",
       {"A UNIX time of 0 sec, -10000000 nsec corresponds to...", "  an invalid Quor base time",
        "  a calendar date of 1969-Dec-31 23:59:59.990000000 UTC"}},
      {"18446744073709551615",
       "UTC",
       {"A Quor base time of 18446744073709551615 corresponds to...",
        "  a UNIX time of 289492680151 sec, 711743984 nsec",
        "  a calendar date of 11143-Aug-29 17:22:31.711743984375 UTC"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    // The trailing "ignored" argument shows that only the first argument is read. TZ is set for
    // each case, so a calendar text without a zone is read in that zone.
    const ProgramResult r = RunProgram({EPOCHCONVERT, c.argument, "ignored"}, {{"TZ", c.zone}});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, lines(c.out));
    EXPECT_EQ(r.err, "");
  }
}

// No TZ is set here; the explicit UTC and the 12-digit fraction, one base unit, read back to
// exactly one unit past the whole second.
TEST(EpochConvert, ReadsBackItsOwnCalendarText) {
  const ProgramResult r = RunProgram({EPOCHCONVERT, "2010-Jul-22 14:01:00.000000015625 UTC"});
  EXPECT_NE(r.out.find("  a Quor base time of 1120208640000001\n"), std::string::npos) << r.out;
}

// Every refusal exits 255 with nothing on standard output and the usage line on standard error.
TEST(EpochConvert, RefusesWhatItCannotRead) {
  struct Case {
    std::vector<std::string> args;
    bool unparsable;  // says which calendar text it could not parse
  } cases[] = {
      {{}, false},
      {{"12abc"}, false},
      {{"12.3x"}, false},
      {{"2010-Foo-22 14:01"}, true},
      {{"2010-Feb-30 00:00 UTC"}, true},
      {{"2010-Jul-22 24:00 UTC"}, true},
      {{"2010-Jul-22 14:60 UTC"}, true},
      {{"2010-Mar-14 02:30"}, true},  // skipped by the change to daylight-saving time
      // Times that have no calendar text or no base time.
      {{"-9223372036854775808.-1"}, false},
      {{"9223372036854775807.0"}, false},
      {{"67767976233532800.0"}, false},  // the first second of a year past int
      {{"999999-Jan-01 00:00 UTC"}, true},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{EPOCHCONVERT};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
    const ProgramResult r = RunProgram(args, {{"TZ", kCentral}});
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.out, "");
    const std::string usage = std::string("Usage: ") + EPOCHCONVERT + " <inputTime> \n";
    EXPECT_NE(r.err.find(usage), std::string::npos) << r.err;
    // Only calendar text that fails to parse starts standard error with this message; numbers that
    // fail to read or that fall out of range do not.
    EXPECT_EQ(r.err.find("Unable to parse the time string: ") == 0, c.unparsable) << r.err;
  }
}
