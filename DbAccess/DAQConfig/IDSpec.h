#ifndef DBACCESS_DAQCONFIG_IDSPEC_H
#define DBACCESS_DAQCONFIG_IDSPEC_H

#include <cstdint>

namespace dbutils {
namespace daqconfig {

// A named configuration by its id in a names table, with its level (global
// or subsystem) and its table pair (DAQ or slow controls).
class IDSpec {
 public:
  // Fixed underlying types, so that any level or system value is defined.
  enum CONFIG_LEVEL : int { GLOBAL = 0, SUBSYSTEM = 1 };
  enum MAJOR_SYSTEM_TYPE : int { DAQ = 0, SLOWCONTROLS = 1 };

  // Any level other than SUBSYSTEM counts as GLOBAL, any system other than
  // SLOWCONTROLS as DAQ.
  IDSpec(const int64_t& configId, CONFIG_LEVEL globalOrSubsystem, MAJOR_SYSTEM_TYPE daqOrSlowControls);

  int64_t getConfigId() const { return _configId; }
  bool isGlobalConfiguration() const { return !_isSubsystemConfig; }
  bool isSubsystemConfiguration() const { return _isSubsystemConfig; }
  bool isDAQConfiguration() const { return !_isSlowControlsConfig; }
  bool isSlowControlsConfiguration() const { return _isSlowControlsConfig; }

  void isGlobalConfiguration(bool setting) { _isSubsystemConfig = !setting; }
  void isSubsystemConfiguration(bool setting) { _isSubsystemConfig = setting; }
  void isDAQConfiguration(bool setting) { _isSlowControlsConfig = !setting; }
  void isSlowControlsConfiguration(bool setting) { _isSlowControlsConfig = setting; }

 private:
  int64_t _configId;
  bool _isSubsystemConfig;
  bool _isSlowControlsConfig;
};

}  // namespace daqconfig
}  // namespace dbutils

#endif
