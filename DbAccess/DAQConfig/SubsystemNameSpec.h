#ifndef DBACCESS_DAQCONFIG_SUBSYSTEMNAMESPEC_H
#define DBACCESS_DAQCONFIG_SUBSYSTEMNAMESPEC_H

#include <cstdint>
#include <string>

namespace dbutils {
namespace daqconfig {

// A named subsystem configuration by its name fields, subsystem name and
// configuration type, optionally bound to a point in time. Lookups by it
// always require the valid state.
class SubsystemNameSpec {
 public:
  // Values of the subsystemname and configtype columns.
  static const std::string DAQMONITOR_SUBSYSTEM_NAME;
  static const std::string DCM_SUBSYSTEM_NAME;
  static const std::string DL_SUBSYSTEM_NAME;
  static const std::string GT_SUBSYSTEM_NAME;
  static const std::string SM_SUBSYSTEM_NAME;
  static const std::string DDT_SUBSYSTEM_NAME;
  static const std::string TDUMANAGER_SUBSYSTEM_NAME;
  static const std::string BNEVB_SUBSYSTEM_NAME;
  static const std::string CONNECT_CONFIG_TYPE;
  static const std::string HARDWARE_CONFIG_TYPE;
  static const std::string RUN_CONFIG_TYPE;

  SubsystemNameSpec(const std::string& configName, const std::string& dcmOperatingMode, const std::string& detectorId,
                    const std::string& subsystemName, const std::string& configType);
  SubsystemNameSpec(const std::string& configName, const std::string& dcmOperatingMode, const std::string& detectorId,
                    const std::string& subsystemName, const std::string& configType, const std::string& timestamp);

  std::string getConfigName() const { return _configName; }
  std::string getDCMOpMode() const { return _dcmOperatingMode; }
  std::string getDetectorId() const { return _detectorId; }
  std::string getSubsystemName() const { return _subsystemName; }
  std::string getConfigType() const { return _configType; }
  bool hasTimestamp() const { return _hasTimestamp; }
  std::string getTimestamp() const { return _timestamp; }
  bool isSlowControlsConfiguration() const { return _isSlowControlsConfig; }
  bool isDAQConfiguration() const { return !_isSlowControlsConfig; }
  int32_t getUsageCount() const { return _usageCount; }
  int32_t getSortIndex() const { return _sortIndex; }

  void isSlowControlsConfiguration(bool setting) { _isSlowControlsConfig = setting; }
  void isDAQConfiguration(bool setting) { _isSlowControlsConfig = !setting; }
  void setUsageCount(int32_t count) { _usageCount = count; }
  void setSortIndex(int32_t index) { _sortIndex = index; }

  // Nine lines, each indented by overallIndent spaces when it is above 0;
  // no newline after the last.
  std::string toString(int32_t overallIndent) const;

  // By sort index when both have one (0 or more); else by usage count,
  // detector, subsystem, type, name, mode and timestamp.
  bool operator<(const SubsystemNameSpec& other) const;

 private:
  std::string _configName;
  std::string _dcmOperatingMode;
  std::string _detectorId;
  std::string _subsystemName;
  std::string _configType;
  bool _hasTimestamp;
  std::string _timestamp;
  bool _isSlowControlsConfig = false;
  int32_t _usageCount = 0;
  int32_t _sortIndex = -1;
};

}  // namespace daqconfig
}  // namespace dbutils

#endif
