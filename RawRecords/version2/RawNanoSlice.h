#ifndef RAWRECORDS_VERSION2_RAWNANOSLICE_H
#define RAWRECORDS_VERSION2_RAWNANOSLICE_H

#include "RawRecords/version1/RawNanoSlice.h"

namespace rawrecords {
namespace version2 {

namespace rawnano {
const uint32_t RAWNANOSLICE_SIZE = 6;

enum NanoSliceMASKS : uint32_t { MASK_Value2 = 0x0000FFFF };

inline constexpr uint32_t SHIFT_Value2 = ::rawrecords::calculateShiftFromAGivenMask(MASK_Value2);
}  // namespace rawnano

/// Version 2: 8 samples of 16 bits after the time stamp, two to a word, the
/// even one in the high half.
class RawNanoSlice : public version1::RawNanoSlice {
 public:
  explicit RawNanoSlice(version_t version);
  RawNanoSlice(const RawNanoSlice& other);
  ~RawNanoSlice();

  // Implementations bound by the public class.
  uint32_t sizeofdata() const { return rawnano::RAWNANOSLICE_SIZE; }
  void print(std::ostream& out) const;
  uint32_t getValue1() const;
  bool setValue1(uint32_t value);
  /// Sample `index`; 0 for an index beyond the nanoslice's samples.
  uint32_t getValue(uint32_t index) const;
  /// False, and nothing written, for an index beyond the nanoslice's samples.
  bool setValue(uint32_t index, uint32_t value);
  void initWithData(const NanoSlice& nanoslice);
  bool setParameters(const NanoSlice& nanoslice);

 protected:
  GetValueSlot _function_getValue;
  SetValueSlot _function_setValue;

 private:
  /// Word, mask and shift of sample `index`; false when it lies outside the nanoslice.
  bool getWordPointer(uint32_t index, RawField& field) const;

  // Refusals bound until the version is known.
  uint32_t getValueUnknownVersion(uint32_t index) const;
  bool setValueUnknownVersion(uint32_t index, uint32_t value);
};

}  // namespace version2
}  // namespace rawrecords

#endif
