// Constants, table choice and preparation, the row reader and the lookups by name.
#include "DbAccess/DAQConfig/NamedConfigUtils.h"

#include <boost/lexical_cast.hpp>
#include <boost/make_shared.hpp>

#include "DaqKit/EnvVarCache.h"
#include "QuorDatabase/SqlBuilder.h"
#include "QuorDatabase/Util.h"

namespace dbutils {
namespace daqconfig {

using quor::database::Column;
using quor::database::Row;
using quor::database::Table;

// The default DAQ files; _tableFileForSystem swaps these exact texts for the DCS files below when
// slow controls are asked for.
const std::string NamedConfigUtils::DEFAULT_GLOBAL_NAMES_TABLE_FILE =
    "QuorDatabase/tables/DAQConfig/NamedGlobalConfigurations.xml";
const std::string NamedConfigUtils::DEFAULT_SUBSYSTEM_NAMES_TABLE_FILE =
    "QuorDatabase/tables/DAQConfig/NamedSubsystemConfigurations.xml";
const std::string NamedConfigUtils::DEFAULT_DCS_GLOBAL_NAMES_TABLE_FILE =
    "QuorDatabase/tables/DCS/DCSNamedGlobalConfigurations.xml";
const std::string NamedConfigUtils::DEFAULT_DCS_SUBSYSTEM_NAMES_TABLE_FILE =
    "QuorDatabase/tables/DCS/DCSNamedSubsystemConfigurations.xml";

const std::string NamedConfigUtils::ID_COLUMN_NAME = "id";
const std::string NamedConfigUtils::NAME_COLUMN_NAME = "name";
const std::string NamedConfigUtils::DCMOPMODE_COLUMN_NAME = "dcmopmode";
const std::string NamedConfigUtils::DETECTORID_COLUMN_NAME = "detectorname";
const std::string NamedConfigUtils::DETECTORNAME_COLUMN_NAME = "detectorname";
const std::string NamedConfigUtils::DESCRIPTION_COLUMN_NAME = "description";
const std::string NamedConfigUtils::SUBSYSTEMNAME_COLUMN_NAME = "subsystemname";
const std::string NamedConfigUtils::CONFIGTYPE_COLUMN_NAME = "configtype";
const std::string NamedConfigUtils::PARENTID_COLUMN_NAME = "parentid";
const std::string NamedConfigUtils::GLOBALCFGID_COLUMN_NAME = "globalcfgid";
const std::string NamedConfigUtils::SUBSYSCFGID_COLUMN_NAME = "subsyscfgid";
const std::string NamedConfigUtils::USAGECOUNT_COLUMN_NAME = "usagecount";
const std::string NamedConfigUtils::ISOBSOLETE_COLUMN_NAME = "isobsolete";
const std::string NamedConfigUtils::ISCHANGING_COLUMN_NAME = "ischanging";
const std::string NamedConfigUtils::ISCOMPLETE_COLUMN_NAME = "iscomplete";
const std::string NamedConfigUtils::INSERTTIME_COLUMN_NAME = "inserttime";
const std::string NamedConfigUtils::INSERTUSER_COLUMN_NAME = "insertuser";
const std::string NamedConfigUtils::UPDATETIME_COLUMN_NAME = "updatetime";
const std::string NamedConfigUtils::UPDATEUSER_COLUMN_NAME = "updateuser";

const std::string NamedConfigUtils::KOVRA_DETECTOR_NAME = "Kovra";
const std::string NamedConfigUtils::NEAR_DETECTOR_NAME = "DuvoRer";
const std::string NamedConfigUtils::FAR_DETECTOR_NAME = "DudOdo";
const std::string NamedConfigUtils::LATEST_TIME_STRING = "Latest";

namespace {

std::string envVar(const char* name) { return quordaq::EnvVarCache::getInstance().getEnvVar(name); }

}  // namespace

// Only the default DAQ file of the requested kind is swapped, and only for slow controls. Any
// other file, including a DCS default or a custom path, passes through unchanged. Example: (true,
// true, DEFAULT_SUBSYSTEM_NAMES_TABLE_FILE) gives DEFAULT_DCS_SUBSYSTEM_NAMES_TABLE_FILE, while
// (false, true, the same file) returns it unchanged.
std::string NamedConfigUtils::_tableFileForSystem(bool slowControls, bool subsystemKind, const std::string& file) {
  const std::string& daq = subsystemKind ? DEFAULT_SUBSYSTEM_NAMES_TABLE_FILE : DEFAULT_GLOBAL_NAMES_TABLE_FILE;
  const std::string& dcs = subsystemKind ? DEFAULT_DCS_SUBSYSTEM_NAMES_TABLE_FILE : DEFAULT_DCS_GLOBAL_NAMES_TABLE_FILE;
  return slowControls && file == daq ? dcs : file;
}

// Only the default global file is reinterpreted: it becomes the default of the id's kind, then the
// DCS file for slow controls. Every other file, the subsystem default included, is returned as
// given. Example: a slow-controls subsystem id with the default global file gives
// DEFAULT_DCS_SUBSYSTEM_NAMES_TABLE_FILE.
std::string NamedConfigUtils::_tableFileForId(const IDSpec& idSpec, const std::string& file) {
  if (file != DEFAULT_GLOBAL_NAMES_TABLE_FILE) return file;
  const bool subsystem = idSpec.isSubsystemConfiguration();
  return _tableFileForSystem(idSpec.isSlowControlsConfiguration(), subsystem,
                             subsystem ? DEFAULT_SUBSYSTEM_NAMES_TABLE_FILE : DEFAULT_GLOBAL_NAMES_TABLE_FILE);
}

// The detector always comes from QUORDAQ_ENVIRONMENT, and unlike _prepareListingTable there is no
// QUORDBUSER fallback for the user.
NamedConfigUtils::TablePtr NamedConfigUtils::_prepareTable(const std::string& file) {
  TablePtr table = boost::make_shared<Table>(file);
  table->SetDetector(envVar("QUORDAQ_ENVIRONMENT"));
  table->SetTableType(quor::database::kDAQTable);
  const std::string user = envVar("CFGMGR_DB_USER");
  if (!user.empty()) table->SetUser(user);
  // Not examined: without a connection the first statement fails.
  table->GetConnection();
  return table;
}

// result takes over whatever raw holds even when the call fails, so the caller can still inspect
// an error result; reset also releases any result held before.
bool NamedConfigUtils::_execute(Table& table, const quor::database::Statement& statement,
                                quor::database::PGresultPtr& result) {
  PGresult* raw = nullptr;
  const bool ok = table.ExecuteSQL(statement.text, statement.values, raw);
  result.reset(raw);
  return ok;
}

// A PostgreSQL table lock lasts until its transaction ends, so callers begin the transaction
// before locking and the lock holds through their update and commit.
bool NamedConfigUtils::_lockTable(Table& table) {
  quor::database::PGresultPtr result;
  return _execute(table, quor::database::SqlBuilder::LockExclusive(table.Schema(), table.Name()), result);
}

// The name written to the update-user column: CFGMGR_DB_USER, else the login USER; this is empty
// when both are unset.
std::string NamedConfigUtils::_recordedUser() {
  const std::string user = envVar("CFGMGR_DB_USER");
  return user.empty() ? envVar("USER") : user;
}

// The three validity tests are added unless the spec asks to skip them. An insertion time is added
// only when the spec has one, and _getDetails turns it into an upper bound.
NamedConfigUtils::NamedConfigSelectionCriteria NamedConfigUtils::_criteria(const GlobalNameSpec& nameSpec) {
  NamedConfigSelectionCriteria criteria;
  criteria[NAME_COLUMN_NAME] = nameSpec.getConfigName();
  criteria[DCMOPMODE_COLUMN_NAME] = nameSpec.getDCMOpMode();
  criteria[DETECTORID_COLUMN_NAME] = nameSpec.getDetectorId();
  if (nameSpec.hasTimestamp()) criteria[INSERTTIME_COLUMN_NAME] = nameSpec.getTimestamp();
  if (!nameSpec.skipInvalidStateTest()) {
    criteria[ISOBSOLETE_COLUMN_NAME] = "false";
    criteria[ISCHANGING_COLUMN_NAME] = "false";
    criteria[ISCOMPLETE_COLUMN_NAME] = "true";
  }
  return criteria;
}

// No skip option is consulted here, so subsystem lookups by name always require a valid row.
NamedConfigUtils::NamedConfigSelectionCriteria NamedConfigUtils::_criteria(const SubsystemNameSpec& nameSpec) {
  NamedConfigSelectionCriteria criteria;
  criteria[NAME_COLUMN_NAME] = nameSpec.getConfigName();
  criteria[DCMOPMODE_COLUMN_NAME] = nameSpec.getDCMOpMode();
  criteria[DETECTORID_COLUMN_NAME] = nameSpec.getDetectorId();
  criteria[SUBSYSTEMNAME_COLUMN_NAME] = nameSpec.getSubsystemName();
  criteria[CONFIGTYPE_COLUMN_NAME] = nameSpec.getConfigType();
  if (nameSpec.hasTimestamp()) criteria[INSERTTIME_COLUMN_NAME] = nameSpec.getTimestamp();
  criteria[ISOBSOLETE_COLUMN_NAME] = "false";
  criteria[ISCHANGING_COLUMN_NAME] = "false";
  criteria[ISCOMPLETE_COLUMN_NAME] = "true";
  return criteria;
}

// Each column becomes an entry keyed by its name, and a NULL becomes the empty text, so NULL and
// empty text look the same to callers. A non-NULL column that cannot be read gives a null pointer
// instead of a partial map.
NamedConfigUtils::NamedConfigDetailsPtr NamedConfigUtils::_rowDetails(const Row& row) {
  NamedConfigDetailsPtr details = boost::make_shared<std::map<std::string, std::string>>();
  for (int i = 0; i < row.NCol(); ++i) {
    const Column& c = row.Col(i);
    std::string value;
    // Get of a NULL is false: test the NULL first.
    if (!c.IsNull() && !c.Get(value)) return NamedConfigDetailsPtr();
    (*details)[c.Name()] = value;
  }
  return details;
}

// Same whole-text rule as a lexical_cast of the text: a missing, NULL or non-numeric column gives
// false and leaves id unchanged.
bool NamedConfigUtils::_readId(const Row& row, const std::string& column, int64_t& id) {
  const Column* c = row.Col(column);
  std::string text;
  if (!c || c->IsNull() || !c->Get(text)) return false;
  try {
    id = boost::lexical_cast<int64_t>(text);
  } catch (const boost::bad_lexical_cast&) {
    return false;
  }
  return true;
}

// Replaces every filter with one equality on column; the caller decides what row count is
// acceptable.
bool NamedConfigUtils::_loadById(const TablePtr& table, const std::string& column, int64_t id) {
  table->Clear();
  return table->SetValidityRange(column, std::to_string(id)) && table->LoadFromDB();
}

// Each criterion is an equality filter, except inserttime, which becomes the range from the far
// past up to the given time. Example: with time T, where row 3 was inserted before T and row 7
// after it, only row 3 is in range and is returned. An empty criteria map loads the whole table.
NamedConfigUtils::NamedConfigDetailsPtr NamedConfigUtils::_getDetails(const TablePtr& table,
                                                                      const NamedConfigSelectionCriteria& criteria) {
  table->Clear();
  for (const auto& criterion : criteria) {
    const bool ok =
        criterion.first == INSERTTIME_COLUMN_NAME
            ? table->SetValidityRange(criterion.first, quor::database::Util::GetFarPastTimeAsString(), criterion.second)
            : table->SetValidityRange(criterion.first, criterion.second);
    if (!ok) return NamedConfigDetailsPtr();
  }
  // Descending id order puts the matching row with the largest id first, and only that row is
  // used.
  if (!table->AddOrderColumn(ID_COLUMN_NAME)) return NamedConfigDetailsPtr();
  table->SetOrderDesc();
  // No match gives the same null pointer as a failed load.
  if (!table->LoadFromDB() || table->NRow() == 0) return NamedConfigDetailsPtr();
  return _rowDetails(*table->GetRow(0));
}

bool NamedConfigUtils::_getId(const TablePtr& table, const NamedConfigSelectionCriteria& criteria, int64_t& configId) {
  std::string text;
  // A null row or a missing id column gives false, and configId is assigned only after a good
  // conversion.
  if (!getFieldValue(_getDetails(table, criteria), ID_COLUMN_NAME, text)) return false;
  try {
    configId = boost::lexical_cast<int64_t>(text);
  } catch (const boost::bad_lexical_cast&) {
    return false;
  }
  return true;
}

bool NamedConfigUtils::getFieldValue(const NamedConfigDetailsPtr& details, const std::string& columnName,
                                     std::string& value) {
  // False both for a null map and for an absent column; value is changed only on success.
  if (!details) return false;
  const auto it = details->find(columnName);
  if (it == details->end()) return false;
  value = it->second;
  return true;
}

bool NamedConfigUtils::getGlobalConfigId(const GlobalNameSpec& nameSpec, int64_t& configId,
                                         const std::string& globalNamesTableFile) {
  TablePtr table =
      _prepareTable(_tableFileForSystem(nameSpec.isSlowControlsConfiguration(), false, globalNamesTableFile));
  // The global criteria may skip the validity tests, depending on the spec.
  return _getId(table, _criteria(nameSpec), configId);
}

bool NamedConfigUtils::getSubsystemConfigId(const SubsystemNameSpec& nameSpec, int64_t& configId,
                                            const std::string& subsystemNamesTableFile) {
  TablePtr table =
      _prepareTable(_tableFileForSystem(nameSpec.isSlowControlsConfiguration(), true, subsystemNamesTableFile));
  // The subsystem criteria always include the validity tests.
  return _getId(table, _criteria(nameSpec), configId);
}

}  // namespace daqconfig
}  // namespace dbutils
