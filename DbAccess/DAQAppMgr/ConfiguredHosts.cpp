/*
 * Keeps hosts in a list that the constructor never fills. Only the protected _addHost appends to
 * it and sets the valid flag. getHostByName scans in order and returns the first host with that
 * name.
 */
#include "DbAccess/DAQAppMgr/ConfiguredHosts.h"

namespace dbutils {
namespace daqappmgr {

ConfiguredHosts::ConfiguredHosts(const std::string& /*detectorName*/, int /*partitionNumber*/,
                                 const bool& /*useDBData*/) {}

boost::shared_ptr<Host> ConfiguredHosts::getHostByName(const std::string& name) const {
  if (!_hasValidData) return {};
  for (const auto& host : _hostList)
    if (host->getHostName() == name) return host;
  return {};
}

void ConfiguredHosts::_addHost(const boost::shared_ptr<Host>& hostPtr) {
  if (!hostPtr) return;
  _hostList.push_back(hostPtr);
  _hasValidData = true;
}

}  // namespace daqappmgr
}  // namespace dbutils
