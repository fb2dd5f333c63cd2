#ifndef RAWRECORDS_VERSION0_RAWTRIGGERRANGE_H
#define RAWRECORDS_VERSION0_RAWTRIGGERRANGE_H

#include <cstdint>
#include <ostream>

#include "RawRecords/RawDAQData.h"

namespace rawrecords {

class RawTriggerRange;

namespace rawtriggerrange {
const version_t TRIGGERRANGE_LATEST_VERSION = 0;
}  // namespace rawtriggerrange

namespace version0 {

namespace triggerrange {
enum TriggerRangeMASKS : uint32_t { MASK_TriggerLength = 0x0FFFFFFF, MASK_Version = 0xF0000000 };
enum TriggerRangeWORDS : uint32_t { WORD_TriggerLength = 0, WORD_Version = 0 };
RAWRECORDS_FIELD(TriggerLength)
RAWRECORDS_FIELD(Version)
}  // namespace triggerrange

/// Version 0 of the trigger range, one word: the 28-bit trigger length and
/// a 4-bit version.
class RawTriggerRange : public RawDAQData {
 public:
  typedef uint32_t (RawTriggerRange::*GetSlot)() const;
  typedef bool (RawTriggerRange::*SetSlot)(uint32_t);

  ~RawTriggerRange();

 protected:
  friend class rawrecords::RawTriggerRange;

  explicit RawTriggerRange(version_t version);
  RawTriggerRange(const RawTriggerRange& other);
  RawTriggerRange& operator=(const RawTriggerRange& other);

  // Slots before the version is known refuse, never crash.
  uint32_t getBeforeVersionKnown() const;
  bool setBeforeVersionKnown(uint32_t);

  void init();
  uint32_t sizeofdata() const { return 1; }
  void* readDataFromBuffer(const void* buffer) { return readDataGeneral(buffer); }
  void printStandard(std::ostream& out) const;

  uint32_t getTriggerLength() const;
  bool setTriggerLength(uint32_t value);
  uint32_t getVersion() const;
  bool setVersion(uint32_t value);

  GetSlot _function_getTriggerLength;
  SetSlot _function_setTriggerLength;
  GetSlot _function_getVersion;
  SetSlot _function_setVersion;
};

}  // namespace version0
}  // namespace rawrecords

#endif
