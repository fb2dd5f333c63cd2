/*
 * Defines the host node-type constants and Host's value semantics. Equality and ordering both tie
 * all five fields, so two hosts are equal only when name, type, ssh user and both flags all match.
 */
#include "DbAccess/DAQAppMgr/Host.h"

#include <tuple>

namespace dbutils {
namespace daqappmgr {

const std::string Host::MANAGER_NODE_TYPE = "manager";
const std::string Host::FARM_NODE_TYPE = "farm";
const std::string Host::REAL_DCM_TYPE = "dcm";

Host::Host(const std::string& hostName, const std::string& hostType, const std::string& sshUserName,
           const bool& ppcFlag, const bool& noKerberosFlag)
    : _hostName(hostName),
      _hostType(hostType),
      _sshUserName(sshUserName),
      _ppcFlag(ppcFlag),
      _noKerberosFlag(noKerberosFlag) {}

bool Host::operator==(const Host& other) const {
  return std::tie(_hostName, _hostType, _sshUserName, _ppcFlag, _noKerberosFlag) ==
         std::tie(other._hostName, other._hostType, other._sshUserName, other._ppcFlag, other._noKerberosFlag);
}

// Lexicographic: a later field decides only when all earlier ones tie, so "h1" precedes "h2"
// whatever the type, and for the flags false comes before true.
bool Host::operator<(const Host& other) const {
  return std::tie(_hostName, _hostType, _sshUserName, _ppcFlag, _noKerberosFlag) <
         std::tie(other._hostName, other._hostType, other._sshUserName, other._ppcFlag, other._noKerberosFlag);
}

}  // namespace daqappmgr
}  // namespace dbutils
