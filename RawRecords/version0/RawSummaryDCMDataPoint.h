/*
 * Declares the version-0 layout of the DCM-data point: three words, masks and word indices per
 * field, and the class with a getter, setter and member-function slot for each field plus the
 * 64-bit time stamp.
 */
#ifndef RAWRECORDS_VERSION0_RAWSUMMARYDCMDATAPOINT_H
#define RAWRECORDS_VERSION0_RAWSUMMARYDCMDATAPOINT_H

#include <cstdint>
#include <ostream>

#include "RawRecords/RawDAQData.h"

namespace rawrecords {

// Forward declaration so the version-0 class can name it as a friend.
class RawSummaryDCMDataPoint;

namespace summarydcmdatapoint {
// Latest version of this record, kept outside version0.
const version_t SUMMARYDCMDATAPOINT_LATEST_VERSION = 0;
}  // namespace summarydcmdatapoint

namespace version0 {

namespace summarydcmdatapoint {
const uint32_t SUMMARYDCMDATAPOINT_SIZE = 3;
// The three word-0 masks do not overlap: DCMID covers bits 0-15, DataType bits 16-23 and Version
// bits 24-31, so a DCM id has 16 bits and a data type 8.
enum DCMDataPointMASKS : uint32_t {
  MASK_DCMID = 0x0000FFFF,
  MASK_DataType = 0x00FF0000,
  MASK_Version = 0xFF000000,
  MASK_TimeStampLow = 0xFFFFFFFF,
  MASK_TimeStampHigh = 0xFFFFFFFF
};
// DCMID, DataType and Version all sit in word 0; each time stamp half fills a whole word of its
// own.
enum DCMDataPointWORDS : uint32_t {
  WORD_DCMID = 0,
  WORD_DataType = 0,
  WORD_Version = 0,
  WORD_TimeStampLow = 1,
  WORD_TimeStampHigh = 2
};
RAWRECORDS_FIELD(DCMID)
RAWRECORDS_FIELD(DataType)
RAWRECORDS_FIELD(Version)
RAWRECORDS_FIELD(TimeStampLow)
RAWRECORDS_FIELD(TimeStampHigh)
}  // namespace summarydcmdatapoint

/// Version 0 of a DCM-data point, three words: DCM id, kind of finding and
/// version byte, then the 64-bit time stamp.
class RawSummaryDCMDataPoint : public RawDAQData {
 public:
  // Slot types for the 32-bit accessors and for the 64-bit time stamp pair.
  typedef uint32_t (RawSummaryDCMDataPoint::*GetSlot)() const;
  typedef bool (RawSummaryDCMDataPoint::*SetSlot)(uint32_t);
  typedef uint64_t (RawSummaryDCMDataPoint::*Get64Slot)() const;
  typedef bool (RawSummaryDCMDataPoint::*Set64Slot)(uint64_t);

  ~RawSummaryDCMDataPoint();

  bool setVersion(uint32_t value);

 protected:
  friend class rawrecords::RawSummaryDCMDataPoint;

  // Protected: only this class, derived classes and the friend build a point.
  explicit RawSummaryDCMDataPoint(version_t version);
  RawSummaryDCMDataPoint(const RawSummaryDCMDataPoint& other) = default;
  RawSummaryDCMDataPoint& operator=(const RawSummaryDCMDataPoint& other) = default;

  // Slots before the version is known refuse, never crash.
  uint32_t getBeforeVersionKnown() const;
  bool setBeforeVersionKnown(uint32_t);
  uint64_t get64BeforeVersionKnown() const;
  bool set64BeforeVersionKnown(uint64_t);

  void init();
  uint32_t sizeofdata() const { return summarydcmdatapoint::SUMMARYDCMDATAPOINT_SIZE; }
  void* readDataFromBuffer(const void* buffer) { return readDataGeneral(buffer); }
  void printStandard(std::ostream& out) const;

  uint32_t getVersion() const;
  uint32_t getDataType() const;
  bool setDataType(uint32_t value);
  uint32_t getDCMID() const;
  bool setDCMID(uint32_t value);
  uint32_t getTimeStampLow() const;
  bool setTimeStampLow(uint32_t value);
  uint32_t getTimeStampHigh() const;
  bool setTimeStampHigh(uint32_t value);
  uint64_t getTimeStamp() const;
  /// High word first, then the low word.
  bool setTimeStamp(uint64_t value);

  // Twelve slots, one per accessor, each starting at a refusing method.
  GetSlot _function_getVersion;
  SetSlot _function_setVersion;
  GetSlot _function_getDataType;
  SetSlot _function_setDataType;
  GetSlot _function_getDCMID;
  SetSlot _function_setDCMID;
  GetSlot _function_getTimeStampLow;
  SetSlot _function_setTimeStampLow;
  GetSlot _function_getTimeStampHigh;
  SetSlot _function_setTimeStampHigh;
  Get64Slot _function_getTimeStamp;
  Set64Slot _function_setTimeStamp;
};

}  // namespace version0
}  // namespace rawrecords

#endif
