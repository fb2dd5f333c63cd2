/*
 * Binds the timing-marker record's accessors (the base-clock and 833 kHz start words and their
 * 56-bit combinations) to the version 0 layout through a table of member-function pointers. Header
 * accessors call through _function_ members, and setFunctionPointers fills them from one table
 * row, with the shared base slots bound first through bindBaseSlots. The constructors pass the
 * version to the layout base, then set up a fixed-size record of their own, take a buffer, or
 * complete a copy of another record.
 */
#include "RawRecords/RawTriggerTimingMarker.h"

namespace rawrecords {

namespace {
// Version 0 is the only layout: the table below has one row, and the static_assert ties that count
// to the latest version.
typedef version0::RawTriggerTimingMarker Layout;
}  // namespace

// Aggregate-initialized by position, so operations() must list the slots in this order. The
// base-clock and 833 kHz pairs share slot types, so mixing them up compiles and silently swaps the
// clocks.
struct RawTriggerTimingMarker::Ops {
  RawDAQData::BaseSlots base;
  Layout::GetSlot getTriggerStartLow_baseClock;
  Layout::SetSlot setTriggerStartLow_baseClock;
  Layout::GetSlot getTriggerStartHigh_baseClock;
  Layout::SetSlot setTriggerStartHigh_baseClock;
  Layout::GetSlot getTriggerStartLow_833kHz;
  Layout::SetSlot setTriggerStartLow_833kHz;
  Layout::GetSlot getTriggerStartHigh_833kHz;
  Layout::SetSlot setTriggerStartHigh_833kHz;
  Layout::GetSlot getVersion;
  Layout::SetSlot setVersion;
  Layout::Get64Slot getTriggerStart_baseClock;
  Layout::Set64Slot setTriggerStart_baseClock;
  Layout::Get64Slot getTriggerStart_833kHz;
  Layout::Set64Slot setTriggerStart_833kHz;
};

// Base slots come from the layout through slot_cast, except setBufferSource, which is RawDAQData's
// own.
RawTriggerTimingMarker::Ops RawTriggerTimingMarker::operations() {
  return Ops{{slot_cast<RawDAQData>(&Layout::init), slot_cast<RawDAQData>(&Layout::sizeofdata),
              slot_cast<RawDAQData>(&Layout::printStandard), slot_cast<RawDAQData>(&Layout::readDataFromBuffer),
              &RawDAQData::setBufferSource},
             &Layout::getTriggerStartLow_baseClock,
             &Layout::setTriggerStartLow_baseClock,
             &Layout::getTriggerStartHigh_baseClock,
             &Layout::setTriggerStartHigh_baseClock,
             &Layout::getTriggerStartLow_833kHz,
             &Layout::setTriggerStartLow_833kHz,
             &Layout::getTriggerStartHigh_833kHz,
             &Layout::setTriggerStartHigh_833kHz,
             &Layout::getVersion,
             &Layout::setVersion,
             &Layout::getTriggerStart_baseClock,
             &Layout::setTriggerStart_baseClock,
             &Layout::getTriggerStart_833kHz,
             &Layout::setTriggerStart_833kHz};
}

RawTriggerTimingMarker::RawTriggerTimingMarker(version_t version) : version0::RawTriggerTimingMarker(version) {
  defaultConstructorFixedSize();
}

RawTriggerTimingMarker::RawTriggerTimingMarker(const void* buffer, version_t version)
    : version0::RawTriggerTimingMarker(version) {
  copy(buffer);
}

// The base copy runs first; lastOperationsInDeepCopy then completes the copy from other.
RawTriggerTimingMarker::RawTriggerTimingMarker(const RawTriggerTimingMarker& other)
    : version0::RawTriggerTimingMarker(other) {
  lastOperationsInDeepCopy(other);
}

RawTriggerTimingMarker::~RawTriggerTimingMarker() {}

// Works on raw bytes before any object exists and reads only the Version field.
version_t RawTriggerTimingMarker::figureOutTheVersionStatic(const void* buffer) {
  return static_cast<version_t>(readField(buffer, version0::triggertimingmarker::FIELD_Version));
}

version_t RawTriggerTimingMarker::figureOutTheVersion(const void* buffer) const {
  return figureOutTheVersionStatic(buffer);
}

bool RawTriggerTimingMarker::setFunctionPointers() {
  // Function-local static: the row is built on the first call and reused after that.
  static const Ops kOps[] = {operations()};
  // Adding a version without adding its row here breaks the build.
  static_assert(sizeof(kOps) / sizeof(kOps[0]) == rawtriggertimingmarker::TRIGGERTIMINGMARKER_LATEST_VERSION + 1,
                "one row per version");
  const Ops& row = RAWRECORDS_VERSION_ROW(kOps);
  bindBaseSlots(row.base);
  _function_getTriggerStartLow_baseClock = row.getTriggerStartLow_baseClock;
  _function_setTriggerStartLow_baseClock = row.setTriggerStartLow_baseClock;
  _function_getTriggerStartHigh_baseClock = row.getTriggerStartHigh_baseClock;
  _function_setTriggerStartHigh_baseClock = row.setTriggerStartHigh_baseClock;
  _function_getTriggerStartLow_833kHz = row.getTriggerStartLow_833kHz;
  _function_setTriggerStartLow_833kHz = row.setTriggerStartLow_833kHz;
  _function_getTriggerStartHigh_833kHz = row.getTriggerStartHigh_833kHz;
  _function_setTriggerStartHigh_833kHz = row.setTriggerStartHigh_833kHz;
  _function_getVersion = row.getVersion;
  _function_setVersion = row.setVersion;
  _function_getTriggerStart_baseClock = row.getTriggerStart_baseClock;
  _function_setTriggerStart_baseClock = row.setTriggerStart_baseClock;
  _function_getTriggerStart_833kHz = row.getTriggerStart_833kHz;
  _function_setTriggerStart_833kHz = row.setTriggerStart_833kHz;
  // The result is always true; no path reports failure.
  return true;
}

}  // namespace rawrecords
