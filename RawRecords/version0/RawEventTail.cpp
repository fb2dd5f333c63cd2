/*
 * Implements the version-0 event tail. Its constructor puts all fourteen slots on two refusers,
 * init stamps the version and the three markers, and printing writes the labelled fields followed
 * by the raw words in two passes.
 */
#include "RawRecords/version0/RawEventTail.h"

#include <boost/format.hpp>

namespace rawrecords {
namespace version0 {

namespace {
const char kNotLearnt[] = "The event tail has not learnt its version yet.";
}  // namespace

// Getters share one refuser and setters the other; a slot that is not rebound keeps refusing with
// the not-learnt message.
RawEventTail::RawEventTail(version_t version)
    : RawDAQData(version),
      _function_getMarker(&RawEventTail::getBeforeVersionKnown),
      _function_setMarker(&RawEventTail::setBeforeVersionKnown),
      _function_getMarkerLeft(&RawEventTail::getBeforeVersionKnown),
      _function_setMarkerLeft(&RawEventTail::setBeforeVersionKnown),
      _function_getMarkerRight(&RawEventTail::getBeforeVersionKnown),
      _function_setMarkerRight(&RawEventTail::setBeforeVersionKnown),
      _function_getVersion(&RawEventTail::getBeforeVersionKnown),
      _function_setVersion(&RawEventTail::setBeforeVersionKnown),
      _function_getEventNumberLo(&RawEventTail::getBeforeVersionKnown),
      _function_setEventNumberLo(&RawEventTail::setBeforeVersionKnown),
      _function_getEventNumberHi(&RawEventTail::getBeforeVersionKnown),
      _function_setEventNumberHi(&RawEventTail::setBeforeVersionKnown),
      _function_getEventSize(&RawEventTail::getBeforeVersionKnown),
      _function_setEventSize(&RawEventTail::setBeforeVersionKnown) {}

RawEventTail::RawEventTail(const RawEventTail& other) = default;
RawEventTail& RawEventTail::operator=(const RawEventTail& other) = default;
RawEventTail::~RawEventTail() {}

uint32_t RawEventTail::getBeforeVersionKnown() const { return functionIsNotAllowed("", kNotLearnt); }
bool RawEventTail::setBeforeVersionKnown(uint32_t) { return functionIsNotAllowed("", kNotLearnt); }

// Uses the direct setters, so it works while the slots still refuse. Word 0 gets the marker in its
// high half beside the version; the event number and event size are not written here.
void RawEventTail::init() {
  setVersion(static_cast<uint32_t>(_version));
  setMarker(::rawrecords::raweventtail::Marker_value[0]);
  setMarkerLeft(::rawrecords::raweventtail::Marker_value[1]);
  setMarkerRight(::rawrecords::raweventtail::Marker_value[2]);
}

// The version is printed first, in the title. The raw dump uses the base RawDAQData::sizeofdata()
// word count: space-separated with printWord(false), then one word per line with printWord(true).
void RawEventTail::printStandard(std::ostream& out) const {
  out << boost::format("\nRawEvent Tail version %d :") % getVersion() << boost::format(" Marker=%u") % getMarker()
      << boost::format(" EventNumberLo=%u") % getEventNumberLo()
      << boost::format(" EventNumberHi=%u") % getEventNumberHi() << boost::format(" MarkerLeft=%u") % getMarkerLeft()
      << boost::format(" MarkerRight=%u") % getMarkerRight() << boost::format(" EventSize=%u") % getEventSize();
  const uint32_t n = RawDAQData::sizeofdata();
  out << "\nRAW:";
  for (uint32_t i = 0; i < n; ++i) {
    out << " ";
    printWord(i, false, out);
  }
  out << "\nRAW:";
  for (uint32_t i = 0; i < n; ++i) {
    out << "\n";
    printWord(i, true, out);
  }
}

}  // namespace version0
}  // namespace rawrecords
