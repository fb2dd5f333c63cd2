/*
 * Converts broken-down calendar fields to seconds since the epoch, as UTC or local time, and
 * accepts them only when converting back yields the same fields.
 */
#include "QuorTimingUtilities/CalendarTime.h"

namespace quordaq {
namespace timeutils {

bool calendarToUnixTime(const struct tm& fields, bool utc, time_t& seconds) {
  struct tm work = {};
  work.tm_year = fields.tm_year;
  work.tm_mon = fields.tm_mon;
  work.tm_mday = fields.tm_mday;
  work.tm_hour = fields.tm_hour;
  work.tm_min = fields.tm_min;
  work.tm_sec = fields.tm_sec;
  // -1 lets mktime work out daylight saving itself.
  work.tm_isdst = -1;
  const time_t t = utc ? timegm(&work) : mktime(&work);
  struct tm back;
  if (!(utc ? gmtime_r(&t, &back) : localtime_r(&t, &back))) return false;
  // The round trip refuses fields the library normalized. For example, 2021-02-30 becomes March 2,
  // so the month and day no longer match.
  const bool same = back.tm_year == fields.tm_year && back.tm_mon == fields.tm_mon && back.tm_mday == fields.tm_mday &&
                    back.tm_hour == fields.tm_hour && back.tm_min == fields.tm_min && back.tm_sec == fields.tm_sec;
  if (!same) return false;
  seconds = t;
  return true;
}

}  // namespace timeutils
}  // namespace quordaq
