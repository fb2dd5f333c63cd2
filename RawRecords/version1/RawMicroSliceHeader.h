#ifndef RAWRECORDS_VERSION1_RAWMICROSLICEHEADER_H
#define RAWRECORDS_VERSION1_RAWMICROSLICEHEADER_H

#include "RawRecords/version0/RawMicroSliceHeader.h"

namespace rawrecords {
namespace version1 {

namespace rawmuhdr {
using namespace version0::rawmuhdr;
enum MicroSliceHeaderMASKS : uint32_t { MASK_Status = 0x3FC00000 };
enum MicroSliceHeaderWORDS : uint32_t { WORD_Status = 0 };
RAWRECORDS_FIELD(Status)
}  // namespace rawmuhdr

/// Microslice header word, version 1: bits 22-29 are also the field Status.
class RawMicroSliceHeader : public version0::RawMicroSliceHeader {
 public:
  virtual ~RawMicroSliceHeader();

 protected:
  RawMicroSliceHeader(version_t version, SizeSlot sizeofdata);
  RawMicroSliceHeader(const RawMicroSliceHeader& other) = default;
  RawMicroSliceHeader& operator=(const RawMicroSliceHeader& other) = default;

  /// Version 1 adds Status and its own print to the version-0 row.
  static Ops operations();
  uint32_t getStatusField() const { return getField(rawmuhdr::FIELD_Status); }
  bool setStatusField(uint32_t v) { return setField(rawmuhdr::FIELD_Status, v); }
  /// A header object of version 0 prints the version-0 layout.
  void print(std::ostream& out) const;
};

}  // namespace version1
}  // namespace rawrecords

#endif
