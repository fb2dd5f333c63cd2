/*
 * Constructs the 7-word configuration header, either in its own fixed-size buffer or as a view of
 * caller memory. It reads the version from the header's own version field. Both versions bind one
 * row: the version-0 init, size and print, the general word copy for reading, and plain base
 * re-pointing.
 */
#include "RawRecords/RawConfigurationHeader.h"

namespace rawrecords {

namespace {
typedef version0::RawConfigurationHeader Layout0;
}  // namespace

RawConfigurationHeader::RawConfigurationHeader(version_t version) : version1::RawConfigurationHeader(version) {
  // The fixed size means reset() re-points to the own words and zeroes them before init writes the
  // version and markers.
  defaultConstructorFixedSize();
}

RawConfigurationHeader::RawConfigurationHeader(const void* buffer, version_t version)
    : version1::RawConfigurationHeader(version) {
  copy(buffer);
}

RawConfigurationHeader::RawConfigurationHeader(const RawConfigurationHeader& other)
    : version1::RawConfigurationHeader(other) {
  lastOperationsInDeepCopy(other);
}

RawConfigurationHeader::~RawConfigurationHeader() {}

void RawConfigurationHeader::init() {
  const InitSlot slot = _function_init;
  (this->*slot)();
}

version_t RawConfigurationHeader::figureOutTheVersionStatic(const void* buffer) {
  // Static, so the version can be read from raw words before any header object exists.
  return static_cast<version_t>(readField(buffer, version0::rawconfhdr::FIELD_ConfigurationHeaderVersion));
}

version_t RawConfigurationHeader::figureOutTheVersion(const void* buffer) const {
  return figureOutTheVersionStatic(buffer);
}

bool RawConfigurationHeader::setFunctionPointers() {
  // Version 1 differs from version 0 only in the number init writes.
  static const BaseSlots kVersion0 = {
      slot_cast<RawDAQData>(&Layout0::init), slot_cast<RawDAQData>(&Layout0::sizeofdata),
      slot_cast<RawDAQData>(&Layout0::printStandard), static_cast<ReadSlot>(&RawConfigurationHeader::readDataGeneral),
      &RawDAQData::setBufferSource};
  // Both rows are the same because the versions differ only in the number init writes.
  static const BaseSlots kOps[] = {kVersion0, kVersion0};
  static_assert(sizeof(kOps) / sizeof(kOps[0]) == rawconfhdr::RAWCONFIGURATIONBLOCKHEADER_LATEST_VERSION + 1,
                "one row per configuration header version");
  bindBaseSlots(RAWRECORDS_VERSION_ROW(kOps));
  return true;
}

}  // namespace rawrecords
