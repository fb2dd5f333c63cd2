/*
 * Looks up a definition's columns by name, and its unique sets and checks by index. An absent
 * name, or an index below zero or at or past the count, gives nullptr instead of throwing.
 */
#include "QuorDatabase/dBTable.h"

#include "QuorDatabase/TableDefinitionParser.h"

namespace quor {
namespace database {

dBTable dBTable::FromFile(const std::string& path) { return TableDefinitionParser::Parse(path); }

const dBColumn_t* dBTable::getColumn(const std::string& name) const {
  auto found = fColumns.find(name);
  return found == fColumns.end() ? nullptr : &found->second;
}

const dBRow_t* dBTable::getDBUnique(int i) const {
  if (i < 0 || i >= getDBUniqueCount()) return nullptr;
  return &fUnique[i];
}

const dBCheck_t* dBTable::getDBCheck(int i) const {
  if (i < 0 || i >= getDBCheckCount()) return nullptr;
  return &fCheck[i];
}

}  // namespace database
}  // namespace quor
