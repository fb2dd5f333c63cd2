/*
 * Implements version 0 of the trigger header record: ten fields read and written with getField and
 * setField, two 64-bit numbers built from low and high halves, and a text dump. Each accessor has
 * a matching member-pointer slot, but the constructor points all 24 slots at stubs that hand the
 * call to functionIsNotAllowed, so a call made through a slot is refused until that slot is
 * rebound. init stamps the version and the delimiter through those slots. The named accessors and
 * printStandard call getField and setField directly and do not depend on the slots.
 */
#include "RawRecords/version0/RawTriggerHeader.h"

#include <boost/format.hpp>

namespace rawrecords {
namespace version0 {

using namespace triggerheader;

// Binds each 32-bit slot to getBeforeVersionKnown or setBeforeVersionKnown and each of the four
// 64-bit slots to the 64-bit stubs, so a call through any slot before rebinding reaches
// functionIsNotAllowed instead of an unset member pointer.
RawTriggerHeader::RawTriggerHeader(version_t version)
    : RawDAQData(version, true),
      _function_getDelimiter(&RawTriggerHeader::getBeforeVersionKnown),
      _function_setDelimiter(&RawTriggerHeader::setBeforeVersionKnown),
      _function_getVersion(&RawTriggerHeader::getBeforeVersionKnown),
      _function_setVersion(&RawTriggerHeader::setBeforeVersionKnown),
      _function_getHWFlag(&RawTriggerHeader::getBeforeVersionKnown),
      _function_setHWFlag(&RawTriggerHeader::setBeforeVersionKnown),
      _function_getSource(&RawTriggerHeader::getBeforeVersionKnown),
      _function_setSource(&RawTriggerHeader::setBeforeVersionKnown),
      _function_getSourceID(&RawTriggerHeader::getBeforeVersionKnown),
      _function_setSourceID(&RawTriggerHeader::setBeforeVersionKnown),
      _function_getSourceSubID(&RawTriggerHeader::getBeforeVersionKnown),
      _function_setSourceSubID(&RawTriggerHeader::setBeforeVersionKnown),
      _function_getTriggerNumberLow(&RawTriggerHeader::getBeforeVersionKnown),
      _function_setTriggerNumberLow(&RawTriggerHeader::setBeforeVersionKnown),
      _function_getTriggerNumberHigh(&RawTriggerHeader::getBeforeVersionKnown),
      _function_setTriggerNumberHigh(&RawTriggerHeader::setBeforeVersionKnown),
      _function_getMasterTriggerNumberLow(&RawTriggerHeader::getBeforeVersionKnown),
      _function_setMasterTriggerNumberLow(&RawTriggerHeader::setBeforeVersionKnown),
      _function_getMasterTriggerNumberHigh(&RawTriggerHeader::getBeforeVersionKnown),
      _function_setMasterTriggerNumberHigh(&RawTriggerHeader::setBeforeVersionKnown),
      _function_getMasterTriggerNumber(&RawTriggerHeader::get64BeforeVersionKnown),
      _function_setMasterTriggerNumber(&RawTriggerHeader::set64BeforeVersionKnown),
      _function_getTriggerNumber(&RawTriggerHeader::get64BeforeVersionKnown),
      _function_setTriggerNumber(&RawTriggerHeader::set64BeforeVersionKnown) {}

// Copy and assignment are defaulted, so the 24 slot pointers are copied as they stand: a copy
// keeps whatever binding the source had, whether stubs or real accessors.
RawTriggerHeader::RawTriggerHeader(const RawTriggerHeader& other) = default;
RawTriggerHeader& RawTriggerHeader::operator=(const RawTriggerHeader& other) = default;
RawTriggerHeader::~RawTriggerHeader() {}

// All four stubs pass the same message to functionIsNotAllowed and return its result converted to
// the slot's return type; the setters ignore their argument.
uint32_t RawTriggerHeader::getBeforeVersionKnown() const {
  return functionIsNotAllowed("", "The trigger header has not learnt its version yet.");
}
bool RawTriggerHeader::setBeforeVersionKnown(uint32_t) {
  return functionIsNotAllowed("", "The trigger header has not learnt its version yet.");
}
uint64_t RawTriggerHeader::get64BeforeVersionKnown() const {
  return functionIsNotAllowed("", "The trigger header has not learnt its version yet.");
}
bool RawTriggerHeader::set64BeforeVersionKnown(uint64_t) {
  return functionIsNotAllowed("", "The trigger header has not learnt its version yet.");
}

// Writes the version first and the delimiter second, both through slots and with their results
// discarded. With the constructor's stub binding, both calls reach functionIsNotAllowed, so init
// is only useful once the set slots point at real setters.
void RawTriggerHeader::init() {
  (this->*_function_setVersion)(static_cast<uint32_t>(_version));
  (this->*_function_setDelimiter)(rawtriggerheader::TRIGGER_DELIMITER);
}

// The named accessors go straight to getField and setField with the triggerheader field constants,
// bypassing the slots; each setter returns setField's result.
uint32_t RawTriggerHeader::getDelimiter() const { return getField(FIELD_Delimiter); }
bool RawTriggerHeader::setDelimiter(uint32_t value) { return setField(FIELD_Delimiter, value); }
uint32_t RawTriggerHeader::getVersion() const { return getField(FIELD_Version); }
bool RawTriggerHeader::setVersion(uint32_t value) { return setField(FIELD_Version, value); }
uint32_t RawTriggerHeader::getHWFlag() const { return getField(FIELD_HWFlag); }
bool RawTriggerHeader::setHWFlag(uint32_t value) { return setField(FIELD_HWFlag, value); }
uint32_t RawTriggerHeader::getSource() const { return getField(FIELD_Source); }
bool RawTriggerHeader::setSource(uint32_t value) { return setField(FIELD_Source, value); }
uint32_t RawTriggerHeader::getSourceID() const { return getField(FIELD_SourceID); }
bool RawTriggerHeader::setSourceID(uint32_t value) { return setField(FIELD_SourceID, value); }
uint32_t RawTriggerHeader::getSourceSubID() const { return getField(FIELD_SourceSubID); }
bool RawTriggerHeader::setSourceSubID(uint32_t value) { return setField(FIELD_SourceSubID, value); }
uint32_t RawTriggerHeader::getTriggerNumberLow() const { return getField(FIELD_TriggerNumberLow); }
bool RawTriggerHeader::setTriggerNumberLow(uint32_t value) { return setField(FIELD_TriggerNumberLow, value); }
uint32_t RawTriggerHeader::getTriggerNumberHigh() const { return getField(FIELD_TriggerNumberHigh); }
bool RawTriggerHeader::setTriggerNumberHigh(uint32_t value) { return setField(FIELD_TriggerNumberHigh, value); }
uint32_t RawTriggerHeader::getMasterTriggerNumberLow() const { return getField(FIELD_MasterTriggerNumberLow); }
bool RawTriggerHeader::setMasterTriggerNumberLow(uint32_t value) {
  return setField(FIELD_MasterTriggerNumberLow, value);
}
uint32_t RawTriggerHeader::getMasterTriggerNumberHigh() const { return getField(FIELD_MasterTriggerNumberHigh); }
bool RawTriggerHeader::setMasterTriggerNumberHigh(uint32_t value) {
  return setField(FIELD_MasterTriggerNumberHigh, value);
}

// Passes the low half first and the high half second to getUint64_t, reading both through the
// named accessors, so it works before any slot is rebound.
uint64_t RawTriggerHeader::getTriggerNumber() const {
  return getUint64_t(getTriggerNumberLow(), getTriggerNumberHigh());
}
// Hands the value and the two half setters, converted by slot_cast to RawDAQData member pointers,
// to setUint64_t and returns its result; the low setter is passed before the high one.
bool RawTriggerHeader::setTriggerNumber(uint64_t value) {
  return setUint64_t(value, slot_cast<RawDAQData>(&RawTriggerHeader::setTriggerNumberLow),
                     slot_cast<RawDAQData>(&RawTriggerHeader::setTriggerNumberHigh));
}
// Same pairing as getTriggerNumber, on words 4 and 5 instead of 2 and 3.
uint64_t RawTriggerHeader::getMasterTriggerNumber() const {
  return getUint64_t(getMasterTriggerNumberLow(), getMasterTriggerNumberHigh());
}
bool RawTriggerHeader::setMasterTriggerNumber(uint64_t value) {
  return setUint64_t(value, slot_cast<RawDAQData>(&RawTriggerHeader::setMasterTriggerNumberLow),
                     slot_cast<RawDAQData>(&RawTriggerHeader::setMasterTriggerNumberHigh));
}

// Prints the delimiter as at least four hex digits, which matches its 16-bit mask, and every other
// field as unsigned decimal; only the halves of the 64-bit numbers appear, not their combined
// values.
void RawTriggerHeader::printStandard(std::ostream& out) const {
  out << "++++ Trigger Header ++++\n"
      << boost::format("Trigger Delimiter:\t0x%04x\n") % getDelimiter()
      << boost::format("Trigger Version:\t%u\n") % getVersion() << boost::format("Hardware Flag:\t\t%u\n") % getHWFlag()
      << boost::format("Trigger Source:\t\t%u\n") % getSource()
      << boost::format("Trigger Source ID:\t%u\n") % getSourceID()
      << boost::format("Trigger Source Sub ID:\t%u\n") % getSourceSubID()
      << boost::format("Trigger Number Low:\t%u\n") % getTriggerNumberLow()
      << boost::format("Trigger Number High:\t%u\n") % getTriggerNumberHigh()
      << boost::format("Master Trig Num Low:\t%u\n") % getMasterTriggerNumberLow()
      << boost::format("Master Trig Num High:\t%u\n") % getMasterTriggerNumberHigh();
}

}  // namespace version0
}  // namespace rawrecords
