#ifndef RAWRECORDS_VERSION0_RAWNANOSLICE_H
#define RAWRECORDS_VERSION0_RAWNANOSLICE_H

#include <cstdint>
#include <memory>
#include <ostream>

#include "RawRecords/FEBVersioningRegisters.h"
#include "RawRecords/RawDAQData.h"
#include "RawRecords/RawNanoSliceHeader.h"

namespace rawrecords {

struct NanoSlice;

namespace version0 {

namespace rawnano {
const uint32_t RAWNANOSLICE_SIZE = 3;
const uint32_t cafe_word = 0xCAFE;

enum NanoSliceMASKS : uint32_t {
  MASK_TimeStamp = 0xFFFFFFFF,
  MASK_PulseHeight = 0x0FFF0000,
  MASK_Reserved = 0x0000FFFF
};

enum NanoSliceWORDS : uint32_t { WORD_TimeStamp = 1, WORD_PulseHeight = 2, WORD_Reserved = 2 };

RAWRECORDS_FIELD(TimeStamp)
RAWRECORDS_FIELD(PulseHeight)
RAWRECORDS_FIELD(Reserved)
}  // namespace rawnano

/// Version 0: header word, time stamp, then a 12-bit pulse height beside the
/// 0xCAFE reserved half-word.
class RawNanoSlice : public RawDAQData {
 public:
  typedef uint32_t (RawNanoSlice::*GetSlot)() const;
  typedef bool (RawNanoSlice::*SetSlot)(uint32_t);
  typedef uint32_t (RawNanoSlice::*GetValueSlot)(uint32_t) const;
  typedef bool (RawNanoSlice::*SetValueSlot)(uint32_t, uint32_t);
  typedef bool (RawNanoSlice::*CheckSlot)() const;
  typedef void (RawNanoSlice::*InitWithDataSlot)(const NanoSlice&);
  typedef bool (RawNanoSlice::*SetParametersSlot)(const NanoSlice&);

  explicit RawNanoSlice(version_t version);
  /// Copies the slots; the header view is left to the copy's first re-point.
  RawNanoSlice(const RawNanoSlice& other);
  ~RawNanoSlice();

  /// The header view on word 0; null until the nanoslice has a buffer of a
  /// known version.
  ::rawrecords::RawNanoSliceHeader* getHeader() const { return _Header.get(); }

  // Looked up in the shared version convention by the object's version.
  uint32_t getNSamples() const;
  uint32_t getNPretriggeredSamples() const;
  Encode_Type getEncodeType() const;

  // Implementations bound by the public class.
  void init();
  uint32_t sizeofdata() const { return rawnano::RAWNANOSLICE_SIZE; }
  void print(std::ostream& out) const;
  bool setBufferSource(const void* buffer);
  uint32_t getTimeStamp() const;
  bool setTimeStamp(uint32_t value);
  uint32_t getPulseHeight() const;
  bool setPulseHeight(uint32_t value);
  uint32_t getReserved() const;
  bool setReserved(uint32_t value);
  bool checkReservedForCafe() const;
  uint32_t getValue1() const;
  bool setValue1(uint32_t value);
  uint32_t getValue(uint32_t index) const;
  bool setValue(uint32_t index, uint32_t value);
  void initWithData(const NanoSlice& nanoslice);
  bool setParameters(const NanoSlice& nanoslice);

 protected:
  GetSlot _function_getPulseHeight;
  SetSlot _function_setPulseHeight;
  GetSlot _function_getTimeStamp;
  SetSlot _function_setTimeStamp;
  GetSlot _function_getReserved;
  SetSlot _function_setReserved;
  InitWithDataSlot _function_initWithData;
  SetParametersSlot _function_setParameters;
  CheckSlot _function_checkReservedForCafe;

  std::unique_ptr<::rawrecords::RawNanoSliceHeader> _Header;  ///< owned view on word 0

  // The raw word dumps every print layout ends with.
  void printHexWords(std::ostream& out) const;
  void printBinaryWords(std::ostream& out) const;

 private:
  // Refusals bound until the version is known.
  void initUnknownVersion();
  uint32_t getTimeStampUnknownVersion() const;
  bool setTimeStampUnknownVersion(uint32_t value);
  uint32_t getPulseHeightUnknownVersion() const;
  bool setPulseHeightUnknownVersion(uint32_t value);
  uint32_t getReservedUnknownVersion() const;
  bool setReservedUnknownVersion(uint32_t value);
  bool checkReservedForCafeUnknownVersion() const;
  void initWithDataUnknownVersion(const NanoSlice& nanoslice);
  bool setParametersUnknownVersion(const NanoSlice& nanoslice);
};

}  // namespace version0
}  // namespace rawrecords

#endif
