/*
 * Binds an event header's accessors to its version's layout through a static table with one row
 * per version, two rows in all. Each row carries the base slots and a getter and setter per header
 * field, plus size and counter steps and the trigger-filled and tail-filled fields.
 * setFunctionPointers copies the row for the object's version into the `_function_` pointers that
 * the inline accessors call. Every slot is stored as a version-0 member pointer, so the version-1
 * layout's members are cast to that type, and figureOutTheVersionStatic reads the version at a
 * fixed position before any row is chosen.
 */
#include "RawRecords/RawEventHeader.h"

namespace rawrecords {

namespace {
// Layout0 fixes the slot types for both rows.
typedef version0::RawEventHeader Layout0;
typedef version1::RawEventHeader Layout1;
}  // namespace

// Filled positionally by opsOf, so member order here must match the initializer's order; many
// members share GetSlot or SetSlot, and a swap between two of them would compile and bind the
// wrong field.
struct RawEventHeader::Ops {
  RawDAQData::BaseSlots base;
  Layout0::GetSlot getMarkerLeft;
  Layout0::SetSlot setMarkerLeft;
  Layout0::GetSlot getMarkerRight;
  Layout0::SetSlot setMarkerRight;
  Layout0::GetSlot getVersion;
  Layout0::SetSlot setVersion;
  Layout0::GetSlot getDataLoggerID;
  Layout0::SetSlot setDataLoggerID;
  Layout0::GetSlot getRunNumber;
  Layout0::SetSlot setRunNumber;
  Layout0::GetSlot getRunType;
  Layout0::SetSlot setRunType;
  Layout0::GetSlot getConfigIDX;
  Layout0::SetSlot setConfigIDX;
  Layout0::GetSlot getPartition;
  Layout0::SetSlot setPartition;
  Layout0::GetSlot getSubrun;
  Layout0::SetSlot setSubrun;
  Layout0::GetSlot getEventNumberLo;
  Layout0::SetSlot setEventNumberLo;
  Layout0::GetSlot getEventNumberHi;
  Layout0::SetSlot setEventNumberHi;
  Layout0::GetSlot getEventType;
  Layout0::SetSlot setEventType;
  Layout0::GetSlot getEventSize;
  Layout0::SetSlot setEventSize;
  Layout0::GetSlot getDataBlockNumber;
  Layout0::SetSlot setDataBlockNumber;
  Layout0::FlagSlot getMonteCarloFlag;
  Layout0::SetFlagSlot setMonteCarloFlag;
  Layout0::FlagSlot isCRCCalculationUsed;
  Layout0::SetFlagSlot setCRCCalculationUsed;
  Layout0::FlagSlot isEventIncomplete;
  Layout0::SetFlagSlot setEventIncomplete;
  Layout0::SetSlot addEventSize;
  Layout0::StepSlot advanceEventNumber;
  Layout0::StepSlot advanceDataBlockNumber;
  Layout0::Get64Slot getEventNumber;
  Layout0::Set64Slot setEventNumber;
  Layout0::GetSlot getTriggerFilled;
  Layout0::SetSlot setTriggerFilled;
  Layout0::GetSlot getTailFilled;
  Layout0::SetSlot setTailFilled;
};

// Builds one row from `Layout`, each member cast to the Layout0 slot type so both rows share one
// Ops type; re-pointing is RawDAQData's own for both versions.
template <class Layout>
RawEventHeader::Ops RawEventHeader::opsOf() {
  return Ops{{slot_cast<RawDAQData>(&Layout::init), slot_cast<RawDAQData>(&Layout::sizeofdata),
              slot_cast<RawDAQData>(&Layout::printStandard), slot_cast<RawDAQData>(&Layout::readDataFromBuffer),
              &RawDAQData::setBufferSource},
             slot_cast<Layout0>(&Layout::getMarkerLeft),
             slot_cast<Layout0>(&Layout::setMarkerLeft),
             slot_cast<Layout0>(&Layout::getMarkerRight),
             slot_cast<Layout0>(&Layout::setMarkerRight),
             slot_cast<Layout0>(&Layout::getVersion),
             slot_cast<Layout0>(&Layout::setVersion),
             slot_cast<Layout0>(&Layout::getDataLoggerID),
             slot_cast<Layout0>(&Layout::setDataLoggerID),
             slot_cast<Layout0>(&Layout::getRunNumber),
             slot_cast<Layout0>(&Layout::setRunNumber),
             slot_cast<Layout0>(&Layout::getRunType),
             slot_cast<Layout0>(&Layout::setRunType),
             slot_cast<Layout0>(&Layout::getConfigIDX),
             slot_cast<Layout0>(&Layout::setConfigIDX),
             slot_cast<Layout0>(&Layout::getPartition),
             slot_cast<Layout0>(&Layout::setPartition),
             slot_cast<Layout0>(&Layout::getSubrun),
             slot_cast<Layout0>(&Layout::setSubrun),
             slot_cast<Layout0>(&Layout::getEventNumberLo),
             slot_cast<Layout0>(&Layout::setEventNumberLo),
             slot_cast<Layout0>(&Layout::getEventNumberHi),
             slot_cast<Layout0>(&Layout::setEventNumberHi),
             slot_cast<Layout0>(&Layout::getEventType),
             slot_cast<Layout0>(&Layout::setEventType),
             slot_cast<Layout0>(&Layout::getEventSize),
             slot_cast<Layout0>(&Layout::setEventSize),
             slot_cast<Layout0>(&Layout::getDataBlockNumber),
             slot_cast<Layout0>(&Layout::setDataBlockNumber),
             slot_cast<Layout0>(&Layout::getMonteCarloFlag),
             slot_cast<Layout0>(&Layout::setMonteCarloFlag),
             slot_cast<Layout0>(&Layout::isCRCCalculationUsed),
             slot_cast<Layout0>(&Layout::setCRCCalculationUsed),
             slot_cast<Layout0>(&Layout::isEventIncomplete),
             slot_cast<Layout0>(&Layout::setEventIncomplete),
             slot_cast<Layout0>(&Layout::addEventSize),
             slot_cast<Layout0>(&Layout::advanceEventNumber),
             slot_cast<Layout0>(&Layout::advanceDataBlockNumber),
             slot_cast<Layout0>(&Layout::getEventNumber),
             slot_cast<Layout0>(&Layout::setEventNumber),
             slot_cast<Layout0>(&Layout::getTriggerFilled),
             slot_cast<Layout0>(&Layout::setTriggerFilled),
             slot_cast<Layout0>(&Layout::getTailFilled),
             slot_cast<Layout0>(&Layout::setTailFilled)};
}

// Own-buffer header built by the fixed-size set-up after the base constructor takes `version`.
RawEventHeader::RawEventHeader(version_t version) : version1::RawEventHeader(version) { defaultConstructorFixedSize(); }

RawEventHeader::RawEventHeader(const void* buffer, version_t version) : version1::RawEventHeader(version) {
  copy(buffer);
}

// Base copy first, then lastOperationsInDeepCopy completes it from `other`; assignment below
// repeats both steps.
RawEventHeader::RawEventHeader(const RawEventHeader& other) : version1::RawEventHeader(other) {
  lastOperationsInDeepCopy(other);
}

// Self-assignment is skipped, leaving the header unchanged; otherwise the base assignment and
// lastOperationsInDeepCopy run in the same order as in the copy constructor.
RawEventHeader& RawEventHeader::operator=(const RawEventHeader& other) {
  if (this != &other) {
    version1::RawEventHeader::operator=(other);
    lastOperationsInDeepCopy(other);
  }
  return *this;
}

RawEventHeader::~RawEventHeader() {}

// Reads Version at its version-0 position for every buffer, because no version is known yet; the
// markers are not checked, so any words give a number. RawEvent takes its version from here too.
version_t RawEventHeader::figureOutTheVersionStatic(const void* buffer) {
  return static_cast<version_t>(readField(buffer, version0::raweventhdr::FIELD_Version));
}

version_t RawEventHeader::figureOutTheVersion(const void* buffer) const { return figureOutTheVersionStatic(buffer); }

// Copies the row for this object's version into every dispatch pointer and always returns true;
// each pointer is overwritten, so rebinding after a version change leaves nothing from the old
// row.
bool RawEventHeader::setFunctionPointers() {
  // One row per version, indexed by the version; built on first use.
  static const Ops kOps[] = {opsOf<Layout0>(), opsOf<Layout1>()};
  // A new header version without a row here fails the build.
  static_assert(sizeof(kOps) / sizeof(kOps[0]) == raweventhdr::RAWEVENTHEADER_LATEST_VERSION + 1,
                "one row per event header version");
  const Ops& row = RAWRECORDS_VERSION_ROW(kOps);
  // Base slots are bound first, then each field pointer from the same row.
  bindBaseSlots(row.base);
  _function_getMarkerLeft = row.getMarkerLeft;
  _function_setMarkerLeft = row.setMarkerLeft;
  _function_getMarkerRight = row.getMarkerRight;
  _function_setMarkerRight = row.setMarkerRight;
  _function_getVersion = row.getVersion;
  _function_setVersion = row.setVersion;
  _function_getDataLoggerID = row.getDataLoggerID;
  _function_setDataLoggerID = row.setDataLoggerID;
  _function_getRunNumber = row.getRunNumber;
  _function_setRunNumber = row.setRunNumber;
  _function_getRunType = row.getRunType;
  _function_setRunType = row.setRunType;
  _function_getConfigIDX = row.getConfigIDX;
  _function_setConfigIDX = row.setConfigIDX;
  _function_getPartition = row.getPartition;
  _function_setPartition = row.setPartition;
  _function_getSubrun = row.getSubrun;
  _function_setSubrun = row.setSubrun;
  _function_getEventNumberLo = row.getEventNumberLo;
  _function_setEventNumberLo = row.setEventNumberLo;
  _function_getEventNumberHi = row.getEventNumberHi;
  _function_setEventNumberHi = row.setEventNumberHi;
  _function_getEventType = row.getEventType;
  _function_setEventType = row.setEventType;
  _function_getEventSize = row.getEventSize;
  _function_setEventSize = row.setEventSize;
  _function_getDataBlockNumber = row.getDataBlockNumber;
  _function_setDataBlockNumber = row.setDataBlockNumber;
  _function_getMonteCarloFlag = row.getMonteCarloFlag;
  _function_setMonteCarloFlag = row.setMonteCarloFlag;
  _function_isCRCCalculationUsed = row.isCRCCalculationUsed;
  _function_setCRCCalculationUsed = row.setCRCCalculationUsed;
  _function_isEventIncomplete = row.isEventIncomplete;
  _function_setEventIncomplete = row.setEventIncomplete;
  _function_addEventSize = row.addEventSize;
  _function_advanceEventNumber = row.advanceEventNumber;
  _function_advanceDataBlockNumber = row.advanceDataBlockNumber;
  _function_getEventNumber = row.getEventNumber;
  _function_setEventNumber = row.setEventNumber;
  _function_getTriggerFilled = row.getTriggerFilled;
  _function_setTriggerFilled = row.setTriggerFilled;
  _function_getTailFilled = row.getTailFilled;
  _function_setTailFilled = row.setTailFilled;
  return true;
}

}  // namespace rawrecords
