/*
 * Declares the version 0 layout of the trigger timing marker record and its reader class over
 * RawDAQData. The masks and word indices define five fields across four words, and
 * RAWRECORDS_FIELD builds a descriptor for each one that the accessors use. Beside the accessors
 * sits one member-function pointer per accessor, typed by the slot typedefs. The constructor binds
 * every one of these pointers to a refusing stub.
 */
#ifndef RAWRECORDS_VERSION0_RAWTRIGGERTIMINGMARKER_H
#define RAWRECORDS_VERSION0_RAWTRIGGERTIMINGMARKER_H

#include <cstdint>
#include <ostream>

#include "RawRecords/RawDAQData.h"

namespace rawrecords {

class RawTriggerTimingMarker;

namespace rawtriggertimingmarker {
// This file describes only version 0 of the record, so 0 is also the latest version.
const version_t TRIGGERTIMINGMARKER_LATEST_VERSION = 0;
}  // namespace rawtriggertimingmarker

namespace version0 {

namespace triggertimingmarker {
// Word 1 is split between the base-clock high part (bits 0-23) and Version (bits 24-31). Word 3
// holds only the 833 kHz high part in bits 0-23, and no field claims its top 8 bits.
enum TriggerTimeMarkerMASKS : uint32_t {
  MASK_TriggerStartLow_baseClock = 0xFFFFFFFF,
  MASK_TriggerStartHigh_baseClock = 0x00FFFFFF,
  MASK_Version = 0xFF000000,
  MASK_TriggerStartLow_833kHz = 0xFFFFFFFF,
  MASK_TriggerStartHigh_833kHz = 0x00FFFFFF
};
// WORD_TriggerStartHigh_baseClock and WORD_Version both name word 1; the masks above keep the two
// fields apart.
enum TriggerTimeMarkerWORDS : uint32_t {
  WORD_TriggerStartLow_baseClock = 0,
  WORD_TriggerStartHigh_baseClock = 1,
  WORD_Version = 1,
  WORD_TriggerStartLow_833kHz = 2,
  WORD_TriggerStartHigh_833kHz = 3
};
RAWRECORDS_FIELD(TriggerStartLow_baseClock)
RAWRECORDS_FIELD(TriggerStartHigh_baseClock)
RAWRECORDS_FIELD(Version)
RAWRECORDS_FIELD(TriggerStartLow_833kHz)
RAWRECORDS_FIELD(TriggerStartHigh_833kHz)
}  // namespace triggertimingmarker

/// Version 0 of the trigger timing marker, four words: the trigger start in
/// base-clock ticks and in ticks of the 833 kHz clock, 56 bits each.
class RawTriggerTimingMarker : public RawDAQData {
 public:
  typedef uint32_t (RawTriggerTimingMarker::*GetSlot)() const;
  typedef bool (RawTriggerTimingMarker::*SetSlot)(uint32_t);
  typedef uint64_t (RawTriggerTimingMarker::*Get64Slot)() const;
  typedef bool (RawTriggerTimingMarker::*Set64Slot)(uint64_t);

  ~RawTriggerTimingMarker();

 protected:
  // Lets rawrecords::RawTriggerTimingMarker reach the protected constructor, the accessors and the
  // slots.
  friend class rawrecords::RawTriggerTimingMarker;

  explicit RawTriggerTimingMarker(version_t version);
  RawTriggerTimingMarker(const RawTriggerTimingMarker& other);
  RawTriggerTimingMarker& operator=(const RawTriggerTimingMarker& other);

  // Slots before the version is known refuse, never crash.
  uint32_t getBeforeVersionKnown() const;
  bool setBeforeVersionKnown(uint32_t);
  uint64_t get64BeforeVersionKnown() const;
  bool set64BeforeVersionKnown(uint64_t);

  void init();
  // Four words, covering indices 0 to 3.
  uint32_t sizeofdata() const { return 4; }
  void* readDataFromBuffer(const void* buffer) { return readDataGeneral(buffer); }
  void printStandard(std::ostream& out) const;

  uint32_t getTriggerStartLow_baseClock() const;
  bool setTriggerStartLow_baseClock(uint32_t value);
  uint32_t getTriggerStartHigh_baseClock() const;
  bool setTriggerStartHigh_baseClock(uint32_t value);
  uint32_t getTriggerStartLow_833kHz() const;
  bool setTriggerStartLow_833kHz(uint32_t value);
  uint32_t getTriggerStartHigh_833kHz() const;
  bool setTriggerStartHigh_833kHz(uint32_t value);
  uint32_t getVersion() const;
  bool setVersion(uint32_t value);
  // Built from the low and high fields; no single word holds the 64-bit value.
  uint64_t getTriggerStart_baseClock() const;
  bool setTriggerStart_baseClock(uint64_t value);
  uint64_t getTriggerStart_833kHz() const;
  bool setTriggerStart_833kHz(uint64_t value);

  // One pointer per accessor, stored in each object and copied along with it.
  GetSlot _function_getTriggerStartLow_baseClock;
  SetSlot _function_setTriggerStartLow_baseClock;
  GetSlot _function_getTriggerStartHigh_baseClock;
  SetSlot _function_setTriggerStartHigh_baseClock;
  GetSlot _function_getTriggerStartLow_833kHz;
  SetSlot _function_setTriggerStartLow_833kHz;
  GetSlot _function_getTriggerStartHigh_833kHz;
  SetSlot _function_setTriggerStartHigh_833kHz;
  GetSlot _function_getVersion;
  SetSlot _function_setVersion;
  Get64Slot _function_getTriggerStart_baseClock;
  Set64Slot _function_setTriggerStart_baseClock;
  Get64Slot _function_getTriggerStart_833kHz;
  Set64Slot _function_setTriggerStart_833kHz;
};

}  // namespace version0
}  // namespace rawrecords

#endif
