/*
 * Supplies the trigger header's version-selected operations: one Ops row of version-0 layout
 * routines, which setFunctionPointers copies into the object's member-function slots. The slots
 * cover the delimiter, version, hardware flag, source fields, and the trigger and master trigger
 * numbers. Each number is reachable both as separate low and high fields and as one 64-bit join.
 * figureOutTheVersionStatic reads the Version field straight from raw memory, and RawTrigger uses
 * it to learn a whole trigger's version.
 */
#include "RawRecords/RawTriggerHeader.h"

namespace rawrecords {

namespace {
typedef version0::RawTriggerHeader Layout;
}  // namespace

// The initializer in operations() fills these fields by position. Because all GetSlot fields share
// one type, swapping two getters there still compiles and silently reads the wrong field.
struct RawTriggerHeader::Ops {
  RawDAQData::BaseSlots base;
  Layout::GetSlot getDelimiter;
  Layout::SetSlot setDelimiter;
  Layout::GetSlot getVersion;
  Layout::SetSlot setVersion;
  Layout::GetSlot getHWFlag;
  Layout::SetSlot setHWFlag;
  Layout::GetSlot getSource;
  Layout::SetSlot setSource;
  Layout::GetSlot getSourceID;
  Layout::SetSlot setSourceID;
  Layout::GetSlot getSourceSubID;
  Layout::SetSlot setSourceSubID;
  Layout::GetSlot getTriggerNumberLow;
  Layout::SetSlot setTriggerNumberLow;
  Layout::GetSlot getTriggerNumberHigh;
  Layout::SetSlot setTriggerNumberHigh;
  Layout::GetSlot getMasterTriggerNumberLow;
  Layout::SetSlot setMasterTriggerNumberLow;
  Layout::GetSlot getMasterTriggerNumberHigh;
  Layout::SetSlot setMasterTriggerNumberHigh;
  Layout::Get64Slot getMasterTriggerNumber;
  Layout::Set64Slot setMasterTriggerNumber;
  Layout::Get64Slot getTriggerNumber;
  Layout::Set64Slot setTriggerNumber;
};

// setBufferSource is the base's own routine here, whereas RawTrigger binds its layout's version.
RawTriggerHeader::Ops RawTriggerHeader::operations() {
  return Ops{{slot_cast<RawDAQData>(&Layout::init), slot_cast<RawDAQData>(&Layout::sizeofdata),
              slot_cast<RawDAQData>(&Layout::printStandard), slot_cast<RawDAQData>(&Layout::readDataFromBuffer),
              &RawDAQData::setBufferSource},
             &Layout::getDelimiter,
             &Layout::setDelimiter,
             &Layout::getVersion,
             &Layout::setVersion,
             &Layout::getHWFlag,
             &Layout::setHWFlag,
             &Layout::getSource,
             &Layout::setSource,
             &Layout::getSourceID,
             &Layout::setSourceID,
             &Layout::getSourceSubID,
             &Layout::setSourceSubID,
             &Layout::getTriggerNumberLow,
             &Layout::setTriggerNumberLow,
             &Layout::getTriggerNumberHigh,
             &Layout::setTriggerNumberHigh,
             &Layout::getMasterTriggerNumberLow,
             &Layout::setMasterTriggerNumberLow,
             &Layout::getMasterTriggerNumberHigh,
             &Layout::setMasterTriggerNumberHigh,
             &Layout::getMasterTriggerNumber,
             &Layout::setMasterTriggerNumber,
             &Layout::getTriggerNumber,
             &Layout::setTriggerNumber};
}

RawTriggerHeader::RawTriggerHeader(version_t version) : version2::RawTriggerHeader(version) {
  defaultConstructorFixedSize();
}

RawTriggerHeader::RawTriggerHeader(const void* buffer, version_t version) : version2::RawTriggerHeader(version) {
  copy(buffer);
}

RawTriggerHeader::RawTriggerHeader(const RawTriggerHeader& other) : version2::RawTriggerHeader(other) {
  lastOperationsInDeepCopy(other);
}

RawTriggerHeader::~RawTriggerHeader() {}

// Works on a bare pointer, so the version can be learnt before any header object exists. The cast
// keeps the field's value as read, with no range check.
version_t RawTriggerHeader::figureOutTheVersionStatic(const void* buffer) {
  return static_cast<version_t>(readField(buffer, version0::triggerheader::FIELD_Version));
}

version_t RawTriggerHeader::figureOutTheVersion(const void* buffer) const { return figureOutTheVersionStatic(buffer); }

// The static_assert ties the row count to the latest header version, so adding a version fails the
// build until a row is added.
bool RawTriggerHeader::setFunctionPointers() {
  // Versions 0 to 2 share the version-0 row; built on first use.
  static const Ops kOps[] = {operations(), operations(), operations()};
  static_assert(sizeof(kOps) / sizeof(kOps[0]) == rawtriggerheader::TRIGGERHEADER_LATEST_VERSION + 1,
                "one row per trigger header version");
  const Ops& row = RAWRECORDS_VERSION_ROW(kOps);
  bindBaseSlots(row.base);
  _function_getDelimiter = row.getDelimiter;
  _function_setDelimiter = row.setDelimiter;
  _function_getVersion = row.getVersion;
  _function_setVersion = row.setVersion;
  _function_getHWFlag = row.getHWFlag;
  _function_setHWFlag = row.setHWFlag;
  _function_getSource = row.getSource;
  _function_setSource = row.setSource;
  _function_getSourceID = row.getSourceID;
  _function_setSourceID = row.setSourceID;
  _function_getSourceSubID = row.getSourceSubID;
  _function_setSourceSubID = row.setSourceSubID;
  _function_getTriggerNumberLow = row.getTriggerNumberLow;
  _function_setTriggerNumberLow = row.setTriggerNumberLow;
  _function_getTriggerNumberHigh = row.getTriggerNumberHigh;
  _function_setTriggerNumberHigh = row.setTriggerNumberHigh;
  _function_getMasterTriggerNumberLow = row.getMasterTriggerNumberLow;
  _function_setMasterTriggerNumberLow = row.setMasterTriggerNumberLow;
  _function_getMasterTriggerNumberHigh = row.getMasterTriggerNumberHigh;
  _function_setMasterTriggerNumberHigh = row.setMasterTriggerNumberHigh;
  _function_getMasterTriggerNumber = row.getMasterTriggerNumber;
  _function_setMasterTriggerNumber = row.setMasterTriggerNumber;
  _function_getTriggerNumber = row.getTriggerNumber;
  _function_setTriggerNumber = row.setTriggerNumber;
  return true;
}

}  // namespace rawrecords
