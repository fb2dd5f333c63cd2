/*
 * Declares version 3 of the nanoslice header as version 2's unchanged: its constructors only
 * forward the version or the source, so every word and operation is inherited.
 */
#ifndef RAWRECORDS_VERSION3_RAWNANOSLICEHEADER_H
#define RAWRECORDS_VERSION3_RAWNANOSLICEHEADER_H

#include "RawRecords/version2/RawNanoSliceHeader.h"

namespace rawrecords {
namespace version3 {

/// Same word and operations as version 2.
class RawNanoSliceHeader : public version2::RawNanoSliceHeader {
 public:
  explicit RawNanoSliceHeader(version_t version) : version2::RawNanoSliceHeader(version) {}
  RawNanoSliceHeader(const RawNanoSliceHeader& other) : version2::RawNanoSliceHeader(other) {}
  ~RawNanoSliceHeader() {}
};

}  // namespace version3
}  // namespace rawrecords

#endif
