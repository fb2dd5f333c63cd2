/*
 * Binds a three-word DCM-data summary point to the version-0 layout from a one-row table. The
 * table holds the base record operations plus get and set of version, data type, DCM id, the two
 * 32-bit time-stamp halves and the 64-bit time stamp. The inline accessors only forward through
 * the slots filled here, and setVersion stays protected so users cannot rewrite the version byte.
 * Version detection reads FIELD_Version directly from the buffer with no slot bound, which lets a
 * version -1 record find its row first.
 */
#include "RawRecords/RawSummaryDCMDataPoint.h"

namespace rawrecords {

namespace {
typedef version0::RawSummaryDCMDataPoint Layout;

struct Ops {
  RawDAQData::BaseSlots base;
  Layout::GetSlot getVersion;
  Layout::SetSlot setVersion;
  Layout::GetSlot getDataType;
  Layout::SetSlot setDataType;
  Layout::GetSlot getDCMID;
  Layout::SetSlot setDCMID;
  Layout::GetSlot getTimeStampLow;
  Layout::SetSlot setTimeStampLow;
  Layout::GetSlot getTimeStampHigh;
  Layout::SetSlot setTimeStampHigh;
  Layout::Get64Slot getTimeStamp;
  Layout::Set64Slot setTimeStamp;
};
}  // namespace

RawSummaryDCMDataPoint::RawSummaryDCMDataPoint(version_t version) : version0::RawSummaryDCMDataPoint(version) {
  defaultConstructorFixedSize();
}

RawSummaryDCMDataPoint::RawSummaryDCMDataPoint(const void* buffer, version_t version)
    : version0::RawSummaryDCMDataPoint(version) {
  copy(buffer);
}

RawSummaryDCMDataPoint::RawSummaryDCMDataPoint(const RawSummaryDCMDataPoint& other)
    : version0::RawSummaryDCMDataPoint(other) {
  // After the base copy, lastOperationsInDeepCopy finishes the work from other, the same tail
  // every record here uses.
  lastOperationsInDeepCopy(other);
}

RawSummaryDCMDataPoint::~RawSummaryDCMDataPoint() {}

version_t RawSummaryDCMDataPoint::figureOutTheVersionStatic(const void* buffer) {
  return static_cast<version_t>(readField(buffer, version0::summarydcmdatapoint::FIELD_Version));
}

version_t RawSummaryDCMDataPoint::figureOutTheVersion(const void* buffer) const {
  return figureOutTheVersionStatic(buffer);
}

bool RawSummaryDCMDataPoint::setFunctionPointers() {
  // Aggregate initialization follows the member order of Ops. Because GetSlot and SetSlot
  // alternate, a misplaced setter fails to compile, but two swapped getters, such as the
  // time-stamp halves, would compile and misread fields.
  static const Ops kOps[] = {{{slot_cast<RawDAQData>(&Layout::init), slot_cast<RawDAQData>(&Layout::sizeofdata),
                               slot_cast<RawDAQData>(&Layout::printStandard),
                               slot_cast<RawDAQData>(&Layout::readDataFromBuffer), &RawDAQData::setBufferSource},
                              &Layout::getVersion,
                              &Layout::setVersion,
                              &Layout::getDataType,
                              &Layout::setDataType,
                              &Layout::getDCMID,
                              &Layout::setDCMID,
                              &Layout::getTimeStampLow,
                              &Layout::setTimeStampLow,
                              &Layout::getTimeStampHigh,
                              &Layout::setTimeStampHigh,
                              &Layout::getTimeStamp,
                              &Layout::setTimeStamp}};
  // One row only: SUMMARYDCMDATAPOINT_LATEST_VERSION must be 0 for this to compile.
  static_assert(sizeof(kOps) / sizeof(kOps[0]) == summarydcmdatapoint::SUMMARYDCMDATAPOINT_LATEST_VERSION + 1,
                "one row per DCM-data point version");
  const Ops& row = RAWRECORDS_VERSION_ROW(kOps);
  bindBaseSlots(row.base);
  _function_getVersion = row.getVersion;
  _function_setVersion = row.setVersion;
  _function_getDataType = row.getDataType;
  _function_setDataType = row.setDataType;
  _function_getDCMID = row.getDCMID;
  _function_setDCMID = row.setDCMID;
  _function_getTimeStampLow = row.getTimeStampLow;
  _function_setTimeStampLow = row.setTimeStampLow;
  _function_getTimeStampHigh = row.getTimeStampHigh;
  _function_setTimeStampHigh = row.setTimeStampHigh;
  _function_getTimeStamp = row.getTimeStamp;
  _function_setTimeStamp = row.setTimeStamp;
  return true;
}

}  // namespace rawrecords
