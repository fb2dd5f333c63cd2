/*
 * Loads one DCM's hardware configuration in two phases: construction resolves and keeps the
 * configuration's ancestry through ReaderLookup::find, and loadData, run at once or later, empties
 * the per-FEB lists and hands fourteen table steps to TreeSteps::run. Each step names a table
 * definition file, a key scope (system-wide, per DCM, per DCM and FEB, or per pixel) and its
 * columns. Collected columns also carry a callback that appends each row or each pixel list to a
 * member. loadData and every getter take _dataMutex, so a reader on another thread waits for a
 * load in progress instead of seeing half-filled lists.
 */
#include "DbAccess/DAQConfig/DCMHardwareConfig.h"

#include <bitset>

#include "DbAccess/DAQConfig/DBColumnParams.h"
#include "DbAccess/DAQConfig/internal/ReaderLookup.h"
#include "DbAccess/DAQConfig/internal/TreeSteps.h"

namespace dbutils {
namespace daqconfig {

namespace {
// These helpers narrow a step's number to the member's width with a plain static_cast, with no
// range check.
int16_t int16(const StepValue& value) { return static_cast<int16_t>(value.number); }
int32_t int32(const StepValue& value) { return static_cast<int32_t>(value.number); }
}  // namespace

template <typename Form>
void DCMHardwareConfig::_construct(const Form& form, bool loadDataImmediately) {
  // On a failed lookup the list stays empty, so no load can pass off values
  // that ignore missing ancestors as valid.
  ReaderLookup::find(form, SubsystemNameSpec::DCM_SUBSYSTEM_NAME, SubsystemNameSpec::HARDWARE_CONFIG_TYPE,
                     _subsystemConfigIdList);
  // With false nothing is read yet: hasValidData stays false and the primary id stays -1 until
  // loadData is called.
  if (loadDataImmediately) loadData();
}

// _dcmName is set in the initializer list because _construct may call loadData, which passes the
// name on to the fetch.
DCMHardwareConfig::DCMHardwareConfig(const std::vector<int64_t>& subsystemConfigIdList, const std::string& dcmName,
                                     bool loadDataImmediately)
    : _dcmName(dcmName) {
  _construct(subsystemConfigIdList, loadDataImmediately);
}
DCMHardwareConfig::DCMHardwareConfig(const SubsystemNameSpec& nameSpec, const std::string& dcmName,
                                     bool loadDataImmediately)
    : _dcmName(dcmName) {
  _construct(nameSpec, loadDataImmediately);
}
DCMHardwareConfig::DCMHardwareConfig(const GlobalNameSpec& nameSpec, const std::string& dcmName,
                                     bool loadDataImmediately)
    : _dcmName(dcmName) {
  _construct(nameSpec, loadDataImmediately);
}
DCMHardwareConfig::DCMHardwareConfig(const int64_t& globalConfigId, const std::string& dcmName,
                                     bool loadDataImmediately)
    : _dcmName(dcmName) {
  _construct(globalConfigId, loadDataImmediately);
}

void DCMHardwareConfig::loadData() {
  boost::unique_lock<boost::mutex> lock(_dataMutex);
  // Returning before the clears keeps an earlier load's values and validity when no ancestry was
  // found.
  if (_subsystemConfigIdList.empty()) return;
  // The row callbacks only append, so without these clears a second load would add each FEB's
  // entries again.
  _pixelEnableList.clear();
  _asicRegisterValueList.clear();
  _dsoPointsPerPixelList.clear();
  _pulserParameterList.clear();
  _pixelOffsetArray.clear();
  _pixelThresholdArray.clear();
  // The first ancestry entry becomes the primary id; because it is set before the fetch, it
  // already names this ancestry if the fetch throws.
  _primarySubsystemConfigId = _subsystemConfigIdList.front();
  const bool valid = _fetchAllData(_subsystemConfigIdList, _dcmName);  // may throw: validity unchanged
  _hasValidData = valid;
}

bool DCMHardwareConfig::hasValidData() const {
  boost::unique_lock<boost::mutex> lock(_dataMutex);
  return _hasValidData;
}

int64_t DCMHardwareConfig::getPrimarySubsystemConfigId() const {
  boost::unique_lock<boost::mutex> lock(_dataMutex);
  return _primarySubsystemConfigId;
}

// The pixel list is indexed by the FEB id itself. For example, with FEB ids 0 to 2 in range, a FEB
// mask of 0b101 and pixel masks 0xF, 0xFF and 0x3 give 4 + 2 = 6, and FEB 1 is skipped.
int DCMHardwareConfig::getEnabledPixelCount() const {
  boost::unique_lock<boost::mutex> lock(_dataMutex);
  int count = 0;
  for (size_t feb = DBColumnParams::LOW_FEB_ID; feb <= DBColumnParams::HIGH_FEB_ID; ++feb) {
    // The 64-bit shift lets FEB ids up to 63 be tested, and the size check keeps the index inside
    // the list when fewer FEB rows were read.
    if (!(_febEnableMask & (1LL << feb)) || feb >= _pixelEnableList.size()) continue;
    count += static_cast<int>(std::bitset<32>(static_cast<uint32_t>(_pixelEnableList[feb])).count());
  }
  return count;
}

// Plain columns are bound to the members they fill. Collected columns carry only a value kind and
// reach the members through the row callback (fourth field) or, for per-pixel steps, through the
// pixel-list callback (fifth field).
bool DCMHardwareConfig::_fetchAllData(const std::vector<int64_t>& subsystemConfigIdList, const std::string& dcmName) {
  const ValueKind I16 = ValueKind::Int16;
  const ValueKind I32 = ValueKind::Int32;
  const std::vector<TreeStep> steps = {
      {"DCMSystemParameters.xml",
       StepKeys::SystemWide,
       {textColumn("fpgaMode", _dcmFPGAMode), int32Column("microSliceDT", _microsliceTimeLength)},
       {},
       {}},
      {"DCMFPGAFirmwareLocations.xml",
       StepKeys::Dcm,
       {textColumn("location", _dcmFirmwareLocation), int32Column("forceProgramming", _forceDCMFirmwareProgramming)},
       {},
       {}},
      {"FEBFPGAFirmwareLocations.xml",
       StepKeys::Dcm,
       {textColumn("location", _febFirmwareLocation), int32Column("forceProgramming", _forceFEBFirmwareProgramming)},
       {},
       {}},
      {"FEBEnableMasks.xml", StepKeys::Dcm, {int64Column("mask", _febEnableMask)}, {}, {}},
      {"DCMDataDevParameters.xml",
       StepKeys::Dcm,
       {int32Column("readTimeout", _dcmReadTimeout), int32Column("useMemoryMappedBuffer", _useMemoryMappedBuffer)},
       {},
       {}},
      {"TimingSystemSettings.xml",
       StepKeys::Dcm,
       {int16Column("enable", _timingSystemEnable), int16Column("port", _timingSystemPort),
        int32Column("tduFirmwareVersion", _tduFirmwareVersion), int16Column("historyEnable", _timingHistoryEnable)},
       {},
       {}},
      {"DCMFPGAParameters.xml",
       StepKeys::Dcm,
       {int32Column("linkTimeout", _fpgaLinkTimeout), int32Column("doReset", _doDCMFPGAReset),
        int32Column("nanoSliceVersion", _nanoSliceVersion)},
       {},
       {}},
      {"DCMApplicationParameters.xml",
       StepKeys::Dcm,
       {int16Column("numberOfHwConfigAttempts", _numberOfHwConfigAttempts)},
       {},
       {}},
      {"PixelEnableMasks.xml",
       StepKeys::DcmFeb,
       {collectedColumn("mask", I32)},
       [this](const StepValues& v) { _pixelEnableList.push_back(int32(v[0])); },
       {}},
      {"ASICRegisterSettings.xml",
       StepKeys::DcmFeb,
       {collectedColumn("spare", I16), collectedColumn("vtsel", I16), collectedColumn("refsel", I16),
        collectedColumn("isel", I16), collectedColumn("bwsel", I16), collectedColumn("gsel", I16),
        collectedColumn("tfsel", I16), collectedColumn("mux2to1", I16), collectedColumn("mux8to1", I16),
        collectedColumn("qInjPixelMask", I32)},
       [this](const StepValues& v) {
         // v follows the order of the collected columns, so reordering those columns means
         // reordering these arguments; the last one, qInjPixelMask, is the only 32-bit value.
         _asicRegisterValueList.emplace_back(int16(v[0]), int16(v[1]), int16(v[2]), int16(v[3]), int16(v[4]),
                                             int16(v[5]), int16(v[6]), int16(v[7]), int16(v[8]), int32(v[9]));
       },
       {}},
      {"DSODataRegulatorSettings.xml",
       StepKeys::DcmFeb,
       {collectedColumn("pointsPerPixel", I16)},
       [this](const StepValues& v) { _dsoPointsPerPixelList.push_back(int16(v[0])); },
       {}},
      {"FEBPulserParameters.xml",
       StepKeys::DcmFeb,
       {collectedColumn("pulserEnable", I16), collectedColumn("pulserPeriod", I32),
        collectedColumn("pulserWidth", I32)},
       [this](const StepValues& v) { _pulserParameterList.emplace_back(int16(v[0]), int32(v[1]), int32(v[2])); },
       {}},
      {"PixelOffsets.xml",
       StepKeys::DcmFebPixel,
       {collectedColumn("offsetValue", I16)},
       {},
       [this](const PixelValueListPtr& list) { _pixelOffsetArray.push_back(list); }},
      {"PixelThresholds.xml",
       StepKeys::DcmFebPixel,
       {collectedColumn("threshold", I16)},
       {},
       [this](const PixelValueListPtr& list) { _pixelThresholdArray.push_back(list); }},
  };
  // The result becomes _hasValidData in loadData.
  return TreeSteps::run(steps, subsystemConfigIdList, dcmName);
}

}  // namespace daqconfig
}  // namespace dbutils
