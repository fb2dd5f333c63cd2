/*
 * Binds the trigger range record's operations. There is one version, so setFunctionPointers copies
 * a single Ops row of version-0 routines for the length and version fields into the object's
 * slots. The constructors own a buffer, view given memory or copy another record.
 * figureOutTheVersionStatic reads the Version field from raw memory.
 */
#include "RawRecords/RawTriggerRange.h"

namespace rawrecords {

namespace {
typedef version0::RawTriggerRange Layout;
}  // namespace

// The initializer in operations() fills these fields by position, so both slot pairs must stay in
// this order there.
struct RawTriggerRange::Ops {
  RawDAQData::BaseSlots base;
  Layout::GetSlot getTriggerLength;
  Layout::SetSlot setTriggerLength;
  Layout::GetSlot getVersion;
  Layout::SetSlot setVersion;
};

RawTriggerRange::Ops RawTriggerRange::operations() {
  return Ops{{slot_cast<RawDAQData>(&Layout::init), slot_cast<RawDAQData>(&Layout::sizeofdata),
              slot_cast<RawDAQData>(&Layout::printStandard), slot_cast<RawDAQData>(&Layout::readDataFromBuffer),
              &RawDAQData::setBufferSource},
             &Layout::getTriggerLength,
             &Layout::setTriggerLength,
             &Layout::getVersion,
             &Layout::setVersion};
}

RawTriggerRange::RawTriggerRange(version_t version) : version0::RawTriggerRange(version) {
  defaultConstructorFixedSize();
}

RawTriggerRange::RawTriggerRange(const void* buffer, version_t version) : version0::RawTriggerRange(version) {
  copy(buffer);
}

RawTriggerRange::RawTriggerRange(const RawTriggerRange& other) : version0::RawTriggerRange(other) {
  lastOperationsInDeepCopy(other);
}

RawTriggerRange::~RawTriggerRange() {}

version_t RawTriggerRange::figureOutTheVersionStatic(const void* buffer) {
  return static_cast<version_t>(readField(buffer, version0::triggerrange::FIELD_Version));
}

version_t RawTriggerRange::figureOutTheVersion(const void* buffer) const { return figureOutTheVersionStatic(buffer); }

// The static_assert holds only while the latest range version is 0, so a new version fails the
// build until its row is added.
bool RawTriggerRange::setFunctionPointers() {
  static const Ops kOps[] = {operations()};
  static_assert(sizeof(kOps) / sizeof(kOps[0]) == rawtriggerrange::TRIGGERRANGE_LATEST_VERSION + 1,
                "one row per version");
  const Ops& row = RAWRECORDS_VERSION_ROW(kOps);
  bindBaseSlots(row.base);
  _function_getTriggerLength = row.getTriggerLength;
  _function_setTriggerLength = row.setTriggerLength;
  _function_getVersion = row.getVersion;
  _function_setVersion = row.setVersion;
  return true;
}

}  // namespace rawrecords
