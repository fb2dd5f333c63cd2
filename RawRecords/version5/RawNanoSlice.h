#ifndef RAWRECORDS_VERSION5_RAWNANOSLICE_H
#define RAWRECORDS_VERSION5_RAWNANOSLICE_H

#include "RawRecords/version4/RawNanoSlice.h"

namespace rawrecords {
namespace version5 {

namespace rawnano {
const uint32_t RAWNANOSLICE_SIZE = 12;
}  // namespace rawnano

/// Declared only: 20 samples; no nanoslice binds version 5.
class RawNanoSlice : public version4::RawNanoSlice {
 public:
  explicit RawNanoSlice(version_t version) : version4::RawNanoSlice(version) {}
  RawNanoSlice(const RawNanoSlice& other) : version4::RawNanoSlice(other) {}
  ~RawNanoSlice() {}
};

}  // namespace version5
}  // namespace rawrecords

#endif
