#ifndef DBACCESS_DAQCONFIG_INTERNAL_OWNROWSTABLE_H
#define DBACCESS_DAQCONFIG_INTERNAL_OWNROWSTABLE_H

#include <cstdint>
#include <memory>
#include <string>

#include "DbAccess/SimpleParameterSet.h"
#include "QuorDatabase/Table.h"

namespace dbutils {
namespace daqconfig {

// A configuration table without inheritance, loaded with the rows of one
// subsystem configuration only: on the detector of QUORDAQ_ENVIRONMENT, as
// CFGMGR_DB_USER when that is set (both read through the environment cache).
// A definition the table layer cannot read throws its std::runtime_error.
class OwnRowsTable {
 public:
  enum Status { LOADED, NO_CONNECTION, NO_TABLE, LOAD_FAILED };

  OwnRowsTable(const std::string& tableDefinitionFileName, int64_t subsystemConfigId);

  Status status() const { return _status; }
  quor::database::Table& table() { return *_table; }
  const std::string& detector() const { return _detector; }
  const std::string& user() const { return _user; }

  // Row i as a parameter set: every column of the definition, in definition
  // order, named in lower case, bookkeeping and subsyscfgid left out. False at
  // the first column that gives no text (NULL), naming it in badColumn.
  bool rowAsParameterSet(int rowIndex, SimpleParameterSet& set, std::string& badColumn);

 private:
  std::unique_ptr<quor::database::Table> _table;
  std::string _detector;
  std::string _user;
  Status _status = NO_CONNECTION;
};

}  // namespace daqconfig
}  // namespace dbutils

#endif
