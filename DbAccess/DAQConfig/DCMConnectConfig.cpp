/*
 * Reads one DCM's connection settings. Each constructor hands its form of configuration reference
 * to _construct, which resolves the DCM connect-configuration lineage through ReaderLookup::find
 * and, when it is found, loads it with _fetchAllData. The first id of the lineage becomes the
 * primary id, and any other lookup outcome leaves the object invalid.
 */
#include "DbAccess/DAQConfig/DCMConnectConfig.h"

#include "DbAccess/DAQConfig/internal/ReaderLookup.h"
#include "DbAccess/DAQConfig/internal/TreeSteps.h"

namespace dbutils {
namespace daqconfig {

template <typename Form>
void DCMConnectConfig::_construct(const Form& form, const std::string& dcmName) {
  std::vector<int64_t> ancestry;
  if (ReaderLookup::find(form, SubsystemNameSpec::DCM_SUBSYSTEM_NAME, SubsystemNameSpec::CONNECT_CONFIG_TYPE,
                         ancestry) != LookupOutcome::Found)
    return;
  _primarySubsystemConfigId = ancestry.front();
  _hasValidData = _fetchAllData(ancestry, dcmName);
}

DCMConnectConfig::DCMConnectConfig(const std::vector<int64_t>& subsystemConfigIdList, const std::string& dcmName) {
  _construct(subsystemConfigIdList, dcmName);
}
DCMConnectConfig::DCMConnectConfig(const SubsystemNameSpec& nameSpec, const std::string& dcmName) {
  _construct(nameSpec, dcmName);
}
DCMConnectConfig::DCMConnectConfig(const GlobalNameSpec& nameSpec, const std::string& dcmName) {
  _construct(nameSpec, dcmName);
}
DCMConnectConfig::DCMConnectConfig(const int64_t& globalConfigId, const std::string& dcmName) {
  _construct(globalConfigId, dcmName);
}

bool DCMConnectConfig::_fetchAllData(const std::vector<int64_t>& subsystemConfigIdList, const std::string& dcmName) {
  // A single step over DCMApplicationConnectParameters.xml names three int32 columns, each paired
  // with the member it fills. TreeSteps::run receives the lineage and dcmName, and its result
  // becomes _hasValidData.
  const std::vector<TreeStep> steps = {
      {"DCMApplicationConnectParameters.xml",
       StepKeys::Dcm,
       {int32Column("sendTimeoutInMilliSec", _sendTimeoutInMilliSec), int32Column("sendNumAttempt", _sendNumAttempt),
        int32Column("sendSocketBufferSize", _sendSocketBufferSize)},
       {},
       {}},
  };
  return TreeSteps::run(steps, subsystemConfigIdList, dcmName);
}

}  // namespace daqconfig
}  // namespace dbutils
