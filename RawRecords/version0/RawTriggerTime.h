/*
 * Declares the version 0 layout of the trigger time record and its reader class built on
 * RawDAQData. Each field is a mask plus a word index, which RAWRECORDS_FIELD turns into a field
 * descriptor that the getters and setters read and write. The class also keeps one member-function
 * pointer per accessor, typed by the four slot typedefs. Its protected members are reachable from
 * the friend rawrecords::RawTriggerTime.
 */
#ifndef RAWRECORDS_VERSION0_RAWTRIGGERTIME_H
#define RAWRECORDS_VERSION0_RAWTRIGGERTIME_H

#include <cstdint>
#include <ostream>

#include "RawRecords/RawDAQData.h"

namespace rawrecords {

class RawTriggerTime;

namespace rawtriggertime {
// This file describes only version 0 of the layout, so 0 is also the latest version.
const version_t TRIGGERTIME_LATEST_VERSION = 0;
}  // namespace rawtriggertime

namespace version0 {

namespace triggertime {
// Fields that share a word have disjoint masks. In word 1 the time stamp's high part takes bits
// 0-23 and Version takes bits 24-31. In word 4 ClockSource takes bits 0-7 and TriggerOrigLength
// takes bits 8-31.
enum TriggerTimeMASKS : uint32_t {
  MASK_TriggerTimeStampLow = 0xFFFFFFFF,
  MASK_TriggerTimeStampHigh = 0x00FFFFFF,
  MASK_Version = 0xFF000000,
  MASK_TriggerTimeStamp_sec = 0xFFFFFFFF,
  MASK_TriggerTimeStamp_usec = 0xFFFFFFFF,
  MASK_ClockSource = 0x000000FF,
  MASK_TriggerOrigLength = 0xFFFFFF00
};
// Indices count 32-bit words from the start of the record. The time stamp uses all 32 bits of word
// 0 and 24 bits of word 1, so together they hold 56 bits.
enum TriggerTimeWORDS : uint32_t {
  WORD_TriggerTimeStampLow = 0,
  WORD_TriggerTimeStampHigh = 1,
  WORD_Version = 1,
  WORD_TriggerTimeStamp_sec = 2,
  WORD_TriggerTimeStamp_usec = 3,
  WORD_ClockSource = 4,
  WORD_TriggerOrigLength = 4
};
RAWRECORDS_FIELD(TriggerTimeStampLow)
RAWRECORDS_FIELD(TriggerTimeStampHigh)
RAWRECORDS_FIELD(Version)
RAWRECORDS_FIELD(TriggerTimeStamp_sec)
RAWRECORDS_FIELD(TriggerTimeStamp_usec)
RAWRECORDS_FIELD(ClockSource)
RAWRECORDS_FIELD(TriggerOrigLength)
}  // namespace triggertime

/// Version 0 of the trigger time, five words: the 56-bit generation time stamp,
/// the same moment as seconds and microseconds, clock source and original
/// trigger length.
class RawTriggerTime : public RawDAQData {
 public:
  typedef uint32_t (RawTriggerTime::*GetSlot)() const;
  typedef bool (RawTriggerTime::*SetSlot)(uint32_t);
  typedef uint64_t (RawTriggerTime::*Get64Slot)() const;
  typedef bool (RawTriggerTime::*Set64Slot)(uint64_t);

  ~RawTriggerTime();

 protected:
  friend class rawrecords::RawTriggerTime;

  explicit RawTriggerTime(version_t version);
  RawTriggerTime(const RawTriggerTime& other);
  RawTriggerTime& operator=(const RawTriggerTime& other);

  // Slots before the version is known refuse, never crash.
  uint32_t getBeforeVersionKnown() const;
  bool setBeforeVersionKnown(uint32_t);
  uint64_t get64BeforeVersionKnown() const;
  bool set64BeforeVersionKnown(uint64_t);

  void init();
  // Five words, matching the word indices 0 to 4 that the masks use.
  uint32_t sizeofdata() const { return 5; }
  void* readDataFromBuffer(const void* buffer) { return readDataGeneral(buffer); }
  void printStandard(std::ostream& out) const;

  uint32_t getTriggerTimeStampLow() const;
  bool setTriggerTimeStampLow(uint32_t value);
  uint32_t getTriggerTimeStampHigh() const;
  bool setTriggerTimeStampHigh(uint32_t value);
  uint32_t getTriggerTimeStamp_sec() const;
  bool setTriggerTimeStamp_sec(uint32_t value);
  uint32_t getTriggerTimeStamp_usec() const;
  bool setTriggerTimeStamp_usec(uint32_t value);
  uint32_t getClockSource() const;
  bool setClockSource(uint32_t value);
  uint32_t getTriggerOrigLength() const;
  bool setTriggerOrigLength(uint32_t value);
  uint32_t getVersion() const;
  bool setVersion(uint32_t value);
  // The 64-bit time stamp is assembled from the word-0 and word-1 fields; no word stores it as a
  // whole.
  uint64_t getTriggerTimeStamp() const;
  bool setTriggerTimeStamp(uint64_t value);

  // The slots are data members, so each object carries its own binding, and objects of this class
  // can dispatch differently.
  GetSlot _function_getTriggerTimeStampLow;
  SetSlot _function_setTriggerTimeStampLow;
  GetSlot _function_getTriggerTimeStampHigh;
  SetSlot _function_setTriggerTimeStampHigh;
  GetSlot _function_getTriggerTimeStamp_sec;
  SetSlot _function_setTriggerTimeStamp_sec;
  GetSlot _function_getTriggerTimeStamp_usec;
  SetSlot _function_setTriggerTimeStamp_usec;
  GetSlot _function_getClockSource;
  SetSlot _function_setClockSource;
  GetSlot _function_getTriggerOrigLength;
  SetSlot _function_setTriggerOrigLength;
  GetSlot _function_getVersion;
  SetSlot _function_setVersion;
  Get64Slot _function_getTriggerTimeStamp;
  Set64Slot _function_setTriggerTimeStamp;
};

}  // namespace version0
}  // namespace rawrecords

#endif
