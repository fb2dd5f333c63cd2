/*
 * Prints levelled trace lines with a time-of-day prefix; traceLine only gathers its arguments and
 * hands them to vtraceLine.
 */
#include "RawRecords/TraceLine.h"

#include <sys/time.h>

#include <cstdio>
#include <ctime>
#include <string>

namespace rawrecords {

void traceLine(uint32_t trace_level, unsigned int lvl, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  vtraceLine(trace_level, lvl, fmt, args);
  va_end(args);
}

void vtraceLine(uint32_t trace_level, unsigned int lvl, const char* fmt, va_list args) {
  // Clamping keeps the shift below 32, where shifting a 32-bit value would be undefined.
  if (lvl > 31) lvl = 31;
  if ((trace_level & (1u << lvl)) == 0) return;

  timeval now{};
  gettimeofday(&now, nullptr);
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  char clock[16] = {0};
  std::strftime(clock, sizeof clock, "%T", &local);
  const std::string blanks(lvl + 1, ' ');

  std::printf("%s.%06ld%s", clock, static_cast<long>(now.tv_usec), blanks.c_str());
  std::vprintf(fmt, args);
}

}  // namespace rawrecords
