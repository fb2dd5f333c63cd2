/*
 * Implements the version-0 event header. The constructor binds every operation slot to a refuser,
 * so a header whose version is not yet known answers each call through a slot with a refusal
 * rather than acting on the words. init stamps the version, both markers and the event size into
 * the words. The 40-bit event number is joined from, and split into, its two fields. Printing
 * writes the seventeen labelled fields, then the raw words twice.
 */
#include "RawRecords/version0/RawEventHeader.h"

#include <boost/format.hpp>

namespace rawrecords {
namespace version0 {

namespace {
// The message every refuser passes to functionIsNotAllowed, with an empty function name.
const char kNotLearnt[] = "The event header has not learnt its version yet.";
}  // namespace

// All 39 slots start on a refuser of matching signature. Plain getters and setters, addEventSize
// included, use the 32-bit pair; flags use the bool pair; both steps use stepBeforeVersionKnown;
// the 64-bit event number has its own pair. A slot that is not rebound later keeps refusing.
RawEventHeader::RawEventHeader(version_t version)
    : RawDAQData(version),
      _function_getMarkerLeft(&RawEventHeader::getBeforeVersionKnown),
      _function_setMarkerLeft(&RawEventHeader::setBeforeVersionKnown),
      _function_getMarkerRight(&RawEventHeader::getBeforeVersionKnown),
      _function_setMarkerRight(&RawEventHeader::setBeforeVersionKnown),
      _function_getVersion(&RawEventHeader::getBeforeVersionKnown),
      _function_setVersion(&RawEventHeader::setBeforeVersionKnown),
      _function_getDataLoggerID(&RawEventHeader::getBeforeVersionKnown),
      _function_setDataLoggerID(&RawEventHeader::setBeforeVersionKnown),
      _function_getRunNumber(&RawEventHeader::getBeforeVersionKnown),
      _function_setRunNumber(&RawEventHeader::setBeforeVersionKnown),
      _function_getRunType(&RawEventHeader::getBeforeVersionKnown),
      _function_setRunType(&RawEventHeader::setBeforeVersionKnown),
      _function_getConfigIDX(&RawEventHeader::getBeforeVersionKnown),
      _function_setConfigIDX(&RawEventHeader::setBeforeVersionKnown),
      _function_getPartition(&RawEventHeader::getBeforeVersionKnown),
      _function_setPartition(&RawEventHeader::setBeforeVersionKnown),
      _function_getSubrun(&RawEventHeader::getBeforeVersionKnown),
      _function_setSubrun(&RawEventHeader::setBeforeVersionKnown),
      _function_getEventNumberLo(&RawEventHeader::getBeforeVersionKnown),
      _function_setEventNumberLo(&RawEventHeader::setBeforeVersionKnown),
      _function_getEventNumberHi(&RawEventHeader::getBeforeVersionKnown),
      _function_setEventNumberHi(&RawEventHeader::setBeforeVersionKnown),
      _function_getEventType(&RawEventHeader::getBeforeVersionKnown),
      _function_setEventType(&RawEventHeader::setBeforeVersionKnown),
      _function_getEventSize(&RawEventHeader::getBeforeVersionKnown),
      _function_setEventSize(&RawEventHeader::setBeforeVersionKnown),
      _function_getDataBlockNumber(&RawEventHeader::getBeforeVersionKnown),
      _function_setDataBlockNumber(&RawEventHeader::setBeforeVersionKnown),
      _function_getMonteCarloFlag(&RawEventHeader::flagBeforeVersionKnown),
      _function_setMonteCarloFlag(&RawEventHeader::setFlagBeforeVersionKnown),
      _function_isCRCCalculationUsed(&RawEventHeader::flagBeforeVersionKnown),
      _function_setCRCCalculationUsed(&RawEventHeader::setFlagBeforeVersionKnown),
      _function_isEventIncomplete(&RawEventHeader::flagBeforeVersionKnown),
      _function_setEventIncomplete(&RawEventHeader::setFlagBeforeVersionKnown),
      _function_addEventSize(&RawEventHeader::setBeforeVersionKnown),
      _function_advanceEventNumber(&RawEventHeader::stepBeforeVersionKnown),
      _function_advanceDataBlockNumber(&RawEventHeader::stepBeforeVersionKnown),
      _function_getEventNumber(&RawEventHeader::get64BeforeVersionKnown),
      _function_setEventNumber(&RawEventHeader::set64BeforeVersionKnown) {}

// The defaulted copies carry the slot bindings over, so a copy keeps the operations its source had
// bound.
RawEventHeader::RawEventHeader(const RawEventHeader& other) = default;
RawEventHeader& RawEventHeader::operator=(const RawEventHeader& other) = default;
RawEventHeader::~RawEventHeader() {}

// Each refuser returns whatever functionIsNotAllowed returns, converted to the slot's result type,
// so every slot signature is met.
uint32_t RawEventHeader::getBeforeVersionKnown() const { return functionIsNotAllowed("", kNotLearnt); }
bool RawEventHeader::setBeforeVersionKnown(uint32_t) { return functionIsNotAllowed("", kNotLearnt); }
bool RawEventHeader::flagBeforeVersionKnown() const { return functionIsNotAllowed("", kNotLearnt); }
bool RawEventHeader::setFlagBeforeVersionKnown(bool) { return functionIsNotAllowed("", kNotLearnt); }
uint64_t RawEventHeader::get64BeforeVersionKnown() const { return functionIsNotAllowed("", kNotLearnt); }
bool RawEventHeader::set64BeforeVersionKnown(uint64_t) { return functionIsNotAllowed("", kNotLearnt); }
bool RawEventHeader::stepBeforeVersionKnown() { return functionIsNotAllowed("", kNotLearnt); }

// Calls the version-0 setters directly, not through the slots, so it works while the slots still
// refuse. The size written is the qualified base RawDAQData::sizeofdata(), not this class's fixed
// eight. Event number, run fields, data-block count and flags are left as the words hold them.
void RawEventHeader::init() {
  setVersion(static_cast<uint32_t>(_version));
  setMarkerLeft(::rawrecords::raweventhdr::Marker_value[0]);
  setMarkerRight(::rawrecords::raweventhdr::Marker_value[1]);
  setEventSize(RawDAQData::sizeofdata());
}

// Joins the EventNumberLo and EventNumberHi fields through getUint64_t. advanceEventNumber reads
// here and writes back through setEventNumber, so the two must agree on which half is which.
uint64_t RawEventHeader::getEventNumber() const { return getUint64_t(getEventNumberLo(), getEventNumberHi()); }

// Splits n: bits 32 and up go to EventNumberHi, the low 32 bits to EventNumberLo. For example, n =
// 0x100000005 gives Hi 1 and Lo 5. Only the low half's result is returned; the high half's result
// is dropped.
bool RawEventHeader::setEventNumber(uint64_t n) {
  // The high half first, as the field table lists them; it keeps 8 bits.
  setEventNumberHi(static_cast<uint32_t>(n >> 32));
  return setEventNumberLo(static_cast<uint32_t>(n & 0xFFFFFFFFu));
}

void RawEventHeader::printStandard(std::ostream& out) const {
  printFields(out);
  printRaw(out);
}

void RawEventHeader::printFields(std::ostream& out) const {
  // One row per printed field, in print order.
  struct Row {
    const char* label;
    uint32_t value;
  };
  // All seventeen values are read while the array is built, before the title is written. The three
  // flags pass through boolToUint32_t so every row takes the same %u format.
  const Row rows[] = {
      {" MarkerLeft=%u", getMarkerLeft()},
      {" MarkerRight=%u", getMarkerRight()},
      {" Version=%u", getVersion()},
      {" DataLoggerID=%u", getDataLoggerID()},
      {" RunNumber=%u", getRunNumber()},
      {" RunType=%u", getRunType()},
      {" ConfigIDX=%u", getConfigIDX()},
      {" Partition=%u", getPartition()},
      {" Subrun=%u", getSubrun()},
      {" EventNumberLo=%u", getEventNumberLo()},
      {" EventNumberHi=%u", getEventNumberHi()},
      {" EventType=%u", getEventType()},
      {" EventSize=%u", getEventSize()},
      {" DataBlockNumber=%u", getDataBlockNumber()},
      {" isEventIncomplete=%u", boolToUint32_t(isEventIncomplete())},
      {" MonteCarloFlag=%u", boolToUint32_t(getMonteCarloFlag())},
      {" isCRCCalculationUsed=%u", boolToUint32_t(isCRCCalculationUsed())},
  };
  out << "\nRawEvent Header:";
  // Each label is a boost::format string fed its single value; the leading space in each label
  // keeps the rows apart on one line.
  for (const Row& row : rows) out << boost::format(row.label) % row.value;
}

void RawEventHeader::printRaw(std::ostream& out) const {
  // The word count comes from the base RawDAQData::sizeofdata(), not the fixed header size, so the
  // dump covers the words the base reports.
  const uint32_t n = RawDAQData::sizeofdata();
  out << "\nRAW:";
  // First pass: all words on one line, space-separated, in printWord's false form.
  for (uint32_t i = 0; i < n; ++i) {
    out << " ";
    printWord(i, false, out);
  }
  out << "\nRAW:";
  // Second pass: each word on its own line, in printWord's true form.
  for (uint32_t i = 0; i < n; ++i) {
    out << "\n";
    printWord(i, true, out);
  }
}

}  // namespace version0
}  // namespace rawrecords
