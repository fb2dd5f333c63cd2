/*
 * Implements the version-0 summary header of two words: word 0 carries the version under
 * MASK_Version and word 1 the whole 32-bit entry count, both read and written through the
 * RawDAQData getField and setField helpers. The constructor binds all five member-function slots
 * to refusing methods, so a call made through a slot reports kNotLearnt until the slot is rebound.
 * init stamps the version and zeroes the count, and advanceNumEntries is built on the count's
 * getter and setter.
 */
#include "RawRecords/version0/RawSummaryDCMDataHeader.h"

#include <boost/format.hpp>

namespace rawrecords {
namespace version0 {

using namespace summarydcmdatahdr;

namespace {
// Shared message for the three refusing methods below.
const char kNotLearnt[] = "The summary header has not learnt its version yet.";
}  // namespace

// Each getter slot takes getBeforeVersionKnown, each setter slot setBeforeVersionKnown, and the
// action slot actionBeforeVersionKnown, matching the slot's signature.
RawSummaryDCMDataHeader::RawSummaryDCMDataHeader(version_t version)
    : RawDAQData(version),
      _function_getVersion(&RawSummaryDCMDataHeader::getBeforeVersionKnown),
      _function_setVersion(&RawSummaryDCMDataHeader::setBeforeVersionKnown),
      _function_getNumEntries(&RawSummaryDCMDataHeader::getBeforeVersionKnown),
      _function_setNumEntries(&RawSummaryDCMDataHeader::setBeforeVersionKnown),
      _function_advanceNumEntries(&RawSummaryDCMDataHeader::actionBeforeVersionKnown) {}

RawSummaryDCMDataHeader::~RawSummaryDCMDataHeader() {}

// Each refusing method returns functionIsNotAllowed's result converted to its own return type.
uint32_t RawSummaryDCMDataHeader::getBeforeVersionKnown() const { return functionIsNotAllowed("", kNotLearnt); }
bool RawSummaryDCMDataHeader::setBeforeVersionKnown(uint32_t) { return functionIsNotAllowed("", kNotLearnt); }
bool RawSummaryDCMDataHeader::actionBeforeVersionKnown() { return functionIsNotAllowed("", kNotLearnt); }

// Writes the version from _version, then a count of 0, so a fresh header announces no entries.
void RawSummaryDCMDataHeader::init() {
  setVersion(static_cast<uint32_t>(_version));
  setNumEntries(0);
}

uint32_t RawSummaryDCMDataHeader::getVersion() const { return getField(FIELD_Version); }
bool RawSummaryDCMDataHeader::setVersion(uint32_t v) { return setField(FIELD_Version, v); }
uint32_t RawSummaryDCMDataHeader::getNumEntries() const { return getField(FIELD_NumEntries); }
bool RawSummaryDCMDataHeader::setNumEntries(uint32_t v) { return setField(FIELD_NumEntries, v); }
// Read-then-write, e.g. a count of 4 becomes 5; the setter's result is what the caller gets.
bool RawSummaryDCMDataHeader::advanceNumEntries() { return setNumEntries(getNumEntries() + 1); }

// Prints the size (2 words) and both fields, then the buffer, then every word in hex on one line
// and every word in bits one per line.
void RawSummaryDCMDataHeader::printStandard(std::ostream& out) const {
  const uint32_t n = sizeofdata();
  out << boost::format("\nSummaryDCMData Header(size=%u, version=%u):") % n % _version
      << boost::format(" getNumEntries=%u") % getNumEntries() << boost::format(" Version=%u") % getVersion() << "\n";
  printBuffer(out, true, true, false, false, false, "\n", 4);
  out << "\nSummaryDCMDataHeader RAW 32bit words (converted, if required, to native endian "
         "format):";
  for (uint32_t i = 0; i < n; ++i) {
    out << " ";
    printWord(i, false, out);
  }
  out << "\nSummaryDCMDataHeader RAW bits (converted, if required, to native endian format):";
  for (uint32_t i = 0; i < n; ++i) {
    out << "\n";
    printWord(i, true, out);
  }
}

}  // namespace version0
}  // namespace rawrecords
