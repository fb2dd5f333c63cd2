/*
 * Binds the DCM-data summary's operations from a one-row table in which every slot, repointing
 * included, comes from the version-0 layout, plus getVersion and addDataPoints. The own-buffer
 * constructor starts with room for the header words and a floating size, so appended points can
 * grow it. The view constructor reserves the caller's word count before copying. Version detection
 * defers to the summary header, whose word 0 holds the version.
 */
#include "RawRecords/RawSummaryDCMData.h"

namespace rawrecords {

namespace {
typedef version0::RawSummaryDCMData Layout;

struct Ops {
  RawDAQData::BaseSlots base;
  Layout::GetSlot getVersion;
  Layout::AddPointsSlot addDataPoints;
};
}  // namespace

RawSummaryDCMData::RawSummaryDCMData(version_t version) : version0::RawSummaryDCMData(version) {
  reserveInternalBuffer(kHeaderWords);  // the empty own buffer gets a start address
  defaultConstructorFloatingSize();
}

RawSummaryDCMData::RawSummaryDCMData(const void* buffer, version_t version, uint32_t buffersize)
    : version0::RawSummaryDCMData(version) {
  reserveInternalBuffer(buffersize);
  copy(buffer);
}

RawSummaryDCMData::RawSummaryDCMData(const RawSummaryDCMData& other) : version0::RawSummaryDCMData(other) {
  lastOperationsInDeepCopy(other);
}

RawSummaryDCMData& RawSummaryDCMData::operator=(const RawSummaryDCMData& other) {
  if (this != &other) {
    version0::RawSummaryDCMData::operator=(other);
    lastOperationsInDeepCopy(other);
  }
  return *this;
}

RawSummaryDCMData::~RawSummaryDCMData() {}

version_t RawSummaryDCMData::figureOutTheVersionStatic(const void* buffer) {
  return RawSummaryDCMDataHeader::figureOutTheVersionStatic(buffer);
}

version_t RawSummaryDCMData::figureOutTheVersion(const void* buffer) const { return figureOutTheVersionStatic(buffer); }

bool RawSummaryDCMData::setFunctionPointers() {
  // Repointing uses Layout::setBufferSource rather than RawDAQData's, unlike the summary header
  // and point tables.
  static const Ops kOps[] = {
      {{slot_cast<RawDAQData>(&Layout::init), slot_cast<RawDAQData>(&Layout::sizeofdata),
        slot_cast<RawDAQData>(&Layout::printStandard), slot_cast<RawDAQData>(&Layout::readDataFromBuffer),
        slot_cast<RawDAQData>(&Layout::setBufferSource)},
       &Layout::getVersion,
       &Layout::addDataPoints}};
  // A single row: SUMMARYDCMDATA_LATEST_VERSION must be 0 for this to compile.
  static_assert(sizeof(kOps) / sizeof(kOps[0]) == summarydcmdata::SUMMARYDCMDATA_LATEST_VERSION + 1,
                "one row per DCM-data summary version");
  const Ops& row = RAWRECORDS_VERSION_ROW(kOps);
  bindBaseSlots(row.base);
  _function_getVersion = row.getVersion;
  _function_addDataPoints = row.addDataPoints;
  return true;
}

}  // namespace rawrecords
