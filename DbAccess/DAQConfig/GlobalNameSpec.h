#ifndef DBACCESS_DAQCONFIG_GLOBALNAMESPEC_H
#define DBACCESS_DAQCONFIG_GLOBALNAMESPEC_H

#include <cstdint>
#include <string>

namespace dbutils {
namespace daqconfig {

// A named global configuration by its name fields, optionally bound to a
// point in time.
class GlobalNameSpec {
 public:
  GlobalNameSpec(const std::string& configName, const std::string& dcmOperatingMode, const std::string& detectorId);
  // An empty timestamp text still counts as a timestamp.
  GlobalNameSpec(const std::string& configName, const std::string& dcmOperatingMode, const std::string& detectorId,
                 const std::string& timestamp);

  std::string getConfigName() const { return _configName; }
  std::string getDCMOpMode() const { return _dcmOperatingMode; }
  std::string getDetectorId() const { return _detectorId; }
  bool hasTimestamp() const { return _hasTimestamp; }
  std::string getTimestamp() const { return _timestamp; }
  bool skipInvalidStateTest() const { return _skipInvalidStateTest; }
  bool isSlowControlsConfiguration() const { return _isSlowControlsConfig; }
  bool isDAQConfiguration() const { return !_isSlowControlsConfig; }
  int32_t getUsageCount() const { return _usageCount; }
  int32_t getSortIndex() const { return _sortIndex; }

  void skipInvalidStateTest(bool setting) { _skipInvalidStateTest = setting; }
  void isSlowControlsConfiguration(bool setting) { _isSlowControlsConfig = setting; }
  void isDAQConfiguration(bool setting) { _isSlowControlsConfig = !setting; }
  void setUsageCount(int32_t count) { _usageCount = count; }
  void setSortIndex(int32_t index) { _sortIndex = index; }

  // Seven lines (eight with the skip flag), each indented by overallIndent
  // spaces when it is above 0; no newline after the last.
  std::string toString(int32_t overallIndent) const;

  // By sort index when both have one (0 or more); else by usage count,
  // detector, name, mode and timestamp. The flags take no part.
  bool operator<(const GlobalNameSpec& other) const;

 private:
  std::string _configName;
  std::string _dcmOperatingMode;
  std::string _detectorId;
  bool _hasTimestamp;
  std::string _timestamp;
  bool _skipInvalidStateTest = false;
  bool _isSlowControlsConfig = false;
  int32_t _usageCount = 0;
  int32_t _sortIndex = -1;
};

}  // namespace daqconfig
}  // namespace dbutils

#endif
