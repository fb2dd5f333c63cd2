#ifndef RAWRECORDS_VERSION1_RAWDATABLOCK_H
#define RAWRECORDS_VERSION1_RAWDATABLOCK_H

#include "RawRecords/RawSummaryDroppedMicroblock.h"
#include "RawRecords/version0/RawDataBlock.h"

namespace rawrecords {
namespace version1 {

/// Version 1 of the data block: version 0 and the summary block's
/// dropped-microblock summary.
class RawDataBlock : public version0::RawDataBlock {
 public:
  ~RawDataBlock() {}

  /// Writes the header's Marker.
  bool setMarker(uint32_t marker);
  /// Appends the four words of a dropped-microblock summary; Marker becomes
  /// 0xFABC.
  bool addDroppedMicroblock(const void* droppedmicroblock_buffer);
  /// A new view of words 5-8 (the caller deletes it), or null unless the
  /// block is a summary block holding that entry.
  RawSummaryDroppedMicroblock* getDroppedMicroblock() const;

 protected:
  friend class rawrecords::RawDataBlock;

  RawDataBlock(version_t version, uint32_t tlvl);
  RawDataBlock(const RawDataBlock& other) = default;
  RawDataBlock& operator=(const RawDataBlock& other) = default;

  /// A summary block of at least `entries` entries whose `size` first words
  /// lie before its checksum word, all held.
  bool holdsSummary(uint32_t entries, uint64_t size) const;

  SetSlot _function_setMarker;                  ///< bound, never called through
  AddEntrySlot _function_addDroppedMicroblock;  ///< bound, never called through
};

}  // namespace version1
}  // namespace rawrecords

#endif
