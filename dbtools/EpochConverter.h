// The time texts of epochconvert: the form of an argument (a calendar text,
// a UNIX time "sec.frac" or a base time) recognised by its characters, read,
// converted, and the other two forms printed. Internal to the program (its
// fuzz target shares it); not installed.
#ifndef DBTOOLS_EPOCHCONVERTER_H
#define DBTOOLS_EPOCHCONVERTER_H

#include <ostream>
#include <string>

namespace dbtools {

class EpochConverter {
 public:
  static const int kExitOk = 0;
  static const int kExitUsage = 255;

  // `prog` is the invocation name the usage text shows; the conversions go
  // to `out`, the usage text and the complaints to `err`.
  EpochConverter(const std::string& prog, std::ostream& out, std::ostream& err);

  // Prints the usage text; kExitUsage.
  int Usage() const;
  // Converts one argument: kExitOk, or the usage text and kExitUsage for a
  // text it cannot read or a time that has no text or base time to print.
  int Convert(const std::string& argument) const;

 private:
  int FromBaseTime(unsigned long base) const;
  int FromUnixTime(long long seconds, long long nsec) const;
  int FromCalendar(const std::string& argument) const;
  // A calendar text that names no time to print: says so, then the usage text.
  int Unparsable(const std::string& argument) const;
  void PrintUnixTime(long long seconds, long long nsec) const;

  std::string fProg;
  std::ostream& fOut;
  std::ostream& fErr;
};

}  // namespace dbtools

#endif
