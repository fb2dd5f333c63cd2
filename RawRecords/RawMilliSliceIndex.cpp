/*
 * Implements a growable millislice index whose word 0 is viewed by a RawMilliSliceIndexHeader held
 * in _Header. The entry count and Closed flag in that word decide the index size. setBufferSource
 * therefore builds or re-points the view whenever the buffer moves, and sizeofdata, addIndex,
 * close and readDataFromBuffer all work through it. Entries are two words each and follow word 0.
 */
#include "RawRecords/RawMilliSliceIndex.h"

namespace rawrecords {

using namespace rawmilliindx;

// Sets each slot after the base constructor, including this class's setBufferSource, so every
// re-point also moves _Header.
RawMilliSliceIndex::RawMilliSliceIndex(NoStorage) : RawDAQData(0, slot_cast<RawDAQData>(&RawMilliSliceIndex::init)) {
  _function_sizeofdata = slot_cast<RawDAQData>(&RawMilliSliceIndex::sizeofdata);
  _function_setBufferSource = slot_cast<RawDAQData>(&RawMilliSliceIndex::setBufferSource);
  _function_readData = slot_cast<RawDAQData>(&RawMilliSliceIndex::readDataFromBuffer);
  _function_print = slot_cast<RawDAQData>(&RawMilliSliceIndex::printStandard);
}

// Reserves room for size words before the floating-size set-up.
RawMilliSliceIndex::RawMilliSliceIndex(uint32_t size) : RawMilliSliceIndex(NoStorage{}) {
  reserveInternalBuffer(size);
  defaultConstructorFloatingSize();
}

RawMilliSliceIndex::RawMilliSliceIndex(const void* buffer) : RawMilliSliceIndex(NoStorage{}) { copy(buffer); }

RawMilliSliceIndex::RawMilliSliceIndex(const RawMilliSliceIndex& other) : RawDAQData(other) {
  lastOperationsInDeepCopy(other);
}

RawMilliSliceIndex& RawMilliSliceIndex::operator=(const RawMilliSliceIndex& other) {
  if (this != &other) {
    copyBaseMembers(other);
    _Header.reset();  // the re-point below builds a header view on the new words
    lastOperationsInDeepCopy(other);
  }
  return *this;
}

RawMilliSliceIndex::~RawMilliSliceIndex() {}

uint32_t RawMilliSliceIndex::sizeofdata() const {
  // Before any buffer is bound there is no header view, and 1 counts only the header word.
  if (!_Header) return 1;
  // E.g. 3 entries, closed: 1 + 2*3 + 1 = 8 words.
  return 1 + getSizeOfOneIndex() * getIndexNumber() + (isClosed() ? 1 : 0);
}

bool RawMilliSliceIndex::setBufferSource(const void* pointer) {
  RawDAQData::setBufferSource(pointer);
  _shouldBufferBeInternal = isInternalBuffer();
  // The header view follows the same pointer, so count and Closed changes made through _Header
  // land in word 0 of the index.
  if (_Header)
    _Header->setBufferSource(pointer);
  else
    _Header.reset(new RawMilliSliceIndexHeader(pointer));
  return true;
}

RawField RawMilliSliceIndex::entryField(const RawField& field, uint32_t i) const {
  // E.g. the Offset of entry 2 is at word 1 + 2*2 + 1 = 6.
  return RawField{1 + getSizeOfOneIndex() * i + field.word, field.mask, field.shift};
}

uint32_t RawMilliSliceIndex::getTime(uint32_t i) const { return getField(entryField(FIELD_Time, i)); }
uint32_t RawMilliSliceIndex::getOffset(uint32_t i) const { return getField(entryField(FIELD_Offset, i)); }
bool RawMilliSliceIndex::setTime(uint32_t i, uint32_t time) { return setField(entryField(FIELD_Time, i), time); }
bool RawMilliSliceIndex::setOffset(uint32_t i, uint32_t offset) {
  return setField(entryField(FIELD_Offset, i), offset);
}

bool RawMilliSliceIndex::addIndex(uint32_t time, uint32_t offset) {
  // A wrapped count would hide every entry already made.
  const uint32_t n = getIndexNumber();
  if (n >= millisliceindexheader::MAX_INDEX_NUMBER) return false;
  // Grows the own buffer by one entry before writing. With n = 0 the entry fills words 1 and 2 and
  // the count becomes 1.
  if (isInternalBuffer()) addToInternalBuffer(getSizeOfOneIndex());
  checkBufferInternalness();
  setTime(n, time);
  setOffset(n, offset);
  return advanceIndexNumber();
}

bool RawMilliSliceIndex::close() {
  if (isClosed()) return false;
  // Before Closed is set, sizeofdata is 1 + 2n, which is exactly the word the closing copy takes.
  // With 3 entries that is word 7, and the buffer grows to 8 words.
  const uint32_t last = sizeofdata();  // word of the closing copy once Closed is set
  if (isInternalBuffer())
    resizeInternalBuffer(last + 1);
  else if (wordsHeld(last + 1) <= last)
    return false;  // a placed view has no word there
  checkBufferInternalness();
  // Closed is set before the copy, so the closing word carries the flag too.
  setClosed(true);
  _Buffer[last] = _Buffer[0];
  return true;
}

void* RawMilliSliceIndex::readDataFromBuffer(const void* buffer) {
  if (buffer == nullptr) return nullptr;
  // The header word is read alone first because the total size depends on its count and Closed
  // bit.
  readDataGeneral(buffer, 1, 0);
  checkBufferInternalness();
  const uint32_t n = sizeofdata();
  readDataGeneral(static_cast<const uint32_t*>(buffer) + 1, n - 1, 1);
  checkBufferInternalness();
  // Points just past the index; for 3 closed entries that is buffer + 8 words.
  return const_cast<uint32_t*>(static_cast<const uint32_t*>(buffer) + n);
}

void RawMilliSliceIndex::printStandard(std::ostream& out) const {
  _Header->print(out);
  const uint32_t n = wordsHeld(sizeofdata());  // a damaged count may claim more
  out << "\nMilliSliceIndex:";
  for (uint32_t i = 0; i < n; ++i) {
    out << " ";
    printWord(i, false, out);
  }
  out << "\nMilliSliceIndex RAW bits (converted, if required, to native endian format):";
  for (uint32_t i = 0; i < n; ++i) {
    out << std::endl;
    printWord(i, true, out);
  }
}

}  // namespace rawrecords
