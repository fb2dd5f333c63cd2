#ifndef RAWRECORDS_VERSION1_RAWDATABLOCKHEADER_H
#define RAWRECORDS_VERSION1_RAWDATABLOCKHEADER_H

#include "RawRecords/version0/RawDataBlockHeader.h"

namespace rawrecords {
namespace version1 {

namespace datablockheader {
const uint32_t DATABLOCKHEADER_SIZE = 5;
}  // namespace datablockheader

/// Version 1 of the data-block header: the words of version 0; the marker
/// check also accepts a summary block of at most two entries.
class RawDataBlockHeader : public version0::RawDataBlockHeader {
 public:
  ~RawDataBlockHeader() {}

 protected:
  friend class rawrecords::RawDataBlockHeader;

  explicit RawDataBlockHeader(version_t version);
  RawDataBlockHeader(const RawDataBlockHeader& other) = default;
  RawDataBlockHeader& operator=(const RawDataBlockHeader& other) = default;

  bool checkMarker() const;

  GetFlagSlot _function_checkMarker1;  ///< the marker check of every version
};

}  // namespace version1
}  // namespace rawrecords

#endif
