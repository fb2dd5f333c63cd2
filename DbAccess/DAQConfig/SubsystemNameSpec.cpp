/*
 * Defines the subsystem-name and configuration-type constants, then builds name specs that either
 * carry a timestamp or explicitly have none. toString turns the fields into an indented multi-line
 * dump, and operator< gives sort order. The usage count, sort index and DAQ/slow-controls flag are
 * set after construction through setters, and both toString and operator< read them. An explicit
 * sort index on both specs overrides every other field in the ordering.
 */
#include "DbAccess/DAQConfig/SubsystemNameSpec.h"

#include <tuple>

namespace dbutils {
namespace daqconfig {

const std::string SubsystemNameSpec::DAQMONITOR_SUBSYSTEM_NAME = "DaqMonitor";
const std::string SubsystemNameSpec::DCM_SUBSYSTEM_NAME = "DCMApplication";
const std::string SubsystemNameSpec::DL_SUBSYSTEM_NAME = "DataLogger";
const std::string SubsystemNameSpec::GT_SUBSYSTEM_NAME = "GlobalTrigger";
const std::string SubsystemNameSpec::SM_SUBSYSTEM_NAME = "SimulationManager";
const std::string SubsystemNameSpec::DDT_SUBSYSTEM_NAME = "DDTManager";
const std::string SubsystemNameSpec::TDUMANAGER_SUBSYSTEM_NAME = "TDUManager";
const std::string SubsystemNameSpec::BNEVB_SUBSYSTEM_NAME = "BufferNodeEVB";
const std::string SubsystemNameSpec::CONNECT_CONFIG_TYPE = "connections";
const std::string SubsystemNameSpec::HARDWARE_CONFIG_TYPE = "hardware";
const std::string SubsystemNameSpec::RUN_CONFIG_TYPE = "run";

// This form sets _hasTimestamp to false and leaves _timestamp empty. In operator< an empty
// timestamp sorts before any non-empty one when all other fields tie.
SubsystemNameSpec::SubsystemNameSpec(const std::string& configName, const std::string& dcmOperatingMode,
                                     const std::string& detectorId, const std::string& subsystemName,
                                     const std::string& configType)
    : _configName(configName),
      _dcmOperatingMode(dcmOperatingMode),
      _detectorId(detectorId),
      _subsystemName(subsystemName),
      _configType(configType),
      _hasTimestamp(false) {}

SubsystemNameSpec::SubsystemNameSpec(const std::string& configName, const std::string& dcmOperatingMode,
                                     const std::string& detectorId, const std::string& subsystemName,
                                     const std::string& configType, const std::string& timestamp)
    : _configName(configName),
      _dcmOperatingMode(dcmOperatingMode),
      _detectorId(detectorId),
      _subsystemName(subsystemName),
      _configType(configType),
      _hasTimestamp(true),
      _timestamp(timestamp) {}

std::string SubsystemNameSpec::toString(int32_t overallIndent) const {
  // A negative indent is clamped to 0. For example, -3 gives no leading spaces and 2 gives two
  // spaces before each of the nine lines.
  const std::string I(overallIndent > 0 ? overallIndent : 0, ' ');
  std::string s = I + "Named Subsystem Configuration:\n";
  s += I + "  configuration name: " + _configName + "\n";
  s += I + "  DCM operating mode: " + _dcmOperatingMode + "\n";
  s += I + "  detector name: " + _detectorId + "\n";
  s += I + "  subsystem name: " + _subsystemName + "\n";
  s += I + "  configuration type: " + _configType + "\n";
  // A line is written even when there is no timestamp, so the output always has nine lines.
  s += I + (_hasTimestamp ? "  timestamp: " + _timestamp : std::string("  no timestamp")) + "\n";
  s += I + "  usage count: " + std::to_string(_usageCount) + "\n";
  // No trailing newline is added, so a caller that joins several dumps supplies its own.
  s += I + "  DAQ or Slow Controls: " + (_isSlowControlsConfig ? "Slow Controls" : "DAQ");
  return s;
}

bool SubsystemNameSpec::operator<(const SubsystemNameSpec& other) const {
  // The index decides only when both sides are 0 or above. If either side has the default -1, the
  // field comparison below is used. For example, indexes 3 and 5 order as 3 before 5, whatever the
  // usage counts.
  if (_sortIndex >= 0 && other._sortIndex >= 0) return _sortIndex < other._sortIndex;
  // This is a lexicographic tuple comparison. Usage count 2 sorts before 10 whatever the names
  // are, and ties fall through to detector, subsystem, type, name, mode and timestamp.
  // _hasTimestamp itself is not compared.
  return std::tie(_usageCount, _detectorId, _subsystemName, _configType, _configName, _dcmOperatingMode, _timestamp) <
         std::tie(other._usageCount, other._detectorId, other._subsystemName, other._configType, other._configName,
                  other._dcmOperatingMode, other._timestamp);
}

}  // namespace daqconfig
}  // namespace dbutils
