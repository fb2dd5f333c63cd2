// Calendar fields to UNIX seconds, refusing fields that name no instant.
#ifndef QUORTIMINGUTILITIES_CALENDARTIME_H
#define QUORTIMINGUTILITIES_CALENDARTIME_H

#include <ctime>

namespace quordaq {
namespace timeutils {

// Converts year, month, day, hour, minute and second of `fields` (tm_year and
// tm_mon counted as in struct tm) as UTC (timegm) or local time (mktime).
// False, `seconds` untouched, when converting back does not give the same
// fields: month 0 or 13, a day past its month's end, hour 24, minute or
// second 60, or a local time skipped by a clock change.
bool calendarToUnixTime(const struct tm& fields, bool utc, time_t& seconds);

}  // namespace timeutils
}  // namespace quordaq

#endif
