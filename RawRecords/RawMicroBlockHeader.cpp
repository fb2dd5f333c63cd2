#include "RawRecords/RawMicroBlockHeader.h"

namespace rawrecords {

namespace {

typedef version0::RawMicroBlockHeader Layout0;
typedef version1::RawMicroBlockHeader Layout1;

// The operations of one version.
struct MicroBlockHeaderOps {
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

template <class L>
MicroBlockHeaderOps opsOf() {
  return MicroBlockHeaderOps{
      {slot_cast<RawDAQData>(&L::init), slot_cast<RawDAQData>(&L::sizeofdata),
       slot_cast<RawDAQData>(&L::printStandard), slot_cast<RawDAQData>(&L::readDataFromBuffer),
       slot_cast<RawDAQData>(&L::setBufferSource)},
      slot_cast<Layout0>(&L::getDestBuffID),
      slot_cast<Layout0>(&L::setDestBuffID),
      slot_cast<Layout0>(&L::getPartition),
      slot_cast<Layout0>(&L::setPartition),
      slot_cast<Layout0>(&L::getV0),
      slot_cast<Layout0>(&L::setV0),
      slot_cast<Layout0>(&L::getVersion),
      slot_cast<Layout0>(&L::setVersion),
      slot_cast<Layout0>(&L::getV1),
      slot_cast<Layout0>(&L::setV1)};
}

// One row per version, indexed by the version.
const MicroBlockHeaderOps kOps[] = {opsOf<Layout0>(), opsOf<Layout1>()};
static_assert(sizeof(kOps) / sizeof(kOps[0]) == rawmicroblockhdr::MICROBLOCKHEADER_LATEST_VERSION + 1,
              "one row per microblock header version");

}  // namespace

RawMicroBlockHeader::RawMicroBlockHeader(version_t version)
    : version1::RawMicroBlockHeader(version) {
  defaultConstructorFixedSize();
}

RawMicroBlockHeader::RawMicroBlockHeader(const void* buffer, version_t version)
    : version1::RawMicroBlockHeader(version) {
  copy(buffer);
}

RawMicroBlockHeader::RawMicroBlockHeader(const RawMicroBlockHeader& other)
    : version1::RawMicroBlockHeader(other) {
  lastOperationsInDeepCopy(other);
}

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
  const RawMicroBlockHeader header(buffer, 0);
  return header.getVersion();
}

version_t RawMicroBlockHeader::figureOutTheVersion(const void* buffer) const {
  return figureOutTheVersionStatic(buffer);
}

bool RawMicroBlockHeader::setFunctionPointers() {
  const MicroBlockHeaderOps& row = RAWRECORDS_VERSION_ROW(kOps);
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
