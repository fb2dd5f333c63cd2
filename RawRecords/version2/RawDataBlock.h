#ifndef RAWRECORDS_VERSION2_RAWDATABLOCK_H
#define RAWRECORDS_VERSION2_RAWDATABLOCK_H

#include "RawRecords/RawSummaryDCMData.h"
#include "RawRecords/version1/RawDataBlock.h"

namespace rawrecords {
namespace version2 {

/// Version 2 of the data block: version 1 and the summary block's DCM-data
/// summary.
class RawDataBlock : public version1::RawDataBlock {
 public:
  ~RawDataBlock() {}

  /// A new view of the DCM-data summary from word 9 (the caller deletes it),
  /// or null unless the block is a summary block holding both entries with
  /// the DCM-data summary ending before the checksum word.
  RawSummaryDCMData* getDCMData() const;

 protected:
  friend class rawrecords::RawDataBlock;

  RawDataBlock(version_t version, uint32_t tlvl);
  RawDataBlock(const RawDataBlock& other) = default;
  RawDataBlock& operator=(const RawDataBlock& other) = default;

  /// Appends the DCM-data summary at the address, its length from its header;
  /// false for one longer than the largest block.
  bool addDCMData1(const void* dcmdata_buffer);
  /// Appends `dcmdata_size` words as the DCM-data summary; Marker becomes 0xFABC.
  bool addDCMData2(const void* dcmdata_buffer, uint32_t dcmdata_size);

  AddEntrySlot _function_addDCMData1;
  AddSizedEntrySlot _function_addDCMData2;
};

}  // namespace version2
}  // namespace rawrecords

#endif
