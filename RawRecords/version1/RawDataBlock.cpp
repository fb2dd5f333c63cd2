/*
 * Extends the version-0 data block with one dropped-microblock summary. Appending the summary
 * marks the header as a summary block. Reading it back first checks the marker, the entry count
 * and the size.
 */
#include "RawRecords/version1/RawDataBlock.h"

namespace rawrecords {
namespace version1 {

namespace {
typedef version0::RawDataBlock B;
const uint32_t kDroppedWords = version0::summarydroppedmicroblock::SUMMARYDROPPEDMICROBLOCK_SIZE;
}  // namespace

RawDataBlock::RawDataBlock(version_t version, uint32_t tlvl)
    : version0::RawDataBlock(version, tlvl),
      _function_setMarker(&RawDataBlock::refused<bool, uint32_t>),
      _function_addDroppedMicroblock(&RawDataBlock::refused<bool, const void*>) {}

bool RawDataBlock::setMarker(uint32_t marker) { return _Header->setMarker(marker); }

bool RawDataBlock::addDroppedMicroblock(const void* droppedmicroblock_buffer) {
  // The Marker is written only after a successful append, so a refused append leaves the marker as
  // it was.
  if (!appendEntry(droppedmicroblock_buffer, kDroppedWords)) return false;
  return setMarker(::rawrecords::datablockheader::SummaryBlock_Marker);
}

bool RawDataBlock::holdsSummary(uint32_t entries, uint64_t size) const {
  if (!_Header || _Header->getMarker() != ::rawrecords::datablockheader::SummaryBlock_Marker ||
      _Header->getNumMicroBlocks() < entries)
    return false;
  const uint32_t block = _Header->getDataSize();
  // size must be strictly less than DataSize; for example, with size 9 the DataSize must be 10 or
  // more. wordsHeld must also report the full DataSize.
  return size < block && wordsHeld(block) == block;
}

RawSummaryDroppedMicroblock* RawDataBlock::getDroppedMicroblock() const {
  if (!holdsSummary(1, kHeaderWords + kDroppedWords)) return nullptr;
  return new RawSummaryDroppedMicroblock(_Buffer + kHeaderWords, 0);
}

}  // namespace version1
}  // namespace rawrecords
