/*
 * Declares version 0 of the trigger header: the latest-version and delimiter constants, per-field
 * masks and word indices, and a class with protected accessors and member-pointer slots over six
 * words. Going by the masks, word 0 holds the version in bits 0 to 11 and the delimiter in bits 16
 * to 31. Word 1 holds the source ID in bits 0 to 15, the sub ID in 16 to 23, the source in 27 to
 * 30 and the hardware flag in bit 31. Words 2 to 5 hold a full low word and an 8-bit high word for
 * each trigger number.
 */
#ifndef RAWRECORDS_VERSION0_RAWTRIGGERHEADER_H
#define RAWRECORDS_VERSION0_RAWTRIGGERHEADER_H

#include <cstdint>
#include <ostream>

#include "RawRecords/RawDAQData.h"

namespace rawrecords {

// Forward declaration of the outer-namespace RawTriggerHeader; the qualified friend declaration
// inside the class needs this name to be declared already.
class RawTriggerHeader;

namespace rawtriggerheader {
const version_t TRIGGERHEADER_LATEST_VERSION = 2;
const uint32_t TRIGGER_DELIMITER = 0xAAAA;  ///< opens every trigger record
}  // namespace rawtriggerheader

namespace version0 {

namespace triggerheader {
// Fields sharing a word have non-overlapping masks; bits 12 to 15 of word 0 and bits 24 to 26 of
// word 1 belong to no field.
enum TriggerHeaderMASKS : uint32_t {
  MASK_Version = 0x00000FFF,
  MASK_Delimiter = 0xFFFF0000,
  MASK_SourceID = 0x0000FFFF,
  MASK_SourceSubID = 0x00FF0000,
  MASK_Source = 0x78000000,
  MASK_HWFlag = 0x80000000,
  MASK_TriggerNumberLow = 0xFFFFFFFF,
  MASK_TriggerNumberHigh = 0x000000FF,
  MASK_MasterTriggerNumberLow = 0xFFFFFFFF,
  MASK_MasterTriggerNumberHigh = 0x000000FF
};
enum TriggerHeaderWORDS : uint32_t {
  WORD_Version = 0,
  WORD_Delimiter = 0,
  WORD_SourceID = 1,
  WORD_SourceSubID = 1,
  WORD_Source = 1,
  WORD_HWFlag = 1,
  WORD_TriggerNumberLow = 2,
  WORD_TriggerNumberHigh = 3,
  WORD_MasterTriggerNumberLow = 4,
  WORD_MasterTriggerNumberHigh = 5
};
RAWRECORDS_FIELD(Version)
RAWRECORDS_FIELD(Delimiter)
RAWRECORDS_FIELD(SourceID)
RAWRECORDS_FIELD(SourceSubID)
RAWRECORDS_FIELD(Source)
RAWRECORDS_FIELD(HWFlag)
RAWRECORDS_FIELD(TriggerNumberLow)
RAWRECORDS_FIELD(TriggerNumberHigh)
RAWRECORDS_FIELD(MasterTriggerNumberLow)
RAWRECORDS_FIELD(MasterTriggerNumberHigh)
}  // namespace triggerheader

/// Version 0 of the trigger header, six words: delimiter and version, the
/// trigger source, and the 40-bit trigger and master trigger numbers. Every
/// version binds these operations.
class RawTriggerHeader : public RawDAQData {
 public:
  // Member-pointer types for the 32-bit and 64-bit accessors, with const getters; the slot fields
  // below are declared with these types.
  typedef uint32_t (RawTriggerHeader::*GetSlot)() const;
  typedef bool (RawTriggerHeader::*SetSlot)(uint32_t);
  typedef uint64_t (RawTriggerHeader::*Get64Slot)() const;
  typedef bool (RawTriggerHeader::*Set64Slot)(uint64_t);

  ~RawTriggerHeader();

 protected:
  // Lets the outer-namespace RawTriggerHeader reach the protected constructors, accessors and
  // slots.
  friend class rawrecords::RawTriggerHeader;

  // Explicit, so a bare version_t never converts into a header implicitly.
  explicit RawTriggerHeader(version_t version);
  RawTriggerHeader(const RawTriggerHeader& other);
  RawTriggerHeader& operator=(const RawTriggerHeader& other);

  // Slots before the version is known refuse, never crash.
  uint32_t getBeforeVersionKnown() const;
  bool setBeforeVersionKnown(uint32_t);
  uint64_t get64BeforeVersionKnown() const;
  bool set64BeforeVersionKnown(uint64_t);

  // Stamps the version and the delimiter through the set slots, so call it only after those slots
  // point at real setters.
  void init();
  // Six words, one more than the highest WORD_ index, 5.
  uint32_t sizeofdata() const { return 6; }
  void* readDataFromBuffer(const void* buffer) { return readDataGeneral(buffer); }
  void printStandard(std::ostream& out) const;

  uint32_t getDelimiter() const;
  bool setDelimiter(uint32_t value);
  uint32_t getVersion() const;
  bool setVersion(uint32_t value);
  uint32_t getHWFlag() const;
  bool setHWFlag(uint32_t value);
  uint32_t getSource() const;
  bool setSource(uint32_t value);
  uint32_t getSourceID() const;
  bool setSourceID(uint32_t value);
  uint32_t getSourceSubID() const;
  bool setSourceSubID(uint32_t value);
  uint32_t getTriggerNumberLow() const;
  bool setTriggerNumberLow(uint32_t value);
  uint32_t getTriggerNumberHigh() const;
  bool setTriggerNumberHigh(uint32_t value);
  uint32_t getMasterTriggerNumberLow() const;
  bool setMasterTriggerNumberLow(uint32_t value);
  uint32_t getMasterTriggerNumberHigh() const;
  bool setMasterTriggerNumberHigh(uint32_t value);
  uint64_t getMasterTriggerNumber() const;
  bool setMasterTriggerNumber(uint64_t value);
  uint64_t getTriggerNumber() const;
  bool setTriggerNumber(uint64_t value);

  // One slot per accessor, each starting at a refusing stub; init calls through these, while the
  // named accessors ignore them.
  GetSlot _function_getDelimiter;
  SetSlot _function_setDelimiter;
  GetSlot _function_getVersion;
  SetSlot _function_setVersion;
  GetSlot _function_getHWFlag;
  SetSlot _function_setHWFlag;
  GetSlot _function_getSource;
  SetSlot _function_setSource;
  GetSlot _function_getSourceID;
  SetSlot _function_setSourceID;
  GetSlot _function_getSourceSubID;
  SetSlot _function_setSourceSubID;
  GetSlot _function_getTriggerNumberLow;
  SetSlot _function_setTriggerNumberLow;
  GetSlot _function_getTriggerNumberHigh;
  SetSlot _function_setTriggerNumberHigh;
  GetSlot _function_getMasterTriggerNumberLow;
  SetSlot _function_setMasterTriggerNumberLow;
  GetSlot _function_getMasterTriggerNumberHigh;
  SetSlot _function_setMasterTriggerNumberHigh;
  Get64Slot _function_getMasterTriggerNumber;
  Set64Slot _function_setMasterTriggerNumber;
  Get64Slot _function_getTriggerNumber;
  Set64Slot _function_setTriggerNumber;
};

}  // namespace version0
}  // namespace rawrecords

#endif
