/*
 * Declares version 0 of the data-block header. It holds the marker and latest-version constants
 * shared by all versions, the word index and bit mask of every field, and a class that keeps one
 * member-function pointer per operation. The pointers are typed by seven slot signatures. The
 * constructor and accessors are protected, and the friend outer class reaches them, so that class
 * or a derived one builds and drives this one.
 */
#ifndef RAWRECORDS_VERSION0_RAWDATABLOCKHEADER_H
#define RAWRECORDS_VERSION0_RAWDATABLOCKHEADER_H

#include <cstdint>
#include <ostream>

#include "RawRecords/RawDAQData.h"

namespace rawrecords {

class RawDataBlockHeader;

namespace datablockheader {
const uint32_t DataBlock_Marker = 0xDABC;     ///< Marker of a data block
const uint32_t SummaryBlock_Marker = 0xFABC;  ///< Marker of a summary block
const version_t RAWDATABLOCKHEADER_LATEST_VERSION = 2;
}  // namespace datablockheader

namespace version0 {

namespace datablockheader {
// Header length in 32-bit words; sizeofdata returns it through DATABLOCKHEADER_SIZE_WORDS.
const uint32_t DATABLOCKHEADER_SIZE = 5;
// Masks give unshifted bit positions inside their word. Word 0 leaves bits 12 to 15 uncovered and
// word 4 leaves bits 8 to 26 uncovered.
enum DataBlockHeaderMASKS : uint32_t {
  MASK_Version = 0x00000FFF,
  MASK_Marker = 0xFFFF0000,
  MASK_DataSize = 0xFFFFFFFF,
  MASK_BuffId = 0x0000FFFF,
  MASK_NumMicroBlocks = 0xFFFF0000,
  MASK_TrigNumLo = 0xFFFFFFFF,
  MASK_TrigNumHi = 0x000000FF,
  MASK_MissingData = 0x08000000,
  MASK_MonteCarloFlag = 0x10000000,
  MASK_CRCCalculationUsed = 0x20000000,
  MASK_ConnectionInitialization = 0x40000000,
  MASK_CloseConnection = 0x80000000
};
// Fields with the same index share one 32-bit word and are kept apart by their masks. For example,
// word 2 holds BuffId in its low half and NumMicroBlocks in its high half.
enum DataBlockHeaderWORDS : uint32_t {
  WORD_Version = 0,
  WORD_Marker = 0,
  WORD_DataSize = 1,
  WORD_BuffId = 2,
  WORD_NumMicroBlocks = 2,
  WORD_TrigNumLo = 3,
  WORD_TrigNumHi = 4,
  WORD_MissingData = 4,
  WORD_MonteCarloFlag = 4,
  WORD_CRCCalculationUsed = 4,
  WORD_ConnectionInitialization = 4,
  WORD_CloseConnection = 4
};
// Each line supplies the FIELD_ constant of that name, which the accessors pass to getField,
// setField, getFlag and setFlag.
RAWRECORDS_FIELD(Version)
RAWRECORDS_FIELD(Marker)
RAWRECORDS_FIELD(DataSize)
RAWRECORDS_FIELD(BuffId)
RAWRECORDS_FIELD(NumMicroBlocks)
RAWRECORDS_FIELD(TrigNumLo)
RAWRECORDS_FIELD(TrigNumHi)
RAWRECORDS_FIELD(MissingData)
RAWRECORDS_FIELD(MonteCarloFlag)
RAWRECORDS_FIELD(CRCCalculationUsed)
RAWRECORDS_FIELD(ConnectionInitialization)
RAWRECORDS_FIELD(CloseConnection)
}  // namespace datablockheader

/// Version 0 of the data-block header, five words: version and marker, the
/// size of the whole block, buffer id and entry count, the 40-bit trigger
/// number and five flags. Every version binds these operations but the
/// marker check.
class RawDataBlockHeader : public RawDAQData {
 public:
  // Member-function pointer types, one per accessor signature; every _function_ member below holds
  // one of them.
  typedef uint32_t (RawDataBlockHeader::*GetSlot)() const;
  typedef bool (RawDataBlockHeader::*SetSlot)(uint32_t);
  typedef bool (RawDataBlockHeader::*GetFlagSlot)() const;
  typedef bool (RawDataBlockHeader::*SetFlagSlot)(bool);
  typedef uint64_t (RawDataBlockHeader::*Get64Slot)() const;
  typedef bool (RawDataBlockHeader::*Set64Slot)(uint64_t);
  typedef bool (RawDataBlockHeader::*ActionSlot)();

  ~RawDataBlockHeader();

  // Public in the layout: the data block writes the version through it.
  bool setVersion(uint32_t value);

 protected:
  // Lets the outer rawrecords::RawDataBlockHeader construct this class and use its protected
  // accessors and slots.
  friend class rawrecords::RawDataBlockHeader;

  explicit RawDataBlockHeader(version_t version);
  // The defaulted copies carry the slot pointers along, so a copy calls the same bound methods as
  // its source.
  RawDataBlockHeader(const RawDataBlockHeader& other) = default;
  RawDataBlockHeader& operator=(const RawDataBlockHeader& other) = default;

  // Slots before the version is known refuse, never crash.
  uint32_t getBeforeVersionKnown() const;
  bool setBeforeVersionKnown(uint32_t);
  bool getFlagBeforeVersionKnown() const;
  bool setFlagBeforeVersionKnown(bool);
  uint64_t get64BeforeVersionKnown() const;
  bool set64BeforeVersionKnown(uint64_t);
  bool actionBeforeVersionKnown();

  void init();
  uint32_t sizeofdata() const { return DATABLOCKHEADER_SIZE_WORDS; }
  // Copies the header words from buffer through readDataGeneral and returns what that call yields.
  void* readDataFromBuffer(const void* buffer) { return readDataGeneral(buffer); }
  void printStandard(std::ostream& out) const;

  uint32_t getVersion() const;
  uint32_t getMarker() const;
  bool setMarker(uint32_t value);
  uint32_t getTrigNumLo() const;
  bool setTrigNumLo(uint32_t value);
  uint32_t getTrigNumHi() const;
  bool setTrigNumHi(uint32_t value);
  uint32_t getNumMicroBlocks() const;
  bool setNumMicroBlocks(uint32_t value);
  uint32_t getBuffId() const;
  bool setBuffId(uint32_t value);
  uint32_t getDataSize() const;
  bool setDataSize(uint32_t value);
  bool getMonteCarloFlag() const;
  bool setMonteCarloFlag(bool value);
  bool isCRCCalculationUsed() const;
  bool setCRCCalculationUsed(bool value);
  bool isConnectionInitialization() const;
  bool setConnectionInitialization(bool value);
  bool isCloseConnection() const;
  bool setCloseConnection(bool value);
  bool isMissingData() const;
  bool setMissingData(bool value);
  uint64_t getTrigNum() const;
  bool setTrigNum(uint64_t value);
  bool addDataSize(uint32_t size);
  bool advanceNumMicroBlocks();
  /// Version 0: only the data-block marker.
  bool checkMarker() const;

  static const uint32_t DATABLOCKHEADER_SIZE_WORDS = datablockheader::DATABLOCKHEADER_SIZE;

  // The get and set of each field are separate pointers, so each can be rebound on its own; all
  // start on the refusing functions.
  GetSlot _function_getVersion;
  SetSlot _function_setVersion;
  GetSlot _function_getMarker;
  SetSlot _function_setMarker;
  GetSlot _function_getTrigNumLo;
  SetSlot _function_setTrigNumLo;
  GetSlot _function_getTrigNumHi;
  SetSlot _function_setTrigNumHi;
  GetSlot _function_getNumMicroBlocks;
  SetSlot _function_setNumMicroBlocks;
  GetSlot _function_getBuffId;
  SetSlot _function_setBuffId;
  GetSlot _function_getDataSize;
  SetSlot _function_setDataSize;
  GetFlagSlot _function_getMonteCarloFlag;
  SetFlagSlot _function_setMonteCarloFlag;
  GetFlagSlot _function_isCRCCalculationUsed;
  SetFlagSlot _function_setCRCCalculationUsed;
  GetFlagSlot _function_isConnectionInitialization;
  SetFlagSlot _function_setConnectionInitialization;
  GetFlagSlot _function_isCloseConnection;
  SetFlagSlot _function_setCloseConnection;
  GetFlagSlot _function_isMissingData;
  SetFlagSlot _function_setMissingData;
  Get64Slot _function_getTrigNum;
  Set64Slot _function_setTrigNum;
  // Shares the SetSlot signature with the plain setters; its argument is the amount to add, not a
  // new value.
  SetSlot _function_addDataSize;
  ActionSlot _function_advanceNumMicroBlocks;
  GetFlagSlot _function_checkMarker;  ///< never bound: the version-1 slot is used
};

}  // namespace version0
}  // namespace rawrecords

#endif
