/*
 * Loads APD slow-controls settings for a list of DCMs and answers per-DCM, per-FEB lookups from
 * them. Each constructor resolves a configuration ancestry, from a global id, a global name or a
 * subsystem name, and hands it to _loadFor, which sorts the DCMs and has _fetchAllData build five
 * ConfigDataTree members over that ancestry. Every getter first checks its own tree, then asks for
 * the effective value under its keys; a stored text that fails to convert counts as a miss. The
 * list getters fill one value per FEB through perFeb. The voltage getters without a cooling state
 * pick warm or cold from the FEB's bit in the cooling enable mask.
 */
#include "DbAccess/DCS/APDSettings.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "DbAccess/DAQConfig/DBColumnParams.h"
#include "DbAccess/DAQConfig/IDSpec.h"
#include "DbAccess/DAQConfig/NamedConfigUtils.h"

namespace dbutils {
namespace dcs {

using daqconfig::ConfigDataSelector;
using daqconfig::ConfigDataTree;
using daqconfig::DBColumnParams;
using daqconfig::IDSpec;
using daqconfig::NamedConfigUtils;

// Cooling-state keys, passed as the first key of the high-voltage tree by the voltage getters that
// choose the state themselves.
const std::string APDSettings::WARM_COOLING_STATE = "warm";
const std::string APDSettings::COLD_COOLING_STATE = "cold";

namespace {

// Subsystem and configuration type used to resolve the ancestry; kTables prefixes every tree's
// definition file.
const std::string kSubsystem = "APDHardware";
const std::string kConfigType = "slowcontrols";
const std::string kTables = "QuorDatabase/tables/DCS/";

// A tree lookup whose stored text does not convert counts as a miss.
template <typename Lookup>
bool converted(Lookup lookup) {
  // Only boost::bad_lexical_cast is turned into false; any other exception from the lookup
  // propagates to the caller.
  try {
    return lookup();
  } catch (const boost::bad_lexical_cast&) {
    return false;
  }
}

// A null tree and a tree without valid data both count as unusable, so getters can test either
// case with one call.
bool validTree(const boost::shared_ptr<ConfigDataTree>& tree) { return tree && tree->hasValidData(); }

// Guards the shift in getCoolingEnableFlag, so that a caller's FEB outside the id range never
// becomes a shift count.
bool febInRange(int feb) { return feb >= DBColumnParams::LOW_FEB_ID && feb <= DBColumnParams::HIGH_FEB_ID; }

// Fills the list with FEBs 0..63 in order; false at the first miss.
template <typename T, typename One>
bool perFeb(std::vector<T>& list, One one) {
  // Cleared first and appended in FEB order, so after a miss the list holds only the FEBs before
  // it.
  list.clear();
  for (int feb = DBColumnParams::LOW_FEB_ID; feb <= DBColumnParams::HIGH_FEB_ID; ++feb) {
    // Value-initialised for each FEB, so a lookup that writes nothing still pushes zero or false
    // rather than a stale value.
    T value{};
    if (!one(feb, value)) return false;
    list.push_back(value);
  }
  return true;
}

}  // namespace

// The IDSpec marks the id as a global slow-controls id; the ancestry is looked up under this
// subsystem and configuration type.
APDSettings::APDSettings(const int64_t& globalConfigId, const std::vector<std::string>& dcmList) {
  std::vector<int64_t> ancestry;
  const IDSpec idSpec(globalConfigId, IDSpec::GLOBAL, IDSpec::SLOWCONTROLS);
  _loadFor(NamedConfigUtils::getSubsystemConfigIdAncestryFromGlobalId(idSpec, kSubsystem, kConfigType, ancestry),
           ancestry, dcmList);
}

// nameSpec is taken by value so that it can be marked as a slow-controls name; the && skips the
// ancestry lookup when no subsystem id is found.
APDSettings::APDSettings(daqconfig::GlobalNameSpec nameSpec, const std::vector<std::string>& dcmList) {
  nameSpec.isSlowControlsConfiguration(true);
  int64_t subsystemId = 0;
  std::vector<int64_t> ancestry;
  const bool found =
      NamedConfigUtils::getSubsystemConfigIdFromGlobalName(nameSpec, kSubsystem, kConfigType, subsystemId) &&
      NamedConfigUtils::getConfigIdAncestry(IDSpec(subsystemId, IDSpec::SUBSYSTEM, IDSpec::SLOWCONTROLS), ancestry);
  _loadFor(found, ancestry, dcmList);
}

APDSettings::APDSettings(daqconfig::SubsystemNameSpec nameSpec, const std::vector<std::string>& dcmList) {
  nameSpec.isSlowControlsConfiguration(true);
  std::vector<int64_t> ancestry;
  _loadFor(NamedConfigUtils::getSubsystemConfigIdAncestry(nameSpec, ancestry), ancestry, dcmList);
}

// On either early return neither _dcmList nor _hasValidData is set by this method.
void APDSettings::_loadFor(bool found, const std::vector<int64_t>& ancestry, const std::vector<std::string>& dcmList) {
  // Without DCMs there is no dcmname range: no tree, no data.
  if (!found || dcmList.empty()) return;
  _dcmList = dcmList;
  // Sorting makes front() and back() the lowest and highest names for the dcmname range selector;
  // for example {"dcm-b", "dcm-a"} gives the range dcm-a to dcm-b.
  std::sort(_dcmList.begin(), _dcmList.end());
  _hasValidData = _fetchAllData(ancestry);
}

// The five trees in table order, each over the whole lineage; valid only
// when every one of them is.
bool APDSettings::_fetchAllData(const std::vector<int64_t>& ancestry) {
  // One row per tree: the member it fills, its definition file, selector columns placed before
  // dcmname, whether febid follows dcmname, and the data columns read.
  struct TreeRow {
    TreePtr APDSettings::*tree;
    const char* definition;
    std::vector<std::string> selectorsBefore;
    bool withFeb;
    std::vector<std::string> dataColumns;
  };
  // Selector order fixes key order: the high-voltage tree is keyed coolingstate, dcm, feb and the
  // alarm tree pvName, dcm, feb, matching the argument order of the three-key lookups below.
  const TreeRow rows[] = {
      {&APDSettings::_temperatureDataSet, "APDTemperatureSettings.xml", {}, true, {"temperature"}},
      {&APDSettings::_enableMaskDataSet, "DCSFEBEnableMasks.xml", {}, false, {"mask"}},
      {&APDSettings::_hvAdjustDataSet, "APDHighVoltages.xml", {"coolingstate"}, true, {"voltage"}},
      {&APDSettings::_dryAirChannelDataSet, "FEBDryAirChannels.xml", {}, true, {"dryairchannel"}},
      {&APDSettings::_alarmThresholdDataSet,
       "EPICSAlarmThresholds.xml",
       {"pvName"},
       true,
       {"hihi", "hilo", "lohi", "lolo"}},
  };
  // All five trees are built before any validity check, so a getter whose own tree is valid still
  // works when another tree is not.
  for (const TreeRow& row : rows) {
    ConfigDataSelector selector;
    for (const std::string& column : row.selectorsBefore) selector.addSelectionColumn(column);
    selector.addSelectionColumn(DBColumnParams::DCMID_COLUMN_NAME, _dcmList.front(), _dcmList.back());
    if (row.withFeb) selector.addSelectionColumn(DBColumnParams::FEBID_COLUMN_NAME);
    this->*row.tree = TreePtr(new ConfigDataTree(kTables + row.definition, ancestry, selector, row.dataColumns));
  }
  for (const TreeRow& row : rows)
    if (!validTree(this->*row.tree)) return false;
  return true;
}

// Two keys, DCM then FEB, with temperature as the data column.
bool APDSettings::getTemperature(const std::string& dcm, const int& feb, double& temperature) const {
  if (!validTree(_temperatureDataSet)) return false;
  return converted(
      [&] { return _temperatureDataSet->getEffectiveValueFor2Keys(dcm, feb, "temperature", temperature); });
}

bool APDSettings::getTemperature(const std::string& dcm, const int& feb, int& temperature) const {
  double value = 0.0;
  if (!getTemperature(dcm, feb, value)) return false;
  // Truncation toward zero is defined only inside the int range.
  const double truncated = std::trunc(value);
  if (!(truncated >= std::numeric_limits<int>::min() && truncated <= std::numeric_limits<int>::max())) return false;
  temperature = static_cast<int>(truncated);
  return true;
}

bool APDSettings::getTemperatures(const std::string& dcm, std::vector<int>& temperatureList) const {
  return perFeb(temperatureList, [&](int feb, int& value) { return getTemperature(dcm, feb, value); });
}

bool APDSettings::getTemperatures(const std::string& dcm, std::vector<double>& temperatureList) const {
  return perFeb(temperatureList, [&](int feb, double& value) { return getTemperature(dcm, feb, value); });
}

// A one-key lookup by DCM alone: the mask covers every FEB of that DCM.
bool APDSettings::getCoolingEnableMask(const std::string& dcm, int64_t& mask) const {
  if (!validTree(_enableMaskDataSet)) return false;
  return converted([&] { return _enableMaskDataSet->getEffectiveValueFor1Key(dcm, "mask", mask); });
}

bool APDSettings::getTemperatureEnableMask(const std::string& dcm, int64_t& mask) const {
  return getCoolingEnableMask(dcm, mask);
}

// A FEB outside the id range gives enabled = false with a true result; for mask 5, FEBs 0 and 2
// are enabled and FEB 1 is not.
bool APDSettings::getCoolingEnableFlag(const std::string& dcm, const int& feb, bool& enabled) const {
  int64_t mask = 0;
  if (!getCoolingEnableMask(dcm, mask)) return false;
  enabled = febInRange(feb) && (static_cast<uint64_t>(mask) & (uint64_t{1} << feb)) != 0;
  return true;
}

bool APDSettings::getTemperatureEnable(const std::string& dcm, const int& feb, bool& enabled) const {
  return getCoolingEnableFlag(dcm, feb, enabled);
}

bool APDSettings::getVoltage(const std::string& dcm, const int& feb, const std::string& coolingState,
                             int& voltage) const {
  if (!validTree(_hvAdjustDataSet)) return false;
  return converted(
      [&] { return _hvAdjustDataSet->getEffectiveValueFor3Keys(coolingState, dcm, feb, "voltage", voltage); });
}

// If the mask is missing the FEB counts as not cooled and the warm state is used, so only the
// voltage lookup itself can fail.
bool APDSettings::getVoltage(const std::string& dcm, const int& feb, int& voltage) const {
  bool cooled = false;
  const bool cold = getCoolingEnableFlag(dcm, feb, cooled) && cooled;
  return getVoltage(dcm, feb, cold ? COLD_COOLING_STATE : WARM_COOLING_STATE, voltage);
}

// Unlike the single-FEB getter, a missing mask fails the whole list; the mask is read once and
// each FEB's bit picks its state.
bool APDSettings::getVoltages(const std::string& dcm, std::vector<int>& voltageList) const {
  int64_t mask = 0;
  if (!getCoolingEnableMask(dcm, mask)) return false;
  return perFeb(voltageList, [&](int feb, int& value) {
    const bool cold = (static_cast<uint64_t>(mask) & (uint64_t{1} << feb)) != 0;
    return getVoltage(dcm, feb, cold ? COLD_COOLING_STATE : WARM_COOLING_STATE, value);
  });
}

// The given cooling state is used for every FEB, with no mask lookup.
bool APDSettings::getVoltages(const std::string& dcm, const std::string& coolingState,
                              std::vector<int>& voltageList) const {
  return perFeb(voltageList, [&](int feb, int& value) { return getVoltage(dcm, feb, coolingState, value); });
}

// Two keys, DCM then FEB, with dryairchannel as the data column.
bool APDSettings::getDryAirChannel(const std::string& dcm, const int& feb, int& channel) const {
  if (!validTree(_dryAirChannelDataSet)) return false;
  return converted(
      [&] { return _dryAirChannelDataSet->getEffectiveValueFor2Keys(dcm, feb, "dryairchannel", channel); });
}

bool APDSettings::getDryAirChannels(const std::string& dcm, std::vector<int>& channelList) const {
  return perFeb(channelList, [&](int feb, int& value) { return getDryAirChannel(dcm, feb, value); });
}

// thresholdType names the data column, so it must be one of hihi, hilo, lohi or lolo to be found.
bool APDSettings::getAlarmThreshold(const std::string& dcm, const int& feb, const std::string& pvName,
                                    const std::string& thresholdType, double& threshold) const {
  if (!validTree(_alarmThresholdDataSet)) return false;
  return converted(
      [&] { return _alarmThresholdDataSet->getEffectiveValueFor3Keys(pvName, dcm, feb, thresholdType, threshold); });
}

}  // namespace dcs
}  // namespace dbutils
