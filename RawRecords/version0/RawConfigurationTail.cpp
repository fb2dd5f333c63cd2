/*
 * Implements the version-0 configuration tail. Every field read and write goes through the private
 * get/set pair, which refuses while the version is still unknown and otherwise hands the field to
 * the base class's word access. init stamps the version and the two marker words. printStandard
 * dumps the fixed five words twice, first as raw words and then bit by bit.
 */
#include "RawRecords/version0/RawConfigurationTail.h"

#include <boost/format.hpp>

namespace rawrecords {
namespace version0 {

using namespace rawconftail;
namespace markers = ::rawrecords::rawconftail;

RawConfigurationTail::RawConfigurationTail(version_t version) : RawDAQData(version) {}

RawConfigurationTail::RawConfigurationTail(const RawConfigurationTail& other) : RawDAQData(other) {}

RawConfigurationTail::~RawConfigurationTail() {}

uint32_t RawConfigurationTail::get(const RawField& field) const {
  // The version check comes first so that a tail whose version was never learnt cannot hand out
  // field values.
  if (isVersionUnknown()) functionIsNotAllowed("", "The tail has not learnt its version yet.");
  return getField(field);
}

bool RawConfigurationTail::set(const RawField& field, uint32_t value) {
  if (isVersionUnknown()) functionIsNotAllowed("", "The tail has not learnt its version yet.");
  return setField(field, value);
}

// Writes the object's own version into the low bits of word 0 and the two markers into words 2 and
// 3. The Reserved words and the CRC word keep whatever they held.
void RawConfigurationTail::init() {
  setVersion(static_cast<uint32_t>(_version));
  setMarkerLo1(markers::MARKER_CONF);
  setMarkerLo2(markers::MARKER_ENDD);
}

void RawConfigurationTail::printStandard(std::ostream& out) const {
  // The class's own sizeofdata hides the base one here, so n is always CONFIGURATIONTAIL_SIZE,
  // that is 5 words.
  const uint32_t n = sizeofdata();
  out << boost::format("\n---RawConfigurationTail%ssize = %u words\n") % std::string(45, '-') % n;
  out << boost::format(" MarkerLo1=%u") % getMarkerLo1();
  out << boost::format(" MarkerLo2=%u") % getMarkerLo2();
  out << "\nRawConfigurationTail Data RAW 32bit WORDs (converted, if required, to native endian "
         "format):";
  // First pass: one raw word per entry, separated by spaces.
  for (uint32_t i = 0; i < n; ++i) {
    printWord(i, false, out);
    out << " ";
  }
  out << "\nRawConfigurationTail Data RAW 32bit Bits (converted, if required, to native endian "
         "format):";
  // Second pass: each word on its own indented line, printed with the bit flag set.
  for (uint32_t i = 0; i < n; ++i) {
    out << "\n    ";
    printWord(i, true, out);
  }
}

}  // namespace version0
}  // namespace rawrecords
