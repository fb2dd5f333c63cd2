#ifndef DBACCESS_DAQAPPMGR_APPLICATIONINSTANCE_H
#define DBACCESS_DAQAPPMGR_APPLICATIONINSTANCE_H

#include <cstdint>
#include <string>

#include <boost/shared_ptr.hpp>

#include "DbAccess/DAQAppMgr/ApplicationType.h"
#include "DbAccess/DAQAppMgr/Host.h"
#include "DbAccess/SimpleParameterSet.h"

namespace dbutils {
namespace daqappmgr {

// One configured DAQ application: its name, type and host, whether it is
// enabled, its monitoring period and the further columns of its map row.
// Copies share the type, host and parameter set.
class ApplicationInstance {
 public:
  ApplicationInstance(const std::string& appName, const std::string& typeName, const std::string& hostName,
                      const boost::shared_ptr<ApplicationType>& typePtr, const boost::shared_ptr<Host>& hostPtr,
                      const bool& isEnabled, const int32_t& monitorMSec);

  std::string getAppName() const { return _appName; }
  std::string getTypeName() const { return _typeName; }
  std::string getHostName() const { return _hostName; }
  boost::shared_ptr<ApplicationType> getTypePtr() const { return _typePtr; }
  boost::shared_ptr<Host> getHostPtr() const { return _hostPtr; }
  boost::shared_ptr<SimpleParameterSet> getParameterSet() const { return _additionalParams; }
  bool isEnabled() const { return _isEnabled; }
  int32_t getMonitorMSec() const { return _monitorMSec; }

  void setTypePtr(const boost::shared_ptr<ApplicationType>& typePtr) { _typePtr = typePtr; }
  void setHostPtr(const boost::shared_ptr<Host>& hostPtr) { _hostPtr = hostPtr; }
  void setParameterSet(const boost::shared_ptr<SimpleParameterSet>& params) { _additionalParams = params; }

  // Names and the enabled flag only: pointers, parameters and period are ignored.
  bool operator==(const ApplicationInstance& other) const;
  bool operator!=(const ApplicationInstance& other) const { return !(*this == other); }
  bool operator<(const ApplicationInstance& other) const;

 private:
  std::string _appName;
  std::string _typeName;
  std::string _hostName;
  boost::shared_ptr<ApplicationType> _typePtr;
  boost::shared_ptr<Host> _hostPtr;
  boost::shared_ptr<SimpleParameterSet> _additionalParams;
  bool _isEnabled;
  int32_t _monitorMSec;
};

}  // namespace daqappmgr
}  // namespace dbutils

#endif
