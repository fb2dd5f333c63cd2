/*
 * Holds one microslice: a header word, a timing marker and the nanoslices after them. Nanoslices
 * are appended by addData and addNanoSlice, read from memory or a file descriptor, or simulated by
 * generate. The record keeps views on its buffer: a header at word 0, a timing marker at word 1,
 * and one floating nanoslice view that setFloatingNanoSlice moves along. setBufferSource creates
 * or rebinds these views. Until the header view exists, the size slot returns the predetermined
 * size. The header version can be set only while it is unknown.
 */
#include "RawRecords/RawMicroSlice.h"

#include <boost/format.hpp>

#include "RawRecords/FEBSimulator.h"
#include "RawRecords/IncrementalRead.h"
#include "RawRecords/RawNanoSliceHeader.h"

namespace rawrecords {

namespace {
// The words of a microslice with no nanoslices; every nanoslice offset and count below starts
// after these.
const uint32_t kEmpty = rawmicro::PREDETERMINED_MICROSLICE_SIZE;
const uint32_t kPixelsPerBoard = 32;
}  // namespace

// Every constructor ends here; the size slot starts as getPredeterminedSize until setBufferSource
// lays a header over the buffer.
RawMicroSlice::RawMicroSlice(version_t header_version, uint32_t size)
    : RawDAQData(
          0, slot_cast<RawDAQData>(&RawMicroSlice::init), slot_cast<RawDAQData>(&RawMicroSlice::getPredeterminedSize),
          slot_cast<RawDAQData>(&RawMicroSlice::setBufferSource), slot_cast<RawDAQData>(&RawMicroSlice::printStandard),
          slot_cast<RawDAQData>(&RawMicroSlice::readDataFromBuffer)),
      _HitProbability(0),
      _nanosliceVersion(rawrawrecord::RAWRECORD_UNKNOWN_VERSION),
      _microSliceHeaderVersion(header_version) {
  checkSize(size);
}

RawMicroSlice::RawMicroSlice(uint32_t size, bool resize_buffer, version_t version) : RawMicroSlice(version, size) {
  if (resize_buffer)
    resizeInternalBuffer(size);
  else
    reserveInternalBuffer(size);
  defaultConstructorFloatingSize();
}

RawMicroSlice::RawMicroSlice(const void* microslice_buffer, uint32_t size, version_t microsliceheader_version)
    : RawMicroSlice(microsliceheader_version, size) {
  reserveInternalBuffer(size);
  copy(microslice_buffer);
}

RawMicroSlice::RawMicroSlice(const RawMicroSlice& other)
    : RawDAQData(other),
      _HitProbability(other._HitProbability),
      _nanosliceVersion(other._nanosliceVersion),
      _microSliceHeaderVersion(other._microSliceHeaderVersion) {
  // Views belong to each record and start empty; the size slot, copied from the other record, goes
  // back to getPredeterminedSize until a header view exists again.
  resetViews();
  lastOperationsInDeepCopy(other);
}

RawMicroSlice& RawMicroSlice::operator=(const RawMicroSlice& other) {
  if (this == &other) return *this;
  copyBaseMembers(other);
  _HitProbability = other._HitProbability;
  _nanosliceVersion = other._nanosliceVersion;
  _microSliceHeaderVersion = other._microSliceHeaderVersion;
  resetViews();
  lastOperationsInDeepCopy(other);
  return *this;
}

RawMicroSlice::~RawMicroSlice() {}

void RawMicroSlice::resetViews() {
  _FloatingNanoSlice.reset();
  _TimingMarker.reset();
  _Header.reset();
  _function_sizeofdata = slot_cast<RawDAQData>(&RawMicroSlice::getPredeterminedSize);
}

void RawMicroSlice::checkSize(uint32_t size) {
  if (size < kEmpty)
    throw DataFormatException(
        "An external input buffer was given to the RawMicroSlice constructor that was too small "
        "(size=" +
        std::to_string(size) + ", minimum size=" + std::to_string(kEmpty) + ").");
}

// ---- buffer and version ----------------------------------------------------

bool RawMicroSlice::setBufferSource(const void* pointer) {
  // After the base moves the buffer, the record notes whether it now owns that buffer, so init and
  // readData know whether they may resize it.
  RawDAQData::setBufferSource(pointer);
  _shouldBufferBeInternal = isInternalBuffer();
  // Only an external buffer can tell the version, since its first word is the stored header; an
  // existing header view learns the version softly.
  if (!_shouldBufferBeInternal && isVersionUnknown(_microSliceHeaderVersion)) {
    _microSliceHeaderVersion = RawMicroSliceHeader::figureOutTheVersionStatic(pointer);
    if (_Header) _Header->setVersionSoft(_microSliceHeaderVersion);
  }
  // On the first binding, the header views the caller's pointer and the timing marker views the
  // word after the buffer start, and the size slot switches from the predetermined size to the
  // record's own sizeofdata.
  if (!_Header) {
    _Header.reset(new RawMicroSliceHeader(pointer, _microSliceHeaderVersion));
    _TimingMarker.reset(new RawTimingMarker(_Buffer + 1));
    _function_sizeofdata = slot_cast<RawDAQData>(&RawMicroSlice::sizeofdata);
    return true;
  }
  _Header->RawDAQData::setBufferSource(_Buffer);
  return _TimingMarker->RawDAQData::setBufferSource(_Buffer + 1);
}

bool RawMicroSlice::setVersion(version_t version) {
  // The version is write-once: a known version throws, even when the new one is equal to it.
  if (!isVersionUnknown(_microSliceHeaderVersion))
    throw DataFormatException("Cannot set MicroSlice to version " + std::to_string(version) +
                              "\n It already has been set to " + std::to_string(_microSliceHeaderVersion));
  _microSliceHeaderVersion = version;
  if (_Header) _Header->setVersionSoft(version);
  return true;
}

void RawMicroSlice::init() {
  // A record that owns its buffer shrinks or grows it back to kEmpty words, dropping any
  // nanoslices, before the header is written.
  if (_shouldBufferBeInternal) {
    resizeInternalBuffer(kEmpty);
    checkBufferInternalness();
  }
  if (isVersionUnknown(_microSliceHeaderVersion))
    _Header->initSoft();
  else
    _Header->init();
}

// ---- appending -------------------------------------------------------------

void RawMicroSlice::checkRoomFor(uint32_t nwords) const {
  // Summed in 64 bits, so a large nwords cannot wrap below the limit: a ByteCount of 100 plus 5
  // words gives 120 bytes.
  const uint64_t after = static_cast<uint64_t>(getByteCount()) + 4ull * nwords;
  if (after > rawmicro::MAXIMUM_BYTE_COUNT)
    throw DataFormatException("Cannot append " + std::to_string(nwords) +
                              " words to the MicroSlice: its ByteCount would be " + std::to_string(after) +
                              ", above the maximum " + std::to_string(rawmicro::MAXIMUM_BYTE_COUNT) + ".");
}

void RawMicroSlice::addData(const void* buffer, uint32_t nwords, bool check_mc_flag) {
  // Every check before the first change: a refused append changes nothing.
  checkRoomFor(nwords);
  // The first word of the appended data is read as a nanoslice header; an FEBStatus above 63 marks
  // the hit as simulated, but the Monte Carlo flag is set only after the append goes through.
  const bool simulated = check_mc_flag && readField(buffer, version0::nanosliceheader::FIELD_FEBStatus) > 63;
  readDataGeneral(buffer, nwords);
  checkBufferInternalness();
  // The header's ByteCount grows by four bytes per appended word, so 3 words add 12.
  _Header->addByteCount(4 * nwords);
  if (simulated) setMonteCarloFlag(true);
}

void RawMicroSlice::addNanoSlice(const void* buffer, bool check_mc_flag) {
  // A view with an unknown version reads the nanoslice's own header to learn its size, so the
  // caller does not have to give one.
  const RawNanoSlice nano(buffer, rawrawrecord::RAWRECORD_UNKNOWN_VERSION);
  addData(buffer, nano.sizeofdata(), check_mc_flag);
}

void RawMicroSlice::generate(version_t version_of_nanoslice) {
  _nanosliceVersion = version_of_nanoslice;
  setMonteCarloFlag(true);
  _TimingMarker->generate();
  // Boards run from 0 to MAXIMUM_FRONTEND_BOARDS - 1, with 32 pixels each; a pixel whose simulated
  // nanoslice is empty adds nothing.
  for (uint32_t board = 0; board < rawmicro::MAXIMUM_FRONTEND_BOARDS; ++board) {
    FEBSimulator simulator(board, _HitProbability, _nanosliceVersion);
    for (uint32_t pixel = 0; pixel < kPixelsPerBoard; ++pixel) {
      simulator.generateNanoSlice(pixel);
      if (!simulator.nonEmptyNanoSlice()) continue;
      const RawNanoSlice* hit = simulator.getLastNanoSlice();
      // A full ByteCount ends the simulation: the next hit would not fit.
      if (getByteCount() + 4ull * hit->sizeofdata() > rawmicro::MAXIMUM_BYTE_COUNT) return;
      addNanoSlice(hit->getBuffer(), true);
    }
  }
}

// ---- nanoslice walk --------------------------------------------------------

bool RawMicroSlice::areThereNanoSlices() const { return sizeofdata() > kEmpty; }

uint32_t RawMicroSlice::getNanoSliceSize() const {
  if (!areThereNanoSlices()) return 0;
  if (!_FloatingNanoSlice && !setFloatingNanoSlice(0)) return 0;
  return _FloatingNanoSlice->sizeofdata();
}

uint32_t RawMicroSlice::getNumNanoSlices() const {
  if (!areThereNanoSlices()) return 0;
  const uint32_t s = getNanoSliceSize();
  if (s == 0) throw DataFormatException("From RawMicroSlice::getNumNanoSlices. NanoSLice size is zero.");
  // Takes every nanoslice to have the first one's size: kEmpty + 12 words with 4-word nanoslices
  // gives 3, and kEmpty + 13 also gives 3, with the spare word ignored.
  return (sizeofdata() - kEmpty) / s;
}

bool RawMicroSlice::setFloatingNanoSlice(uint32_t inano) const {
  // The size is read once: this is the walk every reader of hits repeats.
  const uint32_t claimed = sizeofdata();
  if (claimed <= kEmpty) return false;
  // Only words the microslice holds: a byte count from damaged data may claim more.
  const uint64_t size = wordsHeld(claimed);
  if (size <= kEmpty) return false;
  if (!_FloatingNanoSlice) {
    if (inano == 0) return placeFirstNanoSlice(size);
    getNumNanoSlices();  // places the first view, or throws when it does not fit
  }
  const uint64_t s = _FloatingNanoSlice->sizeofdata();
  if (inano != 0 && s == 0) throw DataFormatException("From RawMicroSlice::getNumNanoSlices. NanoSLice size is zero.");
  // Also the count test: nanoslice inano ends within the claimed size.
  if (kEmpty + (inano + 1) * s > size) return false;
  // With size kEmpty + 12 and s of 4, index 2 ends exactly at the limit and is placed at kEmpty +
  // 8; index 3 would end at kEmpty + 16 and has already been refused above.
  _FloatingNanoSlice->setBufferSource(_Buffer + kEmpty + inano * s);
  placeSubView(*_FloatingNanoSlice);
  return true;
}

bool RawMicroSlice::placeFirstNanoSlice(uint64_t size) const {
  // The view learns the nanoslice version; it stands only if the first
  // nanoslice lies inside the microslice.
  const uint32_t* first = _Buffer + kEmpty;
  std::unique_ptr<RawNanoSlice> view(new RawNanoSlice(first, _nanosliceVersion));
  if (kEmpty + view->sizeofdata() > size) return false;
  _nanosliceVersion = RawNanoSlice::figureOutTheVersionStatic(first);
  _FloatingNanoSlice = std::move(view);
  placeSubView(*_FloatingNanoSlice);
  return true;
}

// ---- reading ---------------------------------------------------------------

void* RawMicroSlice::readDataFromBuffer(const void* microslice_buffer) {
  // An unknown header version is learned from the buffer's first word before any words are read.
  if (isVersionUnknown(_microSliceHeaderVersion))
    setVersion(RawMicroSliceHeader::figureOutTheVersionStatic(microslice_buffer));
  const uint32_t* source = static_cast<const uint32_t*>(microslice_buffer);
  // The read happens in two steps: the first kEmpty words land at offset 0, which gives the header
  // the byte count that sizeofdata then uses to tell how many words follow.
  readDataGeneral(source, kEmpty, 0);
  checkBufferInternalness();
  const uint32_t size = sizeofdata();
  const uint32_t rest = size > kEmpty ? size - kEmpty : 0;
  readDataGeneral(source + kEmpty, rest, kEmpty);
  checkBufferInternalness();
  // Returns the first word past this microslice, so a caller reading records in a row can continue
  // from there.
  return const_cast<uint32_t*>(source + kEmpty + rest);
}

readDataStatus RawMicroSlice::readData(int fd) {
  if (fd < 0) return rds_error;
  dropFloatingViews();
  uint32_t header = 0;
  std::size_t done = 0;
  // The header word is read alone first, because its ByteCount gives the length of the rest; any
  // status other than complete passes back unchanged.
  const readDataStatus headerStatus = readIncrementally(fd, &header, 4, done, ReadMode::UntilComplete);
  if (headerStatus != rds_complete) return headerStatus;

  const version_t streamVersion = RawMicroSliceHeader::figureOutTheVersionStatic(&header);
  // A stream version newer than the latest known is an error only when the record would adopt it;
  // a record with a known version reads on.
  if (isVersionUnknown(_microSliceHeaderVersion) && streamVersion > rawmuhdr::RAWMICROSLICE_LATEST_VERSION)
    return rds_error;
  // One header word plus ByteCount / 4 words: a ByteCount of 40 gives 11 words, 10 of them still
  // to read.
  const uint32_t n = 1 + readField(&header, version0::rawmuhdr::FIELD_ByteCount) / 4;
  // An owned buffer is sized to the microslice; a viewed one must already claim and hold all n
  // words.
  if (_shouldBufferBeInternal) {
    resizeInternalBuffer(n);
    checkBufferInternalness();
  } else if (n > sizeofdata() || wordsHeld(n) < n) {
    return rds_error;  // the viewed memory holds only the viewed microslice
  }
  _Buffer[0] = header;
  if (isVersionUnknown(_microSliceHeaderVersion)) setVersion(streamVersion);

  // The progress counter restarts for the second read, which asks for the remaining 4 * (n - 1)
  // bytes starting at word 1.
  done = 0;
  return readIncrementally(fd, _Buffer + 1, 4 * static_cast<std::size_t>(n - 1), done, ReadMode::UntilComplete);
}

// ---- print -----------------------------------------------------------------

void RawMicroSlice::printStandard(std::ostream& out) const {
  out << "----------MicroSlice----------------------------------------size=" << sizeofdata() << "\n";
  printBuffer(out, true, true, false, false, false, "\n", 4);
  if (!isVersionUnknown(_microSliceHeaderVersion)) _Header->printHeader(out);
  // A byte count below 8 leaves the timing marker outside the microslice (an
  // empty microblock's microslice is its header word alone): not read then.
  if (sizeofdata() >= kEmpty && wordsHeld(kEmpty) == kEmpty) _TimingMarker->print(out);
  // A view of its own walks the nanoslices, so the record's floating view stays
  // put; it stops at the first nanoslice not wholly inside, whatever the count says.
  std::unique_ptr<RawMicroSlice> walker;
  uint32_t count = 0;
  if (areThereNanoSlices() && wordsHeld(kEmpty + 1) > kEmpty) {
    // The walker views the same buffer with the minimum size kEmpty, which checkSize accepts, and
    // leaves its version unknown.
    walker.reset(new RawMicroSlice(_Buffer, kEmpty, rawrawrecord::RAWRECORD_UNKNOWN_VERSION));
    placeSubView(*walker);
    // A zero nanoslice size yields a count of 0 here, rather than the exception getNumNanoSlices
    // would throw.
    count = walker->getNanoSliceSize() == 0 ? 0 : walker->getNumNanoSlices();
  }
  out << "\n----------NumNanoSlices-------=" << count << "\n";
  for (uint32_t i = 0; i < count && walker->setFloatingNanoSlice(i); ++i) walker->getFloatingNanoSlice()->print(out);
}

}  // namespace rawrecords
