/*
 * Builds microblocks of either version. The constructors defer to the version 1 layout base and
 * then reserve or view a buffer. setFunctionPointers binds the base slots from a two-row table,
 * one row per microblock version, with each row supplied by that version's layout class.
 */
#include "RawRecords/RawMicroBlock.h"

namespace rawrecords {

RawMicroBlock::RawMicroBlock(version_t version, uint32_t size) : version1::RawMicroBlock(version) {
  reserveInternalBuffer(size);
  defaultConstructorFloatingSize();
}

// The size argument is ignored; only the buffer and the version reach the record.
RawMicroBlock::RawMicroBlock(const void* buffer, version_t version, uint32_t) : version1::RawMicroBlock(version) {
  copy(buffer);
}

RawMicroBlock::RawMicroBlock(const RawMicroBlock& other) : version1::RawMicroBlock(other) {
  lastOperationsInDeepCopy(other);
}

RawMicroBlock::~RawMicroBlock() {}

// A microblock opens with its microblock header, so the header's version rule answers for the
// whole microblock.
version_t RawMicroBlock::figureOutTheVersionStatic(const void* buffer) {
  return RawMicroBlockHeader::figureOutTheVersionStatic(buffer);
}

version_t RawMicroBlock::figureOutTheVersion(const void* buffer) const { return figureOutTheVersionStatic(buffer); }

bool RawMicroBlock::setFunctionPointers() {
  static const Ops kOps[] = {version0::RawMicroBlock::operations(), version1::RawMicroBlock::operations()};
  static_assert(sizeof(kOps) / sizeof(kOps[0]) == rawmicroblock::RAWMICROBLOCK_LATEST_VERSION + 1,
                "one row per microblock version");
  bindBaseSlots(RAWRECORDS_VERSION_ROW(kOps));
  return true;
}

}  // namespace rawrecords
