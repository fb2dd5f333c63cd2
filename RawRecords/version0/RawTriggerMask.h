#ifndef RAWRECORDS_VERSION0_RAWTRIGGERMASK_H
#define RAWRECORDS_VERSION0_RAWTRIGGERMASK_H

#include <cstdint>
#include <ostream>

#include "RawRecords/RawDAQData.h"

namespace rawrecords {

class RawTriggerMask;

namespace rawtriggermask {
const version_t TRIGGERMASK_LATEST_VERSION = 0;
}  // namespace rawtriggermask

namespace version0 {

namespace triggermask {
enum TriggerMaskMASKS : uint32_t {
  MASK_TrigMask_Low = 0x00FFFFFF,
  MASK_TrigMod = 0x3F000000,
  MASK_MonteCarloFlag = 0x80000000,
  MASK_TrigMask_High = 0xFFFFFFFF,
  MASK_TrigMask_High2 = 0xFFFFFFFF,
  MASK_Prescale = 0x0000FFFF,
  MASK_Version = 0xFFFF0000
};
enum TriggerMaskWORDS : uint32_t {
  WORD_TrigMask_Low = 0,
  WORD_TrigMod = 0,
  WORD_MonteCarloFlag = 0,
  WORD_TrigMask_High = 1,
  WORD_TrigMask_High2 = 2,
  WORD_Prescale = 3,
  WORD_Version = 3
};
RAWRECORDS_FIELD(TrigMask_Low)
RAWRECORDS_FIELD(TrigMod)
RAWRECORDS_FIELD(MonteCarloFlag)
RAWRECORDS_FIELD(TrigMask_High)
RAWRECORDS_FIELD(TrigMask_High2)
RAWRECORDS_FIELD(Prescale)
RAWRECORDS_FIELD(Version)
}  // namespace triggermask

/// Version 0 of the trigger mask, four words: trigger-type bits of numbers 0
/// to 87 over three mask words (number n at bit n of the low word, n - 24 of
/// the second, n - 56 of the third), a 6-bit modifier, the Monte-Carlo flag,
/// a prescale and the version.
class RawTriggerMask : public RawDAQData {
 public:
  typedef uint32_t (RawTriggerMask::*GetSlot)() const;
  typedef bool (RawTriggerMask::*SetSlot)(uint32_t);

  ~RawTriggerMask();

 protected:
  friend class rawrecords::RawTriggerMask;

  explicit RawTriggerMask(version_t version);
  RawTriggerMask(const RawTriggerMask& other);
  RawTriggerMask& operator=(const RawTriggerMask& other);

  // Slots before the version is known refuse, never crash.
  uint32_t getBeforeVersionKnown() const;
  bool setBeforeVersionKnown(uint32_t);

  void init();
  uint32_t sizeofdata() const { return 4; }
  void* readDataFromBuffer(const void* buffer) { return readDataGeneral(buffer); }
  void printStandard(std::ostream& out) const;

  uint32_t getVersion() const;
  bool setVersion(uint32_t value);
  uint32_t getMonteCarloFlag() const;
  bool setMonteCarloFlag(uint32_t value);
  uint32_t getTrigMod() const;
  bool setTrigMod(uint32_t value);
  uint32_t getTrigMask_Low() const;
  bool setTrigMask_Low(uint32_t value);
  uint32_t getTrigMask_High() const;
  bool setTrigMask_High(uint32_t value);
  uint32_t getTrigMask_High2() const;
  bool setTrigMask_High2(uint32_t value);
  uint32_t getPrescale() const;
  bool setPrescale(uint32_t value);
  uint32_t getTriggerMask() const;
  bool setTriggerMask(uint32_t value);

  GetSlot _function_getVersion;
  SetSlot _function_setVersion;
  GetSlot _function_getMonteCarloFlag;
  SetSlot _function_setMonteCarloFlag;
  GetSlot _function_getTrigMod;
  SetSlot _function_setTrigMod;
  GetSlot _function_getTrigMask_Low;
  SetSlot _function_setTrigMask_Low;
  GetSlot _function_getTrigMask_High;
  SetSlot _function_setTrigMask_High;
  GetSlot _function_getTrigMask_High2;
  SetSlot _function_setTrigMask_High2;
  GetSlot _function_getPrescale;
  SetSlot _function_setPrescale;
  GetSlot _function_getTriggerMask;
  SetSlot _function_setTriggerMask;
};

}  // namespace version0
}  // namespace rawrecords

#endif
