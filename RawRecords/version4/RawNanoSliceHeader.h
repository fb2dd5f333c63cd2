/*
 * Declares version 4 of the nanoslice header as version 3's unchanged: its constructors only
 * forward the version or the source, so every word and operation is inherited.
 */
#ifndef RAWRECORDS_VERSION4_RAWNANOSLICEHEADER_H
#define RAWRECORDS_VERSION4_RAWNANOSLICEHEADER_H

#include "RawRecords/version3/RawNanoSliceHeader.h"

namespace rawrecords {
namespace version4 {

/// Same word and operations as version 3.
class RawNanoSliceHeader : public version3::RawNanoSliceHeader {
 public:
  explicit RawNanoSliceHeader(version_t version) : version3::RawNanoSliceHeader(version) {}
  RawNanoSliceHeader(const RawNanoSliceHeader& other) : version3::RawNanoSliceHeader(other) {}
  ~RawNanoSliceHeader() {}
};

}  // namespace version4
}  // namespace rawrecords

#endif
