/*
 * Builds one table of operation slots per data-block version and binds the row for the block's
 * version into its slot members. Row 0 takes every operation from the version-0 layout, with the
 * marker, dropped-microblock and DCM-data operations in their not-allowed forms. Row 1 swaps in
 * the version-1 marker and dropped-microblock operations, and row 2 adds the version-2 DCM-data
 * ones on top.
 */
#include "RawRecords/RawDataBlock.h"

namespace rawrecords {

namespace {
typedef version0::RawDataBlock Layout;
}  // namespace

// operations() fills these fields by position, so their order must match that initializer.
// Swapping two adjacent slots of the same type here would silently bind each to the other's
// function.
struct RawDataBlock::Ops {
  RawDAQData::BaseSlots base;
  Layout::ReadFdSlot readDataFromFileDescriptor;
  Layout::SetFlagSlot close;
  Layout::PlaceSlot setFloatingMicroBlockToBufferSource;
  Layout::GetSlot getVersion;
  Layout::GetSlot getMarker;
  Layout::GetSlot getTrigNumLo;
  Layout::GetSlot getTrigNumHi;
  Layout::Get64Slot getTrigNum;
  Layout::Get16Slot getNumMicroBlocks;
  Layout::Get16Slot getBuffId;
  Layout::GetSlot getDataSize;
  Layout::GetFlagSlot getMonteCarloFlag;
  Layout::GetFlagSlot isCRCCalculationUsed;
  Layout::GetFlagSlot isConnectionInitialization;
  Layout::GetFlagSlot isCloseConnection;
  Layout::GetFlagSlot isMissingData;
  Layout::WalkSlot setFloatingMicroBlock;
  Layout::GetSlot getCRC;
  Layout::SetSlot setTrigNumLo;
  Layout::SetSlot setTrigNumHi;
  Layout::Set64Slot setTrigNum;
  Layout::Set16Slot setBuffId;
  Layout::SetFlagSlot setConnectionInitialization;
  Layout::SetFlagSlot setMonteCarloFlag;
  Layout::SetFlagSlot setCloseConnection;
  Layout::SetFlagSlot setMissingData;
  Layout::AddMicroBlock1Slot addMicroBlock1;
  Layout::AddMicroBlock2Slot addMicroBlock2;
  Layout::AddMicroBlock3Slot addMicroBlock3;
  Layout::AddMicroBlock4Slot addMicroBlock4;
  Layout::SetSlot setMarker;
  Layout::AddEntrySlot addDroppedMicroblock;
  Layout::AddEntrySlot addDCMData1;
  Layout::AddSizedEntrySlot addDCMData2;
};

// The version-0 row: version 1 and 2 differ only in the summary operations.
RawDataBlock::Ops RawDataBlock::operations() {
  // The block's size slot is bound when its header view is made.
  return Ops{{slot_cast<RawDAQData>(&Layout::init), nullptr, slot_cast<RawDAQData>(&Layout::printStandard),
              slot_cast<RawDAQData>(&Layout::readDataFromBuffer), slot_cast<RawDAQData>(&Layout::setBufferSource)},
             &Layout::readDataFromFileDescriptor,
             &Layout::close,
             &Layout::setFloatingMicroBlockToBufferSource,
             &Layout::getVersion,
             &Layout::getMarker,
             &Layout::getTrigNumLo,
             &Layout::getTrigNumHi,
             &Layout::getTrigNum,
             &Layout::getNumMicroBlocks,
             &Layout::getBuffId,
             &Layout::getDataSize,
             &Layout::getMonteCarloFlag,
             &Layout::isCRCCalculationUsed,
             &Layout::isConnectionInitialization,
             &Layout::isCloseConnection,
             &Layout::isMissingData,
             &Layout::setFloatingMicroBlock,
             &Layout::getCRC,
             &Layout::setTrigNumLo,
             &Layout::setTrigNumHi,
             &Layout::setTrigNum,
             &Layout::setBuffId,
             &Layout::setConnectionInitialization,
             &Layout::setMonteCarloFlag,
             &Layout::setCloseConnection,
             &Layout::setMissingData,
             &Layout::addMicroBlock1,
             &Layout::addMicroBlock2,
             &Layout::addMicroBlock3,
             &Layout::addMicroBlock4,
             &Layout::setMarkerNotAllowed,
             &Layout::addDroppedMicroblockNotAllowed,
             &Layout::addDCMData1NotAllowed,
             &Layout::addDCMData2NotAllowed};
}

// Takes a row by value and returns it with the two summary operations replaced. slot_cast turns
// each version-1 member into a version-0 layout slot, which compiles only while
// version1::RawDataBlock derives from the layout.
RawDataBlock::Ops RawDataBlock::withSummaries(Ops ops) {
  ops.setMarker = slot_cast<Layout>(&version1::RawDataBlock::setMarker);
  ops.addDroppedMicroblock = slot_cast<Layout>(&version1::RawDataBlock::addDroppedMicroblock);
  return ops;
}

// Row 2 applies this on top of withSummaries, so a version-2 block gets both the summary and the
// DCM-data operations.
RawDataBlock::Ops RawDataBlock::withDCMData(Ops ops) {
  ops.addDCMData1 = slot_cast<Layout>(&version2::RawDataBlock::addDCMData1);
  ops.addDCMData2 = slot_cast<Layout>(&version2::RawDataBlock::addDCMData2);
  return ops;
}

// The own buffer is reserved for size words before the floating-size default setup runs on it.
RawDataBlock::RawDataBlock(uint32_t size, uint32_t tlvl, version_t version) : version2::RawDataBlock(version, tlvl) {
  reserveInternalBuffer(size);
  defaultConstructorFloatingSize();
}

// buffersize words are reserved before copy(datablock_buffer) takes the block from the given
// memory.
RawDataBlock::RawDataBlock(const void* datablock_buffer, version_t version, uint32_t buffersize)
    : version2::RawDataBlock(version, 0) {
  reserveInternalBuffer(buffersize);
  copy(datablock_buffer);
}

// lastOperationsInDeepCopy runs only after the base copy has copied the buffer and the slots.
RawDataBlock::RawDataBlock(const RawDataBlock& copy_in) : version2::RawDataBlock(copy_in) {
  lastOperationsInDeepCopy(copy_in);
}

// Self-assignment is skipped, so the buffer is never copied onto itself.
RawDataBlock& RawDataBlock::operator=(const RawDataBlock& copy_in) {
  if (this != &copy_in) {
    version2::RawDataBlock::operator=(copy_in);
    lastOperationsInDeepCopy(copy_in);
  }
  return *this;
}

RawDataBlock::~RawDataBlock() {}

// The version is read from the data the same way as for a block header, so a block and its header
// agree on it.
version_t RawDataBlock::figureOutTheVersionStatic(const void* buffer) {
  return RawDataBlockHeader::figureOutTheVersionStatic(buffer);
}

version_t RawDataBlock::figureOutTheVersion(const void* buffer) const { return figureOutTheVersionStatic(buffer); }

bool RawDataBlock::setFunctionPointers() {
  // Built on first use, so a block made while the library loads finds it complete.
  static const Ops kOps[] = {operations(), withSummaries(operations()), withDCMData(withSummaries(operations()))};
  // Rows are indexed by version: row 0 is plain, row 1 adds the summaries, and row 2 adds the
  // summaries and the DCM data. This assert fails to compile if the latest version has no row.
  static_assert(sizeof(kOps) / sizeof(kOps[0]) == datablock::RAWDATABLOCK_LATEST_VERSION + 1,
                "one row per data block version");
  // A version outside 0 to 2 throws DataFormatException, naming this function, before any slot is
  // touched, so the previous bindings stay. For example, version 1 picks kOps[1]: setMarker is the
  // version-1 operation, while addDCMData1 keeps the not-allowed form from row 0.
  const Ops& row = RAWRECORDS_VERSION_ROW(kOps);
  // The row's size entry is null, and bindBaseSlots leaves a slot unchanged on a null entry, so
  // the size slot bound when the header view is made survives.
  bindBaseSlots(row.base);
  // Any slot added to Ops needs both an entry in operations() and an assignment here.
  _function_readDataFromFileDescriptor = row.readDataFromFileDescriptor;
  _function_close = row.close;
  _function_setFloatingMicroBlockToBufferSource = row.setFloatingMicroBlockToBufferSource;
  _function_getVersion = row.getVersion;
  _function_getMarker = row.getMarker;
  _function_getTrigNumLo = row.getTrigNumLo;
  _function_getTrigNumHi = row.getTrigNumHi;
  _function_getTrigNum = row.getTrigNum;
  _function_getNumMicroBlocks = row.getNumMicroBlocks;
  _function_getBuffId = row.getBuffId;
  _function_getDataSize = row.getDataSize;
  _function_getMonteCarloFlag = row.getMonteCarloFlag;
  _function_isCRCCalculationUsed = row.isCRCCalculationUsed;
  _function_isConnectionInitialization = row.isConnectionInitialization;
  _function_isCloseConnection = row.isCloseConnection;
  _function_isMissingData = row.isMissingData;
  _function_setFloatingMicroBlock = row.setFloatingMicroBlock;
  _function_getCRC = row.getCRC;
  _function_setTrigNumLo = row.setTrigNumLo;
  _function_setTrigNumHi = row.setTrigNumHi;
  _function_setTrigNum = row.setTrigNum;
  _function_setBuffId = row.setBuffId;
  _function_setConnectionInitialization = row.setConnectionInitialization;
  _function_setMonteCarloFlag = row.setMonteCarloFlag;
  _function_setCloseConnection = row.setCloseConnection;
  _function_setMissingData = row.setMissingData;
  _function_addMicroBlock1 = row.addMicroBlock1;
  _function_addMicroBlock2 = row.addMicroBlock2;
  _function_addMicroBlock3 = row.addMicroBlock3;
  _function_addMicroBlock4 = row.addMicroBlock4;
  _function_setMarker = row.setMarker;
  _function_addDroppedMicroblock = row.addDroppedMicroblock;
  _function_addDCMData1 = row.addDCMData1;
  _function_addDCMData2 = row.addDCMData2;
  return true;
}

}  // namespace rawrecords
