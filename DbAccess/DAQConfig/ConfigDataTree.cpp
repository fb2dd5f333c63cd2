/*
 * Builds an in-memory map from selector keys to data-column values for one configuration table,
 * read across a lineage of subsystem configuration ids, nearest first. A constructor opens the
 * table through _openTable and settles the selector and data columns. _load then computes the
 * default key elements and walks the lineage with _loadConfiguration, while _storeRows keys each
 * row by its selector values joined with "/" and drops rows already defined or shadowed by a
 * default. saveValues opens a new table to write rows, and CONFIG_DATA_TREE_DEBUG bits choose the
 * debug output.
 */
#include "DbAccess/DAQConfig/ConfigDataTree.h"

#include <algorithm>
#include <iostream>
#include <unordered_set>

#include <boost/algorithm/string/case_conv.hpp>

#include "DaqKit/EnvVarCache.h"
#include "DbAccess/DAQConfig/DBColumnParams.h"
#include "DbAccess/DAQConfig/DBColumnUtils.h"
#include "QuorDatabase/Table.h"

namespace dbutils {
namespace daqconfig {

using quor::database::Column;
using quor::database::Row;
using quor::database::Table;

const std::string ConfigDataTree::KEY_FOR_SYSTEM_WIDE_PARAM = "systemWideKey";
const std::string ConfigDataTree::KEY_SEPARATOR_STRING = "/";
const std::string ConfigDataTree::NO_DEFAULT_KEY_STRING = "NoDefault";

namespace {

// Bits of CONFIG_DATA_TREE_DEBUG; for example, 9 (1 + 8) prints the loaded values and every trace
// line.
enum DebugBits : long {
  kPrintValues = 1,
  kPrintSelectors = 2,
  kPrintSaved = 4,
  kTrace = 8,
  kLoadVerbosity = 16,
  kSaveVerbosity = 32,
};

void traceAt(long debug, int line) {
  if (debug & kTrace) std::cout << "ConfigDataTree line=" << line << std::endl;
}
// Expands to use a local named debug, so each function that traces needs one in scope.
#define TREE_TRACE() traceAt(debug, __LINE__)

long debugFlag() { return quordaq::EnvVarCache::getInstance().getEnvVarAsLong("CONFIG_DATA_TREE_DEBUG", 0); }

bool toInt32(const std::string& text, int32_t& value) {
  try {
    value = boost::lexical_cast<int32_t>(text);
    return true;
  } catch (const boost::bad_lexical_cast&) {
    return false;
  }
}

// Index of the named column (case ignored) in the table's rows, or -1.
int columnIndex(const Table& table, const std::string& name) {
  // The position comes from a scratch row freed on return; the pointer distance from column 0
  // relies on a row's columns sitting in one array.
  std::unique_ptr<Row> row(table.NewRow());
  const Column* column = row->Col(name);
  return column ? static_cast<int>(column - &row->Col(0)) : -1;
}

}  // namespace

// Example: "9" and "10" both convert, so 9 < 10 puts "9" first, where byte-wise order would put
// "10" first; "10" against "default" falls back to byte-wise order.
bool sortingFunction(const std::string& leftString, const std::string& rightString) {
  int32_t left = 0, right = 0;
  if (toInt32(leftString, left) && toInt32(rightString, right)) return left < right;
  return leftString < rightString;
}

// What one load shares across the configurations of the lineage.
struct ConfigDataTree::LoadState {
  std::vector<int> selectorIndex, dataIndex;  // column positions in the rows
  // Per selector: the key text from that selector on with every element at
  // its default ("default/-1" for dcmname, febid at selector 0).
  std::vector<std::string> defaultSuffix;
  // distinctSeen removes repeats per selector; distinctList points at the lists owned by
  // _distinctSelectorValueMap, filled in first-seen order.
  std::vector<std::unordered_set<std::string>> distinctSeen;
  std::vector<ConfigValueList*> distinctList;
  // Data column types are taken from the first row stored anywhere in the lineage.
  bool typesKnown = false;
};

ConfigDataTree::ConfigDataTree(const std::string& tableDefinitionFilename,
                               const std::vector<int64_t>& subsystemConfigIdList, const ConfigDataSelector& selector,
                               const std::vector<std::string>& dataColumnNameList)
    : _tableDefinitionFilename(tableDefinitionFilename) {
  const long debug = debugFlag();
  std::unique_ptr<Table> table = _openTable(tableDefinitionFilename, debug);
  if (!table) return;
  _configSelector = selector;
  _dataColumnNameList = dataColumnNameList;
  // The result of _load is not kept; _hasValidData, set only at its successful end, carries it
  // instead.
  _dataColumnTypeList.assign(dataColumnNameList.size(), "unknown");
  _load(*table, subsystemConfigIdList, debug);
  TREE_TRACE();
}

ConfigDataTree::ConfigDataTree(const std::string& tableDefinitionFilename,
                               const std::vector<int64_t>& subsystemConfigIdList)
    : _tableDefinitionFilename(tableDefinitionFilename) {
  const long debug = debugFlag();
  std::unique_ptr<Table> table = _openTable(tableDefinitionFilename, debug);
  if (!table) return;

  std::vector<std::string> selectors;
  size_t front = 0;
  auto insertAt = [&selectors](size_t p, const std::string& name) {
    if (p < selectors.size())
      selectors.insert(selectors.begin() + p, name);
    else
      selectors.push_back(name);
  };
  // name is a copy, so lowering it leaves the table's names alone; bookkeeping columns and
  // subsyscfgid are neither selectors nor data.
  for (std::string name : table->GetColNames()) {
    boost::algorithm::to_lower(name);
    if (DBColumnUtils::isInfrastructureColumn(name) || DBColumnUtils::isSubsystemConfigReferenceColumn(name)) continue;
    // coolingstate and pvname go to the front (a later one before an earlier one), then dcmname or
    // hostname, febid and pixelid at slots after them. insertAt appends when the slot is past the
    // end. For example, columns dcmname, febid, pixelid, gain give selectors dcmname/febid/pixelid
    // and data column gain.
    if (name == "coolingstate" || name == "pvname") {
      insertAt(0, name);
      ++front;
    } else if (name == DBColumnParams::DCMNAME_COLUMN_NAME || name == DBColumnParams::HOSTNAME_COLUMN_NAME) {
      insertAt(front, name);
    } else if (name == DBColumnParams::FEBID_COLUMN_NAME) {
      insertAt(front + 1, name);
    } else if (name == DBColumnParams::PIXELID_COLUMN_NAME) {
      insertAt(front + 2, name);
    } else {
      _dataColumnNameList.push_back(name);
      _dataColumnTypeList.push_back("unknown");
    }
  }
  TREE_TRACE();
  for (const std::string& name : selectors) _configSelector.addSelectionColumn(name);
  TREE_TRACE();
  _load(*table, subsystemConfigIdList, debug);
  TREE_TRACE();
}

std::unique_ptr<Table> ConfigDataTree::_openTable(const std::string& tableDefinitionFilename, long debug) {
  quordaq::EnvVarCache& env = quordaq::EnvVarCache::getInstance();
  std::unique_ptr<Table> table(new Table(tableDefinitionFilename));
  table->SetDetector(env.getEnvVar("QUORDAQ_ENVIRONMENT"));
  table->SetTableType(quor::database::kDAQTable);
  const std::string user = env.getEnvVar("CFGMGR_DB_USER");
  TREE_TRACE();
  if (!user.empty()) {
    TREE_TRACE();
    table->SetUser(user);
  }
  TREE_TRACE();
  if (!table->GetConnection()) return nullptr;
  TREE_TRACE();
  if (!table->ExistsInDB()) return nullptr;
  TREE_TRACE();
  return table;
}

// For example, {"A", "3"} gives "A/3", and an empty list gives the empty text.
std::string ConfigDataTree::_join(const std::vector<std::string>& elements) {
  std::string key;
  for (size_t i = 0; i < elements.size(); ++i) {
    if (i > 0) key += KEY_SEPARATOR_STRING;
    key += elements[i];
  }
  return key;
}

// Appends to the default lists, so it must run only once per tree. For example, selectors dcmname
// and febid give elements "default" and "-1" and return "default/-1". A selector unknown to
// DBColumnParams gets "NoDefault" and a true flag, which makes _getEffectiveValue keep that
// element. With no selectors the lists stay empty.
std::string ConfigDataTree::_setDefaultKeyElements() {
  const uint32_t count = _configSelector.getSelectionCount();
  if (count == 0) return KEY_FOR_SYSTEM_WIDE_PARAM;
  const DBColumnParams& params = DBColumnParams::getInstance();
  for (uint32_t i = 0; i < count; ++i) {
    const std::string column = _configSelector.getSelectionColumn(i);
    std::string element;
    const bool hasDefault = params.columnKeyToGetDefaultValue(column, element);
    if (!hasDefault) element = NO_DEFAULT_KEY_STRING;
    _noKeyElementForDefaults.push_back(!hasDefault);
    _keyElementsForDefaults.push_back(element);
    _selectorDefaultValueMap[column] = element;
  }
  return _join(_keyElementsForDefaults);
}

bool ConfigDataTree::_load(Table& table, const std::vector<int64_t>& subsystemConfigIdList, long debug) {
  _tableName = table.Name();
  TREE_TRACE();
  const std::string fullDefaultKey = _setDefaultKeyElements();
  TREE_TRACE();

  const uint32_t count = _configSelector.getSelectionCount();
  LoadState state;
  // Built right to left: for dcmname, febid, pixelid the suffixes are "default/-1/-1", "-1/-1" and
  // "-1". _storeRows puts suffix n after the first n elements of a key to look for a shadowing
  // default.
  state.defaultSuffix.resize(count);
  for (uint32_t i = count; i-- > 0;)
    state.defaultSuffix[i] =
        _keyElementsForDefaults[i] + (i + 1 < count ? KEY_SEPARATOR_STRING + state.defaultSuffix[i + 1] : "");
  state.distinctSeen.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    const std::string column = _configSelector.getSelectionColumn(i);
    ConfigValueListPtr& list = _distinctSelectorValueMap[column];
    if (!list) list.reset(new ConfigValueList);
    state.distinctList.push_back(list.get());
    state.selectorIndex.push_back(columnIndex(table, column));
  }
  for (const std::string& column : _dataColumnNameList) state.dataIndex.push_back(columnIndex(table, column));
  // A selector or data column the table lacks leaves the tree invalid.
  if (std::count(state.selectorIndex.begin(), state.selectorIndex.end(), -1) > 0 ||
      std::count(state.dataIndex.begin(), state.dataIndex.end(), -1) > 0) {
    TREE_TRACE();
    return false;
  }

  // Nearest configuration first, so its rows win. Once the full default key is stored, every
  // further row would be dropped, so farther configurations are skipped. Any failed configuration
  // abandons the load and the tree stays invalid.
  for (const int64_t id : subsystemConfigIdList) {
    if (!_loadConfiguration(table, id, state, debug)) return false;
    if (_resultSet.count(fullDefaultKey)) break;
  }
  TREE_TRACE();
  for (auto& entry : _distinctSelectorValueMap) std::sort(entry.second->begin(), entry.second->end(), sortingFunction);
  _printResults(debug);
  _hasValidData = true;
  TREE_TRACE();
  return true;
}

bool ConfigDataTree::_loadConfiguration(Table& table, int64_t subsystemConfigId, LoadState& state, long debug) {
  table.Clear();
  TREE_TRACE();
  const uint32_t count = _configSelector.getSelectionCount();
  for (uint32_t i = 0; i < count; ++i) {
    // Only ranged selectors are restricted here, and only they get the default passes below.
    if (!_configSelector.hasSelectionValues(i)) continue;
    if (!table.SetValidityRange<std::string>(_configSelector.getSelectionColumn(i),
                                             _configSelector.getSelectionLowValue(i),
                                             _configSelector.getSelectionHighValue(i))) {
      TREE_TRACE();
      return false;
    }
  }
  if (!table.SetValidityRange<long>("subsysCfgId", static_cast<long>(subsystemConfigId))) {
    TREE_TRACE();
    return false;
  }
  if (debug & kLoadVerbosity) table.SetVerbosity(1);
  if (!table.LoadFromDB()) {
    TREE_TRACE();
    return false;
  }
  TREE_TRACE();
  // Default passes, last ranged selector first; each load appends its rows.
  for (uint32_t i = count; i-- > 0;) {
    if (!_configSelector.hasSelectionValues(i)) continue;
    // A requested range may exclude "default" or "-1", so these passes bring in the default rows
    // that shadowing and effective lookups need. For example, with ranged dcmname and febid, one
    // pass sets febid to -1, then the next sets dcmname to default, with no Clear in between.
    const std::string& element = _keyElementsForDefaults[i];
    if (!table.SetValidityRange<std::string>(_configSelector.getSelectionColumn(i), element, element) ||
        !table.LoadFromDB()) {
      TREE_TRACE();
      return false;
    }
  }
  TREE_TRACE();
  return _storeRows(table, state, debug);
}

bool ConfigDataTree::_storeRows(Table& table, LoadState& state, long debug) {
  const size_t count = state.selectorIndex.size();
  ConfigDataContainer pending;
  std::string text, generalised;
  std::vector<size_t> elementStart(count);
  const int rows = table.NRow();
  for (int r = 0; r < rows; ++r) {
    const Row& row = *table.GetRow(r);
    std::string key;
    bool isDefaultRow = false;
    if (count == 0) key = KEY_FOR_SYSTEM_WIDE_PARAM;
    for (size_t i = 0; i < count; ++i) {
      if (!row.Col(state.selectorIndex[i]).Get(text)) {  // NULL
        TREE_TRACE();
        return false;
      }
      if (i > 0) key += KEY_SEPARATOR_STRING;
      elementStart[i] = key.size();
      key += text;
      if (text == _keyElementsForDefaults[i]) isDefaultRow = true;
      // Recorded before the checks below, so the distinct values include rows later dropped.
      if (state.distinctSeen[i].insert(text).second) state.distinctList[i]->push_back(text);
    }

    // The key is already defined by a nearer configuration or an earlier row of this one, and the
    // first definition stays.
    if (_resultSet.count(key)) continue;
    bool shadowed = false;
    // For example, key "A/7/3" over dcmname, febid, pixelid tries "A/7/-1", then "A/-1/-1", then
    // "default/-1/-1"; any stored one shadows the row.
    for (size_t n = count; n-- > 0 && !shadowed;) {
      generalised.assign(key, 0, elementStart[n]);
      generalised += state.defaultSuffix[n];
      shadowed = _resultSet.count(generalised) > 0;
    }
    if (shadowed) continue;

    ConfigValueMapPtr values(new ConfigValueMap);
    for (size_t j = 0; j < state.dataIndex.size(); ++j) {
      const Column& column = row.Col(state.dataIndex[j]);
      if (!state.typesKnown) _dataColumnTypeList[j] = column.Type();
      // The entry is made even for a NULL column, so NULL reads back as empty text.
      std::string& value = (*values)[_dataColumnNameList[j]];
      if (!column.IsNull() && !column.Get(value)) {
        TREE_TRACE();
        return false;
      }
    }
    state.typesKnown = true;
    // Default rows wait in pending, so they shadow only farther configurations and not specific
    // rows of this one. A repeated default key keeps its last row; a repeated specific key keeps
    // its first.
    if (isDefaultRow)
      pending[key] = values;
    else
      _resultSet.emplace(std::move(key), std::move(values));
  }
  TREE_TRACE();
  for (auto& entry : pending) _resultSet.insert(entry);
  return true;
}

void ConfigDataTree::_printResults(long debug) const {
  if (debug & kPrintValues) {
    std::cout << "*** ConfigDataTree for " << _tableName << std::endl;
    for (const auto& entry : _resultSet) {
      std::cout << "  Key=" << entry.first;
      for (const auto& value : *entry.second) std::cout << ", " << value.first << "=" << value.second;
      std::cout << std::endl;
    }
  }
  if (debug & kPrintSelectors) {
    std::cout << "*** ConfigDataTree for " << _tableName << std::endl;
    for (const std::string& column : _configSelector.getSelectionColumns()) {
      std::cout << "  Selector = \"" << column << "\", default = \"" << getSelectorValueForDefault(column) << "\""
                << std::endl;
      std::cout << "    Distinct values = ";
      const std::vector<std::string> values = getDistinctSelectorColumnValues(column);
      for (size_t i = 0; i < values.size(); ++i) std::cout << (i ? ", " : "") << values[i];
      std::cout << std::endl;
    }
  }
}

std::string ConfigDataTree::getSelectorValueForDefault(const std::string& columnName) const {
  const auto it = _selectorDefaultValueMap.find(columnName);
  return it == _selectorDefaultValueMap.end() ? NO_DEFAULT_KEY_STRING : it->second;
}

std::vector<std::string> ConfigDataTree::getDistinctSelectorColumnValues(const std::string& columnName) const {
  const auto it = _distinctSelectorValueMap.find(columnName);
  return it == _distinctSelectorValueMap.end() ? std::vector<std::string>() : *it->second;
}

bool ConfigDataTree::saveValues(const std::vector<SimpleParameterSet>& newDataList) const {
  const long debug = debugFlag();
  // The table used for loading no longer exists, so a fresh one is opened from the stored
  // definition file.
  std::unique_ptr<Table> table = _openTable(_tableDefinitionFilename, debug);
  if (!table) return false;
  if (debug & kSaveVerbosity) table->SetVerbosity(1);
  if (debug & kPrintSaved) std::cout << "*** ConfigDataTree for " << table->Name() << ", storing values:" << std::endl;
  bool everyValueSet = true;
  for (const SimpleParameterSet& set : newDataList) {
    TREE_TRACE();
    if (debug & kPrintSaved) std::cout << "  " << set.toString() << std::endl;
    // A null row returns false before WriteToDB, so none of the rows added earlier are written.
    std::unique_ptr<Row> row(table->NewRow());
    if (!row) return false;
    TREE_TRACE();
    // Every key of the set is read as text and set by name; a refused value clears everyValueSet,
    // but the row is still added.
    for (const std::string& name : set.keys()) {
      std::string value;
      set.get<std::string>(name, value);
      if (!row->Set<std::string>(name, value)) everyValueSet = false;
    }
    TREE_TRACE();
    table->AddRow(row.get());
    TREE_TRACE();
  }
  TREE_TRACE();
  if (!table->WriteToDB(true)) return false;
  TREE_TRACE();
  return everyValueSet;
}

}  // namespace daqconfig
}  // namespace dbutils
