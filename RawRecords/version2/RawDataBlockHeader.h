/*
 * Declares version 2 of the data-block header as version 1's with its own five-word size constant.
 * Only derived classes or friends can build, copy or assign one, and each of these steps forwards
 * to version 1.
 */
#ifndef RAWRECORDS_VERSION2_RAWDATABLOCKHEADER_H
#define RAWRECORDS_VERSION2_RAWDATABLOCKHEADER_H

#include "RawRecords/version1/RawDataBlockHeader.h"

namespace rawrecords {
namespace version2 {

namespace datablockheader {
const uint32_t DATABLOCKHEADER_SIZE = 5;
}  // namespace datablockheader

/// Version 2 of the data-block header: version 1 unchanged.
class RawDataBlockHeader : public version1::RawDataBlockHeader {
 public:
  ~RawDataBlockHeader() {}

 protected:
  explicit RawDataBlockHeader(version_t version) : version1::RawDataBlockHeader(version) {}
  RawDataBlockHeader(const RawDataBlockHeader& other) = default;
  RawDataBlockHeader& operator=(const RawDataBlockHeader& other) = default;
};

}  // namespace version2
}  // namespace rawrecords

#endif
