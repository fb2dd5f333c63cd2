#ifndef DAQKIT_TIMEFUNCTIONS_H
#define DAQKIT_TIMEFUNCTIONS_H

#include <string>
#include <sys/time.h>

namespace quordaq {

// Seconds plus microseconds / 1000000.
double convertTimevalToDouble(const timeval& inputUnixTime);
// The current UNIX time in seconds.
double getCurrentTime();
// The UTC time as "YYYY-MM-DD HH:MM:SS"; empty for a time the system cannot
// break down.
std::string formatDateTime(long secondsSinceTheEpoch);

}  // namespace quordaq

#endif
