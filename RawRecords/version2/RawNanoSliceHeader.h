/*
 * Declares version 2 of the nanoslice header as version 1's unchanged: its constructors only
 * forward the version or the source, so every word and operation is inherited.
 */
#ifndef RAWRECORDS_VERSION2_RAWNANOSLICEHEADER_H
#define RAWRECORDS_VERSION2_RAWNANOSLICEHEADER_H

#include "RawRecords/version1/RawNanoSliceHeader.h"

namespace rawrecords {
namespace version2 {

/// Same word and operations as version 1.
class RawNanoSliceHeader : public version1::RawNanoSliceHeader {
 public:
  explicit RawNanoSliceHeader(version_t version) : version1::RawNanoSliceHeader(version) {}
  RawNanoSliceHeader(const RawNanoSliceHeader& other) : version1::RawNanoSliceHeader(other) {}
  ~RawNanoSliceHeader() {}
};

}  // namespace version2
}  // namespace rawrecords

#endif
