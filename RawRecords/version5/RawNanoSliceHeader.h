#ifndef RAWRECORDS_VERSION5_RAWNANOSLICEHEADER_H
#define RAWRECORDS_VERSION5_RAWNANOSLICEHEADER_H

#include "RawRecords/version4/RawNanoSliceHeader.h"

namespace rawrecords {
namespace version5 {

/// Same word as version 4; declared only: no header binds version 5.
class RawNanoSliceHeader : public version4::RawNanoSliceHeader {
 public:
  explicit RawNanoSliceHeader(version_t version) : version4::RawNanoSliceHeader(version) {}
  RawNanoSliceHeader(const RawNanoSliceHeader& other) : version4::RawNanoSliceHeader(other) {}
  ~RawNanoSliceHeader() {}
};

}  // namespace version5
}  // namespace rawrecords

#endif
