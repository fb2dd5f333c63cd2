/*
 * Declares the version-0 layout of the dropped-microblock summary and its class: four words, masks
 * and word indices that let two fields share word 1 and two share word 2, and a getter, setter and
 * slot per field and per composed value. The refusing templates are the first target of every
 * slot.
 */
#ifndef RAWRECORDS_VERSION0_RAWSUMMARYDROPPEDMICROBLOCK_H
#define RAWRECORDS_VERSION0_RAWSUMMARYDROPPEDMICROBLOCK_H

#include <sys/time.h>

#include <cstdint>
#include <ctime>
#include <ostream>

#include "RawRecords/RawDAQData.h"

namespace rawrecords {

// Forward declaration so the version-0 class can name it as a friend.
class RawSummaryDroppedMicroblock;

namespace summarydroppedmicroblock {
// Latest version of this record, kept outside version0.
const version_t SUMMARYDROPPEDMICROBLOCK_LATEST_VERSION = 0;
}  // namespace summarydroppedmicroblock

namespace version0 {

namespace summarydroppedmicroblock {
const uint32_t SUMMARYDROPPEDMICROBLOCK_SIZE = 4;
// Word 1 splits into 24 time-stamp bits (0x00FFFFFF) and the version byte; word 2 into 20
// microsecond bits (0x000FFFFF, up to 1048575, so 0 to 999999 fit) and 12 second bits
// (0xFFF00000).
enum SummaryDroppedMicroblockMASKS : uint32_t {
  MASK_TimeStampLow = 0xFFFFFFFF,
  MASK_TimeStampHigh = 0x00FFFFFF,
  MASK_Version = 0xFF000000,
  MASK_TimeWindow_usec = 0x000FFFFF,
  MASK_TimeWindow_sec = 0xFFF00000,
  MASK_NumDroppedMicroblocks = 0xFFFFFFFF
};
// Version shares word 1 with TimeStampHigh and the two window parts share word 2; their masks keep
// them apart.
enum SummaryDroppedMicroblockWORDS : uint32_t {
  WORD_TimeStampLow = 0,
  WORD_TimeStampHigh = 1,
  WORD_Version = 1,
  WORD_TimeWindow_usec = 2,
  WORD_TimeWindow_sec = 2,
  WORD_NumDroppedMicroblocks = 3
};
RAWRECORDS_FIELD(TimeStampLow)
RAWRECORDS_FIELD(TimeStampHigh)
RAWRECORDS_FIELD(Version)
RAWRECORDS_FIELD(TimeWindow_usec)
RAWRECORDS_FIELD(TimeWindow_sec)
RAWRECORDS_FIELD(NumDroppedMicroblocks)
}  // namespace summarydroppedmicroblock

/// Version 0 of the dropped-microblock summary, four words: the 56-bit time
/// stamp of the summary with the version byte, the time window (seconds and
/// microseconds) and the number of microblocks dropped in it.
class RawSummaryDroppedMicroblock : public RawDAQData {
 public:
  // Ten slot types, one getter and one setter per value type: uint32_t, uint64_t, time_t,
  // suseconds_t and timeval.
  typedef uint32_t (RawSummaryDroppedMicroblock::*GetSlot)() const;
  typedef bool (RawSummaryDroppedMicroblock::*SetSlot)(uint32_t);
  typedef uint64_t (RawSummaryDroppedMicroblock::*Get64Slot)() const;
  typedef bool (RawSummaryDroppedMicroblock::*Set64Slot)(uint64_t);
  typedef time_t (RawSummaryDroppedMicroblock::*GetSecSlot)() const;
  typedef bool (RawSummaryDroppedMicroblock::*SetSecSlot)(time_t);
  typedef suseconds_t (RawSummaryDroppedMicroblock::*GetUsecSlot)() const;
  typedef bool (RawSummaryDroppedMicroblock::*SetUsecSlot)(suseconds_t);
  typedef timeval (RawSummaryDroppedMicroblock::*GetTvSlot)() const;
  typedef bool (RawSummaryDroppedMicroblock::*SetTvSlot)(timeval);

  ~RawSummaryDroppedMicroblock();

  bool setVersion(uint32_t value);

 protected:
  friend class rawrecords::RawSummaryDroppedMicroblock;

  // Protected: only this class, derived classes and the friend build a summary.
  explicit RawSummaryDroppedMicroblock(version_t version);
  RawSummaryDroppedMicroblock(const RawSummaryDroppedMicroblock& other) = default;
  RawSummaryDroppedMicroblock& operator=(const RawSummaryDroppedMicroblock& other) = default;

  // Slots before the version is known refuse, never crash.
  template <class R, class... A>
  R refusedConst(A...) const {
    // Arguments are ignored; functionIsNotAllowed's result is dropped and R() returned, which is 0
    // for numbers, false for bool and a zeroed timeval.
    functionIsNotAllowed("", "The summary has not learnt its version yet.");
    return R();
  }
  template <class R, class... A>
  R refused(A...) {
    // Same as refusedConst, for the non-const setter slots.
    functionIsNotAllowed("", "The summary has not learnt its version yet.");
    return R();
  }

  void init();
  uint32_t sizeofdata() const { return summarydroppedmicroblock::SUMMARYDROPPEDMICROBLOCK_SIZE; }
  void* readDataFromBuffer(const void* buffer) { return readDataGeneral(buffer); }
  void printStandard(std::ostream& out) const;

  uint32_t getVersion() const;
  uint32_t getTimeStampLow() const;
  bool setTimeStampLow(uint32_t value);
  uint32_t getTimeStampHigh() const;
  bool setTimeStampHigh(uint32_t value);
  uint32_t getTimeWindow_sec() const;
  bool setTimeWindow_sec(uint32_t value);
  uint32_t getTimeWindow_usec() const;
  bool setTimeWindow_usec(uint32_t value);
  uint32_t getNumDroppedMicroblocks() const;
  bool setNumDroppedMicroblocks(uint32_t value);
  uint64_t getTimeStamp() const;
  bool setTimeStamp(uint64_t value);
  time_t getTimeWindowTvSec() const;
  bool setTimeWindowTvSec(time_t value);
  suseconds_t getTimeWindowTvUsec() const;
  bool setTimeWindowTvUsec(suseconds_t value);
  timeval getTimeWindowTv() const;
  /// Microseconds first, then seconds; nothing carries over.
  bool setTimeWindowTv(timeval value);

  // Bound by the public class; empty until the version is known.
  GetSlot _function_getVersion;
  // Twenty slots, one per accessor, each starting at a refusing template instance.
  SetSlot _function_setVersion;
  GetSlot _function_getTimeStampLow;
  SetSlot _function_setTimeStampLow;
  GetSlot _function_getTimeStampHigh;
  SetSlot _function_setTimeStampHigh;
  GetSlot _function_getTimeWindow_sec;
  SetSlot _function_setTimeWindow_sec;
  GetSlot _function_getTimeWindow_usec;
  SetSlot _function_setTimeWindow_usec;
  GetSlot _function_getNumDroppedMicroblocks;
  SetSlot _function_setNumDroppedMicroblocks;
  Get64Slot _function_getTimeStamp;
  Set64Slot _function_setTimeStamp;
  // The time_t, suseconds_t and timeval slots mirror the typed window accessors.
  GetSecSlot _function_getTimeWindowTvSec;
  SetSecSlot _function_setTimeWindowTvSec;
  GetUsecSlot _function_getTimeWindowTvUsec;
  SetUsecSlot _function_setTimeWindowTvUsec;
  GetTvSlot _function_getTimeWindowTv;
  SetTvSlot _function_setTimeWindowTv;
};

}  // namespace version0
}  // namespace rawrecords

#endif
