#ifndef RAWRECORDS_RAWMILLISLICE_H
#define RAWRECORDS_RAWMILLISLICE_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>

#include "RawRecords/RawDAQData.h"
#include "RawRecords/RawMicroSlice.h"
#include "RawRecords/RawMilliSliceHeader.h"
#include "RawRecords/RawMilliSliceIndex.h"

namespace rawrecords {

namespace rawmilli {
/// Largest millislice accepted from a descriptor, in words.
const uint32_t MAXIMUM_MILLISLICE_SIZE = 0x400000;
/// Closing words: the header copy and the checksum word.
const uint32_t CLOSING_SIZE = rawmillihdr::MILLISLICE_HEADER_SIZE + 1;
/// Trace bit of the error lines of readData(int).
const unsigned int TRACE_READ_ERRORS = 30;
/// Words reserved for an index being built.
const uint32_t INDEX_RESERVATION = 2000;
}  // namespace rawmilli

/// Everything one DCM sends for one time window: a 9-word header, the
/// window's microslices, an optional closed index, a copy of the header with
/// marker 0x7778 and a checksum word.
class RawMilliSlice : public RawDAQData {
 public:
  /// Own buffer with `size` words reserved, holding a fresh 9-word header.
  RawMilliSlice(uint32_t size, uint32_t tlvl);
  /// View of the millislice at `buffer` (borrowed); trace level 0.
  RawMilliSlice(const void* buffer, uint32_t size);
  /// Same words (own copied, view shared), fresh header view, no index, no
  /// floating view, nothing read from a descriptor.
  RawMilliSlice(const RawMilliSlice& other);
  RawMilliSlice& operator=(const RawMilliSlice& other);
  ~RawMilliSlice();

  // ---- building ----
  /// Own buffer back to the 9 words of a fresh header; forgets the floating
  /// position and the index.
  void init();
  /// Appends `size` words holding `number_of_microslices` microslices. With
  /// `check_mc_flag` the Monte-Carlo flag is assigned from the first one.
  bool addData(const void* buffer, uint32_t size, uint32_t number_of_microslices, bool check_mc_flag);
  /// Appends one microslice and, with `indexate`, its index entry; false when
  /// the index is full (the microslice is appended all the same).
  bool addMicroSlice(const void* microslice_buffer, bool indexate, bool check_mc_flag);
  /// Appends the closed index, the header copy and the checksum word (the CRC
  /// with `produce_crc`, else 0). Called once.
  bool close(bool produce_crc);

  // ---- access ----
  RawMilliSliceHeader* getHeader() const { return _Header.get(); }
  /// The last word when CRCCalculationUsed is set, else 0.
  uint32_t getCRC() const;

  uint32_t getVersion() const { return _Header->getVersion(); }
  uint32_t getMarker() const { return _Header->getMarker(); }
  uint32_t getDestBuffID() const { return _Header->getDestBuffID(); }
  uint32_t getPartition() const { return _Header->getPartition(); }
  uint64_t getTimeStart() const { return _Header->getTimeStart(); }
  uint32_t getTimeStartLow() const { return _Header->getTimeStartLow(); }
  uint32_t getTimeStartHigh() const { return _Header->getTimeStartHigh(); }
  uint32_t getTimeLength() const { return _Header->getTimeLength(); }
  rawmillihdr::Mode_t getMode() const { return _Header->getMode(); }
  uint32_t getMilliSliceSEQ() const { return _Header->getMilliSliceSEQ(); }
  uint32_t getFrameSEQ() const { return _Header->getFrameSEQ(); }
  uint32_t getSliceSize() const { return _Header->getSliceSize(); }
  uint32_t getMicrosliceNumber() const { return _Header->getMicrosliceNumber(); }
  uint32_t getDiblockId() const { return _Header->getDiblockId(); }
  uint32_t getDCMId() const { return _Header->getDCMId(); }
  uint32_t getDetId() const { return _Header->getDetId(); }
  uint32_t getGlobalDCMID() const { return _Header->getGlobalDCMID(); }
  uint32_t getMilliSliceIndexNumber() const { return _Header->getMilliSliceIndexNumber(); }
  uint32_t getMicroSliceTimeLength_usec() const { return _Header->getMicroSliceTimeLength_usec(); }
  bool getMonteCarloFlag() const { return _Header->getMonteCarloFlag(); }
  uint32_t isComplete() const { return _Header->isComplete(); }
  uint32_t isCRCCalculationUsed() const { return _Header->isCRCCalculationUsed(); }
  uint32_t isMilliSliceIndexUsed() const { return _Header->isMilliSliceIndexUsed(); }
  uint32_t isConnectionInitialization() const { return _Header->isConnectionInitialization(); }
  uint32_t isCloseConnection() const { return _Header->isCloseConnection(); }
  uint32_t isCorruptData() const { return _Header->isCorruptData(); }
  uint32_t isMissingData() const { return _Header->isMissingData(); }

  bool setDiblockId(uint32_t v) { return _Header->setDiblockId(v); }
  bool setDCMId(uint32_t v) { return _Header->setDCMId(v); }
  bool setDetId(uint32_t v) { return _Header->setDetId(v); }
  bool setGlobalDCMID(uint32_t v) { return _Header->setGlobalDCMID(v); }
  bool setDestBuffID(uint32_t v) { return _Header->setDestBuffID(v); }
  bool setPartition(uint32_t v) { return _Header->setPartition(v); }
  bool setTimeStart(uint64_t v) { return _Header->setTimeStart(v); }
  bool setTimeStartLow(uint32_t v) { return _Header->setTimeStartLow(v); }
  bool setTimeStartHigh(uint32_t v) { return _Header->setTimeStartHigh(v); }
  bool setTimeLength(uint32_t v) { return _Header->setTimeLength(v); }
  bool setComplete(bool v) { return _Header->setComplete(v); }
  bool setMode(rawmillihdr::Mode_t v) { return _Header->setMode(v); }
  bool setConnectionInitialization(bool v) { return _Header->setConnectionInitialization(v); }
  bool setCloseConnection(bool v) { return _Header->setCloseConnection(v); }
  bool setCorruptData(bool v) { return _Header->setCorruptData(v); }
  bool setMissingData(bool v) { return _Header->setMissingData(v); }
  bool setMilliSliceSEQ(uint32_t v) { return _Header->setMilliSliceSEQ(v); }
  bool setMicroSliceTimeLength_usec(uint32_t v) { return _Header->setMicroSliceTimeLength_usec(v); }
  bool setMonteCarloFlag(bool v) { return _Header->setMonteCarloFlag(v); }
  bool setMilliSliceIndexUsed(bool v) { return _Header->setMilliSliceIndexUsed(v); }
  bool setFrameSEQ(uint32_t v) { return _Header->setFrameSEQ(v); }

  /// Points the floating view at microslice `imicro`, walking on from the
  /// current one or restarting at word 9. False when there is no such
  /// microslice wholly inside the millislice; the view then stays where the
  /// walk stopped.
  bool setFloatingMicroSlice(uint32_t imicro) const;
  RawMicroSlice* getFloatingMicroSlice() const { return _FloatingMicroSlice.get(); }
  void dropFloatingViews() const override;
  /// The index, or null when MilliSliceIndexNumber is 0 or the closed index
  /// the millislice describes does not lie between its header and its closing words.
  RawMilliSliceIndex* getMilliSliceIndex() const;

  // ---- buffers and reading ----
  /// SliceSize; 9 before the header view exists.
  uint32_t sizeofdata() const { return _Header ? _Header->getSliceSize() : predefinedSize(); }
  /// Views `pointer`. Other memory means other contents: the floating
  /// position and the index are forgotten; following the own buffer when it
  /// grows keeps both.
  bool setBufferSource(const void* pointer);
  /// Incremental read of one millislice: the 36 header bytes, then the rest;
  /// at most one read() per call. On a view: one plain read of the viewed size.
  readDataStatus readData(int fd) override;
  using RawDAQData::readData;
  /// Forgets the bytes read from a descriptor, the floating view and the
  /// index, then zeroes the words, SliceSize included; the own buffer keeps
  /// at least the 9 header words.
  bool clear() override;
  /// Forgets the bytes read from a descriptor only.
  bool softclear();

  version_t figureOutTheVersion(const void*) const override { return 0; }
  bool setFunctionPointers() override { return true; }

 protected:
  uint32_t predefinedSize() const { return rawmillihdr::MILLISLICE_HEADER_SIZE; }
  uint32_t minimalWords() const override { return rawmillihdr::MILLISLICE_HEADER_SIZE; }
  bool setFloatingMicroSliceToBufferSource(const void* pointer) const;
  void* readDataFromBuffer(const void* buffer);
  void printStandard(std::ostream& out) const;
  void tprintf(unsigned int lvl, const char* fmt, ...) const __attribute__((format(printf, 3, 4)));

 private:
  /// Slots and members both public constructors start from; `size` words reserved.
  RawMilliSlice(uint32_t size, uint32_t tlvl, bool);
  /// Header, index and floating view dropped; the next re-point builds the header view.
  void dropViews();
  /// Floating position and index no longer describe the words.
  void forgetContents() const;
  /// Own buffer at least `size` words; the record follows it if it moved.
  void growOwnBuffer(uint32_t size);
  /// Appends `n` words behind word `at` (own buffer grows, a view is written).
  void writeAt(const uint32_t* words, uint32_t n, uint32_t at);
  /// Marker 0x7777 and a size from 9 to 0x400000 words.
  bool isHeaderReadable() const;
  /// Word count of the microslice at word `at`.
  uint32_t microSliceSizeAt(uint32_t at) const;

  std::unique_ptr<RawMilliSliceHeader> _Header;
  mutable std::unique_ptr<RawMilliSliceIndex> _Index;
  mutable std::unique_ptr<RawMicroSlice> _FloatingMicroSlice;
  mutable int _FloatingMicroSliceNumber;
  std::size_t _fd_read_bytes;
  uint32_t _tlvl;
};

}  // namespace rawrecords

#endif
