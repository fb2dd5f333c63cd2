/*
 * Builds one configuration data tree of a DAQConfig table, limited to the span of a list of DCM
 * names plus unranged selectors, and reading one data column.
 */
#include "DbAccess/DAQConfig/internal/DcmRangeTree.h"

#include <algorithm>

#include "DbAccess/DAQConfig/DBColumnParams.h"
#include "DbAccess/DAQConfig/internal/TreeSteps.h"

namespace dbutils {
namespace daqconfig {

boost::shared_ptr<ConfigDataTree> dcmRangeTree(const std::string& definition, const std::vector<int64_t>& ancestry,
                                               std::vector<std::string> dcmList,
                                               const std::vector<std::string>& furtherSelectors,
                                               const std::string& dataColumn) {
  if (dcmList.empty()) return {};
  // dcmList is taken by value, so sorting it leaves the caller's list alone. After the sort, front
  // and back are the byte-order extremes: {"dcm-3", "dcm-10"} gives the range "dcm-10" to "dcm-3".
  std::sort(dcmList.begin(), dcmList.end());
  ConfigDataSelector selector;
  selector.addSelectionColumn(DBColumnParams::DCMID_COLUMN_NAME, dcmList.front(), dcmList.back());
  for (const std::string& column : furtherSelectors) selector.addSelectionColumn(column);
  // The definition is resolved below the shared DAQConfig table directory, the same path TreeSteps
  // uses.
  return boost::shared_ptr<ConfigDataTree>(
      new ConfigDataTree(TreeSteps::TABLE_DIRECTORY + definition, ancestry, selector, {dataColumn}));
}

}  // namespace daqconfig
}  // namespace dbutils
