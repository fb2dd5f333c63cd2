/*
 * Binds the trigger-time record's accessors to the version 0 layout through a one-row table of
 * member-function pointers. Each accessor in the header calls through a _function_ member, and
 * setFunctionPointers copies those members from the table row: the shared base slots through
 * bindBaseSlots, the rest one by one. The constructors hand the version to the layout base, then
 * either build a fixed-size record of their own, take the given buffer, or finish a copy of
 * another record.
 */
#include "RawRecords/RawTriggerTime.h"

namespace rawrecords {

namespace {
// Every slot points into this layout. The table below has a single row, so version 0 is the only
// one.
typedef version0::RawTriggerTime Layout;
}  // namespace

// Filled by position in operations(), so the fields must stay in the same order. Swapping two
// fields of the same slot type, such as the Low and High getters, would still compile and mix up
// the fields.
struct RawTriggerTime::Ops {
  RawDAQData::BaseSlots base;
  Layout::GetSlot getTriggerTimeStampLow;
  Layout::SetSlot setTriggerTimeStampLow;
  Layout::GetSlot getTriggerTimeStampHigh;
  Layout::SetSlot setTriggerTimeStampHigh;
  Layout::GetSlot getTriggerTimeStamp_sec;
  Layout::SetSlot setTriggerTimeStamp_sec;
  Layout::GetSlot getTriggerTimeStamp_usec;
  Layout::SetSlot setTriggerTimeStamp_usec;
  Layout::GetSlot getClockSource;
  Layout::SetSlot setClockSource;
  Layout::GetSlot getTriggerOrigLength;
  Layout::SetSlot setTriggerOrigLength;
  Layout::GetSlot getVersion;
  Layout::SetSlot setVersion;
  Layout::Get64Slot getTriggerTimeStamp;
  Layout::Set64Slot setTriggerTimeStamp;
};

// slot_cast fits the layout's base functions to the RawDAQData slot types; setBufferSource stays
// RawDAQData's own.
RawTriggerTime::Ops RawTriggerTime::operations() {
  return Ops{{slot_cast<RawDAQData>(&Layout::init), slot_cast<RawDAQData>(&Layout::sizeofdata),
              slot_cast<RawDAQData>(&Layout::printStandard), slot_cast<RawDAQData>(&Layout::readDataFromBuffer),
              &RawDAQData::setBufferSource},
             &Layout::getTriggerTimeStampLow,
             &Layout::setTriggerTimeStampLow,
             &Layout::getTriggerTimeStampHigh,
             &Layout::setTriggerTimeStampHigh,
             &Layout::getTriggerTimeStamp_sec,
             &Layout::setTriggerTimeStamp_sec,
             &Layout::getTriggerTimeStamp_usec,
             &Layout::setTriggerTimeStamp_usec,
             &Layout::getClockSource,
             &Layout::setClockSource,
             &Layout::getTriggerOrigLength,
             &Layout::setTriggerOrigLength,
             &Layout::getVersion,
             &Layout::setVersion,
             &Layout::getTriggerTimeStamp,
             &Layout::setTriggerTimeStamp};
}

RawTriggerTime::RawTriggerTime(version_t version) : version0::RawTriggerTime(version) { defaultConstructorFixedSize(); }

RawTriggerTime::RawTriggerTime(const void* buffer, version_t version) : version0::RawTriggerTime(version) {
  copy(buffer);
}

RawTriggerTime::RawTriggerTime(const RawTriggerTime& other) : version0::RawTriggerTime(other) {
  lastOperationsInDeepCopy(other);
}

RawTriggerTime::~RawTriggerTime() {}

// Reads the field from raw memory, so no object and no bound pointers are needed.
version_t RawTriggerTime::figureOutTheVersionStatic(const void* buffer) {
  return static_cast<version_t>(readField(buffer, version0::triggertime::FIELD_Version));
}

version_t RawTriggerTime::figureOutTheVersion(const void* buffer) const { return figureOutTheVersionStatic(buffer); }

bool RawTriggerTime::setFunctionPointers() {
  // Built once, on the first call.
  static const Ops kOps[] = {operations()};
  // Raising the latest version without adding its row here stops the build.
  static_assert(sizeof(kOps) / sizeof(kOps[0]) == rawtriggertime::TRIGGERTIME_LATEST_VERSION + 1,
                "one row per version");
  const Ops& row = RAWRECORDS_VERSION_ROW(kOps);
  bindBaseSlots(row.base);
  _function_getTriggerTimeStampLow = row.getTriggerTimeStampLow;
  _function_setTriggerTimeStampLow = row.setTriggerTimeStampLow;
  _function_getTriggerTimeStampHigh = row.getTriggerTimeStampHigh;
  _function_setTriggerTimeStampHigh = row.setTriggerTimeStampHigh;
  _function_getTriggerTimeStamp_sec = row.getTriggerTimeStamp_sec;
  _function_setTriggerTimeStamp_sec = row.setTriggerTimeStamp_sec;
  _function_getTriggerTimeStamp_usec = row.getTriggerTimeStamp_usec;
  _function_setTriggerTimeStamp_usec = row.setTriggerTimeStamp_usec;
  _function_getClockSource = row.getClockSource;
  _function_setClockSource = row.setClockSource;
  _function_getTriggerOrigLength = row.getTriggerOrigLength;
  _function_setTriggerOrigLength = row.setTriggerOrigLength;
  _function_getVersion = row.getVersion;
  _function_setVersion = row.setVersion;
  _function_getTriggerTimeStamp = row.getTriggerTimeStamp;
  _function_setTriggerTimeStamp = row.setTriggerTimeStamp;
  // Never fails.
  return true;
}

}  // namespace rawrecords
