/*
 * Binds a microblock header to one of two layouts by version. A two-row table, one row per
 * version, holds member-function pointers to each layout's operations, and setFunctionPointers
 * copies the row of the record's version into its slots. The version of stored data is read from
 * the V0 bit of word 0 before any record views it. Constructors defer to the version 1 layout
 * base, then either size their own buffer or view the caller's.
 */
#include "RawRecords/RawMicroBlockHeader.h"

namespace rawrecords {

namespace {
typedef version0::RawMicroBlockHeader Layout0;
typedef version1::RawMicroBlockHeader Layout1;
}  // namespace

// All rows share this one type, so every field slot is typed for the version 0 layout, whichever
// layout supplied it.
struct RawMicroBlockHeader::Ops {
  RawDAQData::BaseSlots base;
  Layout0::GetSlot getDestBuffID;
  Layout0::SetSlot setDestBuffID;
  Layout0::GetSlot getPartition;
  Layout0::SetSlot setPartition;
  Layout0::GetSlot getV0;
  Layout0::SetSlot setV0;
  Layout0::GetSlot getVersion;
  Layout0::SetSlot setVersion;
  Layout0::GetSlot getV1;
  Layout0::SetSlot setV1;
};

template <class Layout>
RawMicroBlockHeader::Ops RawMicroBlockHeader::opsOf() {
  // Each layout's member pointers are cast to Layout0 slot types so the version 1 row fits the
  // same struct; here the buffer-source slot is the layout's own, cast to RawDAQData.
  return Ops{{slot_cast<RawDAQData>(&Layout::init), slot_cast<RawDAQData>(&Layout::sizeofdata),
              slot_cast<RawDAQData>(&Layout::printStandard), slot_cast<RawDAQData>(&Layout::readDataFromBuffer),
              slot_cast<RawDAQData>(&Layout::setBufferSource)},
             slot_cast<Layout0>(&Layout::getDestBuffID),
             slot_cast<Layout0>(&Layout::setDestBuffID),
             slot_cast<Layout0>(&Layout::getPartition),
             slot_cast<Layout0>(&Layout::setPartition),
             slot_cast<Layout0>(&Layout::getV0),
             slot_cast<Layout0>(&Layout::setV0),
             slot_cast<Layout0>(&Layout::getVersion),
             slot_cast<Layout0>(&Layout::setVersion),
             slot_cast<Layout0>(&Layout::getV1),
             slot_cast<Layout0>(&Layout::setV1)};
}

RawMicroBlockHeader::RawMicroBlockHeader(version_t version) : version1::RawMicroBlockHeader(version) {
  defaultConstructorFixedSize();
}

RawMicroBlockHeader::RawMicroBlockHeader(const void* buffer, version_t version)
    : version1::RawMicroBlockHeader(version) {
  copy(buffer);
}

RawMicroBlockHeader::RawMicroBlockHeader(const RawMicroBlockHeader& other) : version1::RawMicroBlockHeader(other) {
  lastOperationsInDeepCopy(other);
}

// The self-check keeps the base assignment and the deep-copy step from running on the object's own
// data.
RawMicroBlockHeader& RawMicroBlockHeader::operator=(const RawMicroBlockHeader& other) {
  if (this != &other) {
    version1::RawMicroBlockHeader::operator=(other);
    lastOperationsInDeepCopy(other);
  }
  return *this;
}

RawMicroBlockHeader::~RawMicroBlockHeader() {}

void RawMicroBlockHeader::init() {
  // Through a copy of the slot: GCC 12 with UBSan warns falsely on the member.
  const InitSlot slot = _function_init;
  (this->*slot)();
}

version_t RawMicroBlockHeader::figureOutTheVersionStatic(const void* buffer) {
  // Word 0 tells the version through V0 alone, the field every version shares.
  return static_cast<version_t>(readField(buffer, version0::rawmicroblockhdr::FIELD_V0));
}

version_t RawMicroBlockHeader::figureOutTheVersion(const void* buffer) const {
  return figureOutTheVersionStatic(buffer);
}

bool RawMicroBlockHeader::setFunctionPointers() {
  // One row per version, indexed by the version; built on first use, so a
  // header made while the library is still loading finds it complete.
  static const Ops kOps[] = {opsOf<Layout0>(), opsOf<Layout1>()};
  // The row count must equal MICROBLOCKHEADER_LATEST_VERSION + 1, so a new header version fails to
  // compile until its layout's row is added.
  static_assert(sizeof(kOps) / sizeof(kOps[0]) == rawmicroblockhdr::MICROBLOCKHEADER_LATEST_VERSION + 1,
                "one row per microblock header version");
  const Ops& row = RAWRECORDS_VERSION_ROW(kOps);
  bindBaseSlots(row.base);
  _function_getDestBuffID = row.getDestBuffID;
  _function_setDestBuffID = row.setDestBuffID;
  _function_getPartition = row.getPartition;
  _function_setPartition = row.setPartition;
  _function_getV0 = row.getV0;
  _function_setV0 = row.setV0;
  _function_getVersion = row.getVersion;
  _function_setVersion = row.setVersion;
  _function_getV1 = row.getV1;
  _function_setV1 = row.setV1;
  return true;
}

}  // namespace rawrecords
