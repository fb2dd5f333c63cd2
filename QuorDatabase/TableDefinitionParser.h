#ifndef QUORDATABASE_TABLEDEFINITIONPARSER_H
#define QUORDATABASE_TABLEDEFINITIONPARSER_H

#include <string>
#include <vector>

#include "QuorDatabase/dBTable.h"

namespace quor {
namespace database {

// Reads a table definition file with the Xerces-C DOM parser. Every fault
// (unreadable file, malformed XML, a document type declaration, a bad or
// reserved name, a key naming no column) is a std::runtime_error naming the
// file; no Xerces exception leaves here.
class TableDefinitionParser {
 public:
  static dBTable Parse(const std::string& path);

  // Table, schema, column and reference names.
  static bool IsIdentifier(const std::string& text);
  // PostgreSQL's reserved key words (any case), which no unquoted name may be.
  static bool IsReservedWord(const std::string& text);
  static const std::vector<std::string>& ReservedWords();
  // Column types: letters and digits only.
  static bool IsTypeName(const std::string& text);
};

}  // namespace database
}  // namespace quor

#endif
