#ifndef RAWRECORDS_RAWSUMMARYDCMDATA_H
#define RAWRECORDS_RAWSUMMARYDCMDATA_H

#include "RawRecords/version0/RawSummaryDCMData.h"

namespace rawrecords {

/// Data-quality findings about DCMs: a header and one three-word data point
/// per finding (DCM id, kind, time stamp). The second entry of a summary
/// block.
class RawSummaryDCMData : public version0::RawSummaryDCMData {
 public:
  /// Own buffer: an empty summary of two words.
  explicit RawSummaryDCMData(version_t version);
  /// View of the summary at `buffer`, `buffersize` words reserved for the own
  /// buffer; version -1 takes it from the data.
  RawSummaryDCMData(const void* buffer, version_t version, uint32_t buffersize);
  /// Own words copied, a view stays a view of the same memory; a header view of its own.
  RawSummaryDCMData(const RawSummaryDCMData& other);
  /// The same result as copy construction; self-assignment changes nothing.
  RawSummaryDCMData& operator=(const RawSummaryDCMData& other);
  ~RawSummaryDCMData();

  /// The header's init: Version and NumEntries 0.
  void init() {
    const InitSlot slot = _function_init;  // a local copy keeps GCC 12 from a false warning
    (this->*slot)();
  }
  /// 2 + 3 * NumEntries, read from the header each time.
  uint32_t sizeofdata() const { return RawDAQData::sizeofdata(); }
  bool setBufferSource(const void* pointer) { return (this->*_function_setBufferSource)(pointer); }
  uint32_t getVersion() const { return (this->*_function_getVersion)(); }

  /// Appends one point of kind `type` per (time stamp, DCM id) pair, in list
  /// order. An own buffer grows; a view writes behind its end.
  bool addDataPoints(const DCMDataPointList& list, uint8_t type) {
    return (this->*_function_addDataPoints)(list, type);
  }
  bool addMissingDCMs(const DCMDataPointList& list) { return addDataPoints(list, DCMDataPointType_MissingDCM); }
  bool addMissingMicroslices(const DCMDataPointList& list) {
    return addDataPoints(list, DCMDataPointType_MissingMicroslice);
  }
  bool addCorruptMicroslices(const DCMDataPointList& list) {
    return addDataPoints(list, DCMDataPointType_CorruptMicroslice);
  }

  /// Bits 24-31 of word 0 at `buffer`.
  static version_t figureOutTheVersionStatic(const void* buffer);
  version_t figureOutTheVersion(const void* buffer) const;
  virtual bool setFunctionPointers();
};

}  // namespace rawrecords

#endif
