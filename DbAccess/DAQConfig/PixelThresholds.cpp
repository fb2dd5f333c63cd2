/*
 * Loads a range tree of per-pixel thresholds, keyed by DCM, FEB id and pixel id, from the DCM
 * hardware configuration of a global configuration, and reads one threshold or a whole FEB's
 * thresholds from it.
 */
#include "DbAccess/DAQConfig/PixelThresholds.h"

#include "DbAccess/DAQConfig/DBColumnParams.h"
#include "DbAccess/DAQConfig/SubsystemNameSpec.h"
#include "DbAccess/DAQConfig/internal/DcmRangeTree.h"
#include "DbAccess/DAQConfig/internal/ReaderLookup.h"

namespace dbutils {
namespace daqconfig {

PixelThresholds::PixelThresholds(const int64_t& globalConfigId, std::vector<std::string> dcmList) {
  std::vector<int64_t> ancestry;
  // Without a Found lookup the tree stays null, so _hasValidData stays false and each getThreshold
  // answers false.
  if (ReaderLookup::find(globalConfigId, SubsystemNameSpec::DCM_SUBSYSTEM_NAME, SubsystemNameSpec::HARDWARE_CONFIG_TYPE,
                         ancestry) != LookupOutcome::Found)
    return;
  _pixelThresholdDataSet =
      dcmRangeTree("PixelThresholds.xml", ancestry, std::move(dcmList),
                   {DBColumnParams::FEBID_COLUMN_NAME, DBColumnParams::PIXELID_COLUMN_NAME}, "threshold");
  _hasValidData = _pixelThresholdDataSet && _pixelThresholdDataSet->hasValidData();
}

bool PixelThresholds::getThreshold(const std::string& dcm, const int& feb, const int& pixel, short& threshold) const {
  if (!_pixelThresholdDataSet) return false;
  return convertibleLookup(
      [&] { return _pixelThresholdDataSet->getEffectiveValueFor3Keys(dcm, feb, pixel, "threshold", threshold); });
}

bool PixelThresholds::getThresholdsForFEB(const std::string& dcm, const int& feb,
                                          std::vector<short>& thresholdList) const {
  // The list is cleared first and then filled in pixel order, so on success element i holds pixel
  // i's threshold. One missing pixel makes the whole call false.
  thresholdList.clear();
  for (int pixel = DBColumnParams::LOW_PIXEL_ID; pixel <= DBColumnParams::HIGH_PIXEL_ID; ++pixel) {
    short threshold = 0;
    if (!getThreshold(dcm, feb, pixel, threshold)) return false;
    thresholdList.push_back(threshold);
  }
  return true;
}

}  // namespace daqconfig
}  // namespace dbutils
