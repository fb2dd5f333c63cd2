#ifndef DBTOOLS_TABLEPATCHER_H
#define DBTOOLS_TABLEPATCHER_H

#include <cstddef>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "QuorDatabase/Table.h"

namespace quor {
namespace dbtools {

// Applies tablepatch's modification lines to a table with a primary key:
// the first fields of a line are the key values, the rest (column, value)
// pairs. The row held under the key is updated; without one a row is added.
// Nothing is written to the database here.
class TablePatcher {
 public:
  explicit TablePatcher(database::Table& table);

  // Applies one line's fields (at least the key values); the reason when
  // the line is skipped, and then nothing changed.
  std::string Apply(const std::vector<std::string>& fields);
  // Applies every line of a modification file, writing the reason for each
  // line skipped to `errors`; false when a line was skipped.
  bool ApplyAll(std::istream& in, std::ostream& errors);

 private:
  // Whether every pair names a column that takes its value.
  std::string CheckPairs(const std::vector<std::string>& fields) const;

  database::Table& fTable;
  std::size_t fKeyCount;
  std::unique_ptr<database::Row> fProbe;  // a row of the table's columns for CheckPairs
};

}  // namespace dbtools
}  // namespace quor

#endif
