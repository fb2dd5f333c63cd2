// Newest configurations and configuration listings: read-only questions
// about the names tables.
#include <algorithm>
#include <limits>

#include <boost/lexical_cast.hpp>
#include <boost/make_shared.hpp>

#include "DaqKit/EnvVarCache.h"
#include "DbAccess/DAQConfig/NamedConfigUtils.h"
#include "QuorDAQConventions/DetInfo.h"
#include "QuorDatabase/PgHandles.h"
#include "QuorDatabase/SqlBuilder.h"

using quor::database::PGresultPtr;
using quor::database::Row;
using quor::database::SqlBuilder;
using quor::database::Table;

namespace dbutils {
namespace daqconfig {

namespace {

// Reads through the EnvVarCache singleton; the callers treat an empty result as an unset variable.
std::string envVar(const char* name) { return quordaq::EnvVarCache::getInstance().getEnvVar(name); }

// Whole-text decimal conversions; false for anything else, the empty text included.
template <class T>
bool readNumber(const std::string& text, T& value) {
  // lexical_cast succeeds only when the whole text converts, so "12x", " 12" and "" all throw and
  // give false; value is assigned only after a good conversion, so a failure leaves it as it was.
  try {
    value = boost::lexical_cast<T>(text);
    return true;
  } catch (const boost::bad_lexical_cast&) {
    return false;
  }
}

// A column of a loaded row as text; false for NULL.
bool text(const Row& row, const std::string& column, std::string& value) {
  // A missing column, a NULL and a failed Get each give false, so callers cannot tell these cases
  // apart.
  const quor::database::Column* c = row.Col(column);
  return c && !c->IsNull() && c->Get(value);
}

// A usage count: 0 for NULL, false when it is not a number.
bool usageCount(const Row& row, int32_t& count) {
  // A missing column returns false with count untouched; otherwise count is reset first, so a NULL
  // returns true with 0.
  const quor::database::Column* c = row.Col(NamedConfigUtils::USAGECOUNT_COLUMN_NAME);
  if (!c) return false;
  count = 0;
  return c->IsNull() || c->Get(count);
}

// The run-history table the latest-run question joins, named without schema.
const SqlBuilder::RunJoin kRuns{"runs", "configid", "partition", "detector", "run"};

}  // namespace

// Differs from _prepareTable in two ways: the detector comes from the caller, and the user falls
// back from CFGMGR_DB_USER to QUORDBUSER. When both are empty SetUser is not called at all.
NamedConfigUtils::TablePtr NamedConfigUtils::_prepareListingTable(const std::string& file,
                                                                  const std::string& detector) {
  TablePtr table = boost::make_shared<Table>(file);
  table->SetDetector(detector);
  table->SetTableType(quor::database::kDAQTable);
  std::string user = envVar("CFGMGR_DB_USER");
  if (user.empty()) user = envVar("QUORDBUSER");
  if (!user.empty()) table->SetUser(user);
  table->GetConnection();  // without one the first statement fails
  return table;
}

// The && chain stops at the first filter the table rejects, and the filters already added stay on
// the table; callers clear the table before reuse.
bool NamedConfigUtils::_restrictToValid(Table& table) {
  return table.SetValidityRange(ISOBSOLETE_COLUMN_NAME, false) &&
         table.SetValidityRange(ISCHANGING_COLUMN_NAME, false) && table.SetValidityRange(ISCOMPLETE_COLUMN_NAME, true);
}

// Reads the subsystem row's globalcfgid as a 64-bit number and returns the newest global
// configuration descended from it. A null row, a missing column or a non-numeric value gives an
// empty pointer. The system type is passed on so the global lookup reads the DAQ or the
// slow-controls names table.
NamedConfigUtils::NamedConfigDetailsPtr NamedConfigUtils::_newestGlobalOfSubsystemRow(
    const NamedConfigDetailsPtr& subsystemRow, IDSpec::MAJOR_SYSTEM_TYPE system,
    const std::string& globalNamesTableFile) {
  std::string value;
  int64_t globalId = 0;
  if (!getFieldValue(subsystemRow, GLOBALCFGID_COLUMN_NAME, value) || !readNumber(value, globalId))
    return NamedConfigDetailsPtr();
  return getNewestGlobalConfigFromGlobalId(IDSpec(globalId, IDSpec::GLOBAL, system), globalNamesTableFile);
}

NamedConfigUtils::NamedConfigDetailsPtr NamedConfigUtils::getNewestGlobalConfigFromSubsystemName(
    const SubsystemNameSpec& subsystemNameSpec, const std::string& subsystemNamesTableFile,
    const std::string& globalNamesTableFile) {
  // _criteria requires the subsystem row to be valid, and _getDetails keeps only the match with
  // the largest id.
  const bool slow = subsystemNameSpec.isSlowControlsConfiguration();
  TablePtr table = _prepareTable(_tableFileForSystem(slow, true, subsystemNamesTableFile));
  return _newestGlobalOfSubsystemRow(_getDetails(table, _criteria(subsystemNameSpec)),
                                     slow ? IDSpec::SLOWCONTROLS : IDSpec::DAQ, globalNamesTableFile);
}

NamedConfigUtils::NamedConfigDetailsPtr NamedConfigUtils::getNewestGlobalConfigFromSubsystemId(
    const IDSpec& idSpec, const std::string& subsystemNamesTableFile, const std::string& globalNamesTableFile) {
  const bool slow = idSpec.isSlowControlsConfiguration();
  TablePtr table = _prepareTable(_tableFileForSystem(slow, true, subsystemNamesTableFile));
  // Only the id is matched, so unlike the lookup by name this row need not be valid.
  const NamedConfigSelectionCriteria byId{{ID_COLUMN_NAME, std::to_string(idSpec.getConfigId())}};
  return _newestGlobalOfSubsystemRow(_getDetails(table, byId), slow ? IDSpec::SLOWCONTROLS : IDSpec::DAQ,
                                     globalNamesTableFile);
}

// Walks child links from the given id until _findNextChild adds nothing, then returns the last
// id's row. Example: [5], then [5,8], then [5,8,12]; the next call adds nothing, so row 12 is
// returned.
NamedConfigUtils::NamedConfigDetailsPtr NamedConfigUtils::getNewestGlobalConfigFromGlobalId(
    const IDSpec& idSpec, const std::string& globalNamesTableFile) {
  TablePtr table =
      _prepareTable(_tableFileForSystem(idSpec.isSlowControlsConfiguration(), false, globalNamesTableFile));
  std::vector<int64_t> idList{idSpec.getConfigId()};
  for (;;) {
    const size_t before = idList.size();
    // A failed lookup anywhere in the walk gives an empty pointer, not the row reached so far.
    if (!_findNextChild(table, idList)) return NamedConfigDetailsPtr();
    if (idList.size() == before) break;
    // Parent links that form a cycle end the walk at the last new id.
    if (std::find(idList.begin(), idList.end() - 1, idList.back()) != idList.end() - 1) {
      idList.pop_back();
      break;
    }
  }
  // Matched by id alone, so the newest row is returned whether or not it is valid.
  return _getDetails(table, {{ID_COLUMN_NAME, std::to_string(idList.back())}});
}

NamedConfigUtils::GlobalNameSpecPtr NamedConfigUtils::getNewestInstanceOfLatestUsedDAQGlobalConfig(
    const std::string& detectorName, const int32_t& partitionNumber, const std::string& globalNamesTableFile) {
  // The table takes the environment's detector; detectorName and partitionNumber only filter the
  // joined run history.
  TablePtr table = _prepareListingTable(globalNamesTableFile, envVar("QUORDAQ_ENVIRONMENT"));
  const quor::database::Statement statement = SqlBuilder::SelectLatestRunRow(
      kRuns, table->Schema(), table->Name(), {NAME_COLUMN_NAME, DCMOPMODE_COLUMN_NAME, DETECTORNAME_COLUMN_NAME},
      partitionNumber, detectorName);
  PGresultPtr result;
  // Exactly one tuple is required, so no matching run, a failed statement or several rows all give
  // an empty pointer. Columns 0, 1 and 2 follow the order of the column list: name, mode,
  // detector.
  if (!_execute(*table, statement, result) || PQresultStatus(result.get()) != PGRES_TUPLES_OK ||
      PQntuples(result.get()) != 1)
    return GlobalNameSpecPtr();
  const GlobalNameSpec used(PQgetvalue(result.get(), 0, 0), PQgetvalue(result.get(), 0, 1),
                            PQgetvalue(result.get(), 0, 2));
  // The result is released as soon as its three values have been passed to used.
  result.reset();
  const std::vector<NamedConfigDetailsPtr> ancestry = getGlobalConfigDetailAncestry(used, globalNamesTableFile);
  // The first ancestry entry supplies every field of the returned spec, including its insertion
  // time.
  if (ancestry.empty()) return GlobalNameSpecPtr();
  // A NULL inserttime is held as the empty text and gives the empty time.
  std::string name, mode, detector, inserted;
  if (!getFieldValue(ancestry.front(), NAME_COLUMN_NAME, name) ||
      !getFieldValue(ancestry.front(), DCMOPMODE_COLUMN_NAME, mode) ||
      !getFieldValue(ancestry.front(), DETECTORNAME_COLUMN_NAME, detector) ||
      !getFieldValue(ancestry.front(), INSERTTIME_COLUMN_NAME, inserted))
    return GlobalNameSpecPtr();
  return boost::make_shared<GlobalNameSpec>(name, mode, detector, inserted);
}

bool NamedConfigUtils::getRecentGlobalConfigs(IDSpec::MAJOR_SYSTEM_TYPE daqOrSlowControls,
                                              const std::string& detectorName, const int32_t& resultOffset,
                                              const int32_t& resultLimit, GlobalNameSpecList& resultList,
                                              const std::string& globalNamesTableFile) {
  // An unknown detector name falls back to the environment's detector for the table, while every
  // returned spec still carries detectorName exactly as given.
  const std::string detector =
      quordaq::cnv::DetInfo::DetNameOk(detectorName) ? detectorName : envVar("QUORDAQ_ENVIRONMENT");
  TablePtr table = _prepareListingTable(
      _tableFileForSystem(daqOrSlowControls == IDSpec::SLOWCONTROLS, false, globalNamesTableFile), detector);
  // Clear drops earlier filters and rows, so only the validity filters below apply.
  table->Clear();
  // Rows are ordered newest first by inserttime, and offset and limit page through them. Example:
  // offset 20 with limit 10 yields the 21st to 30th newest valid rows.
  if (!_restrictToValid(*table) || !table->AddOrderColumn(INSERTTIME_COLUMN_NAME)) return false;
  table->SetOrderDesc();
  table->SetSelectLimit(resultLimit);
  table->SetSelectOffset(resultOffset);
  if (!table->LoadFromDB()) return false;
  // resultList is appended to, never cleared; a row with a NULL name, mode or inserttime returns
  // false and keeps the rows already appended.
  for (int i = 0; i < table->NRow(); ++i) {
    const Row& row = *table->GetRow(i);
    std::string name, mode, inserted;
    if (!text(row, NAME_COLUMN_NAME, name) || !text(row, DCMOPMODE_COLUMN_NAME, mode) ||
        !text(row, INSERTTIME_COLUMN_NAME, inserted))
      return false;
    resultList.push_back(GlobalNameSpec(name, mode, detectorName, inserted));
  }
  return true;
}

namespace {

// One group of the ranking: its name and mode, total usage and rank.
struct Group {
  std::string name, mode;
  int32_t usage;
  // The row's position in the summary result, 0 for the first, so the statement's own ordering is
  // the ranking.
  int32_t rank;
};

// The ranked groups of a summary statement; false when it cannot run.
bool rankedGroups(NamedConfigUtils::TablePtr table, const quor::database::Statement& statement,
                  std::vector<Group>& groups) {
  // The raw result is handed to result before any check, so every return path releases it.
  PGresult* raw = nullptr;
  const bool ran = table->ExecuteSQL(statement.text, statement.values, raw);
  PGresultPtr result(raw);
  if (!ran || PQresultStatus(result.get()) != PGRES_TUPLES_OK) return false;
  // Columns 0 and 1 are the grouping columns in the order given, name then mode; column 2 is the
  // group's usage total.
  for (int i = 0; i < PQntuples(result.get()); ++i) {
    int32_t usage = 0;
    // Empty (every count NULL) or beyond 32 bits: 0, unreported.
    if (!readNumber(std::string(PQgetvalue(result.get(), i, 2)), usage)) usage = 0;
    groups.push_back({PQgetvalue(result.get(), i, 0), PQgetvalue(result.get(), i, 1), usage, i});
  }
  return true;
}

// The newest valid rows of one group, each as a detail entry made by `make`
// from its insertion time and carrying its usage count.
template <class Spec, class Make>
bool readDetails(Table& table, const int32_t& limit, Make make, std::vector<Spec>& details) {
  // Only ordering, limit and loading happen here, so the caller must already have cleared the
  // table and set the group and validity filters.
  if (!table.AddOrderColumn(NamedConfigUtils::INSERTTIME_COLUMN_NAME)) return false;
  table.SetOrderDesc();
  table.SetSelectLimit(limit);
  // The limit caps each group at that many detail rows, the newest ones.
  if (!table.LoadFromDB()) return false;
  for (int i = 0; i < table.NRow(); ++i) {
    std::string inserted;
    int32_t count = 0;
    if (!text(*table.GetRow(i), NamedConfigUtils::INSERTTIME_COLUMN_NAME, inserted) ||
        !usageCount(*table.GetRow(i), count))
      return false;
    // make only receives the insertion time, so the usage count is set on the entry afterwards.
    details.push_back(make(inserted));
    details.back().setUsageCount(count);
  }
  return true;
}

}  // namespace

bool NamedConfigUtils::getAvailableGlobalConfigs(IDSpec::MAJOR_SYSTEM_TYPE daqOrSlowControls,
                                                 const std::string& detectorName, GlobalNameSpecMap& resultsTable,
                                                 const int32_t& maxDetailCountPerSummary,
                                                 const std::string& globalNamesTableFile) {
  // The table uses the environment's detector, while the summaries and details carry detectorName
  // as given.
  TablePtr table =
      _prepareListingTable(_tableFileForSystem(daqOrSlowControls == IDSpec::SLOWCONTROLS, false, globalNamesTableFile),
                           envVar("QUORDAQ_ENVIRONMENT"));
  std::vector<Group> groups;
  // The summary applies the same three validity tests as _restrictToValid, with no extra equality
  // filters for global configurations.
  if (!rankedGroups(
          table,
          SqlBuilder::SelectGroupRanking(
              table->Schema(), table->Name(), {NAME_COLUMN_NAME, DCMOPMODE_COLUMN_NAME}, USAGECOUNT_COLUMN_NAME,
              INSERTTIME_COLUMN_NAME,
              {{ISOBSOLETE_COLUMN_NAME, false}, {ISCHANGING_COLUMN_NAME, false}, {ISCOMPLETE_COLUMN_NAME, true}}, {}),
          groups))
    return false;
  for (const Group& g : groups) {
    GlobalNameSpec summary(g.name, g.mode, detectorName);
    summary.setUsageCount(g.usage);
    summary.setSortIndex(g.rank);
    // Clearing removes the previous group's filters and rows, so each group's details see only
    // that group's name and mode plus the validity tests.
    table->Clear();
    std::vector<GlobalNameSpec> details;
    if (!table->SetValidityRange(NAME_COLUMN_NAME, g.name) || !table->SetValidityRange(DCMOPMODE_COLUMN_NAME, g.mode) ||
        !_restrictToValid(*table) ||
        !readDetails(
            *table, maxDetailCountPerSummary,
            [&](const std::string& inserted) { return GlobalNameSpec(g.name, g.mode, detectorName, inserted); },
            details))
      return false;
    // Assignment by key means a later group whose summary compares equal to an earlier one
    // replaces that group's details.
    resultsTable[summary] = details;
  }
  return true;
}

bool NamedConfigUtils::getAvailableSubsystemConfigs(IDSpec::MAJOR_SYSTEM_TYPE daqOrSlowControls,
                                                    const std::string& detectorName, const std::string& subsystemName,
                                                    const std::string& configType, SubsystemNameSpecMap& resultsTable,
                                                    const int32_t& maxDetailCountPerSummary,
                                                    const std::string& subsystemNamesTableFile) {
  // Same ranking-then-details path as the global listing, but read from the subsystem names table.
  TablePtr table = _prepareListingTable(
      _tableFileForSystem(daqOrSlowControls == IDSpec::SLOWCONTROLS, true, subsystemNamesTableFile),
      envVar("QUORDAQ_ENVIRONMENT"));
  std::vector<Group> groups;
  // The summary does not restrict the detector; the details do.
  if (!rankedGroups(
          table,
          SqlBuilder::SelectGroupRanking(
              table->Schema(), table->Name(), {NAME_COLUMN_NAME, DCMOPMODE_COLUMN_NAME}, USAGECOUNT_COLUMN_NAME,
              INSERTTIME_COLUMN_NAME,
              {{ISOBSOLETE_COLUMN_NAME, false}, {ISCHANGING_COLUMN_NAME, false}, {ISCOMPLETE_COLUMN_NAME, true}},
              {{SUBSYSTEMNAME_COLUMN_NAME, subsystemName}, {CONFIGTYPE_COLUMN_NAME, configType}}),
          groups))
    return false;
  for (const Group& g : groups) {
    SubsystemNameSpec summary(g.name, g.mode, detectorName, subsystemName, configType);
    summary.setUsageCount(g.usage);
    summary.setSortIndex(g.rank);
    table->Clear();
    std::vector<SubsystemNameSpec> details;
    // The detail rows are also limited to detectorName, subsystem and config type, so a group with
    // no row for this detector still gets its summary, with an empty detail list.
    if (!table->SetValidityRange(NAME_COLUMN_NAME, g.name) || !table->SetValidityRange(DCMOPMODE_COLUMN_NAME, g.mode) ||
        !table->SetValidityRange(DETECTORNAME_COLUMN_NAME, detectorName) ||
        !table->SetValidityRange(SUBSYSTEMNAME_COLUMN_NAME, subsystemName) ||
        !table->SetValidityRange(CONFIGTYPE_COLUMN_NAME, configType) || !_restrictToValid(*table) ||
        !readDetails(
            *table, maxDetailCountPerSummary,
            [&](const std::string& inserted) {
              return SubsystemNameSpec(g.name, g.mode, detectorName, subsystemName, configType, inserted);
            },
            details))
      return false;
    // As in the global listing, an equal summary key replaces earlier details.
    resultsTable[summary] = details;
  }
  return true;
}

}  // namespace daqconfig
}  // namespace dbutils
