#ifndef RAWRECORDS_RAWSUMMARYDROPPEDMICROBLOCK_H
#define RAWRECORDS_RAWSUMMARYDROPPEDMICROBLOCK_H

#include "RawRecords/version0/RawSummaryDroppedMicroblock.h"

namespace rawrecords {

/// How many microblocks a DCM dropped within a time window, with the 56-bit
/// time stamp of the summary: the first entry of a summary block.
class RawSummaryDroppedMicroblock : public version0::RawSummaryDroppedMicroblock {
 public:
  /// Own buffer of four words, the version in the top byte of word 1.
  explicit RawSummaryDroppedMicroblock(version_t version);
  /// View of the summary at `buffer`; version -1 takes it from the data.
  RawSummaryDroppedMicroblock(const void* buffer, version_t version);
  RawSummaryDroppedMicroblock(const RawSummaryDroppedMicroblock& other);
  RawSummaryDroppedMicroblock& operator=(const RawSummaryDroppedMicroblock& other) = default;
  ~RawSummaryDroppedMicroblock();

  void init() {
    const InitSlot slot = _function_init;  // a local copy keeps GCC 12 from a false warning
    (this->*slot)();
  }
  uint32_t sizeofdata() const { return RawDAQData::sizeofdata(); }

  uint32_t getVersion() const { return (this->*_function_getVersion)(); }
  uint32_t getTimeStampLow() const { return (this->*_function_getTimeStampLow)(); }
  bool setTimeStampLow(uint32_t v) { return (this->*_function_setTimeStampLow)(v); }
  uint32_t getTimeStampHigh() const { return (this->*_function_getTimeStampHigh)(); }
  bool setTimeStampHigh(uint32_t v) { return (this->*_function_setTimeStampHigh)(v); }
  uint32_t getTimeWindow_sec() const { return (this->*_function_getTimeWindow_sec)(); }
  bool setTimeWindow_sec(uint32_t v) { return (this->*_function_setTimeWindow_sec)(v); }
  uint32_t getTimeWindow_usec() const { return (this->*_function_getTimeWindow_usec)(); }
  bool setTimeWindow_usec(uint32_t v) { return (this->*_function_setTimeWindow_usec)(v); }
  uint32_t getNumDroppedMicroblocks() const { return (this->*_function_getNumDroppedMicroblocks)(); }
  bool setNumDroppedMicroblocks(uint32_t v) { return (this->*_function_setNumDroppedMicroblocks)(v); }
  /// 56 bits: TimeStampHigh times 2^32 plus TimeStampLow.
  uint64_t getTimeStamp() const { return (this->*_function_getTimeStamp)(); }
  bool setTimeStamp(uint64_t v) { return (this->*_function_setTimeStamp)(v); }
  time_t getTimeWindowTvSec() const { return (this->*_function_getTimeWindowTvSec)(); }
  bool setTimeWindowTvSec(time_t v) { return (this->*_function_setTimeWindowTvSec)(v); }
  suseconds_t getTimeWindowTvUsec() const { return (this->*_function_getTimeWindowTvUsec)(); }
  bool setTimeWindowTvUsec(suseconds_t v) { return (this->*_function_setTimeWindowTvUsec)(v); }
  timeval getTimeWindowTv() const { return (this->*_function_getTimeWindowTv)(); }
  bool setTimeWindowTv(timeval v) { return (this->*_function_setTimeWindowTv)(v); }

  /// Bits 24-31 of word 1 at `buffer`.
  static version_t figureOutTheVersionStatic(const void* buffer);
  version_t figureOutTheVersion(const void* buffer) const;
  virtual bool setFunctionPointers();

 protected:
  bool setVersion(uint32_t v) { return (this->*_function_setVersion)(v); }

 private:
  struct Ops;
  static Ops operations();
};

}  // namespace rawrecords

#endif
