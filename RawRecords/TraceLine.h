#ifndef RAWRECORDS_TRACELINE_H
#define RAWRECORDS_TRACELINE_H

#include <cstdarg>
#include <cstdint>

namespace rawrecords {

/// Writes one trace line of level `lvl` to standard output when bit `lvl` of
/// `trace_level` is set (levels above 31 count as 31): the local time of day
/// ("%T"), a point, the microseconds in six digits, lvl + 1 blanks, then `fmt`
/// formatted with the remaining arguments. The message brings its own line end.
/// Every record with a trace level prints through this one function.
void traceLine(uint32_t trace_level, unsigned int lvl, const char* fmt, ...) __attribute__((format(printf, 3, 4)));

/// The same, with the message arguments already collected.
void vtraceLine(uint32_t trace_level, unsigned int lvl, const char* fmt, va_list args)
    __attribute__((format(printf, 3, 0)));

}  // namespace rawrecords

#endif
