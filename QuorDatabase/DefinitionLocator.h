#ifndef QUORDATABASE_DEFINITIONLOCATOR_H
#define QUORDATABASE_DEFINITIONLOCATOR_H

#include <string>
#include <vector>

namespace quor {
namespace database {

// Finds a table definition file. A relative path is looked for in the
// working directory, then in each directory of QUORDB_TABLE_PATH
// (colon-separated), then in the installed data directory; an absolute
// path is used as given.
class DefinitionLocator {
 public:
  // The readable file; std::runtime_error naming the path and the places searched.
  static std::string Locate(const std::string& path);
  static std::vector<std::string> SearchDirectories();
};

}  // namespace database
}  // namespace quor

#endif
