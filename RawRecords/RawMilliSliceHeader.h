/*
 * Declares the millislice header layout. rawmillihdr gives each field a word number from 0 to 8
 * and a mask, and the FIELD_ constants the accessors use come from the RAWRECORDS_FIELD lines.
 * Several fields share a word, so masks within one word must not overlap, except where GlobalDCMID
 * deliberately spans three others. The class has a single layout and no version dispatch.
 */
#ifndef RAWRECORDS_RAWMILLISLICEHEADER_H
#define RAWRECORDS_RAWMILLISLICEHEADER_H

#include <cstdint>
#include <ostream>

#include "RawRecords/RawDAQData.h"

namespace rawrecords {

namespace rawmillihdr {
// Word 0 holds Marker (16 bits) and Version (12). Word 2 holds Partition (6), DestBuffID (10),
// DetId (3), DCMId (5) and DiblockId (8). Word 6 holds TimeLength (26) plus six flag bits, and
// word 7 holds MicrosliceNumber (22) and FrameSEQ (10). Word 8 holds MilliSliceIndexNumber (16),
// MicroSliceTimeLength_usec (12) and three flags. Widths set the ranges, e.g. DiblockId 0..255 and
// FrameSEQ 0..1023.
enum MilliSliceHeaderMASKS : uint32_t {
  MASK_Marker = 0xFFFF0000,
  MASK_Version = 0x00000FFF,
  MASK_SliceSize = 0xFFFFFFFF,
  MASK_Partition = 0xFC000000,
  MASK_DestBuffID = 0x03FF0000,
  MASK_DetId = 0x0000E000,
  MASK_DCMId = 0x00001F00,
  MASK_DiblockId = 0x000000FF,
  MASK_GlobalDCMID = 0x0000FFFF,
  MASK_MilliSliceSEQ = 0xFFFFFFFF,
  MASK_TimeStartLow = 0xFFFFFFFF,
  MASK_TimeStartHigh = 0x00FFFFFF,
  MASK_TimeLength = 0x03FFFFFF,
  MASK_Complete = 0x04000000,
  MASK_Mode = 0x08000000,
  MASK_ConnectionInitialization = 0x10000000,
  MASK_CloseConnection = 0x20000000,
  MASK_CorruptData = 0x40000000,
  MASK_MissingData = 0x80000000,
  MASK_MicrosliceNumber = 0x003FFFFF,
  MASK_FrameSEQ = 0xFFC00000,
  MASK_MilliSliceIndexNumber = 0x0000FFFF,
  MASK_MicroSliceTimeLength_usec = 0x0FFF0000,
  MASK_MonteCarloFlag = 0x20000000,
  MASK_CRCCalculationUsed = 0x40000000,
  MASK_MilliSliceIndexUsed = 0x80000000
};
// Word numbers are 0-based and must stay below MILLISLICE_HEADER_SIZE. A field moved to another
// word needs its mask checked against every mask already in that word.
enum MilliSliceHeaderWORDS : uint32_t {
  WORD_Marker = 0,
  WORD_Version = 0,
  WORD_SliceSize = 1,
  WORD_Partition = 2,
  WORD_DestBuffID = 2,
  WORD_DetId = 2,
  WORD_DCMId = 2,
  WORD_DiblockId = 2,
  WORD_GlobalDCMID = 2,
  WORD_MilliSliceSEQ = 3,
  WORD_TimeStartLow = 4,
  WORD_TimeStartHigh = 5,
  WORD_TimeLength = 6,
  WORD_Complete = 6,
  WORD_Mode = 6,
  WORD_ConnectionInitialization = 6,
  WORD_CloseConnection = 6,
  WORD_CorruptData = 6,
  WORD_MissingData = 6,
  WORD_MicrosliceNumber = 7,
  WORD_FrameSEQ = 7,
  WORD_MilliSliceIndexNumber = 8,
  WORD_MicroSliceTimeLength_usec = 8,
  WORD_MonteCarloFlag = 8,
  WORD_CRCCalculationUsed = 8,
  WORD_MilliSliceIndexUsed = 8
};
// A new field needs an entry in both enums above and a line here.
RAWRECORDS_FIELD(Marker)
RAWRECORDS_FIELD(Version)
RAWRECORDS_FIELD(SliceSize)
RAWRECORDS_FIELD(Partition)
RAWRECORDS_FIELD(DestBuffID)
RAWRECORDS_FIELD(DetId)
RAWRECORDS_FIELD(DCMId)
RAWRECORDS_FIELD(DiblockId)
RAWRECORDS_FIELD(GlobalDCMID)
RAWRECORDS_FIELD(MilliSliceSEQ)
RAWRECORDS_FIELD(TimeStartLow)
RAWRECORDS_FIELD(TimeStartHigh)
RAWRECORDS_FIELD(TimeLength)
RAWRECORDS_FIELD(Complete)
RAWRECORDS_FIELD(Mode)
RAWRECORDS_FIELD(ConnectionInitialization)
RAWRECORDS_FIELD(CloseConnection)
RAWRECORDS_FIELD(CorruptData)
RAWRECORDS_FIELD(MissingData)
RAWRECORDS_FIELD(MicrosliceNumber)
RAWRECORDS_FIELD(FrameSEQ)
RAWRECORDS_FIELD(MilliSliceIndexNumber)
RAWRECORDS_FIELD(MicroSliceTimeLength_usec)
RAWRECORDS_FIELD(MonteCarloFlag)
RAWRECORDS_FIELD(CRCCalculationUsed)
RAWRECORDS_FIELD(MilliSliceIndexUsed)

enum Mode_t : uint32_t { Mode_Keep_All_MicroSlices = 0, Mode_Discard_Empty_MicroSlices = 1 };

/// Marker of a millislice header and of the copy that closes a millislice.
const uint32_t MILLISLICE_MARKER = 0x7777;
const uint32_t MILLISLICE_CLOSING_MARKER = 0x7778;
/// Words of a millislice header.
const uint32_t MILLISLICE_HEADER_SIZE = 9;
}  // namespace rawmillihdr

/// The 9-word header of a millislice: DCM, destination, size, sequence
/// numbers, time window, counts and state flags.
class RawMilliSliceHeader : public RawDAQData {
 public:
  RawMilliSliceHeader();
  explicit RawMilliSliceHeader(const void* buffer);
  RawMilliSliceHeader(const RawMilliSliceHeader& other);
  // Member-wise base assignment is enough because the class adds no members of its own.
  RawMilliSliceHeader& operator=(const RawMilliSliceHeader& other) = default;
  ~RawMilliSliceHeader();

  /// Zeroes the 9 words, then writes the marker 0x7777 and the size 9.
  void init();
  // Fixed at nine words; the SliceSize field is separate from this and grows through addSliceSize.
  uint32_t sizeofdata() const { return rawmillihdr::MILLISLICE_HEADER_SIZE; }

  uint32_t getMarker() const;
  uint32_t getVersion() const;
  uint32_t getSliceSize() const;
  uint32_t getPartition() const;
  uint32_t getDestBuffID() const;
  uint32_t getDiblockId() const;
  uint32_t getDCMId() const;
  uint32_t getDetId() const;
  uint32_t getGlobalDCMID() const;
  uint32_t getMilliSliceSEQ() const;
  uint32_t getTimeStartLow() const;
  uint32_t getTimeStartHigh() const;
  uint64_t getTimeStart() const;
  uint32_t getTimeLength() const;
  uint32_t getMicrosliceNumber() const;
  uint32_t getFrameSEQ() const;
  uint32_t getMilliSliceIndexNumber() const;
  uint32_t getMicroSliceTimeLength_usec() const;
  rawmillihdr::Mode_t getMode() const;
  bool getMonteCarloFlag() const;
  bool isComplete() const;
  bool isConnectionInitialization() const;
  bool isCloseConnection() const;
  bool isCorruptData() const;
  bool isMissingData() const;
  bool isCRCCalculationUsed() const;
  bool isMilliSliceIndexUsed() const;

  bool setMarker(uint32_t value);
  bool setSliceSize(uint32_t value);
  bool setPartition(uint32_t value);
  bool setDestBuffID(uint32_t value);
  bool setDiblockId(uint32_t value);
  bool setDCMId(uint32_t value);
  bool setDetId(uint32_t value);
  bool setGlobalDCMID(uint32_t value);
  bool setMilliSliceSEQ(uint32_t value);
  bool setTimeStartLow(uint32_t value);
  bool setTimeStartHigh(uint32_t value);
  bool setTimeStart(uint64_t value);
  bool setTimeLength(uint32_t value);
  bool setMicrosliceNumber(uint32_t value);
  bool setFrameSEQ(uint32_t value);
  bool setMilliSliceIndexNumber(uint32_t value);
  bool setMicroSliceTimeLength_usec(uint32_t value);
  bool setMode(rawmillihdr::Mode_t value);
  bool setMonteCarloFlag(bool value);
  bool setComplete(bool value);
  bool setConnectionInitialization(bool value);
  bool setCloseConnection(bool value);
  bool setCorruptData(bool value);
  bool setMissingData(bool value);
  bool setCRCCalculationUsed(bool value);
  bool setMilliSliceIndexUsed(bool value);

  bool addSliceSize(uint32_t value);
  bool advanceMicrosliceNumber();
  bool advanceMilliSliceSEQ();
  bool advanceFrameSEQ();
  bool resetFrameSEQ();

  // With one layout, any buffer reads as version 0 and binding slots has nothing to choose.
  version_t figureOutTheVersion(const void*) const { return 0; }
  bool setFunctionPointers() { return true; }

 protected:
  // Protected, so outside callers can read the version but not write it.
  bool setVersion(uint32_t value);
  void printStandard(std::ostream& out) const;
  void* readDataFromBuffer(const void* buffer);
};

}  // namespace rawrecords

#endif
