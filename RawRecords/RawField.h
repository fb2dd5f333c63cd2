#ifndef RAWRECORDS_RAWFIELD_H
#define RAWRECORDS_RAWFIELD_H

#include <cstdint>

namespace rawrecords {

/// Index of the lowest set bit of `mask`; 0 for mask 0.
constexpr uint32_t calculateShiftFromAGivenMask(uint32_t mask) {
  if (mask == 0) return 0;
  uint32_t shift = 0;
  while ((mask & (1u << shift)) == 0) ++shift;
  return shift;
}

/// One field of a record: word index, bit mask and the shift derived from the mask.
struct RawField {
  uint32_t word;
  uint32_t mask;
  uint32_t shift;
};

/// The value of `field` in the words at `words`: for reading a version or a
/// size from stored data before a record is laid over it.
inline uint32_t readField(const void* words, const RawField& field) {
  return (static_cast<const uint32_t*>(words)[field.word] & field.mask) >> field.shift;
}

}  // namespace rawrecords

/// Declares, inside a layout's namespace where WORD_<F> and MASK_<F> are defined,
/// SHIFT_<F> (computed from the mask at compile time) and the field descriptor
/// FIELD_<F> that the record's accessors hand to RawDAQData::get/set; both are
/// constants, so every field read compiles to a fixed mask and shift.
#define RAWRECORDS_FIELD(F)                                                                   \
  inline constexpr uint32_t SHIFT_##F = ::rawrecords::calculateShiftFromAGivenMask(MASK_##F); \
  inline constexpr ::rawrecords::RawField FIELD_##F{WORD_##F, MASK_##F, SHIFT_##F};

#endif
