/*
 * Keeps a table of FEBVersioningRegisters indexed by nanoslice version, filled by setup at
 * construction. Each getter guards its lookup with checkVersion and falls back to a fixed value
 * for a refused version.
 */
#include "RawRecords/NanoSliceVersionConvention.h"

#include <cstddef>
#include <iterator>

namespace rawrecords {

NanoSliceVersionConvention::NanoSliceVersionConvention() { setup(); }

bool NanoSliceVersionConvention::setup() {
  // A row's position is its version number, so the rows must stay in version order.
  static const FEBVersioningRegisters kRows[] = {
      {DCSENCODE_12_in_16, 1, 0},   // version 0
      {DCSENCODE_12_in_16, 0, 0},   // version 1
      {RAWENCODE_12_in_16, 8, 3},   // version 2
      {RAWENCODE_12_in_16, 4, 3},   // version 3
      {RAWENCODE_12_in_16, 14, 0},  // version 4
      {RAWENCODE_12_in_16, 20, 0},  // version 5
  };
  _versionRegisters.assign(std::begin(kRows), std::end(kRows));
  return true;
}

bool NanoSliceVersionConvention::checkVersion(version_t version, bool) const {
  // Version 1 keeps its row but is never looked up.
  if (version == rawrawrecord::RAWRECORD_UNKNOWN_VERSION) return false;
  if (version == 1) return false;
  if (version >= static_cast<version_t>(_versionRegisters.size())) return false;
  // Only versions 0 and 2 to 5 pass; the unknown version is refused before the range test, and a
  // negative one by this last test.
  return version >= 0;
}

Encode_Type NanoSliceVersionConvention::getEncodeType(version_t version) const {
  // getEncodeType(2) gives RAWENCODE_12_in_16, while getEncodeType(1) gives ENCODE_UNKNOWN, not
  // the row's DCSENCODE_12_in_16.
  return checkVersion(version, true) ? _versionRegisters[version].getEncode() : ENCODE_UNKNOWN;
}

uint32_t NanoSliceVersionConvention::getNSamples(version_t version) const {
  return checkVersion(version, true) ? _versionRegisters[version].getNSamples() : 0;
}

uint32_t NanoSliceVersionConvention::getNPretriggeredSamples(version_t version) const {
  return checkVersion(version, true) ? _versionRegisters[version].getNPretriggeredSamples() : 0;
}

std::ostream& NanoSliceVersionConvention::print(std::ostream& out) const {
  // Prints every row, version 1 included.
  for (std::size_t version = 0; version < _versionRegisters.size(); ++version) {
    out << "Version " << version << ": ";
    _versionRegisters[version].print(out);
  }
  return out;
}

}  // namespace rawrecords
