/*
 * Implements version 0 of the trigger range record: one word with a 28-bit trigger length and a
 * 4-bit version, plus a text dump. The constructor binds the four slots to refusing stubs, init
 * writes the version through its slot, and the named accessors use getField and setField directly.
 */
#include "RawRecords/version0/RawTriggerRange.h"

#include <boost/format.hpp>

namespace rawrecords {
namespace version0 {

using namespace triggerrange;

RawTriggerRange::RawTriggerRange(version_t version)
    : RawDAQData(version, true),
      _function_getTriggerLength(&RawTriggerRange::getBeforeVersionKnown),
      _function_setTriggerLength(&RawTriggerRange::setBeforeVersionKnown),
      _function_getVersion(&RawTriggerRange::getBeforeVersionKnown),
      _function_setVersion(&RawTriggerRange::setBeforeVersionKnown) {}

RawTriggerRange::RawTriggerRange(const RawTriggerRange& other) = default;
RawTriggerRange& RawTriggerRange::operator=(const RawTriggerRange& other) = default;
RawTriggerRange::~RawTriggerRange() {}

uint32_t RawTriggerRange::getBeforeVersionKnown() const {
  return functionIsNotAllowed("", "The record has not learnt its version yet.");
}
bool RawTriggerRange::setBeforeVersionKnown(uint32_t) {
  return functionIsNotAllowed("", "The record has not learnt its version yet.");
}

// Needs _function_setVersion rebound to a real setter first; the version mask is four bits wide,
// covering values 0 to 15.
void RawTriggerRange::init() { (this->*_function_setVersion)(static_cast<uint32_t>(_version)); }

uint32_t RawTriggerRange::getTriggerLength() const { return getField(FIELD_TriggerLength); }
bool RawTriggerRange::setTriggerLength(uint32_t value) { return setField(FIELD_TriggerLength, value); }
uint32_t RawTriggerRange::getVersion() const { return getField(FIELD_Version); }
bool RawTriggerRange::setVersion(uint32_t value) { return setField(FIELD_Version, value); }

void RawTriggerRange::printStandard(std::ostream& out) const {
  out << "++++ Trigger Range ++++\n"
      << boost::format("Trigger Range Version:\t%u\n") % getVersion()
      << boost::format("Trigger range:\t\t%u\n") % getTriggerLength();
}

}  // namespace version0
}  // namespace rawrecords
