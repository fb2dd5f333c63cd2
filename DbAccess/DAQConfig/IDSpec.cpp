/*
 * Builds an IDSpec, reducing each enum argument to one flag by comparing its integer value with
 * SUBSYSTEM or SLOWCONTROLS.
 */
#include "DbAccess/DAQConfig/IDSpec.h"

namespace dbutils {
namespace daqconfig {

IDSpec::IDSpec(const int64_t& configId, CONFIG_LEVEL globalOrSubsystem, MAJOR_SYSTEM_TYPE daqOrSlowControls)
    : _configId(configId),
      _isSubsystemConfig(static_cast<int>(globalOrSubsystem) == SUBSYSTEM),
      _isSlowControlsConfig(static_cast<int>(daqOrSlowControls) == SLOWCONTROLS) {}

}  // namespace daqconfig
}  // namespace dbutils
