/*
 * Reads one DCM's run parameters once, during construction. Each constructor passes its form of
 * configuration name to _construct, which resolves the run configuration's ancestry with
 * ReaderLookup::find. Only when a configuration is found does it record the primary id and read
 * three tables through TreeSteps::run. Nothing reloads afterwards.
 */
#include "DbAccess/DAQConfig/DCMRunConfig.h"

#include "DbAccess/DAQConfig/internal/ReaderLookup.h"
#include "DbAccess/DAQConfig/internal/TreeSteps.h"

namespace dbutils {
namespace daqconfig {

template <typename Form>
void DCMRunConfig::_construct(const Form& form, const std::string& dcmName) {
  std::vector<int64_t> ancestry;
  // Any outcome other than Found leaves the defaults: invalid, id -1, every number 0 and the mode
  // empty.
  if (ReaderLookup::find(form, SubsystemNameSpec::DCM_SUBSYSTEM_NAME, SubsystemNameSpec::RUN_CONFIG_TYPE, ancestry) !=
      LookupOutcome::Found)
    return;
  _primarySubsystemConfigId = ancestry.front();
  // Validity is exactly what TreeSteps::run reports for the three steps.
  _hasValidData = _fetchAllData(ancestry, dcmName);
}

DCMRunConfig::DCMRunConfig(const std::vector<int64_t>& subsystemConfigIdList, const std::string& dcmName) {
  _construct(subsystemConfigIdList, dcmName);
}
DCMRunConfig::DCMRunConfig(const SubsystemNameSpec& nameSpec, const std::string& dcmName) {
  _construct(nameSpec, dcmName);
}
DCMRunConfig::DCMRunConfig(const GlobalNameSpec& nameSpec, const std::string& dcmName) {
  _construct(nameSpec, dcmName);
}
DCMRunConfig::DCMRunConfig(const int64_t& globalConfigId, const std::string& dcmName) {
  _construct(globalConfigId, dcmName);
}

// The millislice length is read system-wide; the other ten values are keyed by DCM, and each
// column is bound to the member it fills.
bool DCMRunConfig::_fetchAllData(const std::vector<int64_t>& subsystemConfigIdList, const std::string& dcmName) {
  const std::vector<TreeStep> steps = {
      {"DCMSystemRunParameters.xml",
       StepKeys::SystemWide,
       {int32Column("milliSliceDT", _millisliceTimeLength)},
       {},
       {}},
      {"DCMDataDevRunParameters.xml",
       StepKeys::Dcm,
       {int32Column("numberOfReadAttempts", _numberOfReadAttempts)},
       {},
       {}},
      {"DCMApplicationRunParameters.xml",
       StepKeys::Dcm,
       {textColumn("milliSliceMode", _milliSliceMode),
        int32Column("milliSliceCalculateCheckSum", _milliSliceCalculateCheckSum),
        int32Column("corruptMessageLimit", _corruptMessageLimit),
        int32Column("corruptMessageResetCount", _corruptMessageResetCount),
        int32Column("monitorMetricSendTimeInterval", _monitorMetricSendTimeInterval),
        int32Column("monitorCtrlRegGeneralStatus", _monitorCtrlRegGeneralStatus),
        int32Column("maxAllowedDelayInMilliSec", _maxAllowedDelayInMilliSec),
        int32Column("monitorFEBStatusTimeInterval", _monitorFEBStatusTimeInterval),
        int32Column("monitorFEBStatusLimit", _monitorFEBStatusLimit)},
       {},
       {}},
  };
  return TreeSteps::run(steps, subsystemConfigIdList, dcmName);
}

}  // namespace daqconfig
}  // namespace dbutils
