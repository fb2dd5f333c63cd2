#ifndef DBACCESS_DAQAPPMGR_HOST_H
#define DBACCESS_DAQAPPMGR_HOST_H

#include <string>

namespace dbutils {
namespace daqappmgr {

// A computer that runs DAQ applications.
class Host {
 public:
  static const std::string MANAGER_NODE_TYPE;  // "manager"
  static const std::string FARM_NODE_TYPE;     // "farm"
  static const std::string REAL_DCM_TYPE;      // "dcm"

  Host(const std::string& hostName, const std::string& hostType, const std::string& sshUserName, const bool& ppcFlag,
       const bool& noKerberosFlag);

  std::string getHostName() const { return _hostName; }
  std::string getHostType() const { return _hostType; }
  std::string getSshUserName() const { return _sshUserName; }
  bool isPPC() const { return _ppcFlag; }
  bool noKerberos() const { return _noKerberosFlag; }

  bool operator==(const Host& other) const;
  bool operator!=(const Host& other) const { return !(*this == other); }
  // By host name, host type, ssh user name, then the two flags.
  bool operator<(const Host& other) const;

 private:
  std::string _hostName;
  std::string _hostType;
  std::string _sshUserName;
  bool _ppcFlag;
  bool _noKerberosFlag;
};

}  // namespace daqappmgr
}  // namespace dbutils

#endif
