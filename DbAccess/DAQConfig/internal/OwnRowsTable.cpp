/*
 * Opens one configuration table for the detector and user taken from the environment cache, then
 * loads only the rows whose subsyscfgid equals one id. The constructor advances _status one stage
 * at a time, so a failure leaves the status of the last stage reached. rowAsParameterSet then
 * turns a loaded row into name/text pairs, skipping bookkeeping and reference columns.
 */
#include "DbAccess/DAQConfig/internal/OwnRowsTable.h"

#include <boost/algorithm/string/case_conv.hpp>

#include "DaqKit/EnvVarCache.h"
#include "DbAccess/DAQConfig/DBColumnUtils.h"
#include "DbAccess/DAQConfig/NamedConfigUtils.h"

namespace dbutils {
namespace daqconfig {

OwnRowsTable::OwnRowsTable(const std::string& tableDefinitionFileName, int64_t subsystemConfigId)
    : _table(new quor::database::Table(tableDefinitionFileName)) {
  quordaq::EnvVarCache& env = quordaq::EnvVarCache::getInstance();
  _detector = env.getEnvVar("QUORDAQ_ENVIRONMENT");
  _user = env.getEnvVar("CFGMGR_DB_USER");
  _table->SetDetector(_detector);  // a wrong detector shows as a failed connection
  if (!_user.empty()) _table->SetUser(_user);
  // _status starts as NO_CONNECTION, so failing here keeps it. Each later return keeps the status
  // set just before that stage: NO_TABLE for a missing table, LOAD_FAILED for range or load
  // failures.
  if (!_table->GetConnection()) return;
  _status = NO_TABLE;
  if (!_table->ExistsInDB()) return;
  _status = LOAD_FAILED;
  _table->Clear();
  // The validity range pins subsyscfgid to this single id, so rows of parent configurations are
  // not loaded.
  if (!_table->SetValidityRange(NamedConfigUtils::SUBSYSCFGID_COLUMN_NAME, subsystemConfigId)) return;
  if (!_table->LoadFromDB()) return;
  _status = LOADED;
}

bool OwnRowsTable::rowAsParameterSet(int rowIndex, SimpleParameterSet& set, std::string& badColumn) {
  const quor::database::Row* row = _table->GetRow(rowIndex);
  for (std::string name : _table->GetColNames()) {
    // Names are lowered before classification because the column-class checks match exact
    // lower-case names only.
    boost::algorithm::to_lower(name);
    if (DBColumnUtils::isInfrastructureColumn(name) || DBColumnUtils::isSubsystemConfigReferenceColumn(name)) continue;
    // A null row makes the first kept column fail, and that column is reported in badColumn.
    const quor::database::Column* column = row ? row->Col(name) : nullptr;
    std::string text;
    if (!column || !column->Get(text)) {
      badColumn = name;
      return false;
    }
    // When a later column fails, the values put for earlier columns stay in the set.
    set.put(name, text);
  }
  return true;
}

}  // namespace daqconfig
}  // namespace dbutils
