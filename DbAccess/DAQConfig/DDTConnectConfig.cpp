/*
 * Resolves the DDT manager's connect configuration and, when one is found, loads its one table
 * into a ConfigDataTree grouped by host name with four value columns. The tree's own validity
 * becomes the object's validity.
 */
#include "DbAccess/DAQConfig/DDTConnectConfig.h"

#include "DbAccess/DAQConfig/DBColumnParams.h"
#include "DbAccess/DAQConfig/internal/ReaderLookup.h"
#include "DbAccess/DAQConfig/internal/TreeSteps.h"

namespace dbutils {
namespace daqconfig {

template <typename Form>
void DDTConnectConfig::_construct(const Form& form) {
  std::vector<int64_t> ancestry;
  if (ReaderLookup::find(form, SubsystemNameSpec::DDT_SUBSYSTEM_NAME, SubsystemNameSpec::CONNECT_CONFIG_TYPE,
                         ancestry) != LookupOutcome::Found)
    return;
  // The first ancestry entry is recorded as the primary id before the table is read.
  _primarySubsystemConfigId = ancestry.front();
  _hasValidData = _fetchAllData(ancestry);
}

DDTConnectConfig::DDTConnectConfig(const std::vector<int64_t>& subsystemConfigIdList) {
  _construct(subsystemConfigIdList);
}
DDTConnectConfig::DDTConnectConfig(const SubsystemNameSpec& nameSpec) { _construct(nameSpec); }
DDTConnectConfig::DDTConnectConfig(const GlobalNameSpec& nameSpec) { _construct(nameSpec); }
DDTConnectConfig::DDTConnectConfig(const int64_t& globalConfigId) { _construct(globalConfigId); }

bool DDTConnectConfig::_fetchAllData(const std::vector<int64_t>& subsystemConfigIdList) {
  ConfigDataSelector selector;
  // Host name is the selection column, so the tree is looked up per host.
  selector.addSelectionColumn(DBColumnParams::HOSTNAME_COLUMN_NAME);
  // The whole ancestry is handed over so the tree can draw on rows of ancestor configurations;
  // reset releases any earlier tree.
  _ddtConfigDataTree.reset(new ConfigDataTree(TreeSteps::TABLE_DIRECTORY + "DDTManagerConnectParameters.xml",
                                              subsystemConfigIdList, selector,
                                              {"configPath", "nProcesses", "version", "qualifier"}));
  return _ddtConfigDataTree->hasValidData();
}

}  // namespace daqconfig
}  // namespace dbutils
