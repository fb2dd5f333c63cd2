/*
 * Binds the trigger record's operations for its version. Every member is reached through a
 * member-function pointer: operations() gathers the version-0 layout's routines into one Ops row,
 * and setFunctionPointers copies the row for the current version into the object's slots and fixes
 * the four sub-record versions. The constructors reserve a buffer or copy from given memory. Copy
 * construction and assignment both finish with lastOperationsInDeepCopy.
 */
#include "RawRecords/RawTrigger.h"

namespace rawrecords {

namespace {
typedef version0::RawTrigger Layout;
}  // namespace

// The initializer in operations() fills these fields by position, so a new slot needs an entry in
// both places, in the same order.
struct RawTrigger::Ops {
  RawDAQData::BaseSlots base;
  Layout::CopyInSlot<RawTriggerHeader> setTriggerHeader;
  Layout::CopyInSlot<RawTriggerTimingMarker> setTriggerTimingMarker;
  Layout::CopyInSlot<RawTriggerRange> setTriggerRange;
  Layout::CopyInSlot<RawTriggerTime> setTriggerTime;
  Layout::CopyInSlot<RawTriggerMask> setTriggerMask;
  Layout::GetStartSlot getTriggerStart;
  Layout::SetStartSlot setTriggerStart;
  Layout::ReadFdSlot readDataFromFileDescriptor;
};

RawTrigger::Ops RawTrigger::operations() {
  return Ops{{slot_cast<RawDAQData>(&Layout::init), slot_cast<RawDAQData>(&Layout::sizeofdata),
              slot_cast<RawDAQData>(&Layout::printStandard), slot_cast<RawDAQData>(&Layout::readDataFromBuffer),
              slot_cast<RawDAQData>(&Layout::setBufferSource)},
             &Layout::setTriggerHeader,
             &Layout::setTriggerTimingMarker,
             &Layout::setTriggerRange,
             &Layout::setTriggerTime,
             &Layout::setTriggerMask,
             &Layout::getTriggerStart,
             &Layout::setTriggerStart,
             &Layout::readDataFromFileDescriptor};
}

// Room for the largest trigger is reserved before the fixed-size construction writes its words.
RawTrigger::RawTrigger(version_t version) : version2::RawTrigger(version) {
  reserveInternalBuffer(rawtrigger::RAWTRIGGER_MAXIMUM_SIZE);
  defaultConstructorFixedSize();
}

RawTrigger::RawTrigger(const void* buffer, version_t version) : version2::RawTrigger(version) { copy(buffer); }

RawTrigger::RawTrigger(const RawTrigger& other) : version2::RawTrigger(other) { lastOperationsInDeepCopy(other); }

// Self-assignment does nothing. Otherwise the base copy runs first, and lastOperationsInDeepCopy
// then works from the copied state.
RawTrigger& RawTrigger::operator=(const RawTrigger& other) {
  if (this != &other) {
    version2::RawTrigger::operator=(other);
    lastOperationsInDeepCopy(other);
  }
  return *this;
}

RawTrigger::~RawTrigger() {}

version_t RawTrigger::figureOutTheVersionStatic(const void* buffer) {
  return RawTriggerHeader::figureOutTheVersionStatic(buffer);
}

version_t RawTrigger::figureOutTheVersion(const void* buffer) const { return figureOutTheVersionStatic(buffer); }

bool RawTrigger::isVersionAccepted(version_t version) {
  // The versions setFunctionPointers has a row for.
  return version >= 0 && version <= rawtrigger::RAWTRIGGER_LATEST_VERSION;
}

// kOps is a function-local static, so its rows are built once, on the first call, and that first
// build is safe across threads under C++11. The static_assert stops the build if the latest
// version changes without a matching row.
bool RawTrigger::setFunctionPointers() {
  // Versions 0 to 2 share the version-0 row; built on first use.
  static const Ops kOps[] = {operations(), operations(), operations()};
  static_assert(sizeof(kOps) / sizeof(kOps[0]) == rawtrigger::RAWTRIGGER_LATEST_VERSION + 1,
                "one row per trigger version");
  const Ops& row = RAWRECORDS_VERSION_ROW(kOps);
  bindBaseSlots(row.base);
  _function_setTriggerHeader = row.setTriggerHeader;
  _function_setTriggerTimingMarker = row.setTriggerTimingMarker;
  _function_setTriggerRange = row.setTriggerRange;
  _function_setTriggerTime = row.setTriggerTime;
  _function_setTriggerMask = row.setTriggerMask;
  _function_getTriggerStart = row.getTriggerStart;
  _function_setTriggerStart = row.setTriggerStart;
  _function_readDataFromFileDescriptor = row.readDataFromFileDescriptor;
  // The four sub-records have one version each.
  _version_TriggerTime = 0;
  _version_TriggerTimingMarker = 0;
  _version_TriggerRange = 0;
  _version_TriggerMask = 0;
  return true;
}

}  // namespace rawrecords
