#ifndef DBACCESS_DAQCONFIG_NAMEDCONFIGUTILS_H
#define DBACCESS_DAQCONFIG_NAMEDCONFIGUTILS_H

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include <functional>

#include <boost/shared_ptr.hpp>

#include "DaqKit/Status.h"
#include "DbAccess/SimpleParameterSet.h"
#include "DbAccess/DAQConfig/GlobalNameSpec.h"
#include "DbAccess/DAQConfig/IDSpec.h"
#include "DbAccess/DAQConfig/SubsystemNameSpec.h"
#include "QuorDatabase/Table.h"

namespace dbutils {
namespace daqconfig {

// The named-configuration engine: lookups by name, ancestry, the subsystem
// configurations of a global configuration, closing and usage counts. Static
// members only; every call builds, uses and releases its own names table and
// connection. Lookups return bool and leave their out-parameters unchanged
// on failure; list builders append and never clear; nothing prints.
class NamedConfigUtils {
 public:
  typedef boost::shared_ptr<quor::database::Table> TablePtr;
  // Column name to the value the selected rows must have (for inserttime:
  // the latest acceptable insertion time).
  typedef std::map<std::string, std::string> NamedConfigSelectionCriteria;
  // One names-table row, column name to value text (NULL as the empty text);
  // null when there is no row.
  typedef boost::shared_ptr<std::map<std::string, std::string>> NamedConfigDetailsPtr;

  static const std::string DEFAULT_GLOBAL_NAMES_TABLE_FILE;
  static const std::string DEFAULT_SUBSYSTEM_NAMES_TABLE_FILE;
  static const std::string DEFAULT_DCS_GLOBAL_NAMES_TABLE_FILE;
  static const std::string DEFAULT_DCS_SUBSYSTEM_NAMES_TABLE_FILE;

  static const std::string ID_COLUMN_NAME;
  static const std::string NAME_COLUMN_NAME;
  static const std::string DCMOPMODE_COLUMN_NAME;
  static const std::string DETECTORID_COLUMN_NAME;
  static const std::string DETECTORNAME_COLUMN_NAME;
  static const std::string DESCRIPTION_COLUMN_NAME;
  static const std::string SUBSYSTEMNAME_COLUMN_NAME;
  static const std::string CONFIGTYPE_COLUMN_NAME;
  static const std::string PARENTID_COLUMN_NAME;
  static const std::string GLOBALCFGID_COLUMN_NAME;
  static const std::string SUBSYSCFGID_COLUMN_NAME;
  static const std::string USAGECOUNT_COLUMN_NAME;
  static const std::string ISOBSOLETE_COLUMN_NAME;
  static const std::string ISCHANGING_COLUMN_NAME;
  static const std::string ISCOMPLETE_COLUMN_NAME;
  static const std::string INSERTTIME_COLUMN_NAME;
  static const std::string INSERTUSER_COLUMN_NAME;
  static const std::string UPDATETIME_COLUMN_NAME;
  static const std::string UPDATEUSER_COLUMN_NAME;

  static const std::string KOVRA_DETECTOR_NAME;
  static const std::string NEAR_DETECTOR_NAME;
  static const std::string FAR_DETECTOR_NAME;
  static const std::string LATEST_TIME_STRING;

  // ---- lookups by name (NamedConfigUtils.cpp)
  static bool getGlobalConfigId(const GlobalNameSpec& nameSpec, int64_t& configId,
                                const std::string& globalNamesTableFile = DEFAULT_GLOBAL_NAMES_TABLE_FILE);
  static bool getSubsystemConfigId(const SubsystemNameSpec& nameSpec, int64_t& configId,
                                   const std::string& subsystemNamesTableFile = DEFAULT_SUBSYSTEM_NAMES_TABLE_FILE);
  static bool getFieldValue(const NamedConfigDetailsPtr& details, const std::string& columnName, std::string& value);
  // The row reader: the newest row that meets the criteria.
  static NamedConfigDetailsPtr _getDetails(const TablePtr& table, const NamedConfigSelectionCriteria& criteria);
  static bool _getId(const TablePtr& table, const NamedConfigSelectionCriteria& criteria, int64_t& configId);

  // ---- ancestry: the configuration first, the root last (NamedConfigAncestry.cpp)
  static bool getConfigIdAncestry(const IDSpec& idSpec, std::vector<int64_t>& idList,
                                  const std::string& tableFile = DEFAULT_GLOBAL_NAMES_TABLE_FILE);
  static bool getGlobalConfigIdAncestry(const GlobalNameSpec& nameSpec, std::vector<int64_t>& idList,
                                        const std::string& globalNamesTableFile = DEFAULT_GLOBAL_NAMES_TABLE_FILE);
  static bool getSubsystemConfigIdAncestry(
      const SubsystemNameSpec& nameSpec, std::vector<int64_t>& idList,
      const std::string& subsystemNamesTableFile = DEFAULT_SUBSYSTEM_NAMES_TABLE_FILE);
  static std::vector<NamedConfigDetailsPtr> getConfigDetailAncestry(
      const IDSpec& idSpec, const std::string& tableFile = DEFAULT_GLOBAL_NAMES_TABLE_FILE);
  static std::vector<NamedConfigDetailsPtr> getGlobalConfigDetailAncestry(
      const GlobalNameSpec& nameSpec, const std::string& globalNamesTableFile = DEFAULT_GLOBAL_NAMES_TABLE_FILE);
  static bool _findNextAncestor(const TablePtr& table, std::vector<int64_t>& idList);
  static bool _findNextChild(const TablePtr& table, std::vector<int64_t>& idList);

  // ---- subsystem configurations of a global configuration (NamedConfigSubsystems.cpp)
  static bool getSubsystemConfigIdFromGlobalName(
      const GlobalNameSpec& globalNameSpec, const std::string& subsystemName, const std::string& configType,
      int64_t& subsystemConfigId, const std::string& globalNamesTableFile = DEFAULT_GLOBAL_NAMES_TABLE_FILE,
      const std::string& subsystemNamesTableFile = DEFAULT_SUBSYSTEM_NAMES_TABLE_FILE);
  static bool getSubsystemConfigIdFromGlobalId(
      const IDSpec& globalIdSpec, const std::string& subsystemName, const std::string& configType,
      int64_t& subsystemConfigId, const std::string& globalNamesTableFile = DEFAULT_GLOBAL_NAMES_TABLE_FILE,
      const std::string& subsystemNamesTableFile = DEFAULT_SUBSYSTEM_NAMES_TABLE_FILE);
  static bool getSubsystemConfigIdAncestryFromGlobalId(
      const IDSpec& globalIdSpec, const std::string& subsystemName, const std::string& configType,
      std::vector<int64_t>& idList, const std::string& globalNamesTableFile = DEFAULT_GLOBAL_NAMES_TABLE_FILE,
      const std::string& subsystemNamesTableFile = DEFAULT_SUBSYSTEM_NAMES_TABLE_FILE);
  // What the id lists make of an ancestor whose subsystem rows cannot be
  // loaded: one that owns none (the form without it, so a failure can pass
  // as "none"), or a failure of the lookup (false; what was appended stays).
  enum LoadFailure { SKIP_ANCESTOR, FAIL_LOOKUP };
  static bool getSubsystemConfigIdsFromGlobalId(
      const IDSpec& globalIdSpec, std::vector<int64_t>& idList, std::vector<SubsystemNameSpec>& nameSpecList,
      const std::string& globalNamesTableFile = DEFAULT_GLOBAL_NAMES_TABLE_FILE,
      const std::string& subsystemNamesTableFile = DEFAULT_SUBSYSTEM_NAMES_TABLE_FILE);
  static bool getSubsystemConfigIdsFromGlobalId(
      const IDSpec& globalIdSpec, std::vector<int64_t>& idList, std::vector<SubsystemNameSpec>& nameSpecList,
      LoadFailure onLoadFailure, const std::string& globalNamesTableFile = DEFAULT_GLOBAL_NAMES_TABLE_FILE,
      const std::string& subsystemNamesTableFile = DEFAULT_SUBSYSTEM_NAMES_TABLE_FILE);
  // An empty list on any failure, which callers cannot tell from "none".
  static std::vector<NamedConfigDetailsPtr> getSubsystemConfigsFromGlobalId(
      const IDSpec& globalIdSpec, const std::string& globalNamesTableFile = DEFAULT_GLOBAL_NAMES_TABLE_FILE,
      const std::string& subsystemNamesTableFile = DEFAULT_SUBSYSTEM_NAMES_TABLE_FILE);
  // The same rows appended to `configs`; false, with nothing appended, when
  // the ancestry cannot be walked, a load fails or a value cannot be read.
  static bool getSubsystemConfigsFromGlobalId(
      const IDSpec& globalIdSpec, std::vector<NamedConfigDetailsPtr>& configs,
      const std::string& globalNamesTableFile = DEFAULT_GLOBAL_NAMES_TABLE_FILE,
      const std::string& subsystemNamesTableFile = DEFAULT_SUBSYSTEM_NAMES_TABLE_FILE);

  // ---- copies (NamedConfigCopy.cpp)
  static constexpr int COPY_SUCCEEDED = 11;
  static constexpr int COPY_FAILED = 12;
  static constexpr int COPY_FOUND_UPDATE_IN_PROGRESS = 13;
  static constexpr int COPY_FOUND_INTERMEDIATE_UPDATE = 14;
  // The override value for a (lower-case) column name; false when none.
  typedef std::function<bool(const std::string& column, std::string& value)> OverrideLookup;
  // The copy of one names-table row, global or subsystem, inside a
  // transaction with the names table locked. copyGlobalConfig and
  // copySubsystemConfig are this with their level, reading the overrides
  // through dbutils::SimpleParameterSet::get. resultId is written only on
  // success (code 11, after the commit).
  static quordaq::Status _copyConfig(bool subsystemLevel, const IDSpec& sourceId, bool makeParentChildLink,
                                     const OverrideLookup& valuesToOverride, std::string baselineTimestamp,
                                     bool overrideIntermediateUpdate, int64_t& resultId,
                                     const std::string& namesTableFile);
  static quordaq::Status copyGlobalConfig(const IDSpec& sourceId, bool makeParentChildLink,
                                          const SimpleParameterSet& valuesToOverride, std::string baselineTimestamp,
                                          bool overrideIntermediateUpdate, int64_t& resultId,
                                          const std::string& globalNamesTableFile = DEFAULT_GLOBAL_NAMES_TABLE_FILE);
  static quordaq::Status copySubsystemConfig(
      const IDSpec& sourceId, bool makeParentChildLink, const SimpleParameterSet& valuesToOverride,
      std::string baselineTimestamp, bool overrideIntermediateUpdate, int64_t& resultId,
      const std::string& subsystemNamesTableFile = DEFAULT_SUBSYSTEM_NAMES_TABLE_FILE);

  // ---- newest configurations and listings (NamedConfigListings.cpp)
  typedef boost::shared_ptr<GlobalNameSpec> GlobalNameSpecPtr;
  typedef std::vector<GlobalNameSpec> GlobalNameSpecList;
  typedef std::map<GlobalNameSpec, std::vector<GlobalNameSpec>> GlobalNameSpecMap;
  typedef std::map<SubsystemNameSpec, std::vector<SubsystemNameSpec>> SubsystemNameSpecMap;
  static NamedConfigDetailsPtr getNewestGlobalConfigFromSubsystemName(
      const SubsystemNameSpec& subsystemNameSpec,
      const std::string& subsystemNamesTableFile = DEFAULT_SUBSYSTEM_NAMES_TABLE_FILE,
      const std::string& globalNamesTableFile = DEFAULT_GLOBAL_NAMES_TABLE_FILE);
  static NamedConfigDetailsPtr getNewestGlobalConfigFromSubsystemId(
      const IDSpec& idSpec, const std::string& subsystemNamesTableFile = DEFAULT_SUBSYSTEM_NAMES_TABLE_FILE,
      const std::string& globalNamesTableFile = DEFAULT_GLOBAL_NAMES_TABLE_FILE);
  // The row of the newest valid descendant (the configuration itself when it has none).
  static NamedConfigDetailsPtr getNewestGlobalConfigFromGlobalId(
      const IDSpec& idSpec, const std::string& globalNamesTableFile = DEFAULT_GLOBAL_NAMES_TABLE_FILE);
  static GlobalNameSpecPtr getNewestInstanceOfLatestUsedDAQGlobalConfig(
      const std::string& detectorName, const int32_t& partitionNumber,
      const std::string& globalNamesTableFile = DEFAULT_GLOBAL_NAMES_TABLE_FILE);
  static bool getRecentGlobalConfigs(IDSpec::MAJOR_SYSTEM_TYPE daqOrSlowControls, const std::string& detectorName,
                                     const int32_t& resultOffset, const int32_t& resultLimit,
                                     GlobalNameSpecList& resultList,
                                     const std::string& globalNamesTableFile = DEFAULT_GLOBAL_NAMES_TABLE_FILE);
  static bool getAvailableGlobalConfigs(IDSpec::MAJOR_SYSTEM_TYPE daqOrSlowControls, const std::string& detectorName,
                                        GlobalNameSpecMap& resultsTable, const int32_t& maxDetailCountPerSummary,
                                        const std::string& globalNamesTableFile = DEFAULT_GLOBAL_NAMES_TABLE_FILE);
  static bool getAvailableSubsystemConfigs(
      IDSpec::MAJOR_SYSTEM_TYPE daqOrSlowControls, const std::string& detectorName, const std::string& subsystemName,
      const std::string& configType, SubsystemNameSpecMap& resultsTable, const int32_t& maxDetailCountPerSummary,
      const std::string& subsystemNamesTableFile = DEFAULT_SUBSYSTEM_NAMES_TABLE_FILE);

  // ---- closing and usage counts (NamedConfigDone.cpp)
  // Clears ischanging (and sets iscomplete with alsoComplete) under the
  // names-table lock; true only when the UPDATE ran and was committed.
  static bool markConfigDone(const IDSpec& idSpec, bool alsoComplete,
                             const std::string& tableFile = DEFAULT_GLOBAL_NAMES_TABLE_FILE);
  // Adds one to usagecount (NULL counts as 0) under the names-table lock;
  // true only when the new count was committed.
  static bool incrementUsageCount(const IDSpec& idSpec, const std::string& tableFile = DEFAULT_GLOBAL_NAMES_TABLE_FILE);

 private:
  NamedConfigUtils() = delete;

  // For slow controls, the DAQ default file of the kind (global or
  // subsystem) becomes its DCS counterpart; any other file as passed.
  static std::string _tableFileForSystem(bool slowControls, bool subsystemKind, const std::string& file);
  // The default global file lets the identifier choose among the four tables.
  static std::string _tableFileForId(const IDSpec& idSpec, const std::string& file);
  // A names table on the detector of QUORDAQ_ENVIRONMENT as CFGMGR_DB_USER.
  static TablePtr _prepareTable(const std::string& file);
  // Runs a built statement on the table's connection; true for COMMAND_OK or
  // TUPLES_OK; the result is held for the caller either way.
  static bool _execute(quor::database::Table& table, const quor::database::Statement& statement,
                       quor::database::PGresultPtr& result);
  // A names table for the listings: on `detector`, as CFGMGR_DB_USER or else QUORDBUSER.
  static TablePtr _prepareListingTable(const std::string& file, const std::string& detector);
  // The newest descendant of the global configuration a subsystem row names.
  static NamedConfigDetailsPtr _newestGlobalOfSubsystemRow(const NamedConfigDetailsPtr& subsystemRow,
                                                           IDSpec::MAJOR_SYSTEM_TYPE system,
                                                           const std::string& globalNamesTableFile);
  // Restricts a loaded names table to the valid state.
  static bool _restrictToValid(quor::database::Table& table);
  // The lock every writer of a names table takes.
  static bool _lockTable(quor::database::Table& table);
  // CFGMGR_DB_USER, or USER when that is empty.
  static std::string _recordedUser();
  static NamedConfigSelectionCriteria _criteria(const GlobalNameSpec& nameSpec);
  static NamedConfigSelectionCriteria _criteria(const SubsystemNameSpec& nameSpec);
  // Every column of the row, NULL as the empty text; null when a value is unreadable.
  static NamedConfigDetailsPtr _rowDetails(const quor::database::Row& row);
  // A non-NULL column read as a decimal 64-bit id.
  static bool _readId(const quor::database::Row& row, const std::string& column, int64_t& id);
  static bool _loadById(const TablePtr& table, const std::string& column, int64_t id);
  static bool _walk(const TablePtr& table, int64_t startId, std::vector<int64_t>& idList);
  // Subsystem rows owned by one ancestor; with a pair, only that pair.
  static bool _loadOwnedRows(const TablePtr& table, int64_t ancestorId, const std::string* subsystemName,
                             const std::string* configType, bool validOnly);
  // Hands every subsystem row that an ancestor of the global configuration
  // owns to `take`, the configuration's own first, each ancestor's in database
  // order. False when the ancestry cannot be walked, `take` refuses a row, or
  // a load fails and failed loads are not skipped.
  static bool _forEachOwnedRow(const IDSpec& globalIdSpec, const std::string& globalNamesTableFile,
                               const std::string& subsystemNamesTableFile, bool skipFailedLoads,
                               const std::function<bool(const quor::database::Row&)>& take);
  // The first ancestor owning exactly one row of the pair; found stays 0 when none.
  static bool _findOwnedSubsystemId(const TablePtr& table, const std::vector<int64_t>& ancestors,
                                    const std::string& subsystemName, const std::string& configType, int64_t& found);
};

}  // namespace daqconfig
}  // namespace dbutils

#endif
