#ifndef RAWRECORDS_RAWSUMMARYDCMDATAPOINT_H
#define RAWRECORDS_RAWSUMMARYDCMDATAPOINT_H

#include "RawRecords/version0/RawSummaryDCMDataPoint.h"

namespace rawrecords {

/// One finding of a DCM-data summary: which DCM, what kind (a
/// DCMDataPointType value) and when.
class RawSummaryDCMDataPoint : public version0::RawSummaryDCMDataPoint {
 public:
  /// Own buffer: three words, the version byte in word 0.
  explicit RawSummaryDCMDataPoint(version_t version);
  /// View of the point at `buffer`; version -1 takes it from the data.
  RawSummaryDCMDataPoint(const void* buffer, version_t version);
  RawSummaryDCMDataPoint(const RawSummaryDCMDataPoint& other);
  RawSummaryDCMDataPoint& operator=(const RawSummaryDCMDataPoint& other) = default;
  ~RawSummaryDCMDataPoint();

  void init() {
    const InitSlot slot = _function_init;  // a local copy keeps GCC 12 from a false warning
    (this->*slot)();
  }
  uint32_t sizeofdata() const { return RawDAQData::sizeofdata(); }

  uint32_t getVersion() const { return (this->*_function_getVersion)(); }
  uint32_t getDataType() const { return (this->*_function_getDataType)(); }
  /// Keeps the low 8 bits.
  bool setDataType(uint32_t v) { return (this->*_function_setDataType)(v); }
  uint32_t getDCMID() const { return (this->*_function_getDCMID)(); }
  /// Keeps the low 16 bits.
  bool setDCMID(uint32_t v) { return (this->*_function_setDCMID)(v); }
  uint32_t getTimeStampLow() const { return (this->*_function_getTimeStampLow)(); }
  bool setTimeStampLow(uint32_t v) { return (this->*_function_setTimeStampLow)(v); }
  uint32_t getTimeStampHigh() const { return (this->*_function_getTimeStampHigh)(); }
  bool setTimeStampHigh(uint32_t v) { return (this->*_function_setTimeStampHigh)(v); }
  uint64_t getTimeStamp() const { return (this->*_function_getTimeStamp)(); }
  bool setTimeStamp(uint64_t v) { return (this->*_function_setTimeStamp)(v); }

  /// Bits 24-31 of word 0 at `buffer`.
  static version_t figureOutTheVersionStatic(const void* buffer);
  version_t figureOutTheVersion(const void* buffer) const;
  virtual bool setFunctionPointers();

 protected:
  bool setVersion(uint32_t v) { return (this->*_function_setVersion)(v); }
};

}  // namespace rawrecords

#endif
