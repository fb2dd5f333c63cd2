/*
 * Converts a timeval to fractional seconds, reads the current time that way, and formats epoch
 * seconds as UTC text; 5 s and 250000 µs give 5.25.
 */
#include "DaqKit/TimeFunctions.h"

#include <ctime>

namespace quordaq {

double convertTimevalToDouble(const timeval& inputUnixTime) {
  return static_cast<double>(inputUnixTime.tv_sec) + static_cast<double>(inputUnixTime.tv_usec) / 1000000.0;
}

double getCurrentTime() {
  timeval now;
  gettimeofday(&now, nullptr);
  return convertTimevalToDouble(now);
}

std::string formatDateTime(long secondsSinceTheEpoch) {
  const time_t seconds = static_cast<time_t>(secondsSinceTheEpoch);
  struct tm broken;
  // gmtime_r writes into the caller's struct rather than a shared static one.
  if (gmtime_r(&seconds, &broken) == nullptr) return "";
  char text[64];
  const size_t length = strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &broken);
  return std::string(text, length);
}

}  // namespace quordaq
