#ifndef RAWRECORDS_RAWMILLISLICEINDEX_H
#define RAWRECORDS_RAWMILLISLICEINDEX_H

#include <cstdint>
#include <memory>
#include <ostream>

#include "RawRecords/RawDAQData.h"
#include "RawRecords/RawMilliSliceIndexHeader.h"

namespace rawrecords {

namespace rawmilliindx {
// Word numbers count from the first word of an entry.
enum MilliSliceIndexMASKS : uint32_t { MASK_Time = 0xFFFFFFFF, MASK_Offset = 0x000FFFFF };
enum MilliSliceIndexWORDS : uint32_t { WORD_Time = 0, WORD_Offset = 1 };
RAWRECORDS_FIELD(Time)
RAWRECORDS_FIELD(Offset)
}  // namespace rawmilliindx

/// The index of a millislice's microslices: a header word, (time, offset)
/// entries and, once closed, a copy of the header word.
class RawMilliSliceIndex : public RawDAQData {
 public:
  /// Own buffer with `size` words reserved, holding an open, empty index.
  explicit RawMilliSliceIndex(uint32_t size);
  /// View of the index at `buffer`; its size follows from the header word.
  explicit RawMilliSliceIndex(const void* buffer);
  RawMilliSliceIndex(const RawMilliSliceIndex& other);
  RawMilliSliceIndex& operator=(const RawMilliSliceIndex& other);
  ~RawMilliSliceIndex();

  void init() {}
  uint32_t sizeofdata() const;
  bool setBufferSource(const void* pointer);
  RawMilliSliceIndexHeader* getHeader() const { return _Header.get(); }

  uint32_t getSizeOfOneIndex() const { return 2; }
  uint32_t getTime(uint32_t i) const;
  uint32_t getOffset(uint32_t i) const;
  bool setTime(uint32_t i, uint32_t time);
  bool setOffset(uint32_t i, uint32_t offset);

  /// Appends an entry; false (nothing added) once the count field is full.
  bool addIndex(uint32_t time, uint32_t offset);
  /// Sets Closed and appends the closing copy of the header word; false when
  /// already closed.
  bool close();

  uint32_t getIndexNumber() const { return _Header->getIndexNumber(); }
  bool isClosed() const { return _Header->isClosed(); }
  bool setIndexNumber(uint32_t value) { return _Header->setIndexNumber(value); }
  bool advanceIndexNumber() { return _Header->advanceIndexNumber(); }
  bool setClosed(bool value) { return _Header->setClosed(value); }

  version_t figureOutTheVersion(const void*) const { return 0; }
  bool setFunctionPointers() { return true; }

 protected:
  void* readDataFromBuffer(const void* buffer);
  void printStandard(std::ostream& out) const;

 private:
  struct NoStorage {};
  explicit RawMilliSliceIndex(NoStorage);
  /// Field of entry i at its place in the index.
  RawField entryField(const RawField& field, uint32_t i) const;

  std::unique_ptr<RawMilliSliceIndexHeader> _Header;
};

}  // namespace rawrecords

#endif
