#ifndef RAWRECORDS_RAWTRIGGERMASK_H
#define RAWRECORDS_RAWTRIGGERMASK_H

#include <cstdint>

#include "RawRecords/version0/RawTriggerMask.h"

namespace rawrecords {

/// Which type of trigger fired: one bit among 88 over three mask words with
/// a 6-bit modifier, the Monte-Carlo flag and a prescale.
class RawTriggerMask : public version0::RawTriggerMask {
 public:
  /// Own buffer of 4 zero words; with version -1 one zero word that learns
  /// its version from the data.
  explicit RawTriggerMask(version_t version);
  /// View of the record at `buffer`; version -1 takes it from the data.
  RawTriggerMask(const void* buffer, version_t version);
  RawTriggerMask(const RawTriggerMask& other);
  RawTriggerMask& operator=(const RawTriggerMask& other) = default;
  ~RawTriggerMask();

  /// Writes the version field.
  void init() {
    const InitSlot slot = _function_init;  // a local copy keeps GCC 12 from a false warning
    (this->*slot)();
  }
  uint32_t sizeofdata() const { return RawDAQData::sizeofdata(); }
  bool setBufferSource(const void* pointer) { return (this->*_function_setBufferSource)(pointer); }

  uint32_t getVersion() const { return (this->*_function_getVersion)(); }
  uint32_t getMonteCarloFlag() const { return (this->*_function_getMonteCarloFlag)(); }
  bool setMonteCarloFlag(uint32_t v) { return (this->*_function_setMonteCarloFlag)(v); }
  uint32_t getTrigMod() const { return (this->*_function_getTrigMod)(); }
  bool setTrigMod(uint32_t v) { return (this->*_function_setTrigMod)(v); }
  uint32_t getTrigMask_Low() const { return (this->*_function_getTrigMask_Low)(); }
  bool setTrigMask_Low(uint32_t v) { return (this->*_function_setTrigMask_Low)(v); }
  uint32_t getTrigMask_High() const { return (this->*_function_getTrigMask_High)(); }
  bool setTrigMask_High(uint32_t v) { return (this->*_function_setTrigMask_High)(v); }
  uint32_t getTrigMask_High2() const { return (this->*_function_getTrigMask_High2)(); }
  bool setTrigMask_High2(uint32_t v) { return (this->*_function_setTrigMask_High2)(v); }
  uint32_t getPrescale() const { return (this->*_function_getPrescale)(); }
  bool setPrescale(uint32_t v) { return (this->*_function_setPrescale)(v); }
  /// (modifier + 1) times the number of the lowest set bit, searched in the
  /// low, second and third word in turn; 0 when no bit is set. Not the inverse
  /// of setTriggerMask once a modifier is set.
  uint32_t getTriggerMask() const { return (this->*_function_getTriggerMask)(); }
  /// Above 88 writes the modifier (trigger / 88) mod 256 first and keeps the
  /// rest; then sets the rest's bit by replacing the one mask word that holds
  /// it (88 clears the third word). Throws "The mask is too high" from 22528 on.
  bool setTriggerMask(uint32_t v) { return (this->*_function_setTriggerMask)(v); }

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
