/*
 * Binds a data block header's accessors to the layout of its version through a static table of
 * operation rows. Each row holds the base slots and one member pointer per header field.
 * setFunctionPointers copies the row for the object's version into the `_function_` pointers that
 * the inline accessors call through. All three rows use version 0's field code and differ only in
 * the marker check: version 0 takes its own, and versions 1 and 2 take version 1's.
 */
#include "RawRecords/RawDataBlockHeader.h"

namespace rawrecords {

namespace {
// Every slot type here, and every accessor except the marker check, is taken from version 0.
typedef version0::RawDataBlockHeader Layout;
}  // namespace

// One row of the dispatch table, filled positionally by the aggregate in opsOf, so its member
// order must match the initializer; swapping two members of the same slot type, such as two
// GetSlot entries, would still compile and bind the wrong field.
struct RawDataBlockHeader::Ops {
  // Init, size, print, buffer read and buffer re-point, bound together by bindBaseSlots.
  RawDAQData::BaseSlots base;
  Layout::GetSlot getVersion;
  Layout::SetSlot setVersion;
  Layout::GetSlot getMarker;
  Layout::SetSlot setMarker;
  Layout::GetSlot getTrigNumLo;
  Layout::SetSlot setTrigNumLo;
  Layout::GetSlot getTrigNumHi;
  Layout::SetSlot setTrigNumHi;
  Layout::GetSlot getNumMicroBlocks;
  Layout::SetSlot setNumMicroBlocks;
  Layout::GetSlot getBuffId;
  Layout::SetSlot setBuffId;
  Layout::GetSlot getDataSize;
  Layout::SetSlot setDataSize;
  Layout::GetFlagSlot getMonteCarloFlag;
  Layout::SetFlagSlot setMonteCarloFlag;
  Layout::GetFlagSlot isCRCCalculationUsed;
  Layout::SetFlagSlot setCRCCalculationUsed;
  Layout::GetFlagSlot isConnectionInitialization;
  Layout::SetFlagSlot setConnectionInitialization;
  Layout::GetFlagSlot isCloseConnection;
  Layout::SetFlagSlot setCloseConnection;
  Layout::GetFlagSlot isMissingData;
  Layout::SetFlagSlot setMissingData;
  Layout::Get64Slot getTrigNum;
  Layout::Set64Slot setTrigNum;
  Layout::SetSlot addDataSize;
  Layout::ActionSlot advanceNumMicroBlocks;
  // The only member whose target differs between rows; checkMarker calls through it.
  Layout::GetFlagSlot checkMarker1;
};

// Every operation is version 0's; only the marker check comes from MarkerLayout.
template <class MarkerLayout>
RawDataBlockHeader::Ops RawDataBlockHeader::opsOf() {
  // The base group takes version 0's init, size, print and buffer read, while re-pointing stays
  // RawDAQData's own setBufferSource; the marker check is cast to a version-0 member pointer so
  // rows from other layouts share one type.
  return Ops{{slot_cast<RawDAQData>(&Layout::init), slot_cast<RawDAQData>(&Layout::sizeofdata),
              slot_cast<RawDAQData>(&Layout::printStandard), slot_cast<RawDAQData>(&Layout::readDataFromBuffer),
              &RawDAQData::setBufferSource},
             &Layout::getVersion,
             &Layout::setVersion,
             &Layout::getMarker,
             &Layout::setMarker,
             &Layout::getTrigNumLo,
             &Layout::setTrigNumLo,
             &Layout::getTrigNumHi,
             &Layout::setTrigNumHi,
             &Layout::getNumMicroBlocks,
             &Layout::setNumMicroBlocks,
             &Layout::getBuffId,
             &Layout::setBuffId,
             &Layout::getDataSize,
             &Layout::setDataSize,
             &Layout::getMonteCarloFlag,
             &Layout::setMonteCarloFlag,
             &Layout::isCRCCalculationUsed,
             &Layout::setCRCCalculationUsed,
             &Layout::isConnectionInitialization,
             &Layout::setConnectionInitialization,
             &Layout::isCloseConnection,
             &Layout::setCloseConnection,
             &Layout::isMissingData,
             &Layout::setMissingData,
             &Layout::getTrigNum,
             &Layout::setTrigNum,
             &Layout::addDataSize,
             &Layout::advanceNumMicroBlocks,
             slot_cast<Layout>(&MarkerLayout::checkMarker)};
}

// The fixed-size set-up runs after the base constructor has taken `version`, giving the own-buffer
// contents the declaration lists.
RawDataBlockHeader::RawDataBlockHeader(version_t version) : version2::RawDataBlockHeader(version) {
  defaultConstructorFixedSize();
}

RawDataBlockHeader::RawDataBlockHeader(const void* buffer, version_t version) : version2::RawDataBlockHeader(version) {
  copy(buffer);
}

// Base copy first, then lastOperationsInDeepCopy finishes it from `other`; operator= is defaulted
// in the declaration, so assignment does not run this second step.
RawDataBlockHeader::RawDataBlockHeader(const RawDataBlockHeader& other) : version2::RawDataBlockHeader(other) {
  lastOperationsInDeepCopy(other);
}

RawDataBlockHeader::~RawDataBlockHeader() {}

// Reads Version at its version-0 field position whatever the buffer holds, since no version is
// known yet; the marker is not checked, so any words yield a number.
version_t RawDataBlockHeader::figureOutTheVersionStatic(const void* buffer) {
  return static_cast<version_t>(readField(buffer, version0::datablockheader::FIELD_Version));
}

version_t RawDataBlockHeader::figureOutTheVersion(const void* buffer) const {
  return figureOutTheVersionStatic(buffer);
}

// Copies the row for `_version` into every dispatch pointer and always returns true; version 2's
// row equals version 1's, so both behave alike for every bound operation.
bool RawDataBlockHeader::setFunctionPointers() {
  // Built on first use, so a header made while the library loads finds it complete.
  static const Ops kOps[] = {opsOf<version0::RawDataBlockHeader>(), opsOf<version1::RawDataBlockHeader>(),
                             opsOf<version1::RawDataBlockHeader>()};
  // Adding a header version without a row here stops the build.
  static_assert(sizeof(kOps) / sizeof(kOps[0]) == datablockheader::RAWDATABLOCKHEADER_LATEST_VERSION + 1,
                "one row per data block header version");
  const Ops& row = RAWRECORDS_VERSION_ROW(kOps);
  // Base slots first, then every field pointer from the same row, so none is left from an earlier
  // binding.
  bindBaseSlots(row.base);
  _function_getVersion = row.getVersion;
  _function_setVersion = row.setVersion;
  _function_getMarker = row.getMarker;
  _function_setMarker = row.setMarker;
  _function_getTrigNumLo = row.getTrigNumLo;
  _function_setTrigNumLo = row.setTrigNumLo;
  _function_getTrigNumHi = row.getTrigNumHi;
  _function_setTrigNumHi = row.setTrigNumHi;
  _function_getNumMicroBlocks = row.getNumMicroBlocks;
  _function_setNumMicroBlocks = row.setNumMicroBlocks;
  _function_getBuffId = row.getBuffId;
  _function_setBuffId = row.setBuffId;
  _function_getDataSize = row.getDataSize;
  _function_setDataSize = row.setDataSize;
  _function_getMonteCarloFlag = row.getMonteCarloFlag;
  _function_setMonteCarloFlag = row.setMonteCarloFlag;
  _function_isCRCCalculationUsed = row.isCRCCalculationUsed;
  _function_setCRCCalculationUsed = row.setCRCCalculationUsed;
  _function_isConnectionInitialization = row.isConnectionInitialization;
  _function_setConnectionInitialization = row.setConnectionInitialization;
  _function_isCloseConnection = row.isCloseConnection;
  _function_setCloseConnection = row.setCloseConnection;
  _function_isMissingData = row.isMissingData;
  _function_setMissingData = row.setMissingData;
  _function_getTrigNum = row.getTrigNum;
  _function_setTrigNum = row.setTrigNum;
  _function_addDataSize = row.addDataSize;
  _function_advanceNumMicroBlocks = row.advanceNumMicroBlocks;
  _function_checkMarker1 = row.checkMarker1;
  return true;
}

}  // namespace rawrecords
