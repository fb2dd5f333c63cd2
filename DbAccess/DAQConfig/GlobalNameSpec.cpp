/*
 * Builds a named global configuration from its name fields and renders it as indented text. Specs
 * are ordered either by an explicit sort index or by usage count and then by their names.
 */
#include "DbAccess/DAQConfig/GlobalNameSpec.h"

#include <tuple>

namespace dbutils {
namespace daqconfig {

GlobalNameSpec::GlobalNameSpec(const std::string& configName, const std::string& dcmOperatingMode,
                               const std::string& detectorId)
    : _configName(configName), _dcmOperatingMode(dcmOperatingMode), _detectorId(detectorId), _hasTimestamp(false) {}

GlobalNameSpec::GlobalNameSpec(const std::string& configName, const std::string& dcmOperatingMode,
                               const std::string& detectorId, const std::string& timestamp)
    : _configName(configName),
      _dcmOperatingMode(dcmOperatingMode),
      _detectorId(detectorId),
      _hasTimestamp(true),
      _timestamp(timestamp) {}

std::string GlobalNameSpec::toString(int32_t overallIndent) const {
  const std::string I(overallIndent > 0 ? overallIndent : 0, ' ');
  std::string s = I + "Named Global Configuration:\n";
  s += I + "  configuration name: " + _configName + "\n";
  s += I + "  DCM operating mode: " + _dcmOperatingMode + "\n";
  s += I + "  detector name: " + _detectorId + "\n";
  s += I + (_hasTimestamp ? "  timestamp: " + _timestamp : std::string("  no timestamp")) + "\n";
  s += I + "  usage count: " + std::to_string(_usageCount) + "\n";
  s += I + "  DAQ or Slow Controls: " + (_isSlowControlsConfig ? "Slow Controls" : "DAQ");
  // The eighth line starts with its own newline because the seventh ends without one.
  if (_skipInvalidStateTest) s += "\n" + I + "  Skipping the Invalid State tests";
  return s;
}

bool GlobalNameSpec::operator<(const GlobalNameSpec& other) const {
  // If either side has the default index of -1, the comparison falls through to the fields below.
  if (_sortIndex >= 0 && other._sortIndex >= 0) return _sortIndex < other._sortIndex;
  // std::tie compares field by field: usage counts 3 and 5 put the 3 first, and only equal counts
  // go on to compare detector, name, mode and timestamp. _hasTimestamp is not compared, so a spec
  // with no timestamp ties with one that has an empty timestamp.
  return std::tie(_usageCount, _detectorId, _configName, _dcmOperatingMode, _timestamp) <
         std::tie(other._usageCount, other._detectorId, other._configName, other._dcmOperatingMode, other._timestamp);
}

}  // namespace daqconfig
}  // namespace dbutils
