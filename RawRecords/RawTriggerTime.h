#ifndef RAWRECORDS_RAWTRIGGERTIME_H
#define RAWRECORDS_RAWTRIGGERTIME_H

#include <sys/time.h>
#include <sys/types.h>

#include <cstdint>
#include <ctime>

#include "RawRecords/version0/RawTriggerTime.h"

namespace rawrecords {

/// When the trigger was generated: a 56-bit time stamp, seconds and
/// microseconds, the clock source and the original trigger length.
class RawTriggerTime : public version0::RawTriggerTime {
 public:
  /// Own buffer of 5 zero words; with version -1 one zero word that learns
  /// its version from the data.
  explicit RawTriggerTime(version_t version);
  /// View of the record at `buffer`; version -1 takes it from the data.
  RawTriggerTime(const void* buffer, version_t version);
  RawTriggerTime(const RawTriggerTime& other);
  RawTriggerTime& operator=(const RawTriggerTime& other) = default;
  ~RawTriggerTime();

  /// Writes the version field.
  void init() {
    const InitSlot slot = _function_init;  // a local copy keeps GCC 12 from a false warning
    (this->*slot)();
  }
  uint32_t sizeofdata() const { return RawDAQData::sizeofdata(); }
  bool setBufferSource(const void* pointer) { return (this->*_function_setBufferSource)(pointer); }

  uint32_t getVersion() const { return (this->*_function_getVersion)(); }
  uint32_t getTriggerTimeStampLow() const { return (this->*_function_getTriggerTimeStampLow)(); }
  bool setTriggerTimeStampLow(uint32_t v) { return (this->*_function_setTriggerTimeStampLow)(v); }
  uint32_t getTriggerTimeStampHigh() const { return (this->*_function_getTriggerTimeStampHigh)(); }
  bool setTriggerTimeStampHigh(uint32_t v) { return (this->*_function_setTriggerTimeStampHigh)(v); }
  uint32_t getTriggerTimeStamp_sec() const { return (this->*_function_getTriggerTimeStamp_sec)(); }
  bool setTriggerTimeStamp_sec(uint32_t v) { return (this->*_function_setTriggerTimeStamp_sec)(v); }
  uint32_t getTriggerTimeStamp_usec() const { return (this->*_function_getTriggerTimeStamp_usec)(); }
  bool setTriggerTimeStamp_usec(uint32_t v) { return (this->*_function_setTriggerTimeStamp_usec)(v); }
  uint32_t getClockSource() const { return (this->*_function_getClockSource)(); }
  bool setClockSource(uint32_t v) { return (this->*_function_setClockSource)(v); }
  uint32_t getTriggerOrigLength() const { return (this->*_function_getTriggerOrigLength)(); }
  bool setTriggerOrigLength(uint32_t v) { return (this->*_function_setTriggerOrigLength)(v); }
  /// 56 bits: the high field times 2^32 plus the low word.
  uint64_t getTriggerTimeStamp() const { return (this->*_function_getTriggerTimeStamp)(); }
  /// Keeps bits 0-55 of the value.
  bool setTriggerTimeStamp(uint64_t v) { return (this->*_function_setTriggerTimeStamp)(v); }

  /// The seconds word, unsigned, widened to time_t.
  time_t getTriggerTimeStampTvSec() const { return static_cast<time_t>(getTriggerTimeStamp_sec()); }
  /// Stores the low 32 bits of the value.
  bool setTriggerTimeStampTvSec(time_t value) { return setTriggerTimeStamp_sec(static_cast<uint32_t>(value)); }
  suseconds_t getTriggerTimeStampTvUsec() const { return static_cast<suseconds_t>(getTriggerTimeStamp_usec()); }
  bool setTriggerTimeStampTvUsec(suseconds_t value) { return setTriggerTimeStamp_usec(static_cast<uint32_t>(value)); }
  timeval getTriggerTimeStampTv() const {
    timeval tv;
    tv.tv_sec = getTriggerTimeStampTvSec();
    tv.tv_usec = getTriggerTimeStampTvUsec();
    return tv;
  }
  /// Microseconds first, then seconds.
  bool setTriggerTimeStampTv(timeval tv) {
    setTriggerTimeStampTvUsec(tv.tv_usec);
    return setTriggerTimeStampTvSec(tv.tv_sec);
  }

  /// The Version field at `buffer`.
  static version_t figureOutTheVersionStatic(const void* buffer);
  version_t figureOutTheVersion(const void* buffer) const;
  bool setFunctionPointers();

 protected:
  bool setVersion(uint32_t v) { return (this->*_function_setVersion)(v); }

 private:
  struct Ops;
  static Ops operations();
};

}  // namespace rawrecords

#endif
