#ifndef DBACCESS_DAQCONFIG_CONFIGDATATREE_H
#define DBACCESS_DAQCONFIG_CONFIGDATATREE_H

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <boost/lexical_cast.hpp>
#include <boost/shared_ptr.hpp>

#include "DbAccess/DAQConfig/ConfigDataSelector.h"
#include "DbAccess/SimpleParameterSet.h"

namespace quor {
namespace database {
class Row;
class Table;
}  // namespace database
}  // namespace quor

namespace dbutils {
namespace daqconfig {

typedef std::map<std::string, std::string> ConfigValueMap;
typedef boost::shared_ptr<ConfigValueMap> ConfigValueMapPtr;
typedef std::map<std::string, ConfigValueMapPtr> ConfigDataContainer;
typedef std::vector<std::string> ConfigValueList;
typedef boost::shared_ptr<ConfigValueList> ConfigValueListPtr;
typedef std::map<std::string, ConfigValueListPtr> ConfigValueListMap;

// Numeric order when both texts are 32-bit integers, else byte-wise.
bool sortingFunction(const std::string& leftString, const std::string& rightString);

// One configuration table resolved over a configuration lineage (nearest
// first): every selector key keeps its nearest definition, a nearer default
// row shadowing farther specific rows. Loaded once by the constructor; the
// table and its connection live only during construction.
class ConfigDataTree {
 public:
  static const std::string KEY_FOR_SYSTEM_WIDE_PARAM;  // "systemWideKey"
  static const std::string KEY_SEPARATOR_STRING;       // "/"
  static const std::string NO_DEFAULT_KEY_STRING;      // "NoDefault"

  ConfigDataTree(const std::string& tableDefinitionFilename, const std::vector<int64_t>& subsystemConfigIdList,
                 const ConfigDataSelector& selector, const std::vector<std::string>& dataColumnNameList);
  // Selectors and data columns chosen from the table definition.
  ConfigDataTree(const std::string& tableDefinitionFilename, const std::vector<int64_t>& subsystemConfigIdList);

  bool hasValidData() const { return _hasValidData; }

  // Adds every set as a row of a fresh table of this tree's definition and
  // writes them in one WriteToDB(true). False when there is no connection,
  // the write fails, or a value was refused or named no column.
  bool saveValues(const std::vector<SimpleParameterSet>& newDataList) const;

  // ---- lookups: resultValue is written only when the result is true; a
  // stored text that does not convert to T throws boost::bad_lexical_cast.
  // Key elements are converted with lexical_cast<std::string>, so pass no
  // 8-bit integer types (they convert as characters).
  template <typename T>
  bool getTrueValue(const std::string& dataColumnName, T& resultValue) const {
    return _getValueFromContainer(KEY_FOR_SYSTEM_WIDE_PARAM, dataColumnName, resultValue);
  }
  template <typename T, typename K1>
  bool getTrueValueFor1Key(const K1& primarySelectionValue, const std::string& dataColumnName, T& resultValue) const {
    return _getValueFromContainer(_element(primarySelectionValue), dataColumnName, resultValue);
  }
  template <typename T, typename K1, typename K2>
  bool getTrueValueFor2Keys(const K1& primarySelectionValue, const K2& secondarySelectionValue,
                            const std::string& dataColumnName, T& resultValue) const {
    return _getValueFromContainer(_join({_element(primarySelectionValue), _element(secondarySelectionValue)}),
                                  dataColumnName, resultValue);
  }
  template <typename T, typename K1, typename K2, typename K3>
  bool getTrueValueFor3Keys(const K1& primarySelectionValue, const K2& secondarySelectionValue,
                            const K3& tertiarySelectionValue, const std::string& dataColumnName, T& resultValue) const {
    return _getValueFromContainer(
        _join({_element(primarySelectionValue), _element(secondarySelectionValue), _element(tertiarySelectionValue)}),
        dataColumnName, resultValue);
  }
  // Effective lookups: the exact key, then its trailing elements replaced by
  // their default elements, last first.
  template <typename T, typename K1>
  bool getEffectiveValueFor1Key(const K1& primarySelectionValue, const std::string& dataColumnName,
                                T& resultValue) const {
    return _getEffectiveValue({_element(primarySelectionValue)}, dataColumnName, resultValue);
  }
  template <typename T, typename K1, typename K2>
  bool getEffectiveValueFor2Keys(const K1& primarySelectionValue, const K2& secondarySelectionValue,
                                 const std::string& dataColumnName, T& resultValue) const {
    return _getEffectiveValue({_element(primarySelectionValue), _element(secondarySelectionValue)}, dataColumnName,
                              resultValue);
  }
  template <typename T, typename K1, typename K2, typename K3>
  bool getEffectiveValueFor3Keys(const K1& primarySelectionValue, const K2& secondarySelectionValue,
                                 const K3& tertiarySelectionValue, const std::string& dataColumnName,
                                 T& resultValue) const {
    return _getEffectiveValue(
        {_element(primarySelectionValue), _element(secondarySelectionValue), _element(tertiarySelectionValue)},
        dataColumnName, resultValue);
  }

  // ---- accessors (copies)
  std::vector<std::string> getSelectorColumnNames() const { return _configSelector.getSelectionColumns(); }
  // "default", "-1" or "NoDefault" (also for a column that is no selector).
  std::string getSelectorValueForDefault(const std::string& columnName) const;
  // Sorted distinct values the column held in the rows read; empty for a
  // column that is no selector.
  std::vector<std::string> getDistinctSelectorColumnValues(const std::string& columnName) const;
  std::vector<std::string> getDataColumnNames() const { return _dataColumnNameList; }
  std::vector<std::string> getDataColumnTypes() const { return _dataColumnTypeList; }
  std::string getTableName() const { return _tableName; }

 private:
  // A table of the definition on the detector of QUORDAQ_ENVIRONMENT, as
  // CFGMGR_DB_USER when set; null without a connection or without the table.
  static std::unique_ptr<quor::database::Table> _openTable(const std::string& tableDefinitionFilename, long debug);
  struct LoadState;
  bool _load(quor::database::Table& table, const std::vector<int64_t>& subsystemConfigIdList, long debug);
  std::string _setDefaultKeyElements();
  // One configuration of the lineage: ranges, load, default passes, rows.
  bool _loadConfiguration(quor::database::Table& table, int64_t subsystemConfigId, LoadState& state, long debug);
  bool _storeRows(quor::database::Table& table, LoadState& state, long debug);
  void _printResults(long debug) const;

  template <typename K>
  static std::string _element(const K& keyElement) {
    return boost::lexical_cast<std::string>(keyElement);
  }
  static std::string _join(const std::vector<std::string>& elements);

  template <typename T>
  bool _getEffectiveValue(const std::vector<std::string>& elements, const std::string& dataColumnName,
                          T& resultValue) const {
    std::vector<std::string> tried = elements;
    if (_getValueFromContainer(_join(tried), dataColumnName, resultValue)) return true;
    if (_keyElementsForDefaults.size() < elements.size() || _noKeyElementForDefaults.size() < elements.size())
      return false;
    for (size_t i = elements.size(); i-- > 0;) {
      if (!_noKeyElementForDefaults[i]) tried[i] = _keyElementsForDefaults[i];
      if (_getValueFromContainer(_join(tried), dataColumnName, resultValue)) return true;
    }
    return false;
  }

  template <typename T>
  bool _getValueFromContainer(const std::string& key, const std::string& dataColumnName, T& value) const {
    const auto keyIt = _resultSet.find(key);
    if (keyIt == _resultSet.end()) return false;
    const auto colIt = keyIt->second->find(dataColumnName);
    if (colIt == keyIt->second->end()) return false;
    value = boost::lexical_cast<T>(colIt->second);
    return true;
  }

  bool _hasValidData = false;
  std::string _tableDefinitionFilename;
  ConfigDataSelector _configSelector;
  ConfigValueMap _selectorDefaultValueMap;
  ConfigValueListMap _distinctSelectorValueMap;
  std::vector<std::string> _dataColumnNameList;
  std::vector<std::string> _dataColumnTypeList;
  std::string _tableName;
  ConfigDataContainer _resultSet;
  std::vector<std::string> _keyElementsForDefaults;
  std::vector<bool> _noKeyElementForDefaults;
};

}  // namespace daqconfig
}  // namespace dbutils

#endif
