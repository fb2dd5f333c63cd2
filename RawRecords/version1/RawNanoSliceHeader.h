/*
 * Declares version 1 of the nanoslice header as version 0's unchanged: its constructors only
 * forward the version or the source, so every word and operation is inherited.
 */
#ifndef RAWRECORDS_VERSION1_RAWNANOSLICEHEADER_H
#define RAWRECORDS_VERSION1_RAWNANOSLICEHEADER_H

#include "RawRecords/version0/RawNanoSliceHeader.h"

namespace rawrecords {
namespace version1 {

/// Same word and operations as version 0.
class RawNanoSliceHeader : public version0::RawNanoSliceHeader {
 public:
  explicit RawNanoSliceHeader(version_t version) : version0::RawNanoSliceHeader(version) {}
  RawNanoSliceHeader(const RawNanoSliceHeader& other) : version0::RawNanoSliceHeader(other) {}
  ~RawNanoSliceHeader() {}
};

}  // namespace version1
}  // namespace rawrecords

#endif
