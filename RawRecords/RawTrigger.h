#ifndef RAWRECORDS_RAWTRIGGER_H
#define RAWRECORDS_RAWTRIGGER_H

#include <cstdint>

#include "RawRecords/version2/RawTrigger.h"

namespace rawrecords {

/// The 20-word trigger record that opens every event: header, time, timing
/// marker, range and mask laid end to end. The trigger owns one view per
/// sub-record; re-pointing it moves those views and copies no word.
class RawTrigger : public version2::RawTrigger {
 public:
  /// Own buffer (50 words reserved): 0xAAAA0000 + version and 19 zero words;
  /// with version -1 one zero word and no views until the version is learnt.
  explicit RawTrigger(version_t version);
  /// View of the trigger at `buffer`; version -1 takes it from the header there.
  RawTrigger(const void* buffer, version_t version);
  /// Own words are copied, a view stays a view of the same memory; either way
  /// with five new views.
  RawTrigger(const RawTrigger& other);
  /// The same result as copy construction; self-assignment changes nothing.
  RawTrigger& operator=(const RawTrigger& other);
  ~RawTrigger();

  /// Writes the version fields of the five sub-records and the delimiter.
  void init() {
    const InitSlot slot = _function_init;  // a local copy keeps GCC 12 from a false warning
    (this->*slot)();
  }
  uint32_t sizeofdata() const { return RawDAQData::sizeofdata(); }
  /// Points the trigger and its five views at `pointer`.
  bool setBufferSource(const void* pointer) { return (this->*_function_setBufferSource)(pointer); }

  /// Copy a sub-record's words in at its place in the trigger.
  bool setTriggerHeader(const RawTriggerHeader& h) { return (this->*_function_setTriggerHeader)(h); }
  bool setTriggerTime(const RawTriggerTime& t) { return (this->*_function_setTriggerTime)(t); }
  bool setTriggerTimingMarker(const RawTriggerTimingMarker& m) { return (this->*_function_setTriggerTimingMarker)(m); }
  bool setTriggerRange(const RawTriggerRange& r) { return (this->*_function_setTriggerRange)(r); }
  bool setTriggerMask(const RawTriggerMask& m) { return (this->*_function_setTriggerMask)(m); }

  /// The timing marker's base-clock start.
  uint64_t getTriggerStart() const { return (this->*_function_getTriggerStart)(); }
  bool setTriggerStart(uint64_t v) { return (this->*_function_setTriggerStart)(v); }

  /// One read of one whole trigger (exactly 80 bytes): rds_complete or rds_error.
  readDataStatus readData(int fd) { return (this->*_function_readDataFromFileDescriptor)(fd); }
  using RawDAQData::readData;

  /// The Version field of the trigger header at `buffer`; the delimiter is not tested.
  static version_t figureOutTheVersionStatic(const void* buffer);
  /// Whether a trigger of `version` can be made: 0 to the latest version.
  static bool isVersionAccepted(version_t version);
  version_t figureOutTheVersion(const void* buffer) const;
  bool setFunctionPointers();

 private:
  struct Ops;
  static Ops operations();
};

}  // namespace rawrecords

#endif
