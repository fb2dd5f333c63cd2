#ifndef RAWRECORDS_RAWTRIGGERTIMINGMARKER_H
#define RAWRECORDS_RAWTRIGGERTIMINGMARKER_H

#include <cstdint>

#include "RawRecords/version0/RawTriggerTimingMarker.h"

namespace rawrecords {

/// Where the trigger starts, in base-clock ticks and in ticks of the 833 kHz
/// clock, 56 bits each.
class RawTriggerTimingMarker : public version0::RawTriggerTimingMarker {
 public:
  /// Own buffer of 4 zero words; with version -1 one zero word that learns
  /// its version from the data.
  explicit RawTriggerTimingMarker(version_t version);
  /// View of the record at `buffer`; version -1 takes it from the data.
  RawTriggerTimingMarker(const void* buffer, version_t version);
  RawTriggerTimingMarker(const RawTriggerTimingMarker& other);
  RawTriggerTimingMarker& operator=(const RawTriggerTimingMarker& other) = default;
  ~RawTriggerTimingMarker();

  /// Writes the version field.
  void init() {
    const InitSlot slot = _function_init;  // a local copy keeps GCC 12 from a false warning
    (this->*slot)();
  }
  uint32_t sizeofdata() const { return RawDAQData::sizeofdata(); }
  bool setBufferSource(const void* pointer) { return (this->*_function_setBufferSource)(pointer); }

  uint32_t getVersion() const { return (this->*_function_getVersion)(); }
  uint32_t getTriggerStartLow_baseClock() const { return (this->*_function_getTriggerStartLow_baseClock)(); }
  bool setTriggerStartLow_baseClock(uint32_t v) { return (this->*_function_setTriggerStartLow_baseClock)(v); }
  uint32_t getTriggerStartHigh_baseClock() const { return (this->*_function_getTriggerStartHigh_baseClock)(); }
  bool setTriggerStartHigh_baseClock(uint32_t v) { return (this->*_function_setTriggerStartHigh_baseClock)(v); }
  uint32_t getTriggerStartLow_833kHz() const { return (this->*_function_getTriggerStartLow_833kHz)(); }
  bool setTriggerStartLow_833kHz(uint32_t v) { return (this->*_function_setTriggerStartLow_833kHz)(v); }
  uint32_t getTriggerStartHigh_833kHz() const { return (this->*_function_getTriggerStartHigh_833kHz)(); }
  bool setTriggerStartHigh_833kHz(uint32_t v) { return (this->*_function_setTriggerStartHigh_833kHz)(v); }
  /// 56 bits: the high field times 2^32 plus the low word.
  uint64_t getTriggerStart_baseClock() const { return (this->*_function_getTriggerStart_baseClock)(); }
  /// Keeps bits 0-55 of the value.
  bool setTriggerStart_baseClock(uint64_t v) { return (this->*_function_setTriggerStart_baseClock)(v); }
  /// 56 bits: the high field times 2^32 plus the low word.
  uint64_t getTriggerStart_833kHz() const { return (this->*_function_getTriggerStart_833kHz)(); }
  /// Keeps bits 0-55 of the value.
  bool setTriggerStart_833kHz(uint64_t v) { return (this->*_function_setTriggerStart_833kHz)(v); }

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
