/*
 * Writes a subsystem configuration's rows again under a new configuration id, as a flattened copy.
 * Tables that inherit along the id list are read through a ConfigDataTree. Each of their key
 * combinations (DCM, FEB, pixel, host, TDU or a third selector) is resolved to its exact value,
 * and one row is built per combination that has a value; bulkInsert then writes the rows. Tables
 * without inheritance take their rows from the first id in the list that has any, inside one
 * transaction. tableList maps each subsystem name and config type to its definition files and
 * writer function, and findTableSet looks up one set. When doNoUpdates is set, values are printed
 * and counted but nothing is written.
 */
#include "DbAccess/DAQConfig/tools/FlattenWriters.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>

#include <boost/algorithm/string/case_conv.hpp>
#include <boost/make_shared.hpp>

#include "DbAccess/DAQConfig/ConfigDataSelector.h"
#include "DbAccess/DAQConfig/DBColumnParams.h"
#include "DbAccess/DAQConfig/DBColumnUtils.h"
#include "DbAccess/DAQConfig/NamedConfigUtils.h"
#include "DbAccess/DAQConfig/SubsystemNameSpec.h"
#include "DbAccess/DAQConfig/tools/ToolSupport.h"

namespace dbutils {
namespace daqconfig {
namespace flatten {

using quor::database::Row;
using quor::database::Table;

// Subsystem name and config type of the slow-controls set, the DCS entry near the end of
// tableList.
const char* const DCS_SUBSYSTEM_NAME = "APDHardware";
const char* const DCS_CONFIG_TYPE = "slowcontrols";

namespace {

// The two third selectors that _updateTable accepts next to dcmname and febid. Cooling state is
// checked first.
const char kThirdCooling[] = "coolingstate";
const char kThirdPV[] = "pvname";
const char kDelayColumn[] = "delay";
// The batch size bulkInsert passes to BulkInsertInDB.
const int kRowsPerInsert = 100;
const int kLowKey = -1;  // the default FEB or pixel
// Together with kLowKey, this gives 65 keys per FEB or pixel axis: -1 through 63.
const int kHighKey = 63;
// The fixed second axis of the TDU delay table. These delay types are the only ones looked up.
const TextList kDelayTypes = {"early", "total", "side", "top"};

const std::string& subsysCfgId() { return NamedConfigUtils::SUBSYSCFGID_COLUMN_NAME; }

// Returns the texts "-1", "0", …, "63". Integer axes convert them back with std::stoi when a row
// is set.
TextList febOrPixelKeys() {
  TextList keys;
  for (int k = kLowKey; k <= kHighKey; ++k) keys.push_back(std::to_string(k));
  return keys;
}

// The first steps of the tree writers: the table on the detector's database,
// its name printed, the configuration user set.
TablePtr openTable(const std::string& path) {
  TablePtr table = boost::make_shared<Table>(path);
  // The detector comes from QUORDAQ_ENVIRONMENT. The user is set only when CFGMGR_DB_USER is not
  // empty.
  table->SetDetector(tools::envVar("QUORDAQ_ENVIRONMENT"));
  std::cout << std::endl << "*** Table = " << table->Name() << std::endl;
  const std::string user = tools::envVar("CFGMGR_DB_USER");
  if (!user.empty()) table->SetUser(user);
  return table;
}

// Progress of a long build on standard error, only when it is a terminal,
// at most once every few seconds.
class Progress {
 public:
  // Whether standard error is a terminal is checked once, at construction. Away from a terminal,
  // step never prints.
  Progress(const std::string& table, size_t total)
      : fTable(table), fTotal(total), fOn(isatty(STDERR_FILENO) == 1), fLast(std::chrono::steady_clock::now()) {}
  void step(size_t done) {
    // The clock is read only every 256th combination (done = 0, 256, 512, …), which keeps each
    // call cheap.
    if (!fOn || (done & 0xff) != 0) return;
    const auto now = std::chrono::steady_clock::now();
    // Even then, a line is printed at most once every three seconds.
    if (now - fLast < std::chrono::seconds(3)) return;
    fLast = now;
    std::cerr << "cfgflatten: " << fTable << ": " << done << " of " << fTotal << " key combinations" << std::endl;
  }

 private:
  std::string fTable;
  size_t fTotal;
  bool fOn;
  std::chrono::steady_clock::time_point fLast;
};

// The exact stored value of one key combination (outermost element first).
bool lookup(const ConfigDataTree& tree, const TextList& key, const std::string& column, std::string& value) {
  // The number of keys chooses the tree getter. Shapes built here have zero to three axes, so the
  // default case always receives exactly three keys.
  switch (key.size()) {
    case 0:
      return tree.getTrueValue(column, value);
    case 1:
      return tree.getTrueValueFor1Key(key[0], column, value);
    case 2:
      return tree.getTrueValueFor2Keys(key[0], key[1], column, value);
    default:
      return tree.getTrueValueFor3Keys(key[0], key[1], key[2], column, value);
  }
}

// The shape of one row builder: its key columns with their values, and how
// it reports.
struct KeyAxis {
  std::string column;
  // Integer axes are converted with std::stoi before they are set. All other axes are set as text.
  bool integer;  // written with Set<int>
  TextList values;
};
struct Shape {
  std::vector<KeyAxis> axes;  // outermost first
  // Per value "<column> = <value>" with " (<tag>=<first key>)" when the tag
  // is not empty; false: nothing per value, the count at the end.
  bool printValues;
  // Appears in the printed line only when not empty.
  std::string tag;
};

// The one row-building routine of every builder: each key combination, each
// data column's exact value, one row per combination with a value.
bool buildRows(bool doNoUpdates, const TablePtr& table, int64_t newSubsysCfgId, const ConfigDataTree& tree,
               const TextList& dataColumnNames, const Shape& shape) {
  // The number of combinations is the product of the axis sizes. With no axes it is 1, so one
  // lookup runs with an empty key. An axis with no values makes it 0, and then nothing is looked
  // up.
  size_t total = 1;
  for (const KeyAxis& a : shape.axes) total *= a.values.size();
  Progress progress(table->Name(), total);
  std::vector<size_t> at(shape.axes.size(), 0);
  TextList key(shape.axes.size());
  size_t count = 0;
  for (size_t done = 0; done < total; ++done) {
    progress.step(done);
    // The combination number done, last axis fastest.
    size_t rest = done;
    for (size_t i = shape.axes.size(); i-- > 0;) {
      key[i] = shape.axes[i].values[rest % shape.axes[i].values.size()];
      rest /= shape.axes[i].values.size();
    }
    // The row is created only once some column has a value, so a combination without any value
    // writes nothing.
    std::unique_ptr<Row> row;
    bool found = false;
    for (const std::string& column : dataColumnNames) {
      std::string value;
      if (!lookup(tree, key, column, value)) continue;
      if (shape.printValues) {
        std::cout << column << " = " << value;
        if (!shape.tag.empty()) std::cout << " (" << shape.tag << "=" << key[0] << ")";
        std::cout << std::endl;
      }
      found = true;
      // A dry run still prints and counts, but never creates a row.
      if (doNoUpdates) continue;
      if (!row) {
        row.reset(table->NewRow());
        // If NewRow fails, the whole build stops and returns false, and the caller then skips
        // bulkInsert.
        if (!row) return false;
      }
      row->Set<std::string>(column, value);
    }
    if (row) {
      // The new configuration id and every key column are set only after all the data columns.
      row->Set<long>(subsysCfgId(), static_cast<long>(newSubsysCfgId));
      for (size_t i = 0; i < shape.axes.size(); ++i) {
        if (shape.axes[i].integer)
          row->Set<int>(shape.axes[i].column, std::stoi(key[i]));
        else
          row->Set<std::string>(shape.axes[i].column, key[i]);
      }
      table->AddRow(row.get());
    }
    // Counts combinations with at least one value, whether or not rows are being written.
    if (found) ++count;
  }
  // Only shapes that do not print per value report the total at the end.
  if (!shape.printValues) std::cout << "Number of rows to be copied = " << count << std::endl;
  return true;
}

KeyAxis dcmAxis(const TextList& dcmNames) { return {DBColumnParams::DCMNAME_COLUMN_NAME, false, dcmNames}; }
KeyAxis febAxis() { return {DBColumnParams::FEBID_COLUMN_NAME, true, febOrPixelKeys()}; }

// Collects the distinct values of column across the ids. An empty id list gives false.
bool distinctNames(const TablePtr& table, const IdList& ids, const std::string& column, TextList& names) {
  if (ids.empty()) return false;
  // The query spans the smallest to the largest id. Any configuration whose id lies in that span
  // adds names, even when its id is not in the list.
  const auto range = std::minmax_element(ids.begin(), ids.end());
  table->Clear();
  if (!table->AddDistinctColumn(column) ||
      !table->SetValidityRange<long>(subsysCfgId(), static_cast<long>(*range.first),
                                     static_cast<long>(*range.second)) ||
      !table->LoadFromDB())
    return false;
  for (int i = 0; i < table->NRow(); ++i) {
    const quor::database::Column* c = table->GetRow(i)->Col(column);
    std::string name;
    // A missing or unreadable value in any loaded row fails the whole collection.
    if (!c || !c->Get(name)) return false;
    names.push_back(name);
  }
  return true;
}

bool connectedAndPresent(Table& table) { return table.GetConnection() && table.ExistsInDB(); }

// Writes the added rows in batches of 100, then clears the table. A failed insert leaves the table
// uncleared and returns false.
bool bulkInsert(Table& table) {
  if (!table.BulkInsertInDB(kRowsPerInsert)) return false;
  table.Clear();
  return true;
}

// The copied columns of one loaded row, printed as "<name> = <value>, ...".
bool copyRow(const Row& source, Row& target, const TextList& columnNames) {
  bool first = true;
  for (const std::string& name : columnNames) {
    // The lower-cased name is used both to read the source and to set the target.
    const std::string lower = boost::algorithm::to_lower_copy(name);
    // Infrastructure and subsystem-reference columns are not copied. The caller sets the new
    // configuration id itself.
    if (DBColumnUtils::isInfrastructureColumn(lower) || DBColumnUtils::isSubsystemConfigReferenceColumn(lower))
      continue;
    const quor::database::Column* column = source.Col(lower);
    // A missing or NULL column is skipped, so the target row leaves it unset.
    if (!column || column->IsNull()) continue;
    std::string value;
    if (!column->Get(value)) return false;
    // For bool columns, only "t" or "1" count as true; any other text is stored as false.
    if (column->Type() == "bool" || column->Type() == "boolean")
      target.Set<bool>(lower, value == "t" || value == "1");
    else
      target.Set<std::string>(lower, value);
    std::cout << (first ? "" : ", ") << lower << " = " << value;
    first = false;
  }
  std::cout << std::endl;
  return true;
}

// The rows loaded (those of one configuration), each copied for the new
// configuration and written at once.
bool copyLoadedRows(bool doNoUpdates, Table& table, const TextList& columnNames, int64_t newSubsysCfgId) {
  // The count is taken once before the loop, so the bound covers only the loaded rows, whatever
  // AddRow appends.
  const int loaded = table.NRow();
  for (int i = 0; i < loaded; ++i) {
    std::unique_ptr<Row> row(table.NewRow());
    if (!copyRow(*table.GetRow(i), *row, columnNames)) return false;
    if (doNoUpdates) continue;
    row->Set<long>(subsysCfgId(), static_cast<long>(newSubsysCfgId));
    // Each copied row is added and written with WriteToDB(true) at once, not collected for
    // bulkInsert.
    if (!table.AddRow(row.get()) || !table.WriteToDB(true)) return false;
  }
  return true;
}

}  // namespace

// Picks a builder from the tree's selector columns. dcmname takes priority over hostname, and with
// a FEB, cooling state is checked before pvname, pvname before pixel, and pixel before FEB alone.
// The rows are then written in batches.
bool _updateTable(bool doNoUpdates, const std::string& tableDefinitionFileName, const IdList& subsystemConfigIdList,
                  int64_t newSubsysCfgId) {
  TablePtr table = openTable(tableDefinitionFileName);
  // The tree is read over the whole id list. Invalid tree data ends the call before anything is
  // built.
  const ConfigDataTree tree(tableDefinitionFileName, subsystemConfigIdList);
  if (!tree.hasValidData()) return false;
  const TextList selectors = tree.getSelectorColumnNames();
  const TextList data = tree.getDataColumnNames();
  auto has = [&selectors](const std::string& name) {
    return std::find(selectors.begin(), selectors.end(), name) != selectors.end();
  };
  bool built = false;
  if (has(DBColumnParams::DCMNAME_COLUMN_NAME)) {
    TextList dcmNames;
    // The table is checked for a connection and for its presence in the database before the
    // distinct query runs.
    if (!connectedAndPresent(*table) || !_getDistinctDCMNames(table, subsystemConfigIdList, dcmNames)) return false;
    // The distinct query leaves its own column and rows in the table. Clearing them lets the
    // builder start from an empty table.
    table->Clear();
    const bool feb = has(DBColumnParams::FEBID_COLUMN_NAME);
    if (feb && has(kThirdCooling))
      built = _populateTableByDCMFEBAndThirdSelector(doNoUpdates, table, newSubsysCfgId, tree, data, dcmNames,
                                                     kThirdCooling);
    else if (feb && has(kThirdPV))
      built =
          _populateTableByDCMFEBAndThirdSelector(doNoUpdates, table, newSubsysCfgId, tree, data, dcmNames, kThirdPV);
    else if (feb && has(DBColumnParams::PIXELID_COLUMN_NAME))
      built = _populateTableByDCMFEBAndPixel(doNoUpdates, table, newSubsysCfgId, tree, data, dcmNames);
    else if (feb)
      built = _populateTableByDCMAndFEB(doNoUpdates, table, newSubsysCfgId, tree, data, dcmNames);
    else
      built = _populateTableByDCM(doNoUpdates, table, newSubsysCfgId, tree, data, dcmNames);
  } else if (has(DBColumnParams::HOSTNAME_COLUMN_NAME)) {
    TextList hostNames;
    if (!connectedAndPresent(*table) || !_getDistinctHostNames(table, subsystemConfigIdList, hostNames)) return false;
    table->Clear();
    built = _populateTableByHost(doNoUpdates, table, newSubsysCfgId, tree, data, hostNames);
  } else {
    // With neither a DCM nor a host selector, one combination holds the whole configuration.
    built = _populateTable(doNoUpdates, table, newSubsysCfgId, tree, data);
  }
  // Rows are written only when the build succeeded.
  return built && bulkInsert(*table);
}

bool _updateTDUDelayTable(bool doNoUpdates, const std::string& tableDefinitionFileName,
                          const IdList& subsystemConfigIdList, int64_t newSubsysCfgId) {
  TablePtr table = openTable(tableDefinitionFileName);
  ConfigDataSelector selector;
  selector.addSelectionColumn(DBColumnParams::TDUNAME_COLUMN_NAME);
  selector.addSelectionColumn(DBColumnParams::TDUDELAYTYPE_COLUMN_NAME);
  const TextList data{kDelayColumn};
  // The tree has two selectors, TDU name and delay type, and one data column, delay.
  const ConfigDataTree tree(tableDefinitionFileName, subsystemConfigIdList, selector, data);
  if (!tree.hasValidData() || !connectedAndPresent(*table)) return false;
  TextList tduNames;
  if (!_getDistinctTDUNames(table, subsystemConfigIdList, tduNames)) return false;
  table->Clear();
  return _populateTableByTDUAndDelayType(doNoUpdates, table, newSubsysCfgId, tree, data, tduNames) &&
         bulkInsert(*table);
}

// Copies rows, without inheritance, from the first configuration in the list that has any. It
// returns true when none has rows.
bool _updateMultiRowNoInheritanceTable(bool doNoUpdates, const std::string& tableDefinitionFileName,
                                       const IdList& subsystemConfigIdList, int64_t newSubsysCfgId) {
  Table table(tableDefinitionFileName);
  table.SetDetector(tools::envVar("QUORDAQ_ENVIRONMENT"));
  const TextList columnNames = table.GetColNames();
  const std::string user = tools::envVar("CFGMGR_DB_USER");
  if (!user.empty()) table.SetUser(user);
  if (!table.GetConnection()) return false;
  std::cout << std::endl << "*** Table = " << table.Name() << std::endl;
  // Ids are tried in list order, each one loaded alone.
  for (int64_t id : subsystemConfigIdList) {
    table.Clear();
    if (!table.SetValidityRange<long>(subsysCfgId(), static_cast<long>(id)) || !table.LoadFromDB()) return false;
    if (table.NRow() == 0) continue;
    // The nearest configuration with rows; farther ones are never looked at.
    if (doNoUpdates) return copyLoadedRows(true, table, columnNames, newSubsysCfgId);
    // All of this table's rows or none.
    quor::database::Transaction tx = table.BeginTransaction();
    // Any failure returns false before commit is called.
    if (!tx.ok() || !copyLoadedRows(false, table, columnNames, newSubsysCfgId)) return false;
    return tx.commit();
  }
  return true;
}

bool _populateTableByDCMFEBAndThirdSelector(bool doNoUpdates, const TablePtr& table, int64_t newSubsysCfgId,
                                            const ConfigDataTree& tree, const TextList& dataColumnNames,
                                            const TextList& dcmNames, const std::string& thirdSelectorColumnName) {
  // The third selector's axis takes its values from the tree's distinct values. It is outermost: 2
  // cooling states, 3 DCMs and 65 FEBs give 390 combinations.
  const KeyAxis third{thirdSelectorColumnName, false, tree.getDistinctSelectorColumnValues(thirdSelectorColumnName)};
  return buildRows(doNoUpdates, table, newSubsysCfgId, tree, dataColumnNames,
                   {{third, dcmAxis(dcmNames), febAxis()}, false, ""});
}

bool _populateTableByDCMFEBAndPixel(bool doNoUpdates, const TablePtr& table, int64_t newSubsysCfgId,
                                    const ConfigDataTree& tree, const TextList& dataColumnNames,
                                    const TextList& dcmNames) {
  const KeyAxis pixel{DBColumnParams::PIXELID_COLUMN_NAME, true, febOrPixelKeys()};
  // Each DCM gives 65 × 65 = 4225 FEB and pixel combinations.
  return buildRows(doNoUpdates, table, newSubsysCfgId, tree, dataColumnNames,
                   {{dcmAxis(dcmNames), febAxis(), pixel}, false, ""});
}

bool _populateTableByDCMAndFEB(bool doNoUpdates, const TablePtr& table, int64_t newSubsysCfgId,
                               const ConfigDataTree& tree, const TextList& dataColumnNames, const TextList& dcmNames) {
  return buildRows(doNoUpdates, table, newSubsysCfgId, tree, dataColumnNames,
                   {{dcmAxis(dcmNames), febAxis()}, false, ""});
}

bool _populateTableByDCM(bool doNoUpdates, const TablePtr& table, int64_t newSubsysCfgId, const ConfigDataTree& tree,
                         const TextList& dataColumnNames, const TextList& dcmNames) {
  // Prints each value as "<column> = <value> (dcm=<name>)".
  return buildRows(doNoUpdates, table, newSubsysCfgId, tree, dataColumnNames, {{dcmAxis(dcmNames)}, true, "dcm"});
}

bool _populateTableByHost(bool doNoUpdates, const TablePtr& table, int64_t newSubsysCfgId, const ConfigDataTree& tree,
                          const TextList& dataColumnNames, const TextList& hostNames) {
  const KeyAxis host{DBColumnParams::HOSTNAME_COLUMN_NAME, false, hostNames};
  // Prints each value with its host name as the tag.
  return buildRows(doNoUpdates, table, newSubsysCfgId, tree, dataColumnNames, {{host}, true, "host"});
}

bool _populateTable(bool doNoUpdates, const TablePtr& table, int64_t newSubsysCfgId, const ConfigDataTree& tree,
                    const TextList& dataColumnNames) {
  // With no axes, the single combination has an empty key, and getTrueValue reads each column.
  return buildRows(doNoUpdates, table, newSubsysCfgId, tree, dataColumnNames, {{}, true, ""});
}

bool _populateTableByTDUAndDelayType(bool doNoUpdates, const TablePtr& table, int64_t newSubsysCfgId,
                                     const ConfigDataTree& tree, const TextList& dataColumnNames,
                                     const TextList& tduNames) {
  const KeyAxis tdu{DBColumnParams::TDUNAME_COLUMN_NAME, false, tduNames};
  const KeyAxis delay{DBColumnParams::TDUDELAYTYPE_COLUMN_NAME, false, kDelayTypes};
  // Each TDU gives four combinations, one per delay type.
  return buildRows(doNoUpdates, table, newSubsysCfgId, tree, dataColumnNames, {{tdu, delay}, false, ""});
}

bool _getDistinctDCMNames(const TablePtr& table, const IdList& subsystemConfigIdList, TextList& names) {
  return distinctNames(table, subsystemConfigIdList, DBColumnParams::DCMNAME_COLUMN_NAME, names);
}
bool _getDistinctTDUNames(const TablePtr& table, const IdList& subsystemConfigIdList, TextList& names) {
  return distinctNames(table, subsystemConfigIdList, DBColumnParams::TDUNAME_COLUMN_NAME, names);
}
bool _getDistinctHostNames(const TablePtr& table, const IdList& subsystemConfigIdList, TextList& names) {
  return distinctNames(table, subsystemConfigIdList, DBColumnParams::HOSTNAME_COLUMN_NAME, names);
}

const std::vector<TableSet>& tableList() {
  // The list is built once, on the first call; C++11 makes this static's initialisation
  // thread-safe. Later calls return the same list.
  static const std::vector<TableSet> list = [] {
    const std::string daq = "QuorDatabase/tables/DAQConfig/", dcs = "QuorDatabase/tables/DCS/";
    const Writer I = _updateTable, M = _updateMultiRowNoInheritanceTable, T = _updateTDUDelayTable;
    typedef SubsystemNameSpec S;
    // Appends to a copy of into and returns it. Passing the earlier result keeps the order of
    // entries across calls.
    auto tables = [](const std::string& dir, Writer writer, const TextList& files, std::vector<TableEntry> into = {}) {
      for (const std::string& f : files) into.push_back({dir + f + ".xml", writer});
      return into;
    };
    std::vector<TableEntry> dcmHardware =
        tables(daq, I,
               {"DCMSystemParameters", "DCMApplicationParameters", "DCMDataDevParameters", "DCMFPGAFirmwareLocations",
                "DCMFPGAParameters", "FEBEnableMasks", "FEBFPGAFirmwareLocations", "TimingSystemSettings"});
    dcmHardware = tables(daq, M, {"DCMTimingDelaySettings"}, dcmHardware);
    dcmHardware = tables(daq, I,
                         {"ASICRegisterSettings", "DSODataRegulatorSettings", "FEBPulserParameters", "PixelEnableMasks",
                          "PixelOffsets", "PixelThresholds"},
                         dcmHardware);
    return std::vector<TableSet>{
        {S::DCM_SUBSYSTEM_NAME, S::HARDWARE_CONFIG_TYPE, dcmHardware},
        {S::DCM_SUBSYSTEM_NAME, S::RUN_CONFIG_TYPE,
         tables(daq, I, {"DCMSystemRunParameters", "DCMApplicationRunParameters", "DCMDataDevRunParameters"})},
        {S::DCM_SUBSYSTEM_NAME, S::CONNECT_CONFIG_TYPE, tables(daq, I, {"DCMApplicationConnectParameters"})},
        {S::DL_SUBSYSTEM_NAME, S::RUN_CONFIG_TYPE, tables(daq, M, {"DataLoggerStreams", "DataLoggerSystemParameters"})},
        {S::DAQMONITOR_SUBSYSTEM_NAME, S::RUN_CONFIG_TYPE, tables(daq, M, {"DaqMonitorRunParameters"})},
        {S::GT_SUBSYSTEM_NAME, S::RUN_CONFIG_TYPE,
         tables(daq, M,
                {"GTGeneral", "CalibrationTriggers", "ExternalTriggers", "DataDrivenTriggers", "DAQStatusTriggers",
                 "ManualTriggers", "SpillTriggers", "SNEWSTriggers", "SuperNovaTrigger", "SuperNovaFilter", "GTQueue",
                 "SNEWSPipe", "GlobalThrottle", "DDTThrottle", "TriggerOffsets"})},
        {S::DDT_SUBSYSTEM_NAME, S::CONNECT_CONFIG_TYPE, tables(daq, I, {"DDTManagerConnectParameters"})},
        {S::BNEVB_SUBSYSTEM_NAME, S::RUN_CONFIG_TYPE, tables(daq, M, {"BNEVBRunParameters"})},
        {DCS_SUBSYSTEM_NAME, DCS_CONFIG_TYPE,
         tables(dcs, I,
                {"APDTemperatureSettings", "DCSFEBEnableMasks", "APDHighVoltages", "FEBDryAirChannels",
                 "EPICSAlarmThresholds"})},
        {S::TDUMANAGER_SUBSYSTEM_NAME, S::HARDWARE_CONFIG_TYPE, tables(daq, T, {"TDUTimingDelaySettings"})},
    };
  }();
  return list;
}

// Searches in list order and returns the first set whose name and type both match. With no match
// it returns nullptr.
const TableSet* findTableSet(const std::string& subsystemName, const std::string& configType) {
  for (const TableSet& set : tableList())
    if (set.subsystemName == subsystemName && set.configType == configType) return &set;
  return nullptr;
}

}  // namespace flatten
}  // namespace daqconfig
}  // namespace dbutils
