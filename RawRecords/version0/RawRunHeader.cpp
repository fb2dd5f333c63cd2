/*
 * Implements the version-0 run header, a 25-word record that opens or closes a raw run file. Every
 * named field accessor goes through get and set, which check the version before reading or writing
 * one masked bit group. init stamps the opening markers and the size, and setTail overwrites them
 * with the closing markers. close computes the CRC, so it must follow every other write; otherwise
 * the stored checksum no longer matches the words.
 */
#include "RawRecords/version0/RawRunHeader.h"

#include <boost/format.hpp>

namespace rawrecords {
namespace version0 {

using namespace rawrunhdr;
namespace markers = ::rawrecords::rawrunhdr;

RawRunHeader::RawRunHeader(version_t version) : RawDAQData(version) {}

RawRunHeader::RawRunHeader(const RawRunHeader& other) : RawDAQData(other) {}

RawRunHeader::~RawRunHeader() {}

// Every generated getter passes through here, so the version check covers all fields.
uint32_t RawRunHeader::get(const RawField& field) const {
  if (isVersionUnknown()) functionIsNotAllowed("", "The run header has not learnt its version yet.");
  return getField(field);
}

bool RawRunHeader::set(const RawField& field, uint32_t value) {
  if (isVersionUnknown()) functionIsNotAllowed("", "The run header has not learnt its version yet.");
  return setField(field, value);
}

void RawRunHeader::init() {
  // Writes the object's version into the 8-bit Version field, the run size as 25 words, and the
  // opening markers into words 0 and 1.
  setVersion(static_cast<uint32_t>(_version));
  setRunSize(markers::RUNHEADER_SIZE);
  setMarkerHi(markers::MARKER_QUOR);
  setMarkerLo(markers::MARKER_B3C7);
}

// Puts the tail markers in words 0 and 1 and the opening markers, in reversed order, in the two
// reserved words. Only the last setter's result is returned.
bool RawRunHeader::setTail() {
  setMarkerHi(markers::MARKER_TAIL);
  setMarkerLo(markers::MARKER_TAIL);
  setReserved1(markers::MARKER_B3C7);
  return setReserved2(markers::MARKER_QUOR);
}

bool RawRunHeader::close() { return setCRC(calculateCheckSum(1)); }

// TotalEvents is 32 bits wide and the sum is uint32_t, so 0xFFFFFFFF + 1 stores 0.
bool RawRunHeader::advanceEventNumber() { return setTotalEvents(getTotalEvents() + 1); }

// The sum uses the same unsigned arithmetic: 0xFFFFFFF0 + 0x20 stores 0x10.
bool RawRunHeader::addRunSize(uint32_t words) { return setRunSize(getRunSize() + words); }

// Bits are ORed in and never cleared: adding 0x5 and then 0x2 leaves 0x7.
bool RawRunHeader::addValidTriggerTypesLow(uint32_t bits) {
  return setValidTriggerTypesLow(getValidTriggerTypesLow() | bits);
}

bool RawRunHeader::addValidTriggerTypesHigh(uint32_t bits) {
  return setValidTriggerTypesHigh(getValidTriggerTypesHigh() | bits);
}

bool RawRunHeader::addValidTriggerTypesHigh2(uint32_t bits) {
  return setValidTriggerTypesHigh2(getValidTriggerTypesHigh2() | bits);
}

uint64_t RawRunHeader::getUniversalEventStart() const {
  return getUint64_t(getUniversalEventStartLo(), getUniversalEventStartHi());
}

bool RawRunHeader::setUniversalEventStart(uint64_t value) {
  // The setters are passed as slots for the base helper to call with the two halves. They go
  // through set, so the version check still applies.
  return setUint64_t(value, slot_cast<RawDAQData>(&RawRunHeader::setUniversalEventStartLo),
                     slot_cast<RawDAQData>(&RawRunHeader::setUniversalEventStartHi));
}

uint64_t RawRunHeader::getUniversalEventEnd() const {
  return getUint64_t(getUniversalEventEndLo(), getUniversalEventEndHi());
}

bool RawRunHeader::setUniversalEventEnd(uint64_t value) {
  return setUint64_t(value, slot_cast<RawDAQData>(&RawRunHeader::setUniversalEventEndLo),
                     slot_cast<RawDAQData>(&RawRunHeader::setUniversalEventEndHi));
}

// Prints a title carrying the version and one run of named fields driven by the table. It then
// prints the raw words twice: first all on one line, then one per line in the other word form.
void RawRunHeader::printStandard(std::ostream& out) const {
  typedef uint32_t (RawRunHeader::*Getter)() const;
  struct Item {
    const char* format;
    Getter get;
  };
  // Format and getter pairs are printed in table order. The markers, Version, reserved words and
  // CRC are left out: Version appears in the title, and the others appear only in the raw rows.
  static const Item kItems[] = {
      {" RunNumber=%u", &RawRunHeader::getRunNumber},
      {" RunType=%u", &RawRunHeader::getRunType},
      {" ConfigIDX=%u", &RawRunHeader::getConfigIDX},
      {" Partition=%u", &RawRunHeader::getPartition},
      {" Subrun=%u", &RawRunHeader::getSubrun},
      {" ConfigBlockSet=%u", &RawRunHeader::getConfigurationBlockSet},
      {" RunControlVersion=%u", &RawRunHeader::getRunControlVersion},
      {" RunControlID=%u", &RawRunHeader::getRunControlID},
      {" DataLoggerVersion=%u", &RawRunHeader::getDataLoggerVersion},
      {" DataLoggerID=%u", &RawRunHeader::getDataLoggerID},
      {" RunStartTime=%u", &RawRunHeader::getRunStartTime},
      {" SubRunStartTime=%u", &RawRunHeader::getSubRunStartTime},
      {" SubRunEndTime=%u", &RawRunHeader::getSubRunEndTime},
      {" RunEndTime=%u", &RawRunHeader::getRunEndTime},
      {" TotalEvents=%u", &RawRunHeader::getTotalEvents},
      {" UniversalEventStartLo=%u", &RawRunHeader::getUniversalEventStartLo},
      {" UniversalEventStartHi=%u", &RawRunHeader::getUniversalEventStartHi},
      {" UniversalEventEndLo=%u", &RawRunHeader::getUniversalEventEndLo},
      {" UniversalEventEndHi=%u", &RawRunHeader::getUniversalEventEndHi},
      {" RunSize=%u", &RawRunHeader::getRunSize},
      {" TriggerVersion=%u", &RawRunHeader::getTriggerVersion},
      {" TriggerCtrlID=%u", &RawRunHeader::getTriggerCtrlID},
      {" TriggerMC=%u", &RawRunHeader::getTriggerMC},
      {" VTMod=%u", &RawRunHeader::getVTMod},
      {" ValidTriggerTypesLow=%u", &RawRunHeader::getValidTriggerTypesLow},
      {" ValidTriggerTypesHigh=%u", &RawRunHeader::getValidTriggerTypesHigh},
      {" ValidTriggerTypesHigh2=%u", &RawRunHeader::getValidTriggerTypesHigh2},
      {" TriggerListIDX=%u", &RawRunHeader::getTriggerListIDX},
      {" TriggerPrescaleListIDX=%u", &RawRunHeader::getTriggerPrescaleListIDX},
  };
  out << boost::format("RawRun Header%s version %d\n") % std::string(38, '-') % static_cast<int>(getVersion());
  for (const Item& item : kItems) out << boost::format(item.format) % (this->*item.get)();
  const uint32_t n = sizeofdata();
  out << "\nRAW:";
  for (uint32_t i = 0; i < n; ++i) {
    out << " ";
    printWord(i, false, out);
  }
  out << "\nRAW:";
  for (uint32_t i = 0; i < n; ++i) {
    if (i > 0) out << "    ";
    printWord(i, true, out);
    out << "\n";
  }
}

}  // namespace version0
}  // namespace rawrecords
