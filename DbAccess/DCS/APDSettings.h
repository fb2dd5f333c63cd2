#ifndef DBACCESS_DCS_APDSETTINGS_H
#define DBACCESS_DCS_APDSETTINGS_H

#include <cstdint>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "DbAccess/DAQConfig/ConfigDataTree.h"
#include "DbAccess/DAQConfig/GlobalNameSpec.h"
#include "DbAccess/DAQConfig/SubsystemNameSpec.h"

namespace dbutils {
namespace dcs {

// The APD settings of a list of DCMs from the slow-controls subsystem
// configuration "APDHardware"/"slowcontrols": temperatures, cooling masks,
// high voltages, dry-air channels and alarm thresholds. Everything is loaded
// by the constructor; accessors are false, with the out-argument untouched,
// when a tree is missing or invalid, no value is found, or the stored value
// does not convert.
class APDSettings {
 public:
  static const std::string WARM_COOLING_STATE;  // "warm"
  static const std::string COLD_COOLING_STATE;  // "cold"

  APDSettings(const int64_t& globalConfigId, const std::vector<std::string>& dcmList);
  APDSettings(daqconfig::GlobalNameSpec nameSpec, const std::vector<std::string>& dcmList);
  APDSettings(daqconfig::SubsystemNameSpec nameSpec, const std::vector<std::string>& dcmList);
  virtual ~APDSettings() = default;

  virtual bool hasValidData() const { return _hasValidData; }

  bool getTemperature(const std::string& dcm, const int& feb, int& temperature) const;
  bool getTemperature(const std::string& dcm, const int& feb, double& temperature) const;
  bool getTemperatures(const std::string& dcm, std::vector<int>& temperatureList) const;
  bool getTemperatures(const std::string& dcm, std::vector<double>& temperatureList) const;

  bool getCoolingEnableFlag(const std::string& dcm, const int& feb, bool& enabled) const;
  bool getTemperatureEnable(const std::string& dcm, const int& feb, bool& enabled) const;
  bool getCoolingEnableMask(const std::string& dcm, int64_t& mask) const;
  bool getTemperatureEnableMask(const std::string& dcm, int64_t& mask) const;

  bool getVoltage(const std::string& dcm, const int& feb, int& voltage) const;
  bool getVoltage(const std::string& dcm, const int& feb, const std::string& coolingState, int& voltage) const;
  bool getVoltages(const std::string& dcm, std::vector<int>& voltageList) const;
  bool getVoltages(const std::string& dcm, const std::string& coolingState, std::vector<int>& voltageList) const;

  bool getDryAirChannel(const std::string& dcm, const int& feb, int& channel) const;
  bool getDryAirChannels(const std::string& dcm, std::vector<int>& channelList) const;

  // thresholdType names the data column: "hihi", "hilo", "lohi" or "lolo".
  bool getAlarmThreshold(const std::string& dcm, const int& feb, const std::string& pvName,
                         const std::string& thresholdType, double& threshold) const;

 private:
  typedef boost::shared_ptr<daqconfig::ConfigDataTree> TreePtr;

  void _loadFor(bool found, const std::vector<int64_t>& ancestry, const std::vector<std::string>& dcmList);
  bool _fetchAllData(const std::vector<int64_t>& ancestry);

  std::vector<std::string> _dcmList;
  bool _hasValidData = false;
  TreePtr _temperatureDataSet;
  TreePtr _enableMaskDataSet;
  TreePtr _hvAdjustDataSet;
  TreePtr _dryAirChannelDataSet;
  TreePtr _alarmThresholdDataSet;
};

}  // namespace dcs
}  // namespace dbutils

#endif
