#ifndef DBTOOLS_MODIFICATIONREADER_H
#define DBTOOLS_MODIFICATIONREADER_H

#include <istream>
#include <string>
#include <vector>

namespace quor {
namespace dbtools {

// Reads tablepatch's modification file: one change per line, every line
// ended by a line end, each split into fields by the escaped-list rules.
class ModificationReader {
 public:
  struct Line {
    int number = 0;                   // from 1
    std::vector<std::string> fields;  // each trimmed of white space
    std::string problem;              // why the line cannot be used; empty when it can
  };

  explicit ModificationReader(std::istream& in) : fIn(in) {}

  // The next line; false after the last. A last line without a line end
  // comes with its problem and ends the file.
  bool Next(Line& line);

  // The fields of one line: separated by commas, a field in double quotes
  // may hold commas, a backslash escapes a backslash, a quote or a comma
  // and makes "n" a line end; each trimmed. False with the reason for a
  // bad escape or an unclosed quote.
  static bool Split(const std::string& text, std::vector<std::string>& fields, std::string& problem);

 private:
  std::istream& fIn;
  int fNumber = 0;
  bool fEnded = false;
};

}  // namespace dbtools
}  // namespace quor

#endif
