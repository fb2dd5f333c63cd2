#ifndef RAWRECORDS_VERSION0_RAWMICROSLICEHEADER_H
#define RAWRECORDS_VERSION0_RAWMICROSLICEHEADER_H

#include "RawRecords/RawDAQData.h"

namespace rawrecords {
namespace version0 {

namespace rawmuhdr {
enum MicroSliceHeaderMASKS : uint32_t {
  MASK_DataPresent = 0x80000000,
  MASK_MonteCarloFlag = 0x40000000,
  MASK_Extra = 0x3FC00000,
  MASK_Version = 0x003E0000,
  MASK_Timeout = 0x00010000,
  MASK_ByteCount = 0x0000FFFF
};
enum MicroSliceHeaderWORDS : uint32_t {
  WORD_DataPresent = 0,
  WORD_MonteCarloFlag = 0,
  WORD_Extra = 0,
  WORD_Version = 0,
  WORD_Timeout = 0,
  WORD_ByteCount = 0
};
RAWRECORDS_FIELD(DataPresent)
RAWRECORDS_FIELD(MonteCarloFlag)
RAWRECORDS_FIELD(Extra)
RAWRECORDS_FIELD(Version)
RAWRECORDS_FIELD(Timeout)
RAWRECORDS_FIELD(ByteCount)
}  // namespace rawmuhdr

/// Microslice header word, version 0: bits 22-29 are the spare field Extra.
class RawMicroSliceHeader : public RawDAQData {
 public:
  typedef uint32_t (RawMicroSliceHeader::*GetSlot)() const;
  typedef bool (RawMicroSliceHeader::*SetSlot)(uint32_t);

  /// The slots of one version: the base five plus the family's four.
  struct Ops {
    BaseSlots base;
    GetSlot getExtra;
    SetSlot setExtra;
    GetSlot getStatus;
    SetSlot setStatus;
  };

  virtual ~RawMicroSliceHeader();

  bool getDataPresent() const { return getFlag(rawmuhdr::FIELD_DataPresent); }
  bool getMonteCarloFlag() const { return getFlag(rawmuhdr::FIELD_MonteCarloFlag); }
  bool getTimeout() const { return getFlag(rawmuhdr::FIELD_Timeout); }
  uint32_t getByteCount() const { return getField(rawmuhdr::FIELD_ByteCount); }
  uint32_t getVersion() const { return getField(rawmuhdr::FIELD_Version); }
  bool setDataPresent(bool v) { return setFlag(rawmuhdr::FIELD_DataPresent, v); }
  bool setMonteCarloFlag(bool v) { return setFlag(rawmuhdr::FIELD_MonteCarloFlag, v); }
  bool setTimeout(bool v) { return setFlag(rawmuhdr::FIELD_Timeout, v); }
  bool setByteCount(uint32_t v) { return setField(rawmuhdr::FIELD_ByteCount, v); }

  uint32_t getExtra() const { return (this->*_function_getExtra)(); }
  bool setExtra(uint32_t v) { return (this->*_function_setExtra)(v); }
  uint32_t getStatus() const { return (this->*_function_getStatus)(); }
  bool setStatus(uint32_t v) { return (this->*_function_setStatus)(v); }

  bool addByteCount(uint32_t n);
  bool resetByteCount();
  uint32_t getMicroSliceSize() const { return microSliceSizeAt(_Buffer); }
  /// Words of the microslice whose header word is at `words`: 1 + ByteCount / 4.
  static uint32_t microSliceSizeAt(const void* words) { return 1 + readField(words, rawmuhdr::FIELD_ByteCount) / 4; }
  void init();
  void initSoft();
  /// Writes the Version bits only.
  virtual bool setVersion(version_t version);

  static version_t figureOutTheVersionStatic(const void* buffer);

 protected:
  RawMicroSliceHeader(version_t version, SizeSlot sizeofdata);
  RawMicroSliceHeader(const RawMicroSliceHeader& other);
  RawMicroSliceHeader& operator=(const RawMicroSliceHeader& other);

  /// This version's row of the family's operation table.
  static Ops operations();
  /// Binds the slots of `row` (the caller picked it for the object's version).
  void bindOps(const Ops& row);

  uint32_t sizeofdata1() const { return 1; }
  void* readDataOneWord(const void* buffer) { return readDataGeneral(buffer, 1, 0); }
  void print(std::ostream& out) const;
  void printFields(std::ostream& out, const char* fourth_label, uint32_t fourth_value) const;

  uint32_t getExtraField() const { return getField(rawmuhdr::FIELD_Extra); }
  bool setExtraField(uint32_t v) { return setField(rawmuhdr::FIELD_Extra, v); }
  // Until a version is bound, and where a version lacks the field.
  uint32_t getExtraNotAllowed() const { return functionIsNotAllowed("getExtra", ""); }
  bool setExtraNotAllowed(uint32_t) { return functionIsNotAllowed("setExtra", ""); }
  uint32_t getStatusNotAllowed() const { return functionIsNotAllowed("getStatus", ""); }
  bool setStatusNotAllowed(uint32_t) { return functionIsNotAllowed("setStatus", ""); }

  GetSlot _function_getExtra;
  SetSlot _function_setExtra;
  GetSlot _function_getStatus;
  SetSlot _function_setStatus;
};

}  // namespace version0
}  // namespace rawrecords

#endif
