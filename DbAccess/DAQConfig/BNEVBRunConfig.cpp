/*
 * Loads the BNEVB run configuration. Each of the four constructors hands its key to one template,
 * which asks ReaderLookup for the subsystem configuration ancestry and returns early unless it is
 * Found. The first ancestry id is then used to read the run parameters table. _hasValidData ends
 * true only when the table loads with exactly one row and its poolSizeSeconds column can be read.
 */
#include "DbAccess/DAQConfig/BNEVBRunConfig.h"

#include "DbAccess/DAQConfig/internal/OwnRowsTable.h"
#include "DbAccess/DAQConfig/internal/ReaderLookup.h"
#include "DbAccess/DAQConfig/internal/TreeSteps.h"

namespace dbutils {
namespace daqconfig {

template <typename Form>
void BNEVBRunConfig::_construct(const Form& form) {
  std::vector<int64_t> ancestry;
  if (ReaderLookup::find(form, SubsystemNameSpec::BNEVB_SUBSYSTEM_NAME, SubsystemNameSpec::RUN_CONFIG_TYPE, ancestry) !=
      LookupOutcome::Found)
    return;
  // The first ancestry id is both the primary id and the only id _fetchAllData uses.
  _primarySubsystemConfigId = ancestry.front();
  _hasValidData = _fetchAllData(ancestry);
}

BNEVBRunConfig::BNEVBRunConfig(const std::vector<int64_t>& subsystemConfigIdList) { _construct(subsystemConfigIdList); }
BNEVBRunConfig::BNEVBRunConfig(const SubsystemNameSpec& nameSpec) { _construct(nameSpec); }
BNEVBRunConfig::BNEVBRunConfig(const GlobalNameSpec& nameSpec) { _construct(nameSpec); }
BNEVBRunConfig::BNEVBRunConfig(const int64_t& globalConfigId) { _construct(globalConfigId); }

bool BNEVBRunConfig::_fetchAllData(const std::vector<int64_t>& subsystemConfigIdList) {
  return _fetchSystemData(TreeSteps::TABLE_DIRECTORY + "BNEVBRunParameters.xml", subsystemConfigIdList.front());
}

bool BNEVBRunConfig::_fetchSystemData(const std::string& tableDefinitionFileName, int64_t subsystemConfigId) {
  OwnRowsTable table(tableDefinitionFileName, subsystemConfigId);
  // Zero rows and several rows both fail, so an ambiguous configuration counts as no data.
  if (table.status() != OwnRowsTable::LOADED || table.table().NRow() != 1) return false;
  const quor::database::Column* column = table.table().GetRow(0)->Col("poolSizeSeconds");
  // A missing column gives false; otherwise the result is whatever Get reports.
  return column && column->Get(_poolSizeSeconds);
}

}  // namespace daqconfig
}  // namespace dbutils
