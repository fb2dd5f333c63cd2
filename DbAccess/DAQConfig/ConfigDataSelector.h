#ifndef DBACCESS_DAQCONFIG_CONFIGDATASELECTOR_H
#define DBACCESS_DAQCONFIG_CONFIGDATASELECTOR_H

#include <cstdint>
#include <string>
#include <vector>

namespace dbutils {
namespace daqconfig {

// The selector columns a caller hands to a ConfigDataTree, in order, each
// optionally restricted to an inclusive text range.
class ConfigDataSelector {
 public:
  void addSelectionColumn(const std::string& columnName);
  void addSelectionColumn(const std::string& columnName, const std::string& lowSelectionValue,
                          const std::string& highSelectionValue);

  uint32_t getSelectionCount() const { return static_cast<uint32_t>(_selectionColumnList.size()); }
  std::vector<std::string> getSelectionColumns() const { return _selectionColumnList; }
  // The empty text, or false, for an index out of range.
  std::string getSelectionColumn(uint32_t selectionIndex) const;
  bool hasSelectionValues(uint32_t selectionIndex) const;
  std::string getSelectionLowValue(uint32_t selectionIndex) const;
  std::string getSelectionHighValue(uint32_t selectionIndex) const;

 private:
  std::vector<std::string> _selectionColumnList;
  std::vector<bool> _selectionValueFlagList;
  std::vector<std::string> _selectionLowValueList;
  std::vector<std::string> _selectionHighValueList;
};

}  // namespace daqconfig
}  // namespace dbutils

#endif
