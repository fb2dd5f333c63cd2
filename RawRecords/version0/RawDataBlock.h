#ifndef RAWRECORDS_VERSION0_RAWDATABLOCK_H
#define RAWRECORDS_VERSION0_RAWDATABLOCK_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>

#include "RawRecords/PiecewiseRead.h"
#include "RawRecords/RawDAQData.h"
#include "RawRecords/RawDataBlockHeader.h"
#include "RawRecords/RawMicroBlock.h"

namespace rawrecords {

class RawDataBlock;

/// Default capacity of a data block's own buffer, in words.
const uint32_t DEFAULT_DATABLOCK_SIZE = 262144;
/// Size argument of the microblock views a data block makes.
const uint32_t DEFAULT_MICROBLOCK_SIZE = 16385;
/// Size argument of the DCM-data summary views a data block makes.
const uint32_t DEFAULT_DCMDATA_SIZE = 2;

namespace datablock {
const version_t RAWDATABLOCK_LATEST_VERSION = 2;
/// Largest block taken from a descriptor, in words.
const uint32_t MAXIMUM_DATABLOCK_SIZE = 0x400000;
/// Trace bit of the "connection closed" line of the stream reader.
const unsigned int TRACE_CONNECTION_CLOSED = 5;
/// Trace bit of the destructor's line.
const unsigned int TRACE_DESTRUCTOR = 24;
}  // namespace datablock

namespace version0 {

/// Version 0 of the data block: a five-word header, microblocks end to end
/// (or, in a summary block, the two summaries) and a checksum word. Holds
/// the header view, the one floating microblock view that walks the
/// microblocks, the trace level and the stream reader's byte count.
class RawDataBlock : public RawDAQData {
 public:
  typedef uint32_t (RawDataBlock::*GetSlot)() const;
  typedef uint16_t (RawDataBlock::*Get16Slot)() const;
  typedef uint64_t (RawDataBlock::*Get64Slot)() const;
  typedef bool (RawDataBlock::*GetFlagSlot)() const;
  typedef bool (RawDataBlock::*SetSlot)(uint32_t);
  typedef bool (RawDataBlock::*Set16Slot)(uint16_t);
  typedef bool (RawDataBlock::*Set64Slot)(uint64_t);
  typedef bool (RawDataBlock::*SetFlagSlot)(bool);
  typedef bool (RawDataBlock::*PlaceSlot)(const void*) const;
  typedef bool (RawDataBlock::*WalkSlot)(uint32_t) const;
  typedef readDataStatus (RawDataBlock::*ReadFdSlot)(int);
  typedef bool (RawDataBlock::*AddMicroBlock1Slot)(const void*, bool);
  typedef bool (RawDataBlock::*AddMicroBlock2Slot)(const void*, uint32_t, bool);
  typedef bool (RawDataBlock::*AddMicroBlock3Slot)(const void*, const void*, version_t, bool);
  typedef bool (RawDataBlock::*AddMicroBlock4Slot)(const void*, const void*, uint32_t, version_t, bool);
  typedef bool (RawDataBlock::*AddEntrySlot)(const void*);
  typedef bool (RawDataBlock::*AddSizedEntrySlot)(const void*, uint32_t);

  ~RawDataBlock();

  /// The header view (owned); null until the block first has words.
  ::rawrecords::RawDataBlockHeader* getHeader() const { return _Header.get(); }
  /// The floating microblock view (owned); null while it stands nowhere.
  ::rawrecords::RawMicroBlock* getFloatingMicroBlock() const { return _FloatingMicroBlock.get(); }
  /// Stream reader of a block of known version: the 20 header bytes, then
  /// the rest; at most one read() per call. On a view: the base's read.
  readDataStatus readDataFromFileDescriptor(int fd);
  /// Zeroes the words (an own buffer becomes DataSize words; a refused
  /// DataSize is not allocated, the words held are zeroed, at least the
  /// header) and forgets the bytes read and the floating position.
  bool clear() override;
  /// Forgets the bytes read only; the next block is read over the old words.
  bool softclear();
  void dropFloatingViews() const override;

  /// One trace line of level `lvl` when bit `lvl` of the trace level is set.
  void tprintf(unsigned int lvl, const char* fmt, ...) const __attribute__((format(printf, 3, 4)));

 protected:
  friend class rawrecords::RawDataBlock;

  static const uint32_t kHeaderWords = datablockheader::DATABLOCKHEADER_SIZE;
  static const std::size_t kHeaderBytes = 4 * kHeaderWords;

  RawDataBlock(version_t version, uint32_t tlvl);
  RawDataBlock(const RawDataBlock& other);
  /// Copies base members, slots, trace level, microblock version and byte
  /// count and drops the views; the public assignment lays new ones.
  RawDataBlock& operator=(const RawDataBlock& other);

  // Slots before the version is known refuse, never crash.
  template <class R, class... A>
  R refused(A...) {
    functionIsNotAllowed("", "The data block has not learnt its version yet.");
    return R();
  }
  template <class R, class... A>
  R refusedConst(A...) const {
    functionIsNotAllowed("", "The data block has not learnt its version yet.");
    return R();
  }
  // What a version lacks refuses when called.
  bool setMarkerNotAllowed(uint32_t);
  bool addDroppedMicroblockNotAllowed(const void*);
  bool addDCMData1NotAllowed(const void*);
  bool addDCMData2NotAllowed(const void*, uint32_t);

  /// The stream reader of a block of unknown version: learns the version
  /// from the first header, then hands over to readDataFromFileDescriptor.
  readDataStatus readDataUnknownVersion(int fd);
  using RawDAQData::readDataUnknownVersion;

  uint32_t getPredeterminedSize() const { return 1; }
  uint32_t minimalWords() const override { return kHeaderWords; }
  /// DataSize once the header view exists.
  uint32_t sizeofdataStandard() const;

  void init();
  bool setBufferSource(const void* pointer);
  void* readDataFromBuffer(const void* source);
  void printStandard(std::ostream& out) const;

  uint32_t getVersion() const { return _Header->getVersion(); }
  uint32_t getMarker() const { return _Header->getMarker(); }
  uint32_t getTrigNumLo() const { return _Header->getTrigNumLo(); }
  uint32_t getTrigNumHi() const { return _Header->getTrigNumHi(); }
  uint64_t getTrigNum() const { return _Header->getTrigNum(); }
  uint16_t getNumMicroBlocks() const { return _Header->getNumMicroBlocks(); }
  uint16_t getBuffId() const { return _Header->getBuffId(); }
  uint32_t getDataSize() const { return _Header->getDataSize(); }
  bool getMonteCarloFlag() const { return _Header->getMonteCarloFlag(); }
  bool isCRCCalculationUsed() const { return _Header->isCRCCalculationUsed(); }
  bool isConnectionInitialization() const { return _Header->isConnectionInitialization(); }
  bool isCloseConnection() const { return _Header->isCloseConnection(); }
  bool isMissingData() const { return _Header->isMissingData(); }
  bool setTrigNumLo(uint32_t v) { return _Header->setTrigNumLo(v); }
  bool setTrigNumHi(uint32_t v) { return _Header->setTrigNumHi(v); }
  bool setTrigNum(uint64_t v) { return _Header->setTrigNum(v); }
  bool setBuffId(uint16_t v) { return _Header->setBuffId(v); }
  bool setConnectionInitialization(bool v) { return _Header->setConnectionInitialization(v); }
  bool setMonteCarloFlag(bool v) { return _Header->setMonteCarloFlag(v); }
  bool setCloseConnection(bool v) { return _Header->setCloseConnection(v); }
  bool setMissingData(bool v) { return _Header->setMissingData(v); }
  /// The checksum word when CRCCalculationUsed is set and the block holds it, else 0.
  uint32_t getCRC() const;

  bool close(bool produce_crc);
  bool setFloatingMicroBlock(uint32_t imicro) const;
  bool setFloatingMicroBlockToBufferSource(const void* pointer) const;
  bool addMicroBlock1(const void* microblock_buffer, bool check_mc_flag);
  bool addMicroBlock2(const void* microblock_buffer, uint32_t microblock_size, bool check_mc_flag);
  bool addMicroBlock3(const void* millislice_buffer, const void* microslice_buffer, version_t microblock_version,
                      bool check_mc_flag);
  bool addMicroBlock4(const void* millislice_buffer, const void* microslice_buffer, uint32_t microslice_size,
                      version_t microblock_version, bool check_mc_flag);

  /// Appends `size` words as one entry: its first word replaces the checksum
  /// word; DataSize and NumMicroBlocks grow. False, nothing changed, when
  /// canGrowTo refuses.
  bool appendEntry(const void* words, uint32_t size);
  /// A block of at least an empty block's words that may grow to `new_size`.
  bool canGrowTo(uint32_t old_size, uint64_t new_size) const;
  /// Own buffer at least `size` words; the block follows it if it moved.
  void growOwnBuffer(uint64_t size);
  /// Words before which every microblock ends: the checksum word, or the
  /// end of the words held.
  uint64_t walkLimit() const;
  /// Header words of a microblock at word `at`: the floating view's, else
  /// those of the block's microblock version, else of the version read from
  /// word `at`, which the caller has found inside the block.
  uint32_t microBlockHeaderWordsAt(uint64_t at) const;
  /// Words of the microblock at word `at`, from its header length and its
  /// microslice's ByteCount; 0 unless it lies wholly before `limit`. Nothing
  /// is read from a microblock whose first word is not before `limit`.
  uint64_t microBlockSizeAt(uint64_t at, uint64_t limit) const;
  /// DataSize from 5 to 0x400000 words.
  bool isSizeAccepted(uint32_t size) const;
  /// The marker the version's check accepts and an accepted DataSize.
  bool isHeaderAccepted() const;
  /// After a read met its request: the verdict on the header received.
  readDataStatus headerVerdict(const PiecewiseRead& piece);
  /// A failed read: perror for an error, a trace line for a closed peer.
  readDataStatus failedRead(const PiecewiseRead::Piece& piece) const;

  ReadFdSlot _function_readDataFromFileDescriptor;
  SetFlagSlot _function_close;
  PlaceSlot _function_setFloatingMicroBlockToBufferSource;
  GetSlot _function_getVersion;
  GetSlot _function_getMarker;
  GetSlot _function_getTrigNumLo;
  GetSlot _function_getTrigNumHi;
  Get64Slot _function_getTrigNum;
  Get16Slot _function_getNumMicroBlocks;
  Get16Slot _function_getBuffId;
  GetSlot _function_getDataSize;
  GetFlagSlot _function_getMonteCarloFlag;
  GetFlagSlot _function_isCRCCalculationUsed;
  GetFlagSlot _function_isConnectionInitialization;
  GetFlagSlot _function_isCloseConnection;
  GetFlagSlot _function_isMissingData;
  WalkSlot _function_setFloatingMicroBlock;
  GetSlot _function_getCRC;
  SetSlot _function_setTrigNumLo;
  SetSlot _function_setTrigNumHi;
  Set64Slot _function_setTrigNum;
  Set16Slot _function_setBuffId;
  SetFlagSlot _function_setConnectionInitialization;
  SetFlagSlot _function_setMonteCarloFlag;
  SetFlagSlot _function_setCloseConnection;
  SetFlagSlot _function_setMissingData;
  AddMicroBlock1Slot _function_addMicroBlock1;
  AddMicroBlock2Slot _function_addMicroBlock2;
  AddMicroBlock3Slot _function_addMicroBlock3;
  AddMicroBlock4Slot _function_addMicroBlock4;

  std::unique_ptr<::rawrecords::RawDataBlockHeader> _Header;                 ///< words 0-4, owned
  mutable std::unique_ptr<::rawrecords::RawMicroBlock> _FloatingMicroBlock;  ///< owned
  mutable int _FloatingMicroBlockNumber;                                     ///< -1: the floating view stands nowhere
  version_t _microBlockVersion;                                              ///< -1 until learnt or given
  uint32_t _tlvl;                                                            ///< trace level
  std::size_t _fd_read_bytes;  ///< bytes of the current block read from a descriptor

 private:
  void copySlots(const RawDataBlock& other);
};

}  // namespace version0
}  // namespace rawrecords

#endif
