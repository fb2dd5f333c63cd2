// The subsystem configurations a global configuration owns or inherits along its ancestry.
#include "DbAccess/DAQConfig/NamedConfigUtils.h"

namespace dbutils {
namespace daqconfig {

using quor::database::Column;
using quor::database::Row;

namespace {

// A non-NULL text column.
bool readText(const Row& row, const std::string& column, std::string& value) {
  // A missing column, a NULL or a failed Get gives false.
  const Column* c = row.Col(column);
  return c && !c->IsNull() && c->Get(value);
}

}  // namespace

// Replaces all filters with globalcfgid equal to ancestorId. A null subsystemName or configType
// leaves that column unfiltered, and the validity tests are added only when validOnly is set. The
// load runs only when every filter was accepted.
bool NamedConfigUtils::_loadOwnedRows(const TablePtr& table, int64_t ancestorId, const std::string* subsystemName,
                                      const std::string* configType, bool validOnly) {
  table->Clear();
  bool ok = table->SetValidityRange(GLOBALCFGID_COLUMN_NAME, std::to_string(ancestorId));
  if (subsystemName) ok = ok && table->SetValidityRange(SUBSYSTEMNAME_COLUMN_NAME, *subsystemName);
  if (configType) ok = ok && table->SetValidityRange(CONFIGTYPE_COLUMN_NAME, *configType);
  if (validOnly)
    ok = ok && table->SetValidityRange(ISOBSOLETE_COLUMN_NAME, false) &&
         table->SetValidityRange(ISCHANGING_COLUMN_NAME, false) &&
         table->SetValidityRange(ISCOMPLETE_COLUMN_NAME, true);
  return ok && table->LoadFromDB();
}

// Checks the ancestors in the given order and stops at the first one with exactly one row for the
// pair. Rows are not tested for validity here. When no ancestor matches, it returns true and
// leaves found untouched, so callers preset found and test it afterwards.
bool NamedConfigUtils::_findOwnedSubsystemId(const TablePtr& table, const std::vector<int64_t>& ancestors,
                                             const std::string& subsystemName, const std::string& configType,
                                             int64_t& found) {
  for (int64_t ancestor : ancestors) {
    if (!_loadOwnedRows(table, ancestor, &subsystemName, &configType, false)) return false;
    // Several rows of the pair: this ancestor does not own it; look further up.
    if (table->NRow() == 1) return _readId(*table->GetRow(0), ID_COLUMN_NAME, found);
  }
  return true;
}

// Unlike the lookups by id, only valid rows count here. The call returns false when no ancestor
// has exactly one valid row for the pair, or when a load fails.
bool NamedConfigUtils::getSubsystemConfigIdFromGlobalName(const GlobalNameSpec& globalNameSpec,
                                                          const std::string& subsystemName,
                                                          const std::string& configType, int64_t& subsystemConfigId,
                                                          const std::string& globalNamesTableFile,
                                                          const std::string& subsystemNamesTableFile) {
  std::vector<int64_t> ancestors;
  // The name spec is first resolved to the list of global ids; the order of that list decides
  // which ancestor wins.
  if (!getGlobalConfigIdAncestry(globalNameSpec, ancestors, globalNamesTableFile)) return false;
  TablePtr table =
      _prepareTable(_tableFileForSystem(globalNameSpec.isSlowControlsConfiguration(), true, subsystemNamesTableFile));
  for (int64_t ancestor : ancestors) {
    if (!_loadOwnedRows(table, ancestor, &subsystemName, &configType, true)) return false;
    if (table->NRow() == 1) return _readId(*table->GetRow(0), ID_COLUMN_NAME, subsystemConfigId);
  }
  return false;
}

bool NamedConfigUtils::getSubsystemConfigIdFromGlobalId(const IDSpec& globalIdSpec, const std::string& subsystemName,
                                                        const std::string& configType, int64_t& subsystemConfigId,
                                                        const std::string& globalNamesTableFile,
                                                        const std::string& subsystemNamesTableFile) {
  std::vector<int64_t> ancestors;
  if (!getConfigIdAncestry(globalIdSpec, ancestors, globalNamesTableFile)) return false;
  // Set on entry, so a miss leaves 0.
  subsystemConfigId = 0;
  TablePtr table =
      _prepareTable(_tableFileForSystem(globalIdSpec.isSlowControlsConfiguration(), true, subsystemNamesTableFile));
  if (!_findOwnedSubsystemId(table, ancestors, subsystemName, configType, subsystemConfigId)) return false;
  // An id of 0 is therefore reported the same as a miss.
  return subsystemConfigId != 0;
}

bool NamedConfigUtils::getSubsystemConfigIdAncestryFromGlobalId(
    const IDSpec& globalIdSpec, const std::string& subsystemName, const std::string& configType,
    std::vector<int64_t>& idList, const std::string& globalNamesTableFile, const std::string& subsystemNamesTableFile) {
  // Both files are resolved with the same system kind, so the global and the subsystem ancestry
  // read matching tables.
  const bool slowControls = globalIdSpec.isSlowControlsConfiguration();
  const std::string globalFile = _tableFileForSystem(slowControls, false, globalNamesTableFile);
  const std::string subsystemFile = _tableFileForSystem(slowControls, true, subsystemNamesTableFile);
  std::vector<int64_t> ancestors;
  if (!getConfigIdAncestry(globalIdSpec, ancestors, globalFile)) return false;
  int64_t found = 0;
  {
    // The block ends this table's lifetime before the subsystem ancestry is read.
    TablePtr table = _prepareTable(subsystemFile);
    if (!_findOwnedSubsystemId(table, ancestors, subsystemName, configType, found) || found == 0) return false;
  }
  // The found id is wrapped as a SUBSYSTEM spec of the same system kind, so its own chain of
  // parents is listed into idList.
  const IDSpec subsystemId(found, IDSpec::SUBSYSTEM, slowControls ? IDSpec::SLOWCONTROLS : IDSpec::DAQ);
  return getConfigIdAncestry(subsystemId, idList, subsystemFile);
}

// Visits every row each ancestor owns, in ancestor order, with no pair or validity filter. take
// returning false stops the walk and returns false. With skipFailedLoads set, an ancestor whose
// load fails is passed over instead of failing the call.
bool NamedConfigUtils::_forEachOwnedRow(const IDSpec& globalIdSpec, const std::string& globalNamesTableFile,
                                        const std::string& subsystemNamesTableFile, bool skipFailedLoads,
                                        const std::function<bool(const Row&)>& take) {
  std::vector<int64_t> ancestors;
  if (!getConfigIdAncestry(globalIdSpec, ancestors, globalNamesTableFile)) return false;
  TablePtr table =
      _prepareTable(_tableFileForSystem(globalIdSpec.isSlowControlsConfiguration(), true, subsystemNamesTableFile));
  for (int64_t ancestor : ancestors) {
    if (!_loadOwnedRows(table, ancestor, nullptr, nullptr, false)) {
      if (skipFailedLoads) continue;
      return false;
    }
    for (int r = 0; r < table->NRow(); ++r)
      if (!take(*table->GetRow(r))) return false;
  }
  return true;
}

bool NamedConfigUtils::getSubsystemConfigIdsFromGlobalId(const IDSpec& globalIdSpec, std::vector<int64_t>& idList,
                                                         std::vector<SubsystemNameSpec>& nameSpecList,
                                                         const std::string& globalNamesTableFile,
                                                         const std::string& subsystemNamesTableFile) {
  // This overload skips ancestors whose rows fail to load.
  return getSubsystemConfigIdsFromGlobalId(globalIdSpec, idList, nameSpecList, SKIP_ANCESTOR, globalNamesTableFile,
                                           subsystemNamesTableFile);
}

bool NamedConfigUtils::getSubsystemConfigIdsFromGlobalId(const IDSpec& globalIdSpec, std::vector<int64_t>& idList,
                                                         std::vector<SubsystemNameSpec>& nameSpecList,
                                                         LoadFailure onLoadFailure,
                                                         const std::string& globalNamesTableFile,
                                                         const std::string& subsystemNamesTableFile) {
  // Both lists are appended to in step, so entry i of idList belongs to entry i of nameSpecList. A
  // row with a NULL or unreadable column fails the whole call and keeps the entries already added.
  return _forEachOwnedRow(
      globalIdSpec, globalNamesTableFile, subsystemNamesTableFile, onLoadFailure == SKIP_ANCESTOR, [&](const Row& row) {
        std::string subsystem, type, name, mode, detector;
        int64_t id = 0;
        if (!readText(row, SUBSYSTEMNAME_COLUMN_NAME, subsystem) || !readText(row, CONFIGTYPE_COLUMN_NAME, type))
          return false;
        // A pair already listed keeps its first entry, so the ancestor visited earliest wins.
        // Pairs the caller put in nameSpecList beforehand also suppress new rows.
        for (const SubsystemNameSpec& known : nameSpecList)
          if (known.getSubsystemName() == subsystem && known.getConfigType() == type) return true;
        if (!_readId(row, ID_COLUMN_NAME, id) || !readText(row, NAME_COLUMN_NAME, name) ||
            !readText(row, DCMOPMODE_COLUMN_NAME, mode) || !readText(row, DETECTORNAME_COLUMN_NAME, detector))
          return false;
        nameSpecList.push_back(SubsystemNameSpec(name, mode, detector, subsystem, type));
        idList.push_back(id);
        return true;
      });
}

std::vector<NamedConfigUtils::NamedConfigDetailsPtr> NamedConfigUtils::getSubsystemConfigsFromGlobalId(
    const IDSpec& globalIdSpec, const std::string& globalNamesTableFile, const std::string& subsystemNamesTableFile) {
  std::vector<NamedConfigDetailsPtr> result;
  // The bool result is ignored; since a failed walk adds nothing, a failure returns the same empty
  // vector as a global configuration with no subsystems.
  getSubsystemConfigsFromGlobalId(globalIdSpec, result, globalNamesTableFile, subsystemNamesTableFile);
  return result;
}

bool NamedConfigUtils::getSubsystemConfigsFromGlobalId(const IDSpec& globalIdSpec,
                                                       std::vector<NamedConfigDetailsPtr>& configs,
                                                       const std::string& globalNamesTableFile,
                                                       const std::string& subsystemNamesTableFile) {
  // Rows are gathered locally, so configs gains entries only when the whole walk succeeds.
  std::vector<NamedConfigDetailsPtr> found;
  const bool ok =
      _forEachOwnedRow(globalIdSpec, globalNamesTableFile, subsystemNamesTableFile, false, [&](const Row& row) {
        // Any column that cannot be read as text rejects the whole call.
        NamedConfigDetailsPtr details = _rowDetails(row);
        if (!details) return false;
        // Rows are de-duplicated by subsystem name and config type, keeping the first one seen, as
        // in the id listing.
        for (const NamedConfigDetailsPtr& known : found)
          if ((*known)[SUBSYSTEMNAME_COLUMN_NAME] == (*details)[SUBSYSTEMNAME_COLUMN_NAME] &&
              (*known)[CONFIGTYPE_COLUMN_NAME] == (*details)[CONFIGTYPE_COLUMN_NAME])
            return true;
        found.push_back(details);
        return true;
      });
  if (!ok) return false;
  configs.insert(configs.end(), found.begin(), found.end());
  return true;
}

}  // namespace daqconfig
}  // namespace dbutils
