/*
 * Declares version 0 of the event tail: each field's word and bit mask within the four words, and
 * a tail class whose accessors read and write those fields directly. One slot per getter or setter
 * starts on a refuser. init writes the version and markers; the event number and size are written
 * through the same accessors.
 */
#ifndef RAWRECORDS_VERSION0_RAWEVENTTAIL_H
#define RAWRECORDS_VERSION0_RAWEVENTTAIL_H

#include <cstdint>
#include <ostream>

#include "RawRecords/RawDAQData.h"

namespace rawrecords {

// The versioned outer tail class, friended below so it can reach the protected members.
class RawEventTail;

namespace raweventtail {
// Marker goes in the high half of word 0; the other two values fill the halves of word 3.
const uint32_t Marker_value[3] = {0xEEEE, 0x3C7B, 0x3C7B};  ///< Marker, MarkerLeft, MarkerRight
const version_t RAWEVENTTAIL_LATEST_VERSION = 0;
}  // namespace raweventtail

namespace version0 {

namespace raweventtail {
// The word count sizeofdata reports for the tail.
const uint32_t RAWEVENTTAIL_SIZE = 4;

// Word 0 packs the 8-bit high event number (bits 0-7), an 8-bit version (bits 8-15) and the 16-bit
// marker (bits 16-31). Words 1 and 2 are whole. Word 3 holds MarkerRight low and MarkerLeft high.
enum EventTailMASKS : uint32_t {
  MASK_EventNumberHi = 0x000000FF,
  MASK_Version = 0x0000FF00,
  MASK_Marker = 0xFFFF0000,
  MASK_EventNumberLo = 0xFFFFFFFF,
  MASK_EventSize = 0xFFFFFFFF,
  MASK_MarkerRight = 0x0000FFFF,
  MASK_MarkerLeft = 0xFFFF0000
};
enum EventTailWORDS : uint32_t {
  WORD_EventNumberHi = 0,
  WORD_Version = 0,
  WORD_Marker = 0,
  WORD_EventNumberLo = 1,
  WORD_EventSize = 2,
  WORD_MarkerRight = 3,
  WORD_MarkerLeft = 3
};
// Each line makes the FIELD_ name the accessors pass to getField and setField.
RAWRECORDS_FIELD(EventNumberHi)
RAWRECORDS_FIELD(Version)
RAWRECORDS_FIELD(Marker)
RAWRECORDS_FIELD(EventNumberLo)
RAWRECORDS_FIELD(EventSize)
RAWRECORDS_FIELD(MarkerRight)
RAWRECORDS_FIELD(MarkerLeft)
}  // namespace raweventtail

/// Version 0 of the event tail, four words: marker 0xEEEE with the version
/// and the event number's high part, the low part, the event size, and the
/// markers 0x3C7B twice.
class RawEventTail : public RawDAQData {
 public:
  typedef uint32_t (RawEventTail::*GetSlot)() const;
  typedef bool (RawEventTail::*SetSlot)(uint32_t);

  ~RawEventTail();

 protected:
  friend class rawrecords::RawEventTail;

  // All fourteen slots start on the two refusers.
  explicit RawEventTail(version_t version);
  RawEventTail(const RawEventTail& other);
  RawEventTail& operator=(const RawEventTail& other);

  // Slots before the version is known refuse, never crash.
  uint32_t getBeforeVersionKnown() const;
  bool setBeforeVersionKnown(uint32_t);

  void init();
  // Always four words, whatever the words held say.
  uint32_t sizeofdata() const { return raweventtail::RAWEVENTTAIL_SIZE; }
  void* readDataFromBuffer(const void* buffer) { return readDataGeneral(buffer); }
  void printStandard(std::ostream& out) const;

  // The direct accessors bypass the slots and go straight to the field's word and mask.
  uint32_t getMarker() const { return getField(raweventtail::FIELD_Marker); }
  bool setMarker(uint32_t v) { return setField(raweventtail::FIELD_Marker, v); }
  uint32_t getMarkerLeft() const { return getField(raweventtail::FIELD_MarkerLeft); }
  bool setMarkerLeft(uint32_t v) { return setField(raweventtail::FIELD_MarkerLeft, v); }
  uint32_t getMarkerRight() const { return getField(raweventtail::FIELD_MarkerRight); }
  bool setMarkerRight(uint32_t v) { return setField(raweventtail::FIELD_MarkerRight, v); }
  uint32_t getVersion() const { return getField(raweventtail::FIELD_Version); }
  bool setVersion(uint32_t v) { return setField(raweventtail::FIELD_Version, v); }
  uint32_t getEventNumberLo() const { return getField(raweventtail::FIELD_EventNumberLo); }
  bool setEventNumberLo(uint32_t v) { return setField(raweventtail::FIELD_EventNumberLo, v); }
  uint32_t getEventNumberHi() const { return getField(raweventtail::FIELD_EventNumberHi); }
  bool setEventNumberHi(uint32_t v) { return setField(raweventtail::FIELD_EventNumberHi, v); }
  uint32_t getEventSize() const { return getField(raweventtail::FIELD_EventSize); }
  bool setEventSize(uint32_t v) { return setField(raweventtail::FIELD_EventSize, v); }

  // One slot per getter and setter; the tail has no flag or step slots.
  GetSlot _function_getMarker;
  SetSlot _function_setMarker;
  GetSlot _function_getMarkerLeft;
  SetSlot _function_setMarkerLeft;
  GetSlot _function_getMarkerRight;
  SetSlot _function_setMarkerRight;
  GetSlot _function_getVersion;
  SetSlot _function_setVersion;
  GetSlot _function_getEventNumberLo;
  SetSlot _function_setEventNumberLo;
  GetSlot _function_getEventNumberHi;
  SetSlot _function_setEventNumberHi;
  GetSlot _function_getEventSize;
  SetSlot _function_setEventSize;
};

}  // namespace version0
}  // namespace rawrecords

#endif
