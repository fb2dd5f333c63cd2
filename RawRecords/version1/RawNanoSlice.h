#ifndef RAWRECORDS_VERSION1_RAWNANOSLICE_H
#define RAWRECORDS_VERSION1_RAWNANOSLICE_H

#include "RawRecords/version0/RawNanoSlice.h"

namespace rawrecords {
namespace version1 {

namespace rawnano {
enum NanoSliceMASKS : uint32_t { MASK_Value1 = 0xFFFF0000 };

enum NanoSliceWORDS : uint32_t { WORD_Value1 = 2 };

RAWRECORDS_FIELD(Value1)
}  // namespace rawnano

/// Version 1: a 16-bit pulse height in the high half of word 2 and no
/// reserved half-word.
class RawNanoSlice : public version0::RawNanoSlice {
 public:
  explicit RawNanoSlice(version_t version);
  RawNanoSlice(const RawNanoSlice& other);
  ~RawNanoSlice();

  // Implementations bound by the public class.
  void init();
  void print(std::ostream& out) const;
  /// Value1 read directly, so versions with samples share it.
  uint32_t getPulseHeight() const;
  bool setPulseHeight(uint32_t value);
  uint32_t getReserved() const;
  bool setReserved(uint32_t value);
  bool checkReservedForCafe() const;
  uint32_t getValue1() const;
  bool setValue1(uint32_t value);
  void initWithData(const NanoSlice& nanoslice);
  bool setParameters(const NanoSlice& nanoslice);

 protected:
  GetSlot _function_getValue1;
  SetSlot _function_setValue1;

 private:
  // Refusals bound until the version is known.
  uint32_t getValue1UnknownVersion() const;
  bool setValue1UnknownVersion(uint32_t value);
};

}  // namespace version1
}  // namespace rawrecords

#endif
