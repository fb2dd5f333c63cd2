#ifndef RAWRECORDS_RAWTRIGGERRANGE_H
#define RAWRECORDS_RAWTRIGGERRANGE_H

#include <cstdint>

#include "RawRecords/version0/RawTriggerRange.h"

namespace rawrecords {

/// How long the trigger is: a 28-bit length.
class RawTriggerRange : public version0::RawTriggerRange {
 public:
  /// Own buffer of one zero word; with version -1 one zero word that learns
  /// its version from the data.
  explicit RawTriggerRange(version_t version);
  /// View of the record at `buffer`; version -1 takes it from the data.
  RawTriggerRange(const void* buffer, version_t version);
  RawTriggerRange(const RawTriggerRange& other);
  RawTriggerRange& operator=(const RawTriggerRange& other) = default;
  ~RawTriggerRange();

  /// Writes the version field.
  void init() {
    const InitSlot slot = _function_init;  // a local copy keeps GCC 12 from a false warning
    (this->*slot)();
  }
  uint32_t sizeofdata() const { return RawDAQData::sizeofdata(); }
  bool setBufferSource(const void* pointer) { return (this->*_function_setBufferSource)(pointer); }

  uint32_t getVersion() const { return (this->*_function_getVersion)(); }
  uint32_t getTriggerLength() const { return (this->*_function_getTriggerLength)(); }
  bool setTriggerLength(uint32_t v) { return (this->*_function_setTriggerLength)(v); }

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
