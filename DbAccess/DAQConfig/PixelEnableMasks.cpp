/*
 * Builds two range trees from the DCM hardware configuration found for a global configuration id
 * or a subsystem name: FEB enable masks keyed by DCM, and pixel enable masks keyed by DCM and FEB.
 * The enable tests and counts all read those trees through the two mask getters.
 */
#include "DbAccess/DAQConfig/PixelEnableMasks.h"

#include <bitset>

#include "DbAccess/DAQConfig/DBColumnParams.h"
#include "DbAccess/DAQConfig/internal/DcmRangeTree.h"
#include "DbAccess/DAQConfig/internal/ReaderLookup.h"

namespace dbutils {
namespace daqconfig {

// When the lookup is not Found, no tree is built, so _hasValidData stays false and every getter
// answers false or 0.
PixelEnableMasks::PixelEnableMasks(const int64_t& globalConfigId, std::vector<std::string> dcmList) {
  std::vector<int64_t> ancestry;
  if (ReaderLookup::find(globalConfigId, SubsystemNameSpec::DCM_SUBSYSTEM_NAME, SubsystemNameSpec::HARDWARE_CONFIG_TYPE,
                         ancestry) == LookupOutcome::Found)
    _load(ancestry, std::move(dcmList));
}

PixelEnableMasks::PixelEnableMasks(const SubsystemNameSpec& nameSpec, std::vector<std::string> dcmList) {
  std::vector<int64_t> ancestry;
  if (ReaderLookup::find(nameSpec, SubsystemNameSpec::DCM_SUBSYSTEM_NAME, SubsystemNameSpec::HARDWARE_CONFIG_TYPE,
                         ancestry) == LookupOutcome::Found)
    _load(ancestry, std::move(dcmList));
}

void PixelEnableMasks::_load(const std::vector<int64_t>& ancestry, std::vector<std::string> dcmList) {
  // The FEB tree has no key column besides the DCM, and the pixel tree adds the FEB id.
  _febEnableMaskDataSet = dcmRangeTree("FEBEnableMasks.xml", ancestry, dcmList, {}, "mask");
  _pixelEnableDataSet =
      dcmRangeTree("PixelEnableMasks.xml", ancestry, dcmList, {DBColumnParams::FEBID_COLUMN_NAME}, "mask");
  // Data are valid only when both trees exist and both report valid data.
  _hasValidData = _febEnableMaskDataSet && _febEnableMaskDataSet->hasValidData() && _pixelEnableDataSet &&
                  _pixelEnableDataSet->hasValidData();
}

bool PixelEnableMasks::getFEBEnableMask(const std::string& dcm, int64_t& mask) const {
  if (!_febEnableMaskDataSet) return false;
  return convertibleLookup([&] { return _febEnableMaskDataSet->getEffectiveValueFor1Key(dcm, "mask", mask); });
}

bool PixelEnableMasks::febIsEnabled(const std::string& dcm, const int& feb) const {
  // The range test must come before the shift, because shifting 1LL by 64 or more, or by a
  // negative count, is undefined. For example, feb 3 tests the value 8, which a mask of 10 (binary
  // 1010) has.
  if (feb < DBColumnParams::LOW_FEB_ID || feb > DBColumnParams::HIGH_FEB_ID) return false;
  int64_t mask = 0;
  return getFEBEnableMask(dcm, mask) && (mask & (1LL << feb)) != 0;
}

bool PixelEnableMasks::getPixelEnableMask(const std::string& dcm, const int& feb, int& mask) const {
  if (!_pixelEnableDataSet) return false;
  return convertibleLookup([&] { return _pixelEnableDataSet->getEffectiveValueFor2Keys(dcm, feb, "mask", mask); });
}

bool PixelEnableMasks::pixelIsEnabled(const std::string& dcm, const int& feb, const int& pixel) const {
  if (pixel < DBColumnParams::LOW_PIXEL_ID || pixel > DBColumnParams::HIGH_PIXEL_ID) return false;
  int mask = 0;
  // The mask is tested as unsigned so pixel 31, the sign bit of int, works: a mask of -1 enables
  // all 32 pixels.
  return getPixelEnableMask(dcm, feb, mask) && (static_cast<uint32_t>(mask) & (1u << pixel)) != 0;
}

int PixelEnableMasks::getEnabledPixelCountForFEB(const std::string& dcm, const int& feb) const {
  int mask = 0;
  // A disabled or unreadable FEB counts 0. A mask of 0x0F counts 4.
  if (!febIsEnabled(dcm, feb) || !getPixelEnableMask(dcm, feb, mask)) return 0;
  return static_cast<int>(std::bitset<32>(static_cast<uint32_t>(mask)).count());
}

int PixelEnableMasks::getEnabledPixelCountForDCM(const std::string& dcm) const {
  // Missing or disabled FEBs add 0, so a DCM without data counts 0.
  int count = 0;
  for (int feb = DBColumnParams::LOW_FEB_ID; feb <= DBColumnParams::HIGH_FEB_ID; ++feb)
    count += getEnabledPixelCountForFEB(dcm, feb);
  return count;
}

}  // namespace daqconfig
}  // namespace dbutils
