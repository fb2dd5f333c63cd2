#include "RawRecords/version1/RawDataBlockHeader.h"

namespace rawrecords {
namespace version1 {

RawDataBlockHeader::RawDataBlockHeader(version_t version)
    : version0::RawDataBlockHeader(version), _function_checkMarker1(&RawDataBlockHeader::getFlagBeforeVersionKnown) {}

bool RawDataBlockHeader::checkMarker() const {
  const uint32_t marker = getMarker();
  if (marker == ::rawrecords::datablockheader::DataBlock_Marker) return true;
  // A summary block carries at most its two summaries.
  return marker == ::rawrecords::datablockheader::SummaryBlock_Marker && getNumMicroBlocks() < 3;
}

}  // namespace version1
}  // namespace rawrecords
