/*
 * Defines the bit layout of the single header word of a millislice index, plus a class with one
 * accessor per field. RawMilliSliceIndex keeps one of these as a view on its word 0.
 */
#ifndef RAWRECORDS_RAWMILLISLICEINDEXHEADER_H
#define RAWRECORDS_RAWMILLISLICEINDEXHEADER_H

#include <cstdint>
#include <ostream>

#include "RawRecords/RawDAQData.h"

namespace rawrecords {

namespace millisliceindexheader {
// Word 0 holds the count in bits 16..31, Closed at bit 15 and the version in bits 0..11. Bits
// 12..14 belong to no field.
enum MilliSliceIndexHeaderMASKS : uint32_t {
  MASK_IndexNumber = 0xFFFF0000,
  MASK_Closed = 0x00008000,
  MASK_Version = 0x00000FFF
};
enum MilliSliceIndexHeaderWORDS : uint32_t { WORD_IndexNumber = 0, WORD_Closed = 0, WORD_Version = 0 };
RAWRECORDS_FIELD(IndexNumber)
RAWRECORDS_FIELD(Closed)
RAWRECORDS_FIELD(Version)

/// The entry count is 16 bits wide.
const uint32_t MAX_INDEX_NUMBER = 0xFFFF;
}  // namespace millisliceindexheader

/// The header word of a millislice index: entry count, closed flag, version.
class RawMilliSliceIndexHeader : public RawDAQData {
 public:
  RawMilliSliceIndexHeader();
  explicit RawMilliSliceIndexHeader(const void* buffer);
  RawMilliSliceIndexHeader(const RawMilliSliceIndexHeader& other);
  RawMilliSliceIndexHeader& operator=(const RawMilliSliceIndexHeader& other) = default;
  ~RawMilliSliceIndexHeader();

  // Always one word, whatever the count says.
  uint32_t sizeofdata() const { return 1; }

  uint32_t getVersion() const;
  uint32_t getIndexNumber() const;
  bool isClosed() const;
  bool setIndexNumber(uint32_t value);
  bool setClosed(bool value);
  /// Count + 1, wrapping at the field width.
  bool advanceIndexNumber();

  version_t figureOutTheVersion(const void*) const { return 0; }
  bool setFunctionPointers() { return true; }

 protected:
  // Protected, as in the millislice header: outside callers read the version but do not write it.
  bool setVersion(uint32_t value);
  void printStandard(std::ostream& out) const;
};

}  // namespace rawrecords

#endif
