/*
 * Checks that traceLine prints only when the bit of trace_level chosen by the level is set, and
 * that levels above 31 use bit 31. A printed line is a clock stamp, then level + 1 blanks, then
 * the formatted message. Each case captures stdout around one call and matches the text against a
 * regex.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>

#include "RawRecords/TraceLine.h"

using rawrecords::traceLine;

namespace {

std::string captureTrace(uint32_t trace_level, unsigned int lvl) {
  // The flush before capturing keeps earlier buffered output out of the captured text. The flush
  // after it makes sure the traced line has reached the capture before it is read back.
  std::fflush(stdout);
  testing::internal::CaptureStdout();
  traceLine(trace_level, lvl, "read returned %ld\n", 0L);
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

std::string stampedLine(unsigned int blanks, const std::string& message) {
  // The regex is HH:MM:SS, a six-digit fraction, exactly `blanks` spaces, then the message. For
  // example, blanks 31 adds " {31}".
  return "[0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{6} {" + std::to_string(blanks) + "}" + message;
}

}  // namespace

TEST(TraceLine, PrintsStampBlanksAndMessageWhenBitIsSet) {
  struct Case {
    const char* name;
    uint32_t traceLevel;
    unsigned int lvl;
    unsigned int blanks;
  };
  // The blank count is the level plus one (30 gives 31). Level 40 behaves like level 31: it needs
  // bit 31 and gets 32 blanks.
  const Case cases[] = {
      {"level 30", 1u << 30, 30, 31},
      {"level 0", 1u, 0, 1},
      {"level 40 counts as 31", 1u << 31, 40, 32},
      {"other bits set too", 0xFFFFFFFF, 5, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string out = captureTrace(c.traceLevel, c.lvl);
    EXPECT_TRUE(std::regex_match(out, std::regex(stampedLine(c.blanks, "read returned 0\n"))))
        << "got: '" << out << "'";
  }
}

TEST(TraceLine, PrintsNothingWhenBitIsClear) {
  struct Case {
    const char* name;
    uint32_t traceLevel;
    unsigned int lvl;
  };
  // The "level 40" case shows that the level is capped at 31, not wrapped modulo 32: 40 mod 32
  // would be bit 8, and setting bit 8 prints nothing.
  const Case cases[] = {
      {"no bits", 0, 30},
      {"other bits only", ~(1u << 30), 30},
      {"level 40 is bit 31, not bit 8", 1u << 8, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(captureTrace(c.traceLevel, c.lvl), "");
  }
}
