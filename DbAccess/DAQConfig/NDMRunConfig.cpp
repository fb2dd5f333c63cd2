/*
 * Each constructor passes its form of configuration to _construct, which resolves it to the
 * DaqMonitor run-configuration ancestry. Only when that ancestry is found does it record the
 * primary id and load both directories through a single table step.
 */
#include "DbAccess/DAQConfig/NDMRunConfig.h"

#include "DbAccess/DAQConfig/internal/ReaderLookup.h"
#include "DbAccess/DAQConfig/internal/TreeSteps.h"

namespace dbutils {
namespace daqconfig {

template <typename Form>
void NDMRunConfig::_construct(const Form& form) {
  std::vector<int64_t> ancestry;
  // On any other outcome the object keeps its defaults: no valid data and a primary id of -1.
  if (ReaderLookup::find(form, SubsystemNameSpec::DAQMONITOR_SUBSYSTEM_NAME, SubsystemNameSpec::RUN_CONFIG_TYPE,
                         ancestry) != LookupOutcome::Found)
    return;
  // The first id of the ancestry is reported as the primary subsystem id.
  _primarySubsystemConfigId = ancestry.front();
  _hasValidData = _fetchAllData(ancestry);
}

NDMRunConfig::NDMRunConfig(const std::vector<int64_t>& subsystemConfigIdList) { _construct(subsystemConfigIdList); }
NDMRunConfig::NDMRunConfig(const SubsystemNameSpec& nameSpec) { _construct(nameSpec); }
NDMRunConfig::NDMRunConfig(const GlobalNameSpec& nameSpec) { _construct(nameSpec); }
NDMRunConfig::NDMRunConfig(const int64_t& globalConfigId) { _construct(globalConfigId); }

bool NDMRunConfig::_fetchAllData(const std::vector<int64_t>& subsystemConfigIdList) {
  // One system-wide step whose two text columns write straight into the member strings.
  const std::vector<TreeStep> steps = {
      {"DaqMonitorRunParameters.xml",
       StepKeys::SystemWide,
       {textColumn("rrdRootDir", _rrdRootDir), textColumn("thresholdDir", _thresholdDir)},
       {},
       {}},
  };
  return TreeSteps::run(steps, subsystemConfigIdList, "");
}

}  // namespace daqconfig
}  // namespace dbutils
