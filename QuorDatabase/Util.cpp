/*
 * Converts between time_t and the database's UTC time text, and supplies fixed far-past and
 * far-future bounds. Reading checks the text's shape character by character before sscanf takes
 * the fields, so sscanf only ever sees digits where it expects them; the calendar conversion then
 * refuses impossible dates.
 */
#include "QuorDatabase/Util.h"

#include "QuorTimingUtilities/CalendarTime.h"

#include <cctype>
#include <cstdio>

namespace quor {
namespace database {

std::string Util::GetFarPastTimeAsString() { return "1900-01-01 00:00:00"; }

std::string Util::GetFarFutureTimeAsString() { return "9999-12-31 23:59:59"; }

std::string Util::GetCurrentTimeAsString() { return TimeToString(time(nullptr)); }

std::string Util::TimeToString(time_t t) {
  struct tm parts;
  gmtime_r(&t, &parts);
  char text[32];
  strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
  return text;
}

bool Util::TimeAsStringToTime_t(const std::string& text, time_t& seconds) {
  // Fixed positions: digits everywhere but the separators.
  static const char kShape[] = "dddd-dd-dd dd:dd:dd";
  // n is 19, the shape's length without its terminating zero; anything after those 19 characters
  // is taken only as a fraction.
  const size_t n = sizeof kShape - 1;
  if (text.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    const bool digit = std::isdigit(static_cast<unsigned char>(text[i]));
    if (kShape[i] == 'd' ? !digit : text[i] != kShape[i]) return false;
  }
  if (text.size() > n) {
    // A fraction needs the dot and at least one digit, so "…:59." alone is refused; its digits are
    // checked but never read.
    if (text[n] != '.' || text.size() == n + 1) return false;
    for (size_t i = n + 1; i < text.size(); ++i)
      if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  struct tm parts = {};
  std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d", &parts.tm_year, &parts.tm_mon, &parts.tm_mday, &parts.tm_hour,
              &parts.tm_min, &parts.tm_sec);
  // struct tm counts years from 1900 and months from 0, so "2024-02-29" becomes tm_year 124,
  // tm_mon 1.
  parts.tm_year -= 1900;
  parts.tm_mon -= 1;
  // Refuses texts naming no instant, such as "2021-02-30 00:00:00".
  if (!quordaq::timeutils::calendarToUnixTime(parts, true, seconds)) return false;
  return true;
}

}  // namespace database
}  // namespace quor
