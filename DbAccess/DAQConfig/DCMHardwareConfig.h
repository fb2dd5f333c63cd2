#ifndef DBACCESS_DAQCONFIG_DCMHARDWARECONFIG_H
#define DBACCESS_DAQCONFIG_DCMHARDWARECONFIG_H

#include <cstdint>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>
#include <boost/thread/mutex.hpp>

#include "DbAccess/DAQConfig/ASICRegisterValueSet.h"
#include "DbAccess/DAQConfig/FEBPulserParameterSet.h"
#include "DbAccess/DAQConfig/GlobalNameSpec.h"
#include "DbAccess/DAQConfig/SubsystemNameSpec.h"

namespace dbutils {
namespace daqconfig {

// The hardware configuration of one DCM ("DCMApplication", "hardware"): 14
// inheriting tables read over the configuration's ancestry. May be created
// empty and loaded later, possibly on another thread: the loaded values,
// _hasValidData and _primarySubsystemConfigId are guarded by _dataMutex.
// Derived classes read the values.
class DCMHardwareConfig {
 public:
  DCMHardwareConfig(const std::vector<int64_t>& subsystemConfigIdList, const std::string& dcmName,
                    bool loadDataImmediately);
  DCMHardwareConfig(const SubsystemNameSpec& nameSpec, const std::string& dcmName, bool loadDataImmediately);
  DCMHardwareConfig(const GlobalNameSpec& nameSpec, const std::string& dcmName, bool loadDataImmediately);
  DCMHardwareConfig(const int64_t& globalConfigId, const std::string& dcmName, bool loadDataImmediately);
  virtual ~DCMHardwareConfig() = default;

  // Loads (again) from the kept ancestry: the per-FEB lists are emptied
  // first; an empty ancestry changes nothing. A value that does not convert
  // throws boost::bad_lexical_cast with _hasValidData unchanged.
  void loadData();
  virtual bool hasValidData() const;
  int64_t getPrimarySubsystemConfigId() const;
  // Enabled pixels (bits 0..31 of the pixel mask) of the enabled FEBs.
  int getEnabledPixelCount() const;

 protected:
  typedef boost::shared_ptr<std::vector<int16_t>> PixelValueListPtr;

  std::string _dcmName;
  std::vector<int64_t> _subsystemConfigIdList;
  bool _hasValidData = false;
  int64_t _primarySubsystemConfigId = -1;
  mutable boost::mutex _dataMutex;
  int32_t _microsliceTimeLength = 0;
  std::string _dcmFPGAMode;
  std::string _dcmFirmwareLocation;
  int32_t _forceDCMFirmwareProgramming = 0;
  std::string _febFirmwareLocation;
  int32_t _forceFEBFirmwareProgramming = 0;
  int64_t _febEnableMask = 0;
  int32_t _dcmReadTimeout = 0;
  int32_t _useMemoryMappedBuffer = 0;
  int16_t _timingSystemEnable = 0;
  int16_t _timingSystemPort = 0;
  int32_t _tduFirmwareVersion = 0;
  int16_t _timingHistoryEnable = 0;
  int32_t _fpgaLinkTimeout = 0;
  int32_t _doDCMFPGAReset = 0;
  int32_t _nanoSliceVersion = 0;
  int16_t _numberOfHwConfigAttempts = 0;
  std::vector<int32_t> _pixelEnableList;
  std::vector<ASICRegisterValueSet> _asicRegisterValueList;
  std::vector<int16_t> _dsoPointsPerPixelList;
  std::vector<FEBPulserParameterSet> _pulserParameterList;
  std::vector<PixelValueListPtr> _pixelOffsetArray;
  std::vector<PixelValueListPtr> _pixelThresholdArray;

 private:
  template <typename Form>
  void _construct(const Form& form, bool loadDataImmediately);
  // The fourteen steps; called with _dataMutex held.
  bool _fetchAllData(const std::vector<int64_t>& subsystemConfigIdList, const std::string& dcmName);
};

}  // namespace daqconfig
}  // namespace dbutils

#endif
