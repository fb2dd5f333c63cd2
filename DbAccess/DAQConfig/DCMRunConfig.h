/*
 * Holds one DCM's run parameters, filled once by whichever constructor is used; the public
 * interface has no setter.
 */
#ifndef DBACCESS_DAQCONFIG_DCMRUNCONFIG_H
#define DBACCESS_DAQCONFIG_DCMRUNCONFIG_H

#include <cstdint>
#include <string>
#include <vector>

#include "DbAccess/DAQConfig/GlobalNameSpec.h"
#include "DbAccess/DAQConfig/SubsystemNameSpec.h"

namespace dbutils {
namespace daqconfig {

// The run parameters of one DCM ("DCMApplication", "run"), read in the
// constructor from three inheriting tables. Derived classes read the values
// without a getter.
class DCMRunConfig {
 public:
  // The four forms name the configuration by ancestry id list, subsystem name spec, global name
  // spec or global configuration id; all of them take the DCM name used for the per-DCM rows.
  DCMRunConfig(const std::vector<int64_t>& subsystemConfigIdList, const std::string& dcmName);
  DCMRunConfig(const SubsystemNameSpec& nameSpec, const std::string& dcmName);
  DCMRunConfig(const GlobalNameSpec& nameSpec, const std::string& dcmName);
  DCMRunConfig(const int64_t& globalConfigId, const std::string& dcmName);
  virtual ~DCMRunConfig() = default;

  // False when no configuration was found or when the table read reported failure.
  virtual bool hasValidData() const { return _hasValidData; }
  // -1 when no configuration was found.
  int64_t getPrimarySubsystemConfigId() const { return _primarySubsystemConfigId; }
  // This is the only run parameter with a public getter.
  int32_t getMilliSliceTimeLength() const { return _millisliceTimeLength; }

 protected:
  bool _hasValidData = false;
  int64_t _primarySubsystemConfigId = -1;
  int32_t _millisliceTimeLength = 0;
  std::string _milliSliceMode;
  int32_t _milliSliceCalculateCheckSum = 0;
  int32_t _corruptMessageLimit = 0;
  int32_t _corruptMessageResetCount = 0;
  int32_t _monitorMetricSendTimeInterval = 0;
  int32_t _monitorCtrlRegGeneralStatus = 0;
  int32_t _numberOfReadAttempts = 0;
  int32_t _maxAllowedDelayInMilliSec = 0;
  int32_t _monitorFEBStatusTimeInterval = 0;
  int32_t _monitorFEBStatusLimit = 0;

 private:
  template <typename Form>
  void _construct(const Form& form, const std::string& dcmName);
  bool _fetchAllData(const std::vector<int64_t>& subsystemConfigIdList, const std::string& dcmName);
};

}  // namespace daqconfig
}  // namespace dbutils

#endif
