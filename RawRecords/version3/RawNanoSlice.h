#ifndef RAWRECORDS_VERSION3_RAWNANOSLICE_H
#define RAWRECORDS_VERSION3_RAWNANOSLICE_H

#include "RawRecords/version2/RawNanoSlice.h"

namespace rawrecords {
namespace version3 {

namespace rawnano {
const uint32_t RAWNANOSLICE_SIZE = 4;
}  // namespace rawnano

/// Version 3: as version 2 with 4 samples.
class RawNanoSlice : public version2::RawNanoSlice {
 public:
  explicit RawNanoSlice(version_t version);
  RawNanoSlice(const RawNanoSlice& other);
  ~RawNanoSlice();

  uint32_t sizeofdata() const { return rawnano::RAWNANOSLICE_SIZE; }
};

}  // namespace version3
}  // namespace rawrecords

#endif
