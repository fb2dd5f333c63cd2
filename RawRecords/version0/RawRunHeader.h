/*
 * Declares the run-header constants and the version-0 layout of 25 words. Shared constants (latest
 * version, size and marker words) sit in the outer rawrunhdr namespace. The version-0 masks and
 * word indices, which together place each field, sit in version0::rawrunhdr. The class generates a
 * getter and setter per field with a macro, all routed through a private get and set pair, and
 * adds 64-bit, tail, checksum and counting helpers. Construction and assignment are protected, so
 * instances come only from a derived class or friend.
 */
#ifndef RAWRECORDS_VERSION0_RAWRUNHEADER_H
#define RAWRECORDS_VERSION0_RAWRUNHEADER_H

#include <cstdint>
#include <ostream>

#include "RawRecords/RawDAQData.h"

namespace rawrecords {

namespace rawrunhdr {
const version_t RAWRUNHEADER_LATEST_VERSION = 0;
// Covers words 0-24; init also stores this value in RunSize.
const uint32_t RUNHEADER_SIZE = 25;
/// Marker words: four ASCII bytes, first character in the lowest byte.
const uint32_t MARKER_QUOR = 0x726F7551;  ///< "Quor"
const uint32_t MARKER_B3C7 = 0x37433342;  ///< "B3C7"
const uint32_t MARKER_TAIL = 0x4C494154;  ///< "TAIL"
}  // namespace rawrunhdr

namespace version0 {

namespace rawrunhdr {
// Fields that share a word split it by mask. Word 2 holds RunNumber in bits 0-23 and RunType in
// bits 24-31. Word 3 holds ConfigIDX in bits 0-15, Partition in 16-23, Subrun in 24-29 and
// ConfigurationBlockSet in bit 31, leaving bit 30 to no field. Word 17 repeats that last split for
// ValidTriggerTypesLow, VTMod and TriggerMC.
enum RunHeaderMASKS : uint32_t {
  MASK_MarkerHi = 0xFFFFFFFF,
  MASK_MarkerLo = 0xFFFFFFFF,
  MASK_RunNumber = 0x00FFFFFF,
  MASK_RunType = 0xFF000000,
  MASK_ConfigIDX = 0x0000FFFF,
  MASK_Partition = 0x00FF0000,
  MASK_Subrun = 0x3F000000,
  MASK_ConfigurationBlockSet = 0x80000000,
  // Word 4 holds Version in bits 0-7, RunControlVersion in bits 8-15 and RunControlID in bits
  // 16-31.
  MASK_Version = 0x000000FF,
  MASK_RunControlVersion = 0x0000FF00,
  MASK_RunControlID = 0xFFFF0000,
  // These 12 bits are followed by a gap at bits 12-15 before the 16-bit ID; word 16 has the same
  // split.
  MASK_DataLoggerVersion = 0x00000FFF,
  MASK_DataLoggerID = 0xFFFF0000,
  MASK_RunStartTime = 0xFFFFFFFF,
  MASK_SubRunStartTime = 0xFFFFFFFF,
  MASK_SubRunEndTime = 0xFFFFFFFF,
  MASK_RunEndTime = 0xFFFFFFFF,
  MASK_TotalEvents = 0xFFFFFFFF,
  MASK_UniversalEventStartLo = 0xFFFFFFFF,
  MASK_UniversalEventStartHi = 0x000000FF,
  MASK_UniversalEventEndLo = 0xFFFFFFFF,
  MASK_UniversalEventEndHi = 0x000000FF,
  MASK_RunSize = 0xFFFFFFFF,
  MASK_TriggerVersion = 0x00000FFF,
  MASK_TriggerCtrlID = 0xFFFF0000,
  MASK_ValidTriggerTypesLow = 0x00FFFFFF,
  MASK_VTMod = 0x3F000000,
  MASK_TriggerMC = 0x80000000,
  MASK_ValidTriggerTypesHigh = 0xFFFFFFFF,
  MASK_ValidTriggerTypesHigh2 = 0xFFFFFFFF,
  MASK_TriggerListIDX = 0xFFFFFFFF,
  MASK_TriggerPrescaleListIDX = 0xFFFFFFFF,
  MASK_Reserved1 = 0xFFFFFFFF,
  MASK_Reserved2 = 0xFFFFFFFF,
  MASK_CRC = 0xFFFFFFFF
};
// Gives the index of each field's 32-bit word within the record; indices run 0-24, in step with
// RUNHEADER_SIZE.
enum RunHeaderWORDS : uint32_t {
  WORD_MarkerHi = 0,
  WORD_MarkerLo = 1,
  WORD_RunNumber = 2,
  WORD_RunType = 2,
  WORD_ConfigIDX = 3,
  WORD_Partition = 3,
  WORD_Subrun = 3,
  WORD_ConfigurationBlockSet = 3,
  WORD_Version = 4,
  WORD_RunControlVersion = 4,
  WORD_RunControlID = 4,
  WORD_DataLoggerVersion = 5,
  WORD_DataLoggerID = 5,
  WORD_RunStartTime = 6,
  WORD_SubRunStartTime = 7,
  WORD_SubRunEndTime = 8,
  WORD_RunEndTime = 9,
  WORD_TotalEvents = 10,
  WORD_UniversalEventStartLo = 11,
  WORD_UniversalEventStartHi = 12,
  WORD_UniversalEventEndLo = 13,
  WORD_UniversalEventEndHi = 14,
  WORD_RunSize = 15,
  WORD_TriggerVersion = 16,
  WORD_TriggerCtrlID = 16,
  WORD_ValidTriggerTypesLow = 17,
  WORD_VTMod = 17,
  WORD_TriggerMC = 17,
  WORD_ValidTriggerTypesHigh = 18,
  WORD_ValidTriggerTypesHigh2 = 19,
  WORD_TriggerListIDX = 20,
  WORD_TriggerPrescaleListIDX = 21,
  WORD_Reserved1 = 22,
  WORD_Reserved2 = 23,
  WORD_CRC = 24
};
// A field added to the layout needs a MASK_ entry, a WORD_ entry and a line here under one name,
// plus an accessor line in the class.
RAWRECORDS_FIELD(MarkerHi)
RAWRECORDS_FIELD(MarkerLo)
RAWRECORDS_FIELD(RunNumber)
RAWRECORDS_FIELD(RunType)
RAWRECORDS_FIELD(ConfigIDX)
RAWRECORDS_FIELD(Partition)
RAWRECORDS_FIELD(Subrun)
RAWRECORDS_FIELD(ConfigurationBlockSet)
RAWRECORDS_FIELD(Version)
RAWRECORDS_FIELD(RunControlVersion)
RAWRECORDS_FIELD(RunControlID)
RAWRECORDS_FIELD(DataLoggerVersion)
RAWRECORDS_FIELD(DataLoggerID)
RAWRECORDS_FIELD(RunStartTime)
RAWRECORDS_FIELD(SubRunStartTime)
RAWRECORDS_FIELD(SubRunEndTime)
RAWRECORDS_FIELD(RunEndTime)
RAWRECORDS_FIELD(TotalEvents)
RAWRECORDS_FIELD(UniversalEventStartLo)
RAWRECORDS_FIELD(UniversalEventStartHi)
RAWRECORDS_FIELD(UniversalEventEndLo)
RAWRECORDS_FIELD(UniversalEventEndHi)
RAWRECORDS_FIELD(RunSize)
RAWRECORDS_FIELD(TriggerVersion)
RAWRECORDS_FIELD(TriggerCtrlID)
RAWRECORDS_FIELD(ValidTriggerTypesLow)
RAWRECORDS_FIELD(VTMod)
RAWRECORDS_FIELD(TriggerMC)
RAWRECORDS_FIELD(ValidTriggerTypesHigh)
RAWRECORDS_FIELD(ValidTriggerTypesHigh2)
RAWRECORDS_FIELD(TriggerListIDX)
RAWRECORDS_FIELD(TriggerPrescaleListIDX)
RAWRECORDS_FIELD(Reserved1)
RAWRECORDS_FIELD(Reserved2)
RAWRECORDS_FIELD(CRC)
}  // namespace rawrunhdr

/// Version 0 of the run header: 25 words that open (header markers) or close
/// (tail markers) a raw run file. The one layout of the family, so its
/// accessors are plain members; the public class binds the record operations.
class RawRunHeader : public RawDAQData {
 public:
  ~RawRunHeader();

// For each field F, generates getF and setF. Both go through the private get and set, so every
// field access carries the version check.
#define RAWRECORDS_RUNHEADER_ACCESSORS(F)                       \
  uint32_t get##F() const { return get(rawrunhdr::FIELD_##F); } \
  bool set##F(uint32_t value) { return set(rawrunhdr::FIELD_##F, value); }
  RAWRECORDS_RUNHEADER_ACCESSORS(MarkerHi)
  RAWRECORDS_RUNHEADER_ACCESSORS(MarkerLo)
  RAWRECORDS_RUNHEADER_ACCESSORS(RunNumber)
  RAWRECORDS_RUNHEADER_ACCESSORS(RunType)
  RAWRECORDS_RUNHEADER_ACCESSORS(ConfigIDX)
  RAWRECORDS_RUNHEADER_ACCESSORS(Partition)
  RAWRECORDS_RUNHEADER_ACCESSORS(Subrun)
  RAWRECORDS_RUNHEADER_ACCESSORS(ConfigurationBlockSet)
  RAWRECORDS_RUNHEADER_ACCESSORS(Version)
  RAWRECORDS_RUNHEADER_ACCESSORS(RunControlVersion)
  RAWRECORDS_RUNHEADER_ACCESSORS(RunControlID)
  RAWRECORDS_RUNHEADER_ACCESSORS(DataLoggerVersion)
  RAWRECORDS_RUNHEADER_ACCESSORS(DataLoggerID)
  RAWRECORDS_RUNHEADER_ACCESSORS(RunStartTime)
  RAWRECORDS_RUNHEADER_ACCESSORS(SubRunStartTime)
  RAWRECORDS_RUNHEADER_ACCESSORS(SubRunEndTime)
  RAWRECORDS_RUNHEADER_ACCESSORS(RunEndTime)
  RAWRECORDS_RUNHEADER_ACCESSORS(TotalEvents)
  RAWRECORDS_RUNHEADER_ACCESSORS(UniversalEventStartLo)
  RAWRECORDS_RUNHEADER_ACCESSORS(UniversalEventStartHi)
  RAWRECORDS_RUNHEADER_ACCESSORS(UniversalEventEndLo)
  RAWRECORDS_RUNHEADER_ACCESSORS(UniversalEventEndHi)
  RAWRECORDS_RUNHEADER_ACCESSORS(RunSize)
  RAWRECORDS_RUNHEADER_ACCESSORS(TriggerVersion)
  RAWRECORDS_RUNHEADER_ACCESSORS(TriggerCtrlID)
  RAWRECORDS_RUNHEADER_ACCESSORS(ValidTriggerTypesLow)
  RAWRECORDS_RUNHEADER_ACCESSORS(VTMod)
  RAWRECORDS_RUNHEADER_ACCESSORS(TriggerMC)
  RAWRECORDS_RUNHEADER_ACCESSORS(ValidTriggerTypesHigh)
  RAWRECORDS_RUNHEADER_ACCESSORS(ValidTriggerTypesHigh2)
  RAWRECORDS_RUNHEADER_ACCESSORS(TriggerListIDX)
  RAWRECORDS_RUNHEADER_ACCESSORS(TriggerPrescaleListIDX)
  RAWRECORDS_RUNHEADER_ACCESSORS(Reserved1)
  RAWRECORDS_RUNHEADER_ACCESSORS(Reserved2)
  RAWRECORDS_RUNHEADER_ACCESSORS(CRC)
#undef RAWRECORDS_RUNHEADER_ACCESSORS

  /// The 40-bit universal event numbers: high word 8 bits, low word 32 bits.
  uint64_t getUniversalEventStart() const;
  bool setUniversalEventStart(uint64_t value);
  uint64_t getUniversalEventEnd() const;
  bool setUniversalEventEnd(uint64_t value);

  /// Writes the tail markers into words 0, 1, 22 and 23.
  bool setTail();
  /// Stores the checksum of words 0-23 in word 24.
  bool close();
  bool advanceEventNumber();
  bool addRunSize(uint32_t words);
  /// ORs trigger-type bits in; the low group keeps bits 0-23 only.
  bool addValidTriggerTypesLow(uint32_t bits);
  bool addValidTriggerTypesHigh(uint32_t bits);
  bool addValidTriggerTypesHigh2(uint32_t bits);

  // Bound by the public class.
  void init();
  // Returns 25 for every version, taken from the outer constant.
  uint32_t sizeofdata() const { return ::rawrecords::rawrunhdr::RUNHEADER_SIZE; }
  // Needs the version known, because every getter it calls goes through get.
  void printStandard(std::ostream& out) const;

 protected:
  // Protected, so instances are built through a derived class, which supplies the version.
  explicit RawRunHeader(version_t version);
  RawRunHeader(const RawRunHeader& other);
  // Defaulted, so it copies only what the base assignment copies; this class has no data members
  // of its own.
  RawRunHeader& operator=(const RawRunHeader& other) = default;

 private:
  /// Field access once the version is bound; before that the record holds
  /// one placeholder word and every field is refused.
  uint32_t get(const RawField& field) const;
  // Both check isVersionUnknown before calling the base getField or setField.
  bool set(const RawField& field, uint32_t value);
};

}  // namespace version0
}  // namespace rawrecords

#endif
