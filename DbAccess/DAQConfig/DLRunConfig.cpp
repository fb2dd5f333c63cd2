/*
 * Reads the data logger's run configuration: after the ancestry lookup only the first ancestry id
 * is queried, so rows of ancestor configurations play no part. The stream table is read first,
 * then the single-row system table, each through OwnRowsTable. The && stops at the first failure,
 * which leaves the output path unread when the streams fail.
 */
#include "DbAccess/DAQConfig/DLRunConfig.h"

#include <boost/make_shared.hpp>

#include "DbAccess/DAQConfig/internal/OwnRowsTable.h"
#include "DbAccess/DAQConfig/internal/ReaderLookup.h"
#include "DbAccess/DAQConfig/internal/TreeSteps.h"

namespace dbutils {
namespace daqconfig {

template <typename Form>
void DLRunConfig::_construct(const Form& form) {
  std::vector<int64_t> ancestry;
  if (ReaderLookup::find(form, SubsystemNameSpec::DL_SUBSYSTEM_NAME, SubsystemNameSpec::RUN_CONFIG_TYPE, ancestry) !=
      LookupOutcome::Found)
    return;
  _primarySubsystemConfigId = ancestry.front();
  _hasValidData = _fetchAllData(ancestry);
}

DLRunConfig::DLRunConfig(const std::vector<int64_t>& subsystemConfigIdList) { _construct(subsystemConfigIdList); }
DLRunConfig::DLRunConfig(const SubsystemNameSpec& nameSpec) { _construct(nameSpec); }
DLRunConfig::DLRunConfig(const GlobalNameSpec& nameSpec) { _construct(nameSpec); }
DLRunConfig::DLRunConfig(const int64_t& globalConfigId) { _construct(globalConfigId); }

bool DLRunConfig::_fetchAllData(const std::vector<int64_t>& subsystemConfigIdList) {
  const int64_t id = subsystemConfigIdList.front();
  return _fetchStreamData(TreeSteps::TABLE_DIRECTORY + "DataLoggerStreams.xml", id) &&
         _fetchSystemData(TreeSteps::TABLE_DIRECTORY + "DataLoggerSystemParameters.xml", id);
}

bool DLRunConfig::_fetchStreamData(const std::string& tableDefinitionFileName, int64_t subsystemConfigId) {
  OwnRowsTable table(tableDefinitionFileName, subsystemConfigId);
  // Every status other than LOADED ends the read as invalid, without an exception.
  if (table.status() != OwnRowsTable::LOADED) return false;
  for (int i = 0; i < table.table().NRow(); ++i) {
    const auto set = boost::make_shared<dbutils::SimpleParameterSet>();
    std::string badColumn;
    // A row with a column that won't convert stops the read; streams from earlier rows stay in the
    // list.
    if (!table.rowAsParameterSet(i, *set, badColumn)) return false;
    _streamList.push_back(set);
  }
  return true;
}

bool DLRunConfig::_fetchSystemData(const std::string& tableDefinitionFileName, int64_t subsystemConfigId) {
  OwnRowsTable table(tableDefinitionFileName, subsystemConfigId);
  // Exactly one row is required: zero rows or two rows leave the object invalid.
  if (table.status() != OwnRowsTable::LOADED || table.table().NRow() != 1) return false;
  const quor::database::Column* column = table.table().GetRow(0)->Col("outputPath");
  // A null column or a failed Get gives false.
  return column && column->Get(_outputPath);
}

}  // namespace daqconfig
}  // namespace dbutils
