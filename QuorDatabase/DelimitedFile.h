#ifndef QUORDATABASE_DELIMITEDFILE_H
#define QUORDATABASE_DELIMITEDFILE_H

#include <string>
#include <utility>
#include <vector>

namespace quor {
namespace database {

// Reading and writing of table files: comma-separated (RFC 4180 quoting, an
// empty unquoted field is NULL) and space-separated (fields split at blanks,
// double quotes group a field, an unquoted \N is NULL). The first record is
// the header of column names.
class DelimitedFile {
 public:
  // A field: its text and whether it is NULL.
  typedef std::pair<std::string, bool> Field;
  typedef std::vector<std::vector<Field>> Records;

  // false with a message naming the line when the file is unreadable or malformed.
  static bool ReadCSV(const std::string& path, Records& records, std::string& error);
  static bool ReadSSV(const std::string& path, Records& records, std::string& error);

  static bool ParseCSV(const std::string& text, Records& records, std::string& error);
  static bool ParseSSV(const std::string& text, Records& records, std::string& error);
  static std::string CSVField(const std::string& text, bool null);
};

}  // namespace database
}  // namespace quor

#endif
