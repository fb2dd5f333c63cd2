/*
 * Adds the version-1 event header's two flag slots, and a printout that puts the flags between the
 * version-0 fields and the raw words.
 */
#include "RawRecords/version1/RawEventHeader.h"

#include <boost/format.hpp>

namespace rawrecords {
namespace version1 {

// The four flag slots start out bound to the before-version-known stubs.
RawEventHeader::RawEventHeader(version_t version)
    : version0::RawEventHeader(version),
      _function_getTriggerFilled(&RawEventHeader::getBeforeVersionKnown),
      _function_setTriggerFilled(&RawEventHeader::setBeforeVersionKnown),
      _function_getTailFilled(&RawEventHeader::getBeforeVersionKnown),
      _function_setTailFilled(&RawEventHeader::setBeforeVersionKnown) {}

RawEventHeader::RawEventHeader(const RawEventHeader& other) = default;
RawEventHeader& RawEventHeader::operator=(const RawEventHeader& other) = default;
RawEventHeader::~RawEventHeader() {}

void RawEventHeader::printStandard(std::ostream& out) const {
  printFields(out);
  out << boost::format(" isTriggerFilled=%u") % getTriggerFilled()
      << boost::format(" isTailFilled=%u") % getTailFilled();
  printRaw(out);
}

}  // namespace version1
}  // namespace rawrecords
