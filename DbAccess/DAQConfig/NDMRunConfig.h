#ifndef DBACCESS_DAQCONFIG_NDMRUNCONFIG_H
#define DBACCESS_DAQCONFIG_NDMRUNCONFIG_H

#include <cstdint>
#include <string>
#include <vector>

#include "DbAccess/DAQConfig/GlobalNameSpec.h"
#include "DbAccess/DAQConfig/SubsystemNameSpec.h"

namespace dbutils {
namespace daqconfig {

// The DAQ monitor's two directories ("DaqMonitor", "run"), inherited through
// a tree without selectors: the first row of the nearest configuration that
// has one. A NULL directory reads as "" and counts as found.
class NDMRunConfig {
 public:
  explicit NDMRunConfig(const std::vector<int64_t>& subsystemConfigIdList);
  explicit NDMRunConfig(const SubsystemNameSpec& nameSpec);
  explicit NDMRunConfig(const GlobalNameSpec& nameSpec);
  explicit NDMRunConfig(const int64_t& globalConfigId);
  virtual ~NDMRunConfig() = default;

  virtual bool hasValidData() const { return _hasValidData; }
  int64_t getPrimarySubsystemConfigId() const { return _primarySubsystemConfigId; }
  std::string getRRDRootDir() const { return _rrdRootDir; }
  std::string getThresholdDir() const { return _thresholdDir; }

 protected:
  bool _hasValidData = false;
  int64_t _primarySubsystemConfigId = -1;
  std::string _rrdRootDir;
  std::string _thresholdDir;

 private:
  template <typename Form>
  void _construct(const Form& form);
  bool _fetchAllData(const std::vector<int64_t>& subsystemConfigIdList);
};

}  // namespace daqconfig
}  // namespace dbutils

#endif
