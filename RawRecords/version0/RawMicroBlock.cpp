/*
 * A version-0 microblock view over a word buffer: a header of h words, then one microslice.
 * pointTo re-points the base buffer. If the header and microslice views already exist it re-aims
 * them; otherwise it creates them, first growing an own buffer to h + 1 words. readWith copies
 * data in two steps, because the total size is only known once the microslice's byte count word
 * has been read. Version 0 passes h = 1 through setBufferSource and readDataFromBuffer.
 */
#include "RawRecords/version0/RawMicroBlock.h"

#include <boost/format.hpp>

namespace rawrecords {
namespace version0 {

RawMicroBlock::RawMicroBlock(version_t version)
    : RawDAQData(version, true, slot_cast<RawDAQData>(&RawMicroBlock::getPredefinedSize)) {}

RawMicroBlock::RawMicroBlock(const RawMicroBlock& other) : RawDAQData(other) {}

// Both views are reset so that the next pointTo takes its creating branch, which tests _Header,
// and builds views over this object's words.
RawMicroBlock& RawMicroBlock::operator=(const RawMicroBlock& other) {
  if (this != &other) {
    copyBaseMembers(other);
    _MicroSlice.reset();
    _Header.reset();
    lastOperationsInDeepCopy(other);
  }
  return *this;
}

RawMicroBlock::~RawMicroBlock() {}

RawMicroBlock::Ops RawMicroBlock::operations() {
  typedef RawMicroBlock B;
  return {slot_cast<RawDAQData>(&B::init), slot_cast<RawDAQData>(&B::sizeofdata),
          slot_cast<RawDAQData>(&B::printStandard), slot_cast<RawDAQData>(&B::readDataFromBuffer),
          slot_cast<RawDAQData>(&B::setBufferSource)};
}

// Needs the header view, so a buffer must have been set first.
void RawMicroBlock::init() { _Header->init(); }

uint32_t RawMicroBlock::minimalWords() const {
  // The header and the microslice header word its size is read from.
  return (_Header ? headerWords() : getPredefinedSize()) + 1;
}

// Before any view exists the size is the predefined single word. An empty microslice (ByteCount 0)
// adds nothing. For example, h = 1 and a 3-word microslice give 4.
uint32_t RawMicroBlock::sizeofdata() const {
  if (!_MicroSlice) return getPredefinedSize();
  const uint32_t h = headerWords();
  return _MicroSlice->getByteCount() == 0 ? h : h + _MicroSlice->sizeofdata();
}

bool RawMicroBlock::pointTo(const void* pointer, uint32_t h) {
  RawDAQData::setBufferSource(pointer);
  _shouldBufferBeInternal = isInternalBuffer();
  // Existing views are re-aimed: the header at word 0 and the microslice at word h.
  if (_Header) {
    _Header->setBufferSource(_Buffer);
    _MicroSlice->setBufferSource(_Buffer + h);
    placeSubView(*_MicroSlice);
    return true;
  }
  // An own buffer must hold the header and the microslice header word before views are made over
  // it. Re-pointing after the resize follows the data if it has moved.
  if (_shouldBufferBeInternal) {
    resizeInternalBuffer(h + 1);
    RawDAQData::setBufferSource(_InternalBuffer.data());
  }
  // First point: new views, with the microslice at its default size and of unknown version until
  // its word is read.
  _Header.reset(new ::rawrecords::RawMicroBlockHeader(_Buffer, _version));
  _MicroSlice.reset(
      new RawMicroSlice(_Buffer + h, rawmicro::DEFAULT_MICROSLICE_SIZE, rawrawrecord::RAWRECORD_UNKNOWN_VERSION));
  placeSubView(*_MicroSlice);
  return true;
}

void* RawMicroBlock::readWith(const void* source, uint32_t h) {
  const uint32_t* words = static_cast<const uint32_t*>(source);
  const uint32_t first = h + 1;  // header and microslice header word
  // First copy: header plus the microslice header word at offset 0, so sizeofdata can read the
  // byte count.
  readDataGeneral(words, first, 0);
  checkBufferInternalness();
  const uint32_t size = sizeofdata();
  // The rest goes in behind the first words. For h = 1 and size 4, 2 more words are copied at
  // offset 2.
  if (size > first) {
    readDataGeneral(words + first, size - first, first);
    checkBufferInternalness();
  }
  // Returns the word past what was consumed. An empty microslice gives size 1, so this is words +
  // 2.
  return const_cast<uint32_t*>(words + (size > first ? size : first));
}

bool RawMicroBlock::setMicroBlockHeader(const void* millislice_header) {
  return _Header->setAllParameters(millislice_header);
}

void RawMicroBlock::dropFloatingViews() const {
  if (_MicroSlice) _MicroSlice->dropFloatingViews();
}

bool RawMicroBlock::setMicroSlice(const void* microslice) {
  dropFloatingViews();  // new words under the microslice
  // The microslice's own length, for example ByteCount 8 gives 1 + 2 = 3 words, copied in behind
  // the header.
  const uint32_t size = 1 + readField(microslice, version0::rawmuhdr::FIELD_ByteCount) / 4;
  readDataGeneral(microslice, size, headerWords());
  checkBufferInternalness();
  return true;
}

// Dereferences both views, so it needs a buffer to have been set.
void RawMicroBlock::printStandard(std::ostream& out) const {
  const uint32_t size = sizeofdata();
  out << boost::format("\n---MicroBlock---------------------------------------------(size=%u, version=%u)\n") % size %
             _version;
  printBuffer(out, true, true, false, false, false, "\n", 4);
  const uint32_t held = wordsHeld(size);
  for (uint32_t i = 0; i < held; ++i) {
    out << " ";
    printWord(i, false, out);
    out << "\n";
  }
  _Header->print(out);
  _MicroSlice->print(out);
  printBinary(_Buffer, headerWords(), out);
}

}  // namespace version0
}  // namespace rawrecords
