/*
 * Constructs the counted-text record, either in its own reserved buffer or as a view of caller
 * memory. It learns the version from the text's version field and binds one version-0 slot row.
 * With that row, reading and re-pointing use the version-0 standard forms.
 */
#include "RawRecords/RawConfigurationName.h"

namespace rawrecords {

namespace {
typedef version0::RawConfigurationName Layout0;
}  // namespace

RawConfigurationName::RawConfigurationName(version_t version) : version0::RawConfigurationName(version) {
  // The text's size floats, so only capacity is reserved. The record is re-pointed rather than
  // reset, and init then writes the empty text.
  reserveInternalBuffer(version0::rawconfname::PREDEFINED_SIZE);
  defaultConstructorFloatingSize();
}

RawConfigurationName::RawConfigurationName(const void* buffer, version_t version)
    : version0::RawConfigurationName(version) {
  copy(buffer);
}

RawConfigurationName::RawConfigurationName(const RawConfigurationName& other) : version0::RawConfigurationName(other) {
  lastOperationsInDeepCopy(other);
}

RawConfigurationName::~RawConfigurationName() {}

void RawConfigurationName::init() {
  const InitSlot slot = _function_init;
  (this->*slot)();
}

version_t RawConfigurationName::figureOutTheVersionStatic(const void* buffer) {
  // Static, so a version can be found in caller words before a record is made.
  return static_cast<version_t>(readField(buffer, version0::rawconfname::FIELD_Version));
}

version_t RawConfigurationName::figureOutTheVersion(const void* buffer) const {
  return figureOutTheVersionStatic(buffer);
}

bool RawConfigurationName::setFunctionPointers() {
  // Only version 0 exists, so the table has one row and the static_assert ties it to the latest
  // version number.
  static const BaseSlots kOps[] = {
      {slot_cast<RawDAQData>(&Layout0::init), slot_cast<RawDAQData>(&Layout0::sizeofdataStandard),
       slot_cast<RawDAQData>(&Layout0::printStandard), slot_cast<RawDAQData>(&Layout0::readDataStandard),
       slot_cast<RawDAQData>(&Layout0::setBufferSourceStandard)}};
  static_assert(sizeof(kOps) / sizeof(kOps[0]) == rawconfname::RAWCONFIGURATIONNAME_LATEST_VERSION + 1,
                "one row per configuration name version");
  bindBaseSlots(RAWRECORDS_VERSION_ROW(kOps));
  return true;
}

}  // namespace rawrecords
