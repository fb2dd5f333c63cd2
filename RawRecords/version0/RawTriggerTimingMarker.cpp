/*
 * Implements version 0 of the trigger timing marker record on top of RawDAQData. Each 32-bit
 * accessor reads or writes one field through getField or setField with a descriptor from
 * triggertimingmarker. Each 64-bit accessor joins or splits a low and a high field. The
 * constructor points every _function_ slot at a stub that refuses, so a call through a slot
 * reports the unknown version until the slot is rebound. init also writes through such a slot, so
 * its outcome depends on that binding.
 */
#include "RawRecords/version0/RawTriggerTimingMarker.h"

#include <boost/format.hpp>

namespace rawrecords {
namespace version0 {

using namespace triggertimingmarker;

// The 32-bit slots get the 32-bit stubs and the 64-bit slots get the 64-bit ones, so each pointer
// matches its typedef's signature.
RawTriggerTimingMarker::RawTriggerTimingMarker(version_t version)
    : RawDAQData(version, true),
      _function_getTriggerStartLow_baseClock(&RawTriggerTimingMarker::getBeforeVersionKnown),
      _function_setTriggerStartLow_baseClock(&RawTriggerTimingMarker::setBeforeVersionKnown),
      _function_getTriggerStartHigh_baseClock(&RawTriggerTimingMarker::getBeforeVersionKnown),
      _function_setTriggerStartHigh_baseClock(&RawTriggerTimingMarker::setBeforeVersionKnown),
      _function_getTriggerStartLow_833kHz(&RawTriggerTimingMarker::getBeforeVersionKnown),
      _function_setTriggerStartLow_833kHz(&RawTriggerTimingMarker::setBeforeVersionKnown),
      _function_getTriggerStartHigh_833kHz(&RawTriggerTimingMarker::getBeforeVersionKnown),
      _function_setTriggerStartHigh_833kHz(&RawTriggerTimingMarker::setBeforeVersionKnown),
      _function_getVersion(&RawTriggerTimingMarker::getBeforeVersionKnown),
      _function_setVersion(&RawTriggerTimingMarker::setBeforeVersionKnown),
      _function_getTriggerStart_baseClock(&RawTriggerTimingMarker::get64BeforeVersionKnown),
      _function_setTriggerStart_baseClock(&RawTriggerTimingMarker::set64BeforeVersionKnown),
      _function_getTriggerStart_833kHz(&RawTriggerTimingMarker::get64BeforeVersionKnown),
      _function_setTriggerStart_833kHz(&RawTriggerTimingMarker::set64BeforeVersionKnown) {}

// The defaulted copy and assignment also copy the slot pointers, so a copy dispatches the same way
// as its source.
RawTriggerTimingMarker::RawTriggerTimingMarker(const RawTriggerTimingMarker& other) = default;
RawTriggerTimingMarker& RawTriggerTimingMarker::operator=(const RawTriggerTimingMarker& other) = default;
RawTriggerTimingMarker::~RawTriggerTimingMarker() {}

// Each stub ignores its argument and returns whatever functionIsNotAllowed returns, converted to
// the stub's return type. The method name it passes is empty.
uint32_t RawTriggerTimingMarker::getBeforeVersionKnown() const {
  return functionIsNotAllowed("", "The record has not learnt its version yet.");
}
bool RawTriggerTimingMarker::setBeforeVersionKnown(uint32_t) {
  return functionIsNotAllowed("", "The record has not learnt its version yet.");
}
uint64_t RawTriggerTimingMarker::get64BeforeVersionKnown() const {
  return functionIsNotAllowed("", "The record has not learnt its version yet.");
}
bool RawTriggerTimingMarker::set64BeforeVersionKnown(uint64_t) {
  return functionIsNotAllowed("", "The record has not learnt its version yet.");
}

// Stores the record's own version in the Version field. While the slot is still bound to
// setBeforeVersionKnown, as the constructor leaves it, this write is refused.
void RawTriggerTimingMarker::init() { (this->*_function_setVersion)(static_cast<uint32_t>(_version)); }

uint32_t RawTriggerTimingMarker::getTriggerStartLow_baseClock() const {
  return getField(FIELD_TriggerStartLow_baseClock);
}
bool RawTriggerTimingMarker::setTriggerStartLow_baseClock(uint32_t value) {
  return setField(FIELD_TriggerStartLow_baseClock, value);
}
uint32_t RawTriggerTimingMarker::getTriggerStartHigh_baseClock() const {
  return getField(FIELD_TriggerStartHigh_baseClock);
}
bool RawTriggerTimingMarker::setTriggerStartHigh_baseClock(uint32_t value) {
  return setField(FIELD_TriggerStartHigh_baseClock, value);
}
uint32_t RawTriggerTimingMarker::getVersion() const { return getField(FIELD_Version); }
bool RawTriggerTimingMarker::setVersion(uint32_t value) { return setField(FIELD_Version, value); }
uint32_t RawTriggerTimingMarker::getTriggerStartLow_833kHz() const { return getField(FIELD_TriggerStartLow_833kHz); }
bool RawTriggerTimingMarker::setTriggerStartLow_833kHz(uint32_t value) {
  return setField(FIELD_TriggerStartLow_833kHz, value);
}
uint32_t RawTriggerTimingMarker::getTriggerStartHigh_833kHz() const { return getField(FIELD_TriggerStartHigh_833kHz); }
bool RawTriggerTimingMarker::setTriggerStartHigh_833kHz(uint32_t value) {
  return setField(FIELD_TriggerStartHigh_833kHz, value);
}

// The low word is passed first, then the high field, which brings at most 24 bits because of its
// 0x00FFFFFF mask.
uint64_t RawTriggerTimingMarker::getTriggerStart_baseClock() const {
  return getUint64_t(getTriggerStartLow_baseClock(), getTriggerStartHigh_baseClock());
}
// The high part goes through its field setter rather than a raw word write, because word 1 also
// holds Version. Both setters are cast to RawDAQData member pointers so that setUint64_t can call
// them.
bool RawTriggerTimingMarker::setTriggerStart_baseClock(uint64_t value) {
  return setUint64_t(value, slot_cast<RawDAQData>(&RawTriggerTimingMarker::setTriggerStartLow_baseClock),
                     slot_cast<RawDAQData>(&RawTriggerTimingMarker::setTriggerStartHigh_baseClock));
}

uint64_t RawTriggerTimingMarker::getTriggerStart_833kHz() const {
  return getUint64_t(getTriggerStartLow_833kHz(), getTriggerStartHigh_833kHz());
}
// Same split as the base-clock setter, but here the high word carries no second field.
bool RawTriggerTimingMarker::setTriggerStart_833kHz(uint64_t value) {
  return setUint64_t(value, slot_cast<RawDAQData>(&RawTriggerTimingMarker::setTriggerStartLow_833kHz),
                     slot_cast<RawDAQData>(&RawTriggerTimingMarker::setTriggerStartHigh_833kHz));
}

void RawTriggerTimingMarker::printStandard(std::ostream& out) const {
  out << "++++ Trigger Timing Marker ++++\n";
  // The raw words are printed first, then each decoded field on its own line.
  printBuffer(out, true, true, false, false, false, "\n", 4);
  out << boost::format("Trigger Timing Marker Version:\t%u\n") % getVersion()
      << boost::format("Start Low Quor Clock:\t\t%u\n") % getTriggerStartLow_baseClock()
      << boost::format("Start High Quor Clock:\t\t%u\n") % getTriggerStartHigh_baseClock()
      << boost::format("Full Quor Clock:\t\t%u\n") % getTriggerStart_baseClock()
      << boost::format("Extraction Start Low:\t\t%u\n") % getTriggerStartLow_833kHz()
      << boost::format("Extraction Start High:\t\t%u\n") % getTriggerStartHigh_833kHz();
}

}  // namespace version0
}  // namespace rawrecords
