// Conversions between the experiment's base time, UNIX time and calendar texts.
// The base clock counts 64 MHz ticks (15.625 ns each) from 2010-01-01 00:00:00 UTC.
#ifndef QUORTIMINGUTILITIES_TIMECONVERSIONS_H
#define QUORTIMINGUTILITIES_TIMECONVERSIONS_H

#include <ctime>
#include <string>

namespace quordaq {
namespace timeutils {

const long kBaseEpochSeconds = 1262304000;  // 2010-01-01 00:00:00 UTC
const unsigned long kBaseTicksPerSecond = 64000000;

// Seconds and nanoseconds (truncated) of a base time.
void convertQuorTimeToUnixTime(const unsigned long& baseTime, timespec& out);

// "%Y-%b-%d %H:%M:%S.<12 digits of picoseconds> UTC".
std::string convertQuorTimeToString(const unsigned long& baseTime);

// The nearest tick; false below the epoch, for nanoseconds outside [0, 1e9)
// or when the count does not fit.
bool convertUnixTimeToQuorTime(const timespec& in, unsigned long& baseTime);

// "%Y-%b-%d %H:%M:%S.<9 digits of nanoseconds> UTC", nanoseconds outside
// [0, 1e9) folded into the seconds; the empty text when the time has no
// calendar text (the seconds leave time_t or the year leaves int).
std::string convertUnixTimeToString(const timespec& in);

}  // namespace timeutils
}  // namespace quordaq

#endif
