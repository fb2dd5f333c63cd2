#ifndef DBACCESS_DAQCONFIG_DDTCONNECTCONFIG_H
#define DBACCESS_DAQCONFIG_DDTCONNECTCONFIG_H

#include <cstdint>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "DbAccess/DAQConfig/ConfigDataTree.h"
#include "DbAccess/DAQConfig/GlobalNameSpec.h"
#include "DbAccess/DAQConfig/SubsystemNameSpec.h"

namespace dbutils {
namespace daqconfig {

// The per-host connection parameters of the data-driven-trigger manager
// ("DDTManager", "connections"): one inheriting table kept as a tree keyed by
// host name ("default" for the default row), which derived classes read.
class DDTConnectConfig {
 public:
  explicit DDTConnectConfig(const std::vector<int64_t>& subsystemConfigIdList);
  explicit DDTConnectConfig(const SubsystemNameSpec& nameSpec);
  explicit DDTConnectConfig(const GlobalNameSpec& nameSpec);
  explicit DDTConnectConfig(const int64_t& globalConfigId);
  virtual ~DDTConnectConfig() = default;

  virtual bool hasValidData() const { return _hasValidData; }
  int64_t getPrimarySubsystemConfigId() const { return _primarySubsystemConfigId; }

 protected:
  bool _hasValidData = false;
  int64_t _primarySubsystemConfigId = -1;
  // Null until a configuration was found; kept even when not valid.
  boost::shared_ptr<ConfigDataTree> _ddtConfigDataTree;

 private:
  template <typename Form>
  void _construct(const Form& form);
  bool _fetchAllData(const std::vector<int64_t>& subsystemConfigIdList);
};

}  // namespace daqconfig
}  // namespace dbutils

#endif
