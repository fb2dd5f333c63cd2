#ifndef RAWRECORDS_VERSION0_RAWSUMMARYDCMDATA_H
#define RAWRECORDS_VERSION0_RAWSUMMARYDCMDATA_H

#include <cstdint>
#include <list>
#include <memory>
#include <ostream>
#include <utility>

#include "RawRecords/RawDAQData.h"
#include "RawRecords/RawSummaryDCMDataHeader.h"
#include "RawRecords/RawSummaryDCMDataPoint.h"

namespace rawrecords {

class RawSummaryDCMData;

/// Kind of a DCM-data point.
enum DCMDataPointType : uint8_t {
  DCMDataPointType_MissingDCM = 0,
  DCMDataPointType_MissingMicroslice = 1,
  DCMDataPointType_CorruptMicroslice = 2
};

namespace summarydcmdata {
const version_t SUMMARYDCMDATA_LATEST_VERSION = 0;
/// The largest summary taken from memory: the largest data block.
const uint32_t MAXIMUM_SUMMARYDCMDATA_SIZE = 0x400000;
}  // namespace summarydcmdata

/// (time stamp, DCM id) of each data point to add.
typedef std::list<std::pair<uint64_t, uint16_t>> DCMDataPointList;

namespace version0 {

/// Version 0 of the DCM-data summary: a two-word header and NumEntries
/// three-word data points. Owns the header view on its first two words.
class RawSummaryDCMData : public RawDAQData {
 public:
  typedef uint32_t (RawSummaryDCMData::*GetSlot)() const;
  typedef bool (RawSummaryDCMData::*AddPointsSlot)(const DCMDataPointList&, uint8_t);

  ~RawSummaryDCMData();

  /// The header view, owned by the summary; null before the first re-point.
  ::rawrecords::RawSummaryDCMDataHeader* getHeader() const { return _Header.get(); }
  /// A new view of data point `idx` (the caller deletes it), or null when
  /// there is no such point among the words the summary holds.
  ::rawrecords::RawSummaryDCMDataPoint* getDataPoint(uint32_t idx) const;

 protected:
  friend class rawrecords::RawSummaryDCMData;

  static const uint32_t kHeaderWords = summarydcmdatahdr::SUMMARYDCMDATAHEADER_SIZE;
  static const uint32_t kPointWords = summarydcmdatapoint::SUMMARYDCMDATAPOINT_SIZE;

  explicit RawSummaryDCMData(version_t version);
  RawSummaryDCMData(const RawSummaryDCMData& other);
  /// Copies base members and slots and drops the header view; the public
  /// assignment then lays a new one.
  RawSummaryDCMData& operator=(const RawSummaryDCMData& other);

  uint32_t getVersionBeforeVersionKnown() const;
  bool addDataPointsBeforeVersionKnown(const DCMDataPointList&, uint8_t);

  /// 2 before the version is known.
  uint32_t getPredefinedSize() const { return kHeaderWords; }
  uint32_t minimalWords() const override { return kHeaderWords; }
  /// 2 + 3 * NumEntries without wrap-around; 0 without header view.
  uint64_t summarySize() const;

  void init();
  /// summarySize(), UINT32_MAX when it does not fit 32 bits.
  uint32_t sizeofdata() const;
  void printStandard(std::ostream& out) const;
  bool setBufferSource(const void* pointer);
  void* readDataFromBuffer(const void* source);
  uint32_t getVersion() const;
  bool addDataPoints(const DCMDataPointList& list, uint8_t type);

  GetSlot _function_getVersion;
  AddPointsSlot _function_addDataPoints;

  std::unique_ptr<::rawrecords::RawSummaryDCMDataHeader> _Header;  ///< words 0-1, owned
};

}  // namespace version0
}  // namespace rawrecords

#endif
