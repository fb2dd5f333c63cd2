#ifndef RAWRECORDS_RAWDATABLOCK_H
#define RAWRECORDS_RAWDATABLOCK_H

#include <cstdint>

#include "RawRecords/version2/RawDataBlock.h"

namespace rawrecords {

/// What one DCM sends for one trigger: a five-word header, the DCM's
/// microblocks end to end and a checksum word; or, as a summary block
/// (marker 0xFABC), a dropped-microblock summary and a DCM-data summary.
/// Built in the own buffer, laid over caller memory, or read from a socket
/// block by block.
class RawDataBlock : public version2::RawDataBlock {
 public:
  /// Empty block of six words in the own buffer, `size` words reserved;
  /// with version -1 one word that learns its version from the first block
  /// it is given or reads.
  RawDataBlock(uint32_t size, uint32_t tlvl, version_t version);
  /// View of the block at `datablock_buffer`; version -1 takes it from the
  /// header there. Trace level 0.
  RawDataBlock(const void* datablock_buffer, version_t version, uint32_t buffersize);
  /// Own words copied, a view stays a view of the same memory; trace level,
  /// microblock version and byte count copied; no floating position.
  RawDataBlock(const RawDataBlock& copy_in);
  /// The same result as copy construction; self-assignment changes nothing.
  RawDataBlock& operator=(const RawDataBlock& copy_in);
  ~RawDataBlock();

  /// Version, marker 0xDABC, checksum flag cleared, DataSize 6; NumMicroBlocks,
  /// BuffId, the trigger number and the other flags stay. Forgets the
  /// floating position.
  void init() {
    const InitSlot slot = _function_init;  // a local copy keeps GCC 12 from a false warning
    (this->*slot)();
  }
  /// DataSize.
  uint32_t sizeofdata() const { return RawDAQData::sizeofdata(); }
  /// Points the block and its views at other words. Other memory forgets the
  /// floating position; following the own buffer after it moved keeps it.
  bool setBufferSource(const void* pointer) { return (this->*_function_setBufferSource)(pointer); }
  /// Incremental read of one block, at most one read() per call.
  readDataStatus readData(int fd) override { return (this->*_function_readDataFromFileDescriptor)(fd); }
  using RawDAQData::readData;

  uint32_t getVersion() const { return (this->*_function_getVersion)(); }
  uint32_t getMarker() const { return (this->*_function_getMarker)(); }
  uint32_t getDataSize() const { return (this->*_function_getDataSize)(); }
  uint16_t getNumMicroBlocks() const { return (this->*_function_getNumMicroBlocks)(); }
  uint16_t getBuffId() const { return (this->*_function_getBuffId)(); }
  bool setBuffId(uint16_t v) { return (this->*_function_setBuffId)(v); }
  uint32_t getTrigNumLo() const { return (this->*_function_getTrigNumLo)(); }
  bool setTrigNumLo(uint32_t v) { return (this->*_function_setTrigNumLo)(v); }
  uint32_t getTrigNumHi() const { return (this->*_function_getTrigNumHi)(); }
  bool setTrigNumHi(uint32_t v) { return (this->*_function_setTrigNumHi)(v); }
  uint64_t getTrigNum() const { return (this->*_function_getTrigNum)(); }
  bool setTrigNum(uint64_t v) { return (this->*_function_setTrigNum)(v); }
  bool getMonteCarloFlag() const { return (this->*_function_getMonteCarloFlag)(); }
  bool setMonteCarloFlag(bool v) { return (this->*_function_setMonteCarloFlag)(v); }
  bool isCRCCalculationUsed() const { return (this->*_function_isCRCCalculationUsed)(); }
  bool isConnectionInitialization() const { return (this->*_function_isConnectionInitialization)(); }
  bool setConnectionInitialization(bool v) { return (this->*_function_setConnectionInitialization)(v); }
  bool isCloseConnection() const { return (this->*_function_isCloseConnection)(); }
  bool setCloseConnection(bool v) { return (this->*_function_setCloseConnection)(v); }
  bool isMissingData() const { return (this->*_function_isMissingData)(); }
  bool setMissingData(bool v) { return (this->*_function_setMissingData)(v); }
  /// The checksum word when CRCCalculationUsed is set and the block holds it, else 0.
  uint32_t getCRC() const { return (this->*_function_getCRC)(); }

  /// Appends a microblock that lies in memory, its length from its own words.
  bool addMicroBlock(const void* microblock_buffer, bool check_mc_flag) {
    return addMicroBlock1(microblock_buffer, check_mc_flag);
  }
  /// Appends `microblock_size` words as one microblock.
  bool addMicroBlock(const void* microblock_buffer, uint32_t microblock_size, bool check_mc_flag) {
    return addMicroBlock2(microblock_buffer, microblock_size, check_mc_flag);
  }
  /// Builds a microblock in place from a millislice header and a microslice.
  bool addMicroBlock(const void* millislice_buffer, const void* microslice_buffer, version_t microblock_version,
                     bool check_mc_flag) {
    return addMicroBlock3(millislice_buffer, microslice_buffer, microblock_version, check_mc_flag);
  }
  /// As above with the microslice's length given; false, nothing changed,
  /// unless it is the microslice's own length (1 + ByteCount / 4).
  bool addMicroBlock(const void* millislice_buffer, const void* microslice_buffer, uint32_t microslice_size,
                     version_t microblock_version, bool check_mc_flag) {
    return addMicroBlock4(millislice_buffer, microslice_buffer, microslice_size, microblock_version, check_mc_flag);
  }
  /// Appends a DCM-data summary (version 2 only), its length from its header.
  bool addDCMData(const void* dcmdata_buffer) { return addDCMData1(dcmdata_buffer); }
  bool addDCMData(const void* dcmdata_buffer, uint32_t dcmdata_size) {
    return addDCMData2(dcmdata_buffer, dcmdata_size);
  }
  /// With `produce_crc`: sets CRCCalculationUsed, then the checksum word.
  bool close(bool produce_crc) { return (this->*_function_close)(produce_crc); }

  /// Moves the floating view to microblock `imicro`, on from the current one
  /// or from word 5. False when there is no such microblock wholly before
  /// the checksum word; the view then stays on the last one reached.
  bool setFloatingMicroBlock(uint32_t imicro) const { return (this->*_function_setFloatingMicroBlock)(imicro); }

  /// The Version field of the header at `buffer`.
  static version_t figureOutTheVersionStatic(const void* buffer);
  version_t figureOutTheVersion(const void* buffer) const override;
  bool setFunctionPointers() override;

 protected:
  bool addMicroBlock1(const void* microblock_buffer, bool check_mc_flag) {
    return (this->*_function_addMicroBlock1)(microblock_buffer, check_mc_flag);
  }
  bool addMicroBlock2(const void* microblock_buffer, uint32_t microblock_size, bool check_mc_flag) {
    return (this->*_function_addMicroBlock2)(microblock_buffer, microblock_size, check_mc_flag);
  }
  bool addMicroBlock3(const void* millislice_buffer, const void* microslice_buffer, version_t microblock_version,
                      bool check_mc_flag) {
    return (this->*_function_addMicroBlock3)(millislice_buffer, microslice_buffer, microblock_version, check_mc_flag);
  }
  bool addMicroBlock4(const void* millislice_buffer, const void* microslice_buffer, uint32_t microslice_size,
                      version_t microblock_version, bool check_mc_flag) {
    return (this->*_function_addMicroBlock4)(millislice_buffer, microslice_buffer, microslice_size, microblock_version,
                                             check_mc_flag);
  }
  bool addDCMData1(const void* dcmdata_buffer) { return (this->*_function_addDCMData1)(dcmdata_buffer); }
  bool addDCMData2(const void* dcmdata_buffer, uint32_t dcmdata_size) {
    return (this->*_function_addDCMData2)(dcmdata_buffer, dcmdata_size);
  }

 private:
  struct Ops;
  static Ops operations();
  static Ops withSummaries(Ops ops);
  static Ops withDCMData(Ops ops);
};

}  // namespace rawrecords

#endif
