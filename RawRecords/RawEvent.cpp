/*
 * Binds a RawEvent to the layout of its version through a two-row operation table: base slots plus
 * close, nextEvent and setTrigger, all stored as version-0 member pointers. setFunctionPointers
 * copies the row for the event's version and then sizes the tail for it; the version itself is the
 * Version field of the event header.
 */
#include "RawRecords/RawEvent.h"

namespace rawrecords {

namespace {
typedef version0::RawEvent Layout0;
typedef version1::RawEvent Layout1;
}  // namespace

struct RawEvent::Ops {
  RawDAQData::BaseSlots base;
  Layout0::CloseSlot close;
  Layout0::StepSlot nextEvent;
  Layout0::TriggerSlot setTrigger2;
};

// Unlike the header tables, re-pointing comes from the layout itself, so each version re-points
// the header, trigger and tail views as the declaration describes.
template <class Layout>
RawEvent::Ops RawEvent::opsOf() {
  return Ops{{slot_cast<RawDAQData>(&Layout::init), slot_cast<RawDAQData>(&Layout::sizeofdata),
              slot_cast<RawDAQData>(&Layout::printStandard), slot_cast<RawDAQData>(&Layout::readDataFromBuffer),
              slot_cast<RawDAQData>(&Layout::setBufferSource)},
             slot_cast<Layout0>(&Layout::close),
             slot_cast<Layout0>(&Layout::nextEvent),
             slot_cast<Layout0>(&Layout::setTrigger)};
}

// Reserves `size` words before the floating-size set-up lays down the empty event.
RawEvent::RawEvent(uint32_t size, version_t version) : version1::RawEvent(version) {
  reserveInternalBuffer(size);
  defaultConstructorFloatingSize();
}

RawEvent::RawEvent(const void* buffer, version_t version) : version1::RawEvent(version) { copy(buffer); }

RawEvent::RawEvent(const RawEvent& other) : version1::RawEvent(other) { lastOperationsInDeepCopy(other); }

// Self-assignment is skipped; otherwise the same two steps as copy construction.
RawEvent& RawEvent::operator=(const RawEvent& other) {
  if (this != &other) {
    version1::RawEvent::operator=(other);
    lastOperationsInDeepCopy(other);
  }
  return *this;
}

RawEvent::~RawEvent() {}

version_t RawEvent::figureOutTheVersionStatic(const void* buffer) {
  return RawEventHeader::figureOutTheVersionStatic(buffer);
}

version_t RawEvent::figureOutTheVersion(const void* buffer) const { return figureOutTheVersionStatic(buffer); }

bool RawEvent::setFunctionPointers() {
  // Version 1 differs in init, re-point, close, nextEvent and setTrigger.
  static const Ops kOps[] = {opsOf<Layout0>(), opsOf<Layout1>()};
  static_assert(sizeof(kOps) / sizeof(kOps[0]) == rawevent::RAWEVENT_LATEST_VERSION + 1, "one row per event version");
  const Ops& row = RAWRECORDS_VERSION_ROW(kOps);
  bindBaseSlots(row.base);
  _function_close = row.close;
  _function_nextEvent = row.nextEvent;
  _function_setTrigger2 = row.setTrigger2;
  // The tail size follows the version just bound, so it is refreshed on every rebinding.
  _tailSize = getTailSize(_version);
  return true;
}

}  // namespace rawrecords
