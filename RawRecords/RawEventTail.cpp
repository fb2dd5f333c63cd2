/*
 * Binds the event tail to its single layout. One row of member-function pointers, built from the
 * version 0 layout, fills the tail's slots, and every accessor in the header calls through those
 * slots. The constructors hand construction to the layout base and then to the fixed-size or copy
 * steps of RawDAQData. The copy operations run the deep-copy step after the base copy. The version
 * of stored data comes from the tail's own Version field, read before any record is laid over it.
 */
#include "RawRecords/RawEventTail.h"

namespace rawrecords {

namespace {
typedef version0::RawEventTail Layout;
}  // namespace

// One row of the slot table: the five RawDAQData slots, then a getter and a setter for each tail
// field, in the order setFunctionPointers copies them.
struct RawEventTail::Ops {
  RawDAQData::BaseSlots base;
  Layout::GetSlot getMarker;
  Layout::SetSlot setMarker;
  Layout::GetSlot getMarkerLeft;
  Layout::SetSlot setMarkerLeft;
  Layout::GetSlot getMarkerRight;
  Layout::SetSlot setMarkerRight;
  Layout::GetSlot getVersion;
  Layout::SetSlot setVersion;
  Layout::GetSlot getEventNumberLo;
  Layout::SetSlot setEventNumberLo;
  Layout::GetSlot getEventNumberHi;
  Layout::SetSlot setEventNumberHi;
  Layout::GetSlot getEventSize;
  Layout::SetSlot setEventSize;
};

RawEventTail::Ops RawEventTail::operations() {
  // The buffer-source slot is RawDAQData's own, not the layout's; the other four base slots are
  // the layout's, cast to RawDAQData slots.
  return Ops{{slot_cast<RawDAQData>(&Layout::init), slot_cast<RawDAQData>(&Layout::sizeofdata),
              slot_cast<RawDAQData>(&Layout::printStandard), slot_cast<RawDAQData>(&Layout::readDataFromBuffer),
              &RawDAQData::setBufferSource},
             &Layout::getMarker,
             &Layout::setMarker,
             &Layout::getMarkerLeft,
             &Layout::setMarkerLeft,
             &Layout::getMarkerRight,
             &Layout::setMarkerRight,
             &Layout::getVersion,
             &Layout::setVersion,
             &Layout::getEventNumberLo,
             &Layout::setEventNumberLo,
             &Layout::getEventNumberHi,
             &Layout::setEventNumberHi,
             &Layout::getEventSize,
             &Layout::setEventSize};
}

RawEventTail::RawEventTail(version_t version) : version0::RawEventTail(version) { defaultConstructorFixedSize(); }

RawEventTail::RawEventTail(const void* buffer, version_t version) : version0::RawEventTail(version) { copy(buffer); }

RawEventTail::RawEventTail(const RawEventTail& other) : version0::RawEventTail(other) {
  lastOperationsInDeepCopy(other);
}

RawEventTail& RawEventTail::operator=(const RawEventTail& other) {
  if (this != &other) {
    version0::RawEventTail::operator=(other);
    lastOperationsInDeepCopy(other);
  }
  return *this;
}

RawEventTail::~RawEventTail() {}

version_t RawEventTail::figureOutTheVersionStatic(const void* buffer) {
  // Reads the field from the raw words at its version 0 position, so no record needs to be laid
  // over the buffer first.
  return static_cast<version_t>(readField(buffer, version0::raweventtail::FIELD_Version));
}

version_t RawEventTail::figureOutTheVersion(const void* buffer) const { return figureOutTheVersionStatic(buffer); }

bool RawEventTail::setFunctionPointers() {
  // Built once, on the first call; the assertion ties the row count to RAWEVENTTAIL_LATEST_VERSION
  // + 1, so a new tail version fails to compile until its row is added here.
  static const Ops kOps[] = {operations()};
  static_assert(sizeof(kOps) / sizeof(kOps[0]) == raweventtail::RAWEVENTTAIL_LATEST_VERSION + 1,
                "one row per event tail version");
  const Ops& row = RAWRECORDS_VERSION_ROW(kOps);
  bindBaseSlots(row.base);
  _function_getMarker = row.getMarker;
  _function_setMarker = row.setMarker;
  _function_getMarkerLeft = row.getMarkerLeft;
  _function_setMarkerLeft = row.setMarkerLeft;
  _function_getMarkerRight = row.getMarkerRight;
  _function_setMarkerRight = row.setMarkerRight;
  _function_getVersion = row.getVersion;
  _function_setVersion = row.setVersion;
  _function_getEventNumberLo = row.getEventNumberLo;
  _function_setEventNumberLo = row.setEventNumberLo;
  _function_getEventNumberHi = row.getEventNumberHi;
  _function_setEventNumberHi = row.setEventNumberHi;
  _function_getEventSize = row.getEventSize;
  _function_setEventSize = row.setEventSize;
  return true;
}

}  // namespace rawrecords
