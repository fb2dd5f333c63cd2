/*
 * Adds the DCM-data summary to version 1's data block. addDCMData1 sizes a summary from the entry
 * count in its own header and passes it to whatever the addDCMData2 slot is bound to. addDCMData2
 * appends it and marks the block a summary block. getDCMData checks that the buffer holds the
 * whole summary before handing out a view of it.
 */
#include "RawRecords/version2/RawDataBlock.h"

namespace rawrecords {
namespace version2 {

namespace {
typedef version0::RawDataBlock B;
// The summary's first word, after the block header and the dropped-microblock summary.
const uint32_t kDCMDataStart =
    version0::datablockheader::DATABLOCKHEADER_SIZE + version0::summarydroppedmicroblock::SUMMARYDROPPEDMICROBLOCK_SIZE;
const uint32_t kDCMHeaderWords = version0::summarydcmdatahdr::SUMMARYDCMDATAHEADER_SIZE;
const uint32_t kPointWords = version0::summarydcmdatapoint::SUMMARYDCMDATAPOINT_SIZE;
}  // namespace

RawDataBlock::RawDataBlock(version_t version, uint32_t tlvl)
    : version1::RawDataBlock(version, tlvl),
      _function_addDCMData1(&RawDataBlock::refused<bool, const void*>),
      _function_addDCMData2(&RawDataBlock::refused<bool, const void*, uint32_t>) {}

bool RawDataBlock::addDCMData1(const void* dcmdata_buffer) {
  const RawSummaryDCMData summary(dcmdata_buffer, rawrawrecord::RAWRECORD_UNKNOWN_VERSION, DEFAULT_DCMDATA_SIZE);
  // Counted without wrap-around: NumEntries comes from the data.
  const uint64_t size = kDCMHeaderWords + uint64_t{kPointWords} * summary.getHeader()->getNumEntries();
  if (size > summarydcmdata::MAXIMUM_SUMMARYDCMDATA_SIZE) return false;
  // Called through the slot, so while it holds the refusal bound by the constructor nothing is
  // appended.
  return (this->*_function_addDCMData2)(dcmdata_buffer, static_cast<uint32_t>(size));
}

bool RawDataBlock::addDCMData2(const void* dcmdata_buffer, uint32_t dcmdata_size) {
  if (!appendEntry(dcmdata_buffer, dcmdata_size)) return false;
  return setMarker(::rawrecords::datablockheader::SummaryBlock_Marker);
}

RawSummaryDCMData* RawDataBlock::getDCMData() const {
  // Two checks: first that the summary's header lies in the block so NumEntries can be read, then
  // that all its points do too.
  if (!holdsSummary(2, kDCMDataStart + kDCMHeaderWords)) return nullptr;
  const uint32_t entries = readField(_Buffer + kDCMDataStart, version0::summarydcmdatahdr::FIELD_NumEntries);
  if (!holdsSummary(2, kDCMDataStart + kDCMHeaderWords + uint64_t{kPointWords} * entries)) return nullptr;
  return new RawSummaryDCMData(_Buffer + kDCMDataStart, 0, DEFAULT_DCMDATA_SIZE);
}

}  // namespace version2
}  // namespace rawrecords
