/*
 * Binds the two-word DCM-data summary header to the version-0 layout through a one-row table of
 * slots: the base record operations, get and set of version and entry count, and
 * advanceNumEntries. Version detection reads FIELD_Version straight from the buffer without any
 * slot, so a record built with version -1 can learn its version from the data before it is bound.
 */
#include "RawRecords/RawSummaryDCMDataHeader.h"

namespace rawrecords {

namespace {
typedef version0::RawSummaryDCMDataHeader Layout;

// Aggregate initialization fills these in declaration order, so every row must list its members in
// this order.
struct Ops {
  RawDAQData::BaseSlots base;
  Layout::GetSlot getVersion;
  Layout::SetSlot setVersion;
  Layout::GetSlot getNumEntries;
  Layout::SetSlot setNumEntries;
  Layout::ActionSlot advanceNumEntries;
};
}  // namespace

RawSummaryDCMDataHeader::RawSummaryDCMDataHeader(version_t version) : version0::RawSummaryDCMDataHeader(version) {
  defaultConstructorFixedSize();
}

RawSummaryDCMDataHeader::RawSummaryDCMDataHeader(const void* buffer, version_t version)
    : version0::RawSummaryDCMDataHeader(version) {
  copy(buffer);
}

RawSummaryDCMDataHeader::RawSummaryDCMDataHeader(const RawSummaryDCMDataHeader& other)
    : version0::RawSummaryDCMDataHeader(other) {
  lastOperationsInDeepCopy(other);
}

RawSummaryDCMDataHeader::~RawSummaryDCMDataHeader() {}

version_t RawSummaryDCMDataHeader::figureOutTheVersionStatic(const void* buffer) {
  return static_cast<version_t>(readField(buffer, version0::summarydcmdatahdr::FIELD_Version));
}

version_t RawSummaryDCMDataHeader::figureOutTheVersion(const void* buffer) const {
  return figureOutTheVersionStatic(buffer);
}

bool RawSummaryDCMDataHeader::setFunctionPointers() {
  static const Ops kOps[] = {{{slot_cast<RawDAQData>(&Layout::init), slot_cast<RawDAQData>(&Layout::sizeofdata),
                               slot_cast<RawDAQData>(&Layout::printStandard),
                               slot_cast<RawDAQData>(&Layout::readDataFromBuffer), &RawDAQData::setBufferSource},
                              &Layout::getVersion,
                              &Layout::setVersion,
                              &Layout::getNumEntries,
                              &Layout::setNumEntries,
                              &Layout::advanceNumEntries}};
  static_assert(sizeof(kOps) / sizeof(kOps[0]) == summarydcmdatahdr::SUMMARYDCMDATAHEADER_LATEST_VERSION + 1,
                "one row per DCM-data summary header version");
  const Ops& row = RAWRECORDS_VERSION_ROW(kOps);
  // Base slots first, then the header's own; the binding always reports success.
  bindBaseSlots(row.base);
  _function_getVersion = row.getVersion;
  _function_setVersion = row.setVersion;
  _function_getNumEntries = row.getNumEntries;
  _function_setNumEntries = row.setNumEntries;
  _function_advanceNumEntries = row.advanceNumEntries;
  return true;
}

}  // namespace rawrecords
