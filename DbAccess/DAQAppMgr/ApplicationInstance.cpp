/*
 * Builds and compares configured DAQ application entries. The constructor stores the names, the
 * shared type and host pointers, the enabled flag and the monitoring period. It gives each new
 * instance its own empty parameter set. Equality and ordering both use only the three names and
 * the enabled flag, so two instances are equal exactly when neither orders before the other.
 */
#include "DbAccess/DAQAppMgr/ApplicationInstance.h"

#include <tuple>

namespace dbutils {
namespace daqappmgr {

ApplicationInstance::ApplicationInstance(const std::string& appName, const std::string& typeName,
                                         const std::string& hostName, const boost::shared_ptr<ApplicationType>& typePtr,
                                         const boost::shared_ptr<Host>& hostPtr, const bool& isEnabled,
                                         const int32_t& monitorMSec)
    : _appName(appName),
      _typeName(typeName),
      _hostName(hostName),
      _typePtr(typePtr),
      _hostPtr(hostPtr),
      _additionalParams(new SimpleParameterSet()),
      _isEnabled(isEnabled),
      _monitorMSec(monitorMSec) {}

bool ApplicationInstance::operator==(const ApplicationInstance& other) const {
  return std::tie(_isEnabled, _appName, _typeName, _hostName) ==
         std::tie(other._isEnabled, other._appName, other._typeName, other._hostName);
}

// The names order first, app then type then host. The enabled flag only breaks ties, with false
// before true.
bool ApplicationInstance::operator<(const ApplicationInstance& other) const {
  return std::tie(_appName, _typeName, _hostName, _isEnabled) <
         std::tie(other._appName, other._typeName, other._hostName, other._isEnabled);
}

}  // namespace daqappmgr
}  // namespace dbutils
