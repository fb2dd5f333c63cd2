#ifndef QUORDATABASE_UTIL_H
#define QUORDATABASE_UTIL_H

#include <ctime>
#include <string>

namespace quor {
namespace database {

// Time texts of the database: UTC, "YYYY-MM-DD HH:MM:SS".
class Util {
 public:
  static std::string GetFarPastTimeAsString();    // "1900-01-01 00:00:00"
  static std::string GetFarFutureTimeAsString();  // "9999-12-31 23:59:59"
  static std::string GetCurrentTimeAsString();
  static std::string TimeToString(time_t t);
  // Reads "YYYY-MM-DD HH:MM:SS", optionally followed by a fraction of a
  // second (dropped); false, seconds untouched, when the text is not such a
  // time or names none (a day past its month's end, hour 24, second 60).
  static bool TimeAsStringToTime_t(const std::string& text, time_t& seconds);
};

}  // namespace database
}  // namespace quor

#endif
