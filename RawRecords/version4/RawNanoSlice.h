#ifndef RAWRECORDS_VERSION4_RAWNANOSLICE_H
#define RAWRECORDS_VERSION4_RAWNANOSLICE_H

#include "RawRecords/version3/RawNanoSlice.h"

namespace rawrecords {
namespace version4 {

namespace rawnano {
const uint32_t RAWNANOSLICE_SIZE = 9;
}  // namespace rawnano

/// Version 4: as version 2 with 14 samples.
class RawNanoSlice : public version3::RawNanoSlice {
 public:
  explicit RawNanoSlice(version_t version);
  RawNanoSlice(const RawNanoSlice& other);
  ~RawNanoSlice();

  uint32_t sizeofdata() const { return rawnano::RAWNANOSLICE_SIZE; }
};

}  // namespace version4
}  // namespace rawrecords

#endif
