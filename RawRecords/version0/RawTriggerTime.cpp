/*
 * Implements version 0 of the trigger time record: low and high timestamp halves joined into a
 * 64-bit timestamp, separate seconds and microseconds fields, a clock source, an original trigger
 * length and a version, plus a text dump. The constructor binds all 16 slots to refusing stubs,
 * with the two 64-bit slots going to the 64-bit variants, and init writes only the version through
 * its slot. The named accessors call getField and setField directly. printStandard turns the
 * seconds field into a calendar line with ctime_r.
 */
#include "RawRecords/version0/RawTriggerTime.h"

#include <boost/format.hpp>
#include <ctime>

namespace rawrecords {
namespace version0 {

using namespace triggertime;

RawTriggerTime::RawTriggerTime(version_t version)
    : RawDAQData(version, true),
      _function_getTriggerTimeStampLow(&RawTriggerTime::getBeforeVersionKnown),
      _function_setTriggerTimeStampLow(&RawTriggerTime::setBeforeVersionKnown),
      _function_getTriggerTimeStampHigh(&RawTriggerTime::getBeforeVersionKnown),
      _function_setTriggerTimeStampHigh(&RawTriggerTime::setBeforeVersionKnown),
      _function_getTriggerTimeStamp_sec(&RawTriggerTime::getBeforeVersionKnown),
      _function_setTriggerTimeStamp_sec(&RawTriggerTime::setBeforeVersionKnown),
      _function_getTriggerTimeStamp_usec(&RawTriggerTime::getBeforeVersionKnown),
      _function_setTriggerTimeStamp_usec(&RawTriggerTime::setBeforeVersionKnown),
      _function_getClockSource(&RawTriggerTime::getBeforeVersionKnown),
      _function_setClockSource(&RawTriggerTime::setBeforeVersionKnown),
      _function_getTriggerOrigLength(&RawTriggerTime::getBeforeVersionKnown),
      _function_setTriggerOrigLength(&RawTriggerTime::setBeforeVersionKnown),
      _function_getVersion(&RawTriggerTime::getBeforeVersionKnown),
      _function_setVersion(&RawTriggerTime::setBeforeVersionKnown),
      _function_getTriggerTimeStamp(&RawTriggerTime::get64BeforeVersionKnown),
      _function_setTriggerTimeStamp(&RawTriggerTime::set64BeforeVersionKnown) {}

RawTriggerTime::RawTriggerTime(const RawTriggerTime& other) = default;
RawTriggerTime& RawTriggerTime::operator=(const RawTriggerTime& other) = default;
RawTriggerTime::~RawTriggerTime() {}

// All four stubs give the same message and ignore any argument; each returns
// functionIsNotAllowed's result converted to the slot's return type.
uint32_t RawTriggerTime::getBeforeVersionKnown() const {
  return functionIsNotAllowed("", "The record has not learnt its version yet.");
}
bool RawTriggerTime::setBeforeVersionKnown(uint32_t) {
  return functionIsNotAllowed("", "The record has not learnt its version yet.");
}
uint64_t RawTriggerTime::get64BeforeVersionKnown() const {
  return functionIsNotAllowed("", "The record has not learnt its version yet.");
}
bool RawTriggerTime::set64BeforeVersionKnown(uint64_t) {
  return functionIsNotAllowed("", "The record has not learnt its version yet.");
}

// Requires the version set slot to be rebound first; nothing besides the version is written here.
void RawTriggerTime::init() { (this->*_function_setVersion)(static_cast<uint32_t>(_version)); }

uint32_t RawTriggerTime::getTriggerTimeStampLow() const { return getField(FIELD_TriggerTimeStampLow); }
bool RawTriggerTime::setTriggerTimeStampLow(uint32_t value) { return setField(FIELD_TriggerTimeStampLow, value); }
uint32_t RawTriggerTime::getTriggerTimeStampHigh() const { return getField(FIELD_TriggerTimeStampHigh); }
bool RawTriggerTime::setTriggerTimeStampHigh(uint32_t value) { return setField(FIELD_TriggerTimeStampHigh, value); }
uint32_t RawTriggerTime::getVersion() const { return getField(FIELD_Version); }
bool RawTriggerTime::setVersion(uint32_t value) { return setField(FIELD_Version, value); }
uint32_t RawTriggerTime::getTriggerTimeStamp_sec() const { return getField(FIELD_TriggerTimeStamp_sec); }
bool RawTriggerTime::setTriggerTimeStamp_sec(uint32_t value) { return setField(FIELD_TriggerTimeStamp_sec, value); }
uint32_t RawTriggerTime::getTriggerTimeStamp_usec() const { return getField(FIELD_TriggerTimeStamp_usec); }
bool RawTriggerTime::setTriggerTimeStamp_usec(uint32_t value) { return setField(FIELD_TriggerTimeStamp_usec, value); }
uint32_t RawTriggerTime::getClockSource() const { return getField(FIELD_ClockSource); }
bool RawTriggerTime::setClockSource(uint32_t value) { return setField(FIELD_ClockSource, value); }
uint32_t RawTriggerTime::getTriggerOrigLength() const { return getField(FIELD_TriggerOrigLength); }
bool RawTriggerTime::setTriggerOrigLength(uint32_t value) { return setField(FIELD_TriggerOrigLength, value); }

// Reads the low half first and the high half second through the named accessors, so it does not
// depend on the slots.
uint64_t RawTriggerTime::getTriggerTimeStamp() const {
  return getUint64_t(getTriggerTimeStampLow(), getTriggerTimeStampHigh());
}
// Passes the low setter before the high one, each converted by slot_cast to a RawDAQData member
// pointer, and returns setUint64_t's result.
bool RawTriggerTime::setTriggerTimeStamp(uint64_t value) {
  return setUint64_t(value, slot_cast<RawDAQData>(&RawTriggerTime::setTriggerTimeStampLow),
                     slot_cast<RawDAQData>(&RawTriggerTime::setTriggerTimeStampHigh));
}

void RawTriggerTime::printStandard(std::ostream& out) const {
  // 64 bytes exceeds the 26 that ctime_r requires. The initial newline keeps the Gen Time line
  // terminated when no conversion text is written.
  char calendar[64] = "\n";
  // The 32-bit seconds field is read as seconds since the epoch, so it can reach at most
  // 4294967295.
  const time_t seconds = static_cast<time_t>(getTriggerTimeStamp_sec());
  // ctime_r writes local time ending in a newline, which is why the Gen Time format has no newline
  // of its own. On failure the first byte is reset to a newline.
  if (ctime_r(&seconds, calendar) == nullptr) calendar[0] = '\n';
  // The microseconds are cast to int64_t, which holds every 32-bit unsigned value unchanged. The
  // clock source prints as at least two hex digits.
  out << "++++ Trigger Time ++++\n"
      << boost::format("Trigger Time Version:\t%u\n") % getVersion()
      << boost::format("Gen Timestamp Low:\t%u\n") % getTriggerTimeStampLow()
      << boost::format("Gen Timestamp High:\t%u\n") % getTriggerTimeStampHigh()
      << boost::format("Gen Timestamp:\t\t%u\n") % getTriggerTimeStamp() << boost::format("Gen Time:\t\t%s") % calendar
      << boost::format("Gen usec:\t\t%d\n") % static_cast<int64_t>(getTriggerTimeStamp_usec())
      << boost::format("Clock Source:\t\t0x%02x\n") % getClockSource()
      << boost::format("Original Trig Length:\t%u\n") % getTriggerOrigLength();
}

}  // namespace version0
}  // namespace rawrecords
