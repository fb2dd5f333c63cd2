/*
 * Declares a reader for one double, the pool size in seconds. It can be built from any of four
 * forms of configuration reference: a subsystem configuration id list, a subsystem name spec, a
 * global name spec, or a global configuration id.
 */
#ifndef DBACCESS_DAQCONFIG_BNEVBRUNCONFIG_H
#define DBACCESS_DAQCONFIG_BNEVBRUNCONFIG_H

#include <cstdint>
#include <string>
#include <vector>

#include "DbAccess/DAQConfig/GlobalNameSpec.h"
#include "DbAccess/DAQConfig/SubsystemNameSpec.h"

namespace dbutils {
namespace daqconfig {

// The buffer-node event builder's pool size ("BufferNodeEVB", "run"): the
// one row of the configuration itself. Every database problem ends invalid.
class BNEVBRunConfig {
 public:
  explicit BNEVBRunConfig(const std::vector<int64_t>& subsystemConfigIdList);
  explicit BNEVBRunConfig(const SubsystemNameSpec& nameSpec);
  explicit BNEVBRunConfig(const GlobalNameSpec& nameSpec);
  explicit BNEVBRunConfig(const int64_t& globalConfigId);
  virtual ~BNEVBRunConfig() = default;

  virtual bool hasValidData() const { return _hasValidData; }
  int64_t getPrimarySubsystemConfigId() const { return _primarySubsystemConfigId; }
  double getPoolSizeSeconds() const { return _poolSizeSeconds; }

 protected:
  // These start as false, -1 and 0.0; check hasValidData before using the other two values.
  bool _hasValidData = false;
  int64_t _primarySubsystemConfigId = -1;
  double _poolSizeSeconds = 0.0;

 private:
  template <typename Form>
  void _construct(const Form& form);
  bool _fetchAllData(const std::vector<int64_t>& subsystemConfigIdList);
  bool _fetchSystemData(const std::string& tableDefinitionFileName, int64_t subsystemConfigId);
};

}  // namespace daqconfig
}  // namespace dbutils

#endif
