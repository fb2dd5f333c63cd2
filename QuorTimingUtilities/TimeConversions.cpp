/*
 * Moves instants between the base-time tick count, timespec and UTC text. A base time is split by
 * kBaseTicksPerSecond into whole seconds, offset by kBaseEpochSeconds, and a tick remainder scaled
 * to nanoseconds or picoseconds. Both text forms go through utcText, whose empty result carries
 * every failure.
 */
#include "QuorTimingUtilities/TimeConversions.h"

#include <climits>
#include <cstdio>

namespace quordaq {
namespace timeutils {

namespace {

// 1e12 ps divided by 64000000 ticks per second; one tick prints as 000000015625.
const unsigned long kPicosecondsPerTick = 15625;

// "%Y-%b-%d %H:%M:%S.<fraction> UTC", the fraction zero-padded to digits.
std::string utcText(time_t seconds, unsigned long long fraction, int digits) {
  struct tm parts;
  // A year that has no int: strftime's %Y would print it wrapped.
  if (!gmtime_r(&seconds, &parts) || parts.tm_year > INT_MAX - 1900) return "";
  char date[64];
  strftime(date, sizeof date, "%Y-%b-%d %H:%M:%S", &parts);
  char text[128];
  std::snprintf(text, sizeof text, "%s.%0*llu UTC", date, digits, fraction);
  return text;
}

}  // namespace

void convertQuorTimeToUnixTime(const unsigned long& baseTime, timespec& out) {
  out.tv_sec = kBaseEpochSeconds + static_cast<time_t>(baseTime / kBaseTicksPerSecond);
  // ticks * 125 / 8 is ticks * 15.625 ns, truncated: a remainder of 63999999 gives 999999984.
  out.tv_nsec = static_cast<long>((baseTime % kBaseTicksPerSecond) * 125 / 8);
}

std::string convertQuorTimeToString(const unsigned long& baseTime) {
  const time_t seconds = kBaseEpochSeconds + static_cast<time_t>(baseTime / kBaseTicksPerSecond);
  return utcText(seconds, (baseTime % kBaseTicksPerSecond) * kPicosecondsPerTick, 12);
}

bool convertUnixTimeToQuorTime(const timespec& in, unsigned long& baseTime) {
  if (in.tv_sec < kBaseEpochSeconds || in.tv_nsec < 0 || in.tv_nsec >= 1000000000L) return false;
  const unsigned long whole = static_cast<unsigned long>(in.tv_sec - kBaseEpochSeconds);
  // Rounds to the nearest tick by adding half of the divisor: 15 ns gives (960 + 500) / 1000 = 1
  // and 7 ns gives 0, while 999999999 ns gives 64000000, the first tick of the next second.
  const unsigned long part = (static_cast<unsigned long>(in.tv_nsec) * 64 + 500) / 1000;
  unsigned long ticks = 0;
  if (__builtin_mul_overflow(whole, kBaseTicksPerSecond, &ticks)) return false;
  if (__builtin_add_overflow(ticks, part, &ticks)) return false;
  baseTime = ticks;
  return true;
}

std::string convertUnixTimeToString(const timespec& in) {
  time_t seconds = in.tv_sec;
  long nsec = in.tv_nsec % 1000000000L;
  // Fold nanoseconds outside one second into the seconds; past time_t there is no text.
  time_t carry = in.tv_nsec / 1000000000L;
  if (nsec < 0) {
    nsec += 1000000000L;
    carry -= 1;
  }
  if (__builtin_add_overflow(seconds, carry, &seconds)) return "";
  return utcText(seconds, static_cast<unsigned long long>(nsec), 9);
}

}  // namespace timeutils
}  // namespace quordaq
