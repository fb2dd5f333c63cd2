/*
 * Version 1 of the microblock differs from version 0 only in where the microslice begins: two
 * words in, past the two-word header.
 */
#ifndef RAWRECORDS_VERSION1_RAWMICROBLOCK_H
#define RAWRECORDS_VERSION1_RAWMICROBLOCK_H

#include "RawRecords/version0/RawMicroBlock.h"

namespace rawrecords {
namespace version1 {

/// Microblock, version 1: a two-word microblock header, microslice at word 2.
class RawMicroBlock : public version0::RawMicroBlock {
 public:
  virtual ~RawMicroBlock() {}

 protected:
  RawMicroBlock(version_t version) : version0::RawMicroBlock(version) {}
  RawMicroBlock(const RawMicroBlock& other) = default;
  RawMicroBlock& operator=(const RawMicroBlock& other) = default;

  // Starts from version 0's operation row and swaps in the two entries that depend on the header
  // length; the rest stay as version 0 has them.
  static Ops operations() {
    Ops row = version0::RawMicroBlock::operations();
    row.readData = slot_cast<RawDAQData>(&RawMicroBlock::readDataFromBuffer);
    row.setBufferSource = slot_cast<RawDAQData>(&RawMicroBlock::setBufferSource);
    return row;
  }

  bool setBufferSource(const void* pointer) { return pointTo(pointer, 2); }
  void* readDataFromBuffer(const void* source) { return readWith(source, 2); }
};

}  // namespace version1
}  // namespace rawrecords

#endif
