/*
 * Builds, reads, walks and prints one millislice held in 32-bit words, either in an own buffer
 * grown on demand or in borrowed memory. A header view on word 0 supplies every size and count.
 * addData and addMicroSlice write behind SliceSize and then raise it, and close appends the index,
 * a header copy with the closing marker and the checksum word. The floating microslice view and
 * the index are caches derived from the words: forgetContents drops them when the contents change,
 * and setBufferSource rebuilds them when only the own buffer moved. readData fills the own buffer
 * from a descriptor in pieces, header first.
 */
#include "RawRecords/RawMilliSlice.h"

#include <boost/format.hpp>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "RawRecords/PiecewiseRead.h"
#include "RawRecords/TraceLine.h"

namespace rawrecords {

namespace {
// The header is 9 words, so a descriptor read takes 36 bytes before SliceSize is known.
const uint32_t kHeaderWords = rawmillihdr::MILLISLICE_HEADER_SIZE;
const std::size_t kHeaderBytes = 4 * kHeaderWords;
}  // namespace

// ---- construction ----------------------------------------------------------

RawMilliSlice::RawMilliSlice(uint32_t size, uint32_t tlvl, bool)
    : RawDAQData(0, slot_cast<RawDAQData>(&RawMilliSlice::init), slot_cast<RawDAQData>(&RawMilliSlice::sizeofdata),
                 slot_cast<RawDAQData>(&RawMilliSlice::setBufferSource),
                 slot_cast<RawDAQData>(&RawMilliSlice::printStandard),
                 slot_cast<RawDAQData>(&RawMilliSlice::readDataFromBuffer)),
      _FloatingMicroSliceNumber(-1),
      _fd_read_bytes(0),
      _tlvl(tlvl) {
  reserveInternalBuffer(size);
}

RawMilliSlice::RawMilliSlice(uint32_t size, uint32_t tlvl) : RawMilliSlice(size, tlvl, true) {
  defaultConstructorFloatingSize();
}

RawMilliSlice::RawMilliSlice(const void* buffer, uint32_t size) : RawMilliSlice(size, 0, true) { copy(buffer); }

// Descriptor progress and the floating position are not copied, so the copy starts with no partly
// read record and no floating view.
RawMilliSlice::RawMilliSlice(const RawMilliSlice& other)
    : RawDAQData(other), _FloatingMicroSliceNumber(-1), _fd_read_bytes(0), _tlvl(other._tlvl) {
  lastOperationsInDeepCopy(other);
}

RawMilliSlice& RawMilliSlice::operator=(const RawMilliSlice& other) {
  // Self-assignment returns early and leaves views and descriptor progress untouched.
  if (this == &other) return *this;
  copyBaseMembers(other);
  // The old views go before the copy re-points the record; with _Header null, the next
  // setBufferSource builds a header view on the new words.
  dropViews();
  _fd_read_bytes = 0;
  _tlvl = other._tlvl;
  lastOperationsInDeepCopy(other);
  return *this;
}

RawMilliSlice::~RawMilliSlice() {}

void RawMilliSlice::dropViews() {
  _Header.reset();
  forgetContents();
}

void RawMilliSlice::forgetContents() const {
  dropFloatingViews();
  // An index built or recovered here describes the words it was made from, so it goes together
  // with the floating position.
  _Index.reset();
}

void RawMilliSlice::dropFloatingViews() const {
  // -1 means there is no floating position, and the next setFloatingMicroSlice walks from word 9.
  _FloatingMicroSliceNumber = -1;
  _FloatingMicroSlice.reset();
}

// ---- buffers ---------------------------------------------------------------

bool RawMilliSlice::setBufferSource(const void* pointer) {
  const uint32_t* own = _InternalBuffer.empty() ? nullptr : _InternalBuffer.data();
  const bool moved = pointer != _Buffer;
  // True only when the record keeps its own buffer and the pointer is that buffer's current start,
  // as after growOwnBuffer or writeAt reallocated it.
  const bool followsOwnBuffer = _shouldBufferBeInternal && pointer == own;
  // Saved before the base call, because a move drops the floating view and sets this number to -1.
  const int floating = _FloatingMicroSliceNumber;
  RawDAQData::setBufferSource(pointer);  // a move drops the floating view
  _shouldBufferBeInternal = isInternalBuffer();
  // The header view follows the pointer; the first re-point after construction or dropViews
  // creates it.
  if (_Header)
    _Header->setBufferSource(pointer);
  else
    _Header.reset(new RawMilliSliceHeader(pointer));

  // Same address means same words, so every view stays valid.
  if (!moved) return true;
  if (!followsOwnBuffer) {
    forgetContents();
    return true;
  }
  // The own buffer grew: same contents at a new address. A recovered index
  // view would still look at the old words; it is recovered again on demand.
  if (_Index && !_Index->isInternalBuffer()) _Index.reset();
  // Walks again from word 9 to the same microslice at its new address.
  if (floating >= 0) setFloatingMicroSlice(static_cast<uint32_t>(floating));
  return true;
}

void RawMilliSlice::growOwnBuffer(uint32_t size) {
  resizeInternalBuffer(size);
  // Resizing may reallocate; this re-points the record and, through setBufferSource, its views at
  // the new address.
  checkBufferInternalness();
}

void RawMilliSlice::writeAt(const uint32_t* words, uint32_t n, uint32_t at) {
  readDataGeneral(words, n, at);
  // The write may grow and move the own buffer, so the record is re-pointed in the same way.
  checkBufferInternalness();
}

bool RawMilliSlice::clear() {
  // With the progress at 0, the next readData starts a new record.
  _fd_read_bytes = 0;
  forgetContents();
  return RawDAQData::clear();
}

bool RawMilliSlice::softclear() {
  _fd_read_bytes = 0;
  return true;
}

// ---- building --------------------------------------------------------------

void RawMilliSlice::init() {
  // Only the own buffer is cut back to the header; a view keeps the length of the memory it
  // borrows.
  if (isInternalBuffer()) {
    _InternalBuffer.resize(kHeaderWords);
    checkBufferInternalness();
  }
  _Header->init();
  // The old floating position and index describe microslices that are now gone.
  forgetContents();
}

bool RawMilliSlice::addData(const void* buffer, uint32_t size, uint32_t number_of_microslices, bool check_mc_flag) {
  // Read before the first change; the flag has one place in every version.
  const bool simulated = check_mc_flag && readField(buffer, version0::rawmuhdr::FIELD_MonteCarloFlag) != 0;
  // SliceSize counts every word so far, header included, so it is also the first free word: with
  // SliceSize 12 the words land from word 12 on.
  writeAt(static_cast<const uint32_t*>(buffer), size, getSliceSize());
  // Count and SliceSize grow by what the caller states; neither is checked against the words
  // written.
  _Header->setMicrosliceNumber(getMicrosliceNumber() + number_of_microslices);
  _Header->addSliceSize(size);
  // The first word of buffer is the first microslice's header, so its flag replaces the
  // millislice's, whatever that was.
  if (check_mc_flag) setMonteCarloFlag(simulated);
  return true;
}

bool RawMilliSlice::addMicroSlice(const void* microslice_buffer, bool indexate, bool check_mc_flag) {
  // A passing view: it needs no room of its own.
  const RawMicroSlice micro(microslice_buffer, rawmicro::PREDETERMINED_MICROSLICE_SIZE,
                            rawrawrecord::RAWRECORD_UNKNOWN_VERSION);
  // A microslice takes 1 + ByteCount/4 words, so ByteCount 8 gives 3. The flag is set below from
  // the view rather than by addData.
  addData(microslice_buffer, micro.sizeofdata(), 1, false);
  bool indexed = true;
  if (indexate) {
    // Time relative to the millislice's TimeStart, cut to 32 bits.
    const uint32_t time = static_cast<uint32_t>(micro.getTime() - getTimeStart());
    const uint32_t offset = getSliceSize() - kHeaderWords;
    // The index is made at the first indexed microslice, with 2000 words reserved.
    if (!_Index) _Index.reset(new RawMilliSliceIndex(rawmilli::INDEX_RESERVATION));
    indexed = _Index->addIndex(time, offset);
  }
  if (check_mc_flag) setMonteCarloFlag(micro.getMonteCarloFlag());
  return indexed;
}

bool RawMilliSlice::close(bool produce_crc) {
  if (_Index) {
    _Index->close();
    // Copied out first: a recovered index lies in the words that may move.
    const uint32_t* first = static_cast<const uint32_t*>(_Index->getBuffer());
    const std::vector<uint32_t> index(first, first + _Index->sizeofdata());
    writeAt(index.data(), static_cast<uint32_t>(index.size()), getSliceSize());
    // SliceSize grows by the index words, and the header records how many entries they hold.
    _Header->addSliceSize(static_cast<uint32_t>(index.size()));
    _Header->setMilliSliceIndexNumber(_Index->getIndexNumber());
  }
  const uint32_t p = getSliceSize();
  // SliceSize and the CRC flag are final before the header is copied, so the closing copy carries
  // them. SliceSize 100 becomes 110, with the copy in words 100 to 108 and the checksum word at
  // 109.
  _Header->addSliceSize(rawmilli::CLOSING_SIZE);
  if (produce_crc) _Header->setCRCCalculationUsed(true);

  uint32_t header[kHeaderWords];
  // Copied to the stack first because writeAt may reallocate the own buffer that the source lies
  // in.
  std::memcpy(header, _Buffer, sizeof header);
  writeAt(header, kHeaderWords, p);
  RawMilliSliceHeader closingCopy(_Buffer + p);  // addressed after the copy: the words may have moved
  // Only the copy gets the closing marker; word 0 keeps its own marker.
  closingCopy.setMarker(rawmillihdr::MILLISLICE_CLOSING_MARKER);

  if (produce_crc) return addCheckSum();
  const uint32_t zero = 0;
  // Without a CRC, the checksum word at p + 9 is 0.
  writeAt(&zero, 1, p + kHeaderWords);
  return true;
}

// ---- access ----------------------------------------------------------------

uint32_t RawMilliSlice::getCRC() const {
  const uint32_t size = getSliceSize();
  // The last word is read only when a CRC was made and the record holds all SliceSize words.
  if (!isCRCCalculationUsed() || size == 0 || wordsHeld(size) < size) return 0;
  return _Buffer[size - 1];
}

RawMilliSliceIndex* RawMilliSlice::getMilliSliceIndex() const {
  using namespace millisliceindexheader;
  // Until close records an entry count, an index still being built is not handed out.
  if (getMilliSliceIndexNumber() == 0) return nullptr;
  // An index built here or recovered earlier is reused.
  if (_Index) return _Index.get();

  // The closing copy of the index header word lies just before the closing words.
  const uint64_t size = getSliceSize();
  // The record needs the header, the closing words and one index word, all held, so fewer than 20
  // words give null.
  if (size < kHeaderWords + rawmilli::CLOSING_SIZE + 1 || wordsHeld(getSliceSize()) < size) return nullptr;
  // SliceSize 130 puts the closing words at 120 to 129 and the index header copy at 119.
  const uint64_t closing = size - rawmilli::CLOSING_SIZE - 1;
  const uint32_t* closingWord = _Buffer + closing;
  if (readField(closingWord, FIELD_Closed) == 0) return nullptr;
  // The index spans 2 + 2 × IndexNumber words and ends with that copy: IndexNumber 5 gives 12
  // words, words 108 to 119.
  const uint64_t k = 2 + 2ull * readField(closingWord, FIELD_IndexNumber);
  // The index may not reach back into the header.
  if (closing + 1 < kHeaderWords + k) return nullptr;
  const uint32_t* start = _Buffer + (closing + 1 - k);
  // The index view sizes itself from its own header word: it must tell the same.
  if (*start != *closingWord) return nullptr;
  _Index.reset(new RawMilliSliceIndex(start));
  placeSubView(*_Index);
  return _Index.get();
}

uint32_t RawMilliSlice::microSliceSizeAt(uint32_t at) const {
  // ByteCount counts the bytes behind the header word: ByteCount 20 gives 1 + 5 = 6 words.
  return 1 + readField(_Buffer + at, version0::rawmuhdr::FIELD_ByteCount) / 4;
}

bool RawMilliSlice::setFloatingMicroSliceToBufferSource(const void* pointer) const {
  // The first use makes the view with room for 16384 words and no version fixed; later calls only
  // re-point it.
  if (!_FloatingMicroSlice)
    _FloatingMicroSlice.reset(
        new RawMicroSlice(pointer, rawmicro::DEFAULT_MICROSLICE_SIZE, rawrawrecord::RAWRECORD_UNKNOWN_VERSION));
  else
    _FloatingMicroSlice->setBufferSource(pointer);
  placeSubView(*_FloatingMicroSlice);
  return true;
}

bool RawMilliSlice::setFloatingMicroSlice(uint32_t imicro) const {
  // Valid numbers run from 0 to the header's microslice count minus one.
  if (imicro >= getMicrosliceNumber()) return false;
  if (_FloatingMicroSliceNumber >= 0 && static_cast<uint32_t>(_FloatingMicroSliceNumber) == imicro) return true;
  // Only words the record actually holds count, so a header that claims more cannot send the walk
  // past them.
  const uint64_t size = wordsHeld(getSliceSize());
  uint64_t at;
  uint32_t number;
  // A later microslice is reached by walking on from the current view; an earlier one restarts at
  // word 9.
  if (_FloatingMicroSliceNumber >= 0 && static_cast<uint32_t>(_FloatingMicroSliceNumber) < imicro) {
    at = static_cast<const uint32_t*>(_FloatingMicroSlice->getBuffer()) - _Buffer;
    number = static_cast<uint32_t>(_FloatingMicroSliceNumber);
  } else {
    at = kHeaderWords;
    // at is checked before its ByteCount is read, and the first microslice must end within the
    // held words.
    if (at >= size || at + microSliceSizeAt(kHeaderWords) > size) return false;
    setFloatingMicroSliceToBufferSource(_Buffer + at);
    number = 0;
    _FloatingMicroSliceNumber = 0;
  }
  while (number < imicro) {
    // Each step skips the current microslice: with microslices of 3 and 5 words, microslice 2
    // starts at 9 + 3 + 5 = 17.
    at += microSliceSizeAt(static_cast<uint32_t>(at));
    // On false, the view and its number stay on the last microslice that fit.
    if (at >= size || at + microSliceSizeAt(static_cast<uint32_t>(at)) > size) return false;
    setFloatingMicroSliceToBufferSource(_Buffer + at);
    _FloatingMicroSliceNumber = static_cast<int>(++number);
  }
  return true;
}

// ---- reading ---------------------------------------------------------------

void* RawMilliSlice::readDataFromBuffer(const void* buffer) {
  // A null buffer reads nothing and gives null.
  if (buffer == nullptr) return nullptr;
  const uint32_t* source = static_cast<const uint32_t*>(buffer);
  forgetContents();
  // The header comes first, so SliceSize is known before the rest is copied.
  writeAt(source, kHeaderWords, 0);
  const uint32_t size = getSliceSize();
  // No millislice fits a size below the header; none is taken above the
  // largest one a descriptor read takes either.
  if (size < kHeaderWords || size > rawmilli::MAXIMUM_MILLISLICE_SIZE) return nullptr;
  writeAt(source + kHeaderWords, size - kHeaderWords, kHeaderWords);
  // The word just past this millislice: SliceSize 110 gives buffer + 110, where a following record
  // would begin.
  return const_cast<uint32_t*>(source + size);
}

bool RawMilliSlice::isHeaderReadable() const {
  const uint32_t size = getSliceSize();
  return getMarker() == rawmillihdr::MILLISLICE_MARKER && size >= kHeaderWords &&
         size <= rawmilli::MAXIMUM_MILLISLICE_SIZE;
}

readDataStatus RawMilliSlice::readData(int fd) {
  if (fd < 0) return rds_error;
  // A view is filled by the base's plain read of the viewed size.
  if (!isInternalBuffer()) {
    std::printf("external buffer\n");
    return RawDAQData::readData(fd);
  }
  // Every failed read() is an error, an interrupted one included.
  PiecewiseRead piece(_fd_read_bytes, kHeaderBytes, PiecewiseRead::Interrupted::HandedBack);
  // end is the byte this call reads up to, 36 while the header is incomplete.
  std::size_t end = kHeaderBytes;
  if (piece.headerPending()) {
    if (piece.taken() == 0) forgetContents();  // a new millislice begins
    growOwnBuffer(kHeaderWords);
  } else {
    // SliceSize is checked before it sizes the buffer, so a bad header cannot ask for more than
    // 0x400000 words.
    if (!isHeaderReadable()) {
      tprintf(rawmilli::TRACE_READ_ERRORS, "no marker or size too big\n");
      return rds_error;
    }
    growOwnBuffer(getSliceSize());
    // SliceSize 110 reads up to byte 440.
    end = 4 * static_cast<std::size_t>(getSliceSize());
  }

  const PiecewiseRead::Piece got = piece.readPiece(fd, _Buffer, end);
  if (got.status == rds_error) {
    tprintf(rawmilli::TRACE_READ_ERRORS, "read returned %ld\n", static_cast<long>(got.result));
    return rds_error;
  }
  // A short read leaves the progress for the next call to resume.
  if (got.status == rds_incomplete) return rds_incomplete;
  // Checked again because this read may have just completed the header.
  if (!isHeaderReadable()) {
    tprintf(rawmilli::TRACE_READ_ERRORS, "no marker or size too big (2)\n");
    return rds_error;
  }
  return piece.statusOfRecord(getSliceSize());
}

void RawMilliSlice::tprintf(unsigned int lvl, const char* fmt, ...) const {
  va_list args;
  va_start(args, fmt);
  // The record's trace level and the line's bit, 30 for read errors, decide whether the line
  // prints.
  vtraceLine(_tlvl, lvl, fmt, args);
  va_end(args);
}

// ---- print -----------------------------------------------------------------

void RawMilliSlice::printStandard(std::ostream& out) const {
  _Header->print(out);
  out << boost::format("\n---MilliSlice---------------------------------------------size = %u words\n") % sizeofdata();
  // Only the words the record holds: a refused header may claim more.
  const uint32_t size = wordsHeld(sizeofdata());
  out << "\nMilliSlice Data RAW 32bit WORDs (converted, if required, to native endian format):";
  for (uint32_t i = 0; i < size; ++i) {
    printWord(i, false, out);
    out << " ";
  }
  out << "\nMilliSlice Data RAW 32bit Bits (converted, if required, to native endian format):";
  for (uint32_t i = 0; i < size; ++i) {
    out << "\n    ";
    printWord(i, true, out);
  }
  const uint32_t count = getMicrosliceNumber();
  out << "\n----------NumMicroSlices-------=" << count << "\n";
  // Nothing is walked when there are no microslices or when the record holds fewer words than
  // SliceSize.
  if (count == 0 || size < sizeofdata()) return;
  // A view of its own walks the microslices, so the record's floating view stays put.
  // It stops at the first microslice not wholly inside, whatever the count says.
  RawMilliSlice walker(_Buffer, kHeaderWords);
  placeSubView(walker);
  for (uint32_t i = 0; i < count && walker.setFloatingMicroSlice(i); ++i) walker.getFloatingMicroSlice()->print(out);
}

}  // namespace rawrecords
