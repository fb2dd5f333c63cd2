/*
 * Declares version 0 of the event header: where each field sits in the eight words (a word index
 * and a bit mask per field), the header class that reads and writes those fields, and one
 * member-function slot per operation. A header starts with every slot on a refuser, while the
 * direct accessors go straight to getField, setField, getFlag and setFlag with their field's name.
 * Growing the size, advancing the event or data-block number, and joining or splitting the 40-bit
 * event number are built on those accessors. The version-1 trigger and tail flags are declared
 * only to refuse.
 */
#ifndef RAWRECORDS_VERSION0_RAWEVENTHEADER_H
#define RAWRECORDS_VERSION0_RAWEVENTHEADER_H

#include <cstdint>
#include <ostream>

#include "RawRecords/RawDAQData.h"

namespace rawrecords {

// The versioned outer header class, friended below so it can reach the protected constructors,
// accessors and slots.
class RawEventHeader;

namespace raweventhdr {
// Both halves of word 0 carry the same marker. init writes the first value to MarkerLeft (high 16
// bits) and the second to MarkerRight (low 16 bits).
const uint32_t Marker_value[2] = {0xB3C7, 0xB3C7};  ///< MarkerLeft, MarkerRight
const version_t RAWEVENTHEADER_LATEST_VERSION = 1;
}  // namespace raweventhdr

namespace version0 {

namespace raweventhdr {
// The word count sizeofdata reports for this header.
const uint32_t RAWEVENTHEADER_SIZE = 8;
const version_t VERSION_Tail = 0;  ///< the event-tail version that goes with this header

// The bits of each field inside its word. Word 0 splits into two 16-bit markers; word 2 into a
// 12-bit version and a 16-bit data-logger id; word 3 into a 24-bit run number and an 8-bit run
// type. Word 4 holds a 16-bit config index, an 8-bit partition and a 6-bit subrun. Word 6 holds
// the 8-bit high event number and an 8-bit event type. Word 7 holds a 16-bit data-block count and
// flags at bits 29, 30 and 31.
enum EventHeaderMASKS : uint32_t {
  MASK_MarkerRight = 0x0000FFFF,
  MASK_MarkerLeft = 0xFFFF0000,
  MASK_EventSize = 0xFFFFFFFF,
  MASK_Version = 0x00000FFF,
  MASK_DataLoggerID = 0xFFFF0000,
  MASK_RunNumber = 0x00FFFFFF,
  MASK_RunType = 0xFF000000,
  MASK_ConfigIDX = 0x0000FFFF,
  MASK_Partition = 0x00FF0000,
  MASK_Subrun = 0x3F000000,
  MASK_EventNumberLo = 0xFFFFFFFF,
  MASK_EventNumberHi = 0x000000FF,
  MASK_EventType = 0xFF000000,
  MASK_DataBlockNumber = 0x0000FFFF,
  MASK_EventIncomplete = 0x20000000,
  MASK_MonteCarloFlag = 0x40000000,
  MASK_CRCCalculationUsed = 0x80000000
};
// The word index of each field; fields sharing a word have disjoint masks above.
enum EventHeaderWORDS : uint32_t {
  WORD_MarkerRight = 0,
  WORD_MarkerLeft = 0,
  WORD_EventSize = 1,
  WORD_Version = 2,
  WORD_DataLoggerID = 2,
  WORD_RunNumber = 3,
  WORD_RunType = 3,
  WORD_ConfigIDX = 4,
  WORD_Partition = 4,
  WORD_Subrun = 4,
  WORD_EventNumberLo = 5,
  WORD_EventNumberHi = 6,
  WORD_EventType = 6,
  WORD_DataBlockNumber = 7,
  WORD_EventIncomplete = 7,
  WORD_MonteCarloFlag = 7,
  WORD_CRCCalculationUsed = 7
};
// Each line makes the FIELD_ name that the accessors below pass to getField, setField, getFlag and
// setFlag.
RAWRECORDS_FIELD(MarkerRight)
RAWRECORDS_FIELD(MarkerLeft)
RAWRECORDS_FIELD(EventSize)
RAWRECORDS_FIELD(Version)
RAWRECORDS_FIELD(DataLoggerID)
RAWRECORDS_FIELD(RunNumber)
RAWRECORDS_FIELD(RunType)
RAWRECORDS_FIELD(ConfigIDX)
RAWRECORDS_FIELD(Partition)
RAWRECORDS_FIELD(Subrun)
RAWRECORDS_FIELD(EventNumberLo)
RAWRECORDS_FIELD(EventNumberHi)
RAWRECORDS_FIELD(EventType)
RAWRECORDS_FIELD(DataBlockNumber)
RAWRECORDS_FIELD(EventIncomplete)
RAWRECORDS_FIELD(MonteCarloFlag)
RAWRECORDS_FIELD(CRCCalculationUsed)
}  // namespace raweventhdr

/// Version 0 of the event header, eight words: markers, event size, version
/// and data logger, run fields, the 40-bit event number and type, the number
/// of data blocks and three flags. Every version binds these operations.
class RawEventHeader : public RawDAQData {
 public:
  // Member-function pointer types, one per signature the slots need; one is called as
  // (header.*slot)(...).
  typedef uint32_t (RawEventHeader::*GetSlot)() const;
  typedef bool (RawEventHeader::*SetSlot)(uint32_t);
  typedef bool (RawEventHeader::*FlagSlot)() const;
  typedef bool (RawEventHeader::*SetFlagSlot)(bool);
  typedef uint64_t (RawEventHeader::*Get64Slot)() const;
  typedef bool (RawEventHeader::*Set64Slot)(uint64_t);
  typedef bool (RawEventHeader::*StepSlot)();

  ~RawEventHeader();

  /// The event-tail version that goes with the header (0 for every version).
  version_t getTailVersion() const { return raweventhdr::VERSION_Tail; }

 protected:
  friend class rawrecords::RawEventHeader;

  // Puts every slot on its refuser; no field is written here, since init does that.
  explicit RawEventHeader(version_t version);
  // Defaulted, so the slot bindings are copied along with the base part.
  RawEventHeader(const RawEventHeader& other);
  RawEventHeader& operator=(const RawEventHeader& other);

  // Slots before the version is known refuse, never crash.
  uint32_t getBeforeVersionKnown() const;
  bool setBeforeVersionKnown(uint32_t);
  bool flagBeforeVersionKnown() const;
  bool setFlagBeforeVersionKnown(bool);
  uint64_t get64BeforeVersionKnown() const;
  bool set64BeforeVersionKnown(uint64_t);
  bool stepBeforeVersionKnown();

  void init();
  // Always eight words, whatever the event size field says; init and the printers use the base
  // RawDAQData::sizeofdata() instead.
  uint32_t sizeofdata() const { return raweventhdr::RAWEVENTHEADER_SIZE; }
  // Reading goes through the base's general reader; nothing field-specific is checked here.
  void* readDataFromBuffer(const void* buffer) { return readDataGeneral(buffer); }
  void printStandard(std::ostream& out) const;
  /// The title and the 17 fields every version prints.
  void printFields(std::ostream& out) const;
  /// The words in hexadecimal, then in binary.
  void printRaw(std::ostream& out) const;

  // The direct accessors each hand their field's FIELD_ name to the base and bypass the slots;
  // only a call through a slot reaches a version's binding.
  uint32_t getMarkerLeft() const { return getField(raweventhdr::FIELD_MarkerLeft); }
  bool setMarkerLeft(uint32_t v) { return setField(raweventhdr::FIELD_MarkerLeft, v); }
  uint32_t getMarkerRight() const { return getField(raweventhdr::FIELD_MarkerRight); }
  bool setMarkerRight(uint32_t v) { return setField(raweventhdr::FIELD_MarkerRight, v); }
  uint32_t getVersion() const { return getField(raweventhdr::FIELD_Version); }
  bool setVersion(uint32_t v) { return setField(raweventhdr::FIELD_Version, v); }
  uint32_t getDataLoggerID() const { return getField(raweventhdr::FIELD_DataLoggerID); }
  bool setDataLoggerID(uint32_t v) { return setField(raweventhdr::FIELD_DataLoggerID, v); }
  uint32_t getRunNumber() const { return getField(raweventhdr::FIELD_RunNumber); }
  bool setRunNumber(uint32_t v) { return setField(raweventhdr::FIELD_RunNumber, v); }
  uint32_t getRunType() const { return getField(raweventhdr::FIELD_RunType); }
  bool setRunType(uint32_t v) { return setField(raweventhdr::FIELD_RunType, v); }
  uint32_t getConfigIDX() const { return getField(raweventhdr::FIELD_ConfigIDX); }
  bool setConfigIDX(uint32_t v) { return setField(raweventhdr::FIELD_ConfigIDX, v); }
  uint32_t getPartition() const { return getField(raweventhdr::FIELD_Partition); }
  bool setPartition(uint32_t v) { return setField(raweventhdr::FIELD_Partition, v); }
  uint32_t getSubrun() const { return getField(raweventhdr::FIELD_Subrun); }
  bool setSubrun(uint32_t v) { return setField(raweventhdr::FIELD_Subrun, v); }
  uint32_t getEventNumberLo() const { return getField(raweventhdr::FIELD_EventNumberLo); }
  bool setEventNumberLo(uint32_t v) { return setField(raweventhdr::FIELD_EventNumberLo, v); }
  uint32_t getEventNumberHi() const { return getField(raweventhdr::FIELD_EventNumberHi); }
  bool setEventNumberHi(uint32_t v) { return setField(raweventhdr::FIELD_EventNumberHi, v); }
  uint32_t getEventType() const { return getField(raweventhdr::FIELD_EventType); }
  bool setEventType(uint32_t v) { return setField(raweventhdr::FIELD_EventType, v); }
  uint32_t getEventSize() const { return getField(raweventhdr::FIELD_EventSize); }
  bool setEventSize(uint32_t v) { return setField(raweventhdr::FIELD_EventSize, v); }
  uint32_t getDataBlockNumber() const { return getField(raweventhdr::FIELD_DataBlockNumber); }
  bool setDataBlockNumber(uint32_t v) { return setField(raweventhdr::FIELD_DataBlockNumber, v); }
  // The three flags read and write single bits through getFlag and setFlag, as bool.
  bool getMonteCarloFlag() const { return getFlag(raweventhdr::FIELD_MonteCarloFlag); }
  bool setMonteCarloFlag(bool v) { return setFlag(raweventhdr::FIELD_MonteCarloFlag, v); }
  bool isCRCCalculationUsed() const { return getFlag(raweventhdr::FIELD_CRCCalculationUsed); }
  bool setCRCCalculationUsed(bool v) { return setFlag(raweventhdr::FIELD_CRCCalculationUsed, v); }
  bool isEventIncomplete() const { return getFlag(raweventhdr::FIELD_EventIncomplete); }
  bool setEventIncomplete(bool v) { return setFlag(raweventhdr::FIELD_EventIncomplete, v); }

  // Read, add, write: an event size of 8 grown by 20 becomes 28. The sum is unsigned 32-bit, so it
  // wraps past 0xFFFFFFFF; EventSize fills the whole word.
  bool addEventSize(uint32_t n) { return setEventSize(getEventSize() + n); }
  uint64_t getEventNumber() const;
  bool setEventNumber(uint64_t n);
  // The step is taken on the joined number and written back split, so a carry out of EventNumberLo
  // lands in EventNumberHi.
  bool advanceEventNumber() { return setEventNumber(getEventNumber() + 1); }
  // A plain read-add-write of the 16-bit count in word 7.
  bool advanceDataBlockNumber() { return setDataBlockNumber(getDataBlockNumber() + 1); }

  // The flags of version 1; version 0 refuses them.
  uint32_t getTriggerFilled() const { return functionIsNotAllowed("getTriggerFilled", ""); }
  bool setTriggerFilled(uint32_t) { return functionIsNotAllowed("setTriggerFilled", ""); }
  uint32_t getTailFilled() const { return functionIsNotAllowed("getTailFilled", ""); }
  bool setTailFilled(uint32_t) { return functionIsNotAllowed("setTailFilled", ""); }

  // One slot per operation, all set to refusers by the constructor. Besides the field pairs,
  // addEventSize, the two steps and the 64-bit event number have slots of their own.
  GetSlot _function_getMarkerLeft;
  SetSlot _function_setMarkerLeft;
  GetSlot _function_getMarkerRight;
  SetSlot _function_setMarkerRight;
  GetSlot _function_getVersion;
  SetSlot _function_setVersion;
  GetSlot _function_getDataLoggerID;
  SetSlot _function_setDataLoggerID;
  GetSlot _function_getRunNumber;
  SetSlot _function_setRunNumber;
  GetSlot _function_getRunType;
  SetSlot _function_setRunType;
  GetSlot _function_getConfigIDX;
  SetSlot _function_setConfigIDX;
  GetSlot _function_getPartition;
  SetSlot _function_setPartition;
  GetSlot _function_getSubrun;
  SetSlot _function_setSubrun;
  GetSlot _function_getEventNumberLo;
  SetSlot _function_setEventNumberLo;
  GetSlot _function_getEventNumberHi;
  SetSlot _function_setEventNumberHi;
  GetSlot _function_getEventType;
  SetSlot _function_setEventType;
  GetSlot _function_getEventSize;
  SetSlot _function_setEventSize;
  GetSlot _function_getDataBlockNumber;
  SetSlot _function_setDataBlockNumber;
  FlagSlot _function_getMonteCarloFlag;
  SetFlagSlot _function_setMonteCarloFlag;
  FlagSlot _function_isCRCCalculationUsed;
  SetFlagSlot _function_setCRCCalculationUsed;
  FlagSlot _function_isEventIncomplete;
  SetFlagSlot _function_setEventIncomplete;
  SetSlot _function_addEventSize;
  StepSlot _function_advanceEventNumber;
  StepSlot _function_advanceDataBlockNumber;
  Get64Slot _function_getEventNumber;
  Set64Slot _function_setEventNumber;
};

}  // namespace version0
}  // namespace rawrecords

#endif
