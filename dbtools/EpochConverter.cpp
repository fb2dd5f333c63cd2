/*
 * Reads one command-line time argument in one of three forms and prints the same moment in the
 * other two. Convert picks the form from the characters: any colon means a calendar text,
 * otherwise a dot means UNIX seconds with a fraction, otherwise a base time in decimal, or in
 * hexadecimal when an x appears anywhere. Small readers in the anonymous namespace check every
 * character before strtoull or strtoll, and errno catches overflow. Conversions go to the out
 * stream. The usage text and complaints go to the error stream, and kExitUsage is returned with
 * them.
 */
#include "dbtools/EpochConverter.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "QuorTimingUtilities/CalendarTime.h"
#include "QuorTimingUtilities/TimeConversions.h"

namespace tu = quordaq::timeutils;

namespace dbtools {

namespace {

// Unparsable prints this, then the argument, then the whole usage text.
const char kUnparsable[] = "Unable to parse the time string: ";  // + argument

const char kUsageLines[] =
    "  where <inputTime> is one of the following:\n"
    "   - a human readable datetime string that is converted to a UNIX timespec and a Quor base time\n"
    "     * this should have a format of \"yyyy-mmm-dd HH:MM:SS.frac[ UTC]\" [quotes needed]\n"
    "     * the fractional part of seconds supports values down to one picosecond, .000000000001\n"
    "     * if UTC is not specified, then the time is interpreted as LOCAL time\n"
    "   - UNIX timespec components that are converted to a human readable string and a Quor base time\n"
    "     * this should have a format of \"sec.frac\" [quotes not needed, but the dot is needed]\n"
    "     * the fractional part of seconds supports values down to one nanosecond, .000000001\n"
    "   - a Quor base time value that is converted to a human readable string and a UNIX timespec\n"
    "     * this should be a simple number with no punctuation (hex format supported)\n"
    "  examples:\n";

// The examples, each printed after the invocation name.
const char* const kExamples[] = {
    "\"2010-Jul-22 9:01\" (datetime string)",
    "\"2010-Jul-22 14:22:30.000000015625\" (datetime string)",
    "\"2010-Jul-22 00:00 UTC\" (datetime string)",
    "1120208640000000 (Quor time)",
    "0x43d950a5b0000 (Quor time)",
    "1279807260.005000 (UNIX time, seconds.nanoseconds)",
    "1279807260.0 (UNIX time, seconds.nanoseconds)",
};

// Lower-case abbreviations, compared after the input is lowered; a match's index becomes tm_mon, 0
// to 11.
const char* const kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};

bool allDigits(const std::string& text) {
  // An empty text is refused, so "" or a lone "-" left after stripping a sign never reads as 0.
  if (text.empty()) return false;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// The whole text as a decimal number of the given kind.
bool readUnsigned(const std::string& text, unsigned long long& value) {
  // Checking digits first matters because strtoull alone would accept leading blanks and a minus
  // sign, and would wrap a negative value.
  if (!allDigits(text)) return false;
  // errno is cleared so that only this call's ERANGE counts; twenty nines overflow unsigned long
  // long and give false.
  errno = 0;
  value = std::strtoull(text.c_str(), nullptr, 10);
  return errno == 0;
}

bool readSigned(const std::string& text, long long& value) {
  // One leading minus is allowed: "-12" gives -12, while "-" alone fails because no digits remain.
  const bool negative = !text.empty() && text[0] == '-';
  const std::string digits = negative ? text.substr(1) : text;
  if (!allDigits(digits)) return false;
  errno = 0;
  // The whole text goes to strtoll, not just the digits, so the sign is kept.
  value = std::strtoll(text.c_str(), nullptr, 10);
  return errno == 0;
}

// Hexadecimal: an optional "0x", then the hexadecimal digits that follow;
// none gives 0.
bool readHex(const std::string& text, unsigned long long& value) {
  size_t pos = 0;
  // The scan stops at the first non-hex character, so "0x1g" reads 1 and a bare "0x" gives 0 with
  // success.
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) pos = 2;
  size_t end = pos;
  while (end < text.size() && std::isxdigit(static_cast<unsigned char>(text[end]))) ++end;
  if (end == pos) {
    value = 0;
    return true;
  }
  errno = 0;
  value = std::strtoull(text.substr(pos, end - pos).c_str(), nullptr, 16);
  return errno == 0;
}

// A fraction's digits padded on the right with zeros and cut to `digits`.
std::string fractionDigits(const std::string& text, size_t digits) {
  // Example: "005" cut to 9 digits becomes "005000000", which is 5,000,000 ns; 13 digits cut to 12
  // lose the last one.
  return (text + std::string(digits, '0')).substr(0, digits);
}

std::string trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\n\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\n\r") - first + 1);
}

bool readMonth(const std::string& text, int& month) {
  unsigned long long number = 0;
  // A numeric month counts from 1, so "07" gives 6; values above 99 are clamped first so the int
  // cast cannot overflow.
  if (readUnsigned(text, number)) {
    month = static_cast<int>(number > 99 ? 99 : number) - 1;
    return true;
  }
  // Fewer than three letters can match neither list.
  if (text.size() < 3) return false;
  std::string lower;
  for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (int m = 0; m < 12; ++m) {
    // The three-letter abbreviation or the whole English name.
    static const char* const kFull[] = {"january", "february", "march",     "april",   "may",      "june",
                                        "july",    "august",   "september", "october", "november", "december"};
    // The match ignores case because both tables are lower case and the input was lowered.
    if (lower == kMonths[m] || lower == kFull[m]) {
      month = m;
      return true;
    }
  }
  return false;
}

// A bounded decimal field of a calendar text.
bool readField(const std::string& text, int& value) {
  unsigned long long number = 0;
  // Capping the field at six characters keeps any accepted value within int.
  if (text.size() > 6 || !readUnsigned(text, number)) return false;
  value = static_cast<int>(number);
  return true;
}

// "yyyy-mmm-dd HH:MM[:SS]" into calendar fields; only the shape is checked here.
bool parseCalendar(const std::string& text, struct tm& fields) {
  // The first blank or tab separates the date from the clock; further blanks around the clock are
  // trimmed.
  const size_t blank = text.find_first_of(" \t");
  if (blank == std::string::npos) return false;
  const std::string date = text.substr(0, blank);
  const std::string clock = trim(text.substr(blank));
  const size_t d1 = date.find('-');
  // Two dashes are required; the day is everything after the second one.
  const size_t d2 = d1 == std::string::npos ? d1 : date.find('-', d1 + 1);
  if (d2 == std::string::npos) return false;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!readField(date.substr(0, d1), year) || !readMonth(date.substr(d1 + 1, d2 - d1 - 1), month) ||
      !readField(date.substr(d2 + 1), day))
    return false;
  // At least one colon is required and seconds are optional: "9:01" gives hour 9, minute 1, second
  // 0.
  const size_t c1 = clock.find(':');
  if (c1 == std::string::npos) return false;
  const size_t c2 = clock.find(':', c1 + 1);
  if (!readField(clock.substr(0, c1), hour)) return false;
  // Without a second colon, the minute runs to the end of the clock text.
  if (!readField(clock.substr(c1 + 1, c2 == std::string::npos ? std::string::npos : c2 - c1 - 1), minute)) return false;
  if (c2 != std::string::npos && !readField(clock.substr(c2 + 1), second)) return false;
  // All other tm members start at zero.
  fields = {};
  // tm_year counts from 1900.
  fields.tm_year = year - 1900;
  fields.tm_mon = month;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  return true;
}

}  // namespace

EpochConverter::EpochConverter(const std::string& prog, std::ostream& out, std::ostream& err)
    : fProg(prog), fOut(out), fErr(err) {}

int EpochConverter::Usage() const {
  fErr << "Usage: " << fProg << " <inputTime> \n" << kUsageLines;
  for (const char* example : kExamples) fErr << "    " << fProg << " " << example << "\n";
  return kExitUsage;
}

int EpochConverter::Unparsable(const std::string& argument) const {
  fErr << kUnparsable << argument << "\n";
  return Usage();
}

void EpochConverter::PrintUnixTime(long long seconds, long long nsec) const {
  fOut << "  a UNIX time of " << seconds << " sec, " << nsec << " nsec\n";
}

int EpochConverter::FromBaseTime(unsigned long base) const {
  timespec unix_time{};
  // The result is printed without a check, so this path always ends with kExitOk.
  tu::convertQuorTimeToUnixTime(base, unix_time);
  fOut << "\nA Quor base time of " << base << " corresponds to...\n";
  PrintUnixTime(unix_time.tv_sec, unix_time.tv_nsec);
  fOut << "  a calendar date of " << tu::convertQuorTimeToString(base) << "\n\n";
  return kExitOk;
}

int EpochConverter::FromUnixTime(long long seconds, long long nsec) const {
  timespec unix_time{};
  unix_time.tv_sec = static_cast<time_t>(seconds);
  unix_time.tv_nsec = static_cast<long>(nsec);
  // A time without a calendar text is answered like a text that cannot be read.
  const std::string date = tu::convertUnixTimeToString(unix_time);
  if (date.empty()) return Usage();
  fOut << "\nA UNIX time of " << seconds << " sec, " << nsec << " nsec corresponds to...\n";
  unsigned long base = 0;
  // A failed base conversion still prints the UNIX time and the calendar text, with the base time
  // marked invalid.
  if (tu::convertUnixTimeToQuorTime(unix_time, base))
    fOut << "  a Quor base time of " << base << "\n";
  else
    fOut << "  an invalid Quor base time\n";
  fOut << "  a calendar date of " << date << "\n\n";
  return kExitOk;
}

int EpochConverter::FromCalendar(const std::string& argument) const {
  std::string text = argument;
  // "UTC" anywhere cuts the text there, dropping whatever follows; without it the fields are read
  // as local time.
  const size_t utc_at = text.find("UTC");
  const bool utc = utc_at != std::string::npos;
  if (utc) text = text.substr(0, utc_at);
  text = trim(text);
  // The first dot starts the fraction; only the text before it goes to parseCalendar, and a text
  // with no dot goes whole.
  const size_t dot = text.find('.');
  unsigned long long picoseconds = 0;
  // The fraction is read as 12 digits of picoseconds; a non-digit fraction gets the plain usage
  // text, not the unparsable message.
  if (dot != std::string::npos && !readUnsigned(fractionDigits(text.substr(dot + 1), 12), picoseconds)) return Usage();
  struct tm fields;
  time_t seconds = 0;
  if (!parseCalendar(text.substr(0, dot), fields) || !tu::calendarToUnixTime(fields, utc, seconds))
    return Unparsable(argument);
  // Example: ".000000015625" gives 15625 ps, and the integer division truncates it to 15 ns.
  const long long nsec = static_cast<long long>(picoseconds / 1000);
  timespec unix_time{};
  unix_time.tv_sec = seconds;
  unix_time.tv_nsec = static_cast<long>(nsec);
  // Before the base epoch there is no base time, so the calendar text comes from the UNIX time
  // instead.
  const bool based = seconds >= tu::kBaseEpochSeconds;
  unsigned long base = 0;
  // A date past the base clock's count has no base time to print.
  if (based && !tu::convertUnixTimeToQuorTime(unix_time, base)) return Unparsable(argument);
  const std::string date = based ? tu::convertQuorTimeToString(base) : tu::convertUnixTimeToString(unix_time);
  if (date.empty()) return Unparsable(argument);
  fOut << "\nA time string of " << argument << " corresponds to...\n";
  if (based)
    fOut << "  a Quor base time of " << base << "\n";
  else
    fOut << "  an invalid Quor base time\n";
  PrintUnixTime(seconds, nsec);
  fOut << "  a calendar date of " << date << "\n\n";
  return kExitOk;
}

int EpochConverter::Convert(const std::string& argument) const {
  // The colon is checked first so that a calendar text with a fractional second is not taken for a
  // UNIX time.
  if (argument.find(':') != std::string::npos) return FromCalendar(argument);
  const size_t dot = argument.find('.');
  if (dot != std::string::npos) {
    long long seconds = 0, nsec = 0;
    // Example: "1279807260.005000" gives 1279807260 s and 5000000 ns; "1279807260.0" gives 0 ns.
    if (!readSigned(argument.substr(0, dot), seconds) || !readSigned(fractionDigits(argument.substr(dot + 1), 9), nsec))
      return Usage();
    return FromUnixTime(seconds, nsec);
  }
  unsigned long long base = 0;
  const bool hex = argument.find('x') != std::string::npos;
  if (!(hex ? readHex(argument, base) : readUnsigned(argument, base))) return Usage();
  return FromBaseTime(static_cast<unsigned long>(base));
}

}  // namespace dbtools
