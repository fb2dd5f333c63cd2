#ifndef RAWRECORDS_VERSION1_RAWMICROBLOCKHEADER_H
#define RAWRECORDS_VERSION1_RAWMICROBLOCKHEADER_H

#include <cstdint>
#include <ostream>

#include "RawRecords/version0/RawMicroBlockHeader.h"

namespace rawrecords {
namespace version1 {

namespace rawmicroblockhdr {
// Word 0 is version 0's except bits 16-24, which version 1 leaves alone.
enum MicroBlockHeaderMASKS : uint32_t { MASK_DestBuffID = 0x03FF0000, MASK_V1 = 0x0000FFFF };
enum MicroBlockHeaderWORDS : uint32_t { WORD_DestBuffID = 1, WORD_V1 = 1 };
RAWRECORDS_FIELD(DestBuffID)
RAWRECORDS_FIELD(V1)
}  // namespace rawmicroblockhdr

/// Version 1 of the microblock header: a second word with a 10-bit
/// destination buffer and the version counter V1 (version - 1).
class RawMicroBlockHeader : public version0::RawMicroBlockHeader {
 public:
  ~RawMicroBlockHeader();

 protected:
  friend class rawrecords::RawMicroBlockHeader;

  uint32_t sizeofdata() const { return 2; }
  void printStandard(std::ostream& out) const;
  uint32_t getDestBuffID() const;
  bool setDestBuffID(uint32_t value);
  uint32_t getVersion() const;
  bool setVersion(uint32_t value);
  uint32_t getV1() const;
  bool setV1(uint32_t value);

  explicit RawMicroBlockHeader(version_t version);
  RawMicroBlockHeader(const RawMicroBlockHeader& other);
  RawMicroBlockHeader& operator=(const RawMicroBlockHeader& other);

  GetSlot _function_getV1;
  SetSlot _function_setV1;
};

}  // namespace version1
}  // namespace rawrecords

#endif
