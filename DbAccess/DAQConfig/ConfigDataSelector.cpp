/*
 * Keeps four parallel lists with one entry per selector column, so each addSelectionColumn call
 * grows all four by one and an index means the same selector in each list. The getters check the
 * index and return empty text or false instead of failing.
 */
#include "DbAccess/DAQConfig/ConfigDataSelector.h"

namespace dbutils {
namespace daqconfig {

namespace {

// Shared by the three text getters, so an index at or past the count gives the empty text rather
// than undefined access.
std::string entryOrEmpty(const std::vector<std::string>& list, uint32_t index) {
  return index < list.size() ? list[index] : std::string();
}

}  // namespace

void ConfigDataSelector::addSelectionColumn(const std::string& columnName) {
  _selectionColumnList.push_back(columnName);
  // An unranged selector still gets a false flag and empty bounds, so the four lists stay the same
  // length.
  _selectionValueFlagList.push_back(false);
  _selectionLowValueList.emplace_back();
  _selectionHighValueList.emplace_back();
}

void ConfigDataSelector::addSelectionColumn(const std::string& columnName, const std::string& lowSelectionValue,
                                            const std::string& highSelectionValue) {
  _selectionColumnList.push_back(columnName);
  _selectionValueFlagList.push_back(true);
  _selectionLowValueList.push_back(lowSelectionValue);
  _selectionHighValueList.push_back(highSelectionValue);
}

std::string ConfigDataSelector::getSelectionColumn(uint32_t selectionIndex) const {
  return entryOrEmpty(_selectionColumnList, selectionIndex);
}

bool ConfigDataSelector::hasSelectionValues(uint32_t selectionIndex) const {
  // The bounds test comes first, so an out-of-range index and an unranged selector both read as
  // false.
  return selectionIndex < _selectionValueFlagList.size() && _selectionValueFlagList[selectionIndex];
}

std::string ConfigDataSelector::getSelectionLowValue(uint32_t selectionIndex) const {
  return entryOrEmpty(_selectionLowValueList, selectionIndex);
}

std::string ConfigDataSelector::getSelectionHighValue(uint32_t selectionIndex) const {
  return entryOrEmpty(_selectionHighValueList, selectionIndex);
}

}  // namespace daqconfig
}  // namespace dbutils
