/*
 * Constructs the 5-word configuration tail, either in its own fixed-size buffer or as a view of
 * caller memory. It reads the version from the tail's version field and binds one version-0 row.
 * That row uses the general word copy for reading and plain base re-pointing, since the tail holds
 * no sub-records.
 */
#include "RawRecords/RawConfigurationTail.h"

namespace rawrecords {

namespace {
typedef version0::RawConfigurationTail Layout0;
}  // namespace

RawConfigurationTail::RawConfigurationTail(version_t version) : version0::RawConfigurationTail(version) {
  // Fixed size: reset() zeroes the own words before init writes the version and markers, so the
  // checksum word starts at 0.
  defaultConstructorFixedSize();
}

RawConfigurationTail::RawConfigurationTail(const void* buffer, version_t version)
    : version0::RawConfigurationTail(version) {
  copy(buffer);
}

RawConfigurationTail::RawConfigurationTail(const RawConfigurationTail& other) : version0::RawConfigurationTail(other) {
  lastOperationsInDeepCopy(other);
}

RawConfigurationTail::~RawConfigurationTail() {}

void RawConfigurationTail::init() {
  const InitSlot slot = _function_init;
  (this->*slot)();
}

version_t RawConfigurationTail::figureOutTheVersionStatic(const void* buffer) {
  // Static, so a tail's version can be read from raw words.
  return static_cast<version_t>(readField(buffer, version0::rawconftail::FIELD_Version));
}

version_t RawConfigurationTail::figureOutTheVersion(const void* buffer) const {
  return figureOutTheVersionStatic(buffer);
}

bool RawConfigurationTail::setFunctionPointers() {
  // One row for version 0; the static_assert keeps it in step with the latest version number.
  static const BaseSlots kOps[] = {{slot_cast<RawDAQData>(&Layout0::init), slot_cast<RawDAQData>(&Layout0::sizeofdata),
                                    slot_cast<RawDAQData>(&Layout0::printStandard),
                                    static_cast<ReadSlot>(&RawConfigurationTail::readDataGeneral),
                                    &RawDAQData::setBufferSource}};
  static_assert(sizeof(kOps) / sizeof(kOps[0]) == rawconftail::RAWCONFIGURATIONBLOCKTAIL_LATEST_VERSION + 1,
                "one row per configuration tail version");
  bindBaseSlots(RAWRECORDS_VERSION_ROW(kOps));
  return true;
}

}  // namespace rawrecords
