#ifndef RAWRECORDS_NANOSLICEVERSIONCONVENTION_H
#define RAWRECORDS_NANOSLICEVERSIONCONVENTION_H

#include <cstdint>
#include <ostream>
#include <vector>

#include "RawRecords/FEBVersioningRegisters.h"
#include "RawRecords/RawRecordTypes.h"

namespace rawrecords {

/// Per nanoslice version: the sample encoding, the samples per hit and how
/// many of them precede the trigger point.
class NanoSliceVersionConvention {
 public:
  NanoSliceVersionConvention();

  /// ENCODE_UNKNOWN for a version that may not be looked up.
  Encode_Type getEncodeType(version_t version) const;
  /// 0 for a version that may not be looked up.
  uint32_t getNSamples(version_t version) const;
  /// 0 for a version that may not be looked up.
  uint32_t getNPretriggeredSamples(version_t version) const;

  std::ostream& print(std::ostream& out) const;

 private:
  bool setup();
  bool checkVersion(version_t version, bool verbose) const;

  std::vector<FEBVersioningRegisters> _versionRegisters;  ///< indexed by version
};

}  // namespace rawrecords

#endif
