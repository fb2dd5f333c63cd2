/*
 * Builds and reads a version 0 configuration block in a word buffer: a 7-word header, system
 * records packed back to back, one spare zero word and, once closed, a tail. init empties the
 * block, addSystemID appends on the spare word and close appends the tail, and each of them
 * rewrites ConfigurationBlockSize. The header view exists only after the first
 * setBufferSourceStandard. The tail view and the one floating system view are made lazily and
 * re-pointed on use. _floatingSystemIDNumber records which system the floating view sits on, with
 * -1 meaning none; setBufferSourceStandard keeps that position only when following the own buffer.
 */
#include "RawRecords/version0/RawConfigurationBlock.h"

#include <algorithm>
#include <cstdint>

namespace rawrecords {
namespace version0 {

using namespace configurationblock;

namespace {
// The public sub-record classes (the layout classes of this namespace share their names).
typedef ::rawrecords::RawConfigurationHeader Header;
typedef ::rawrecords::RawConfigurationTail Tail;
typedef ::rawrecords::RawConfigurationSystemID SystemID;
}  // namespace

RawConfigurationBlock::RawConfigurationBlock(version_t version)
    : RawDAQData(version, true, slot_cast<RawDAQData>(&RawConfigurationBlock::sizeofdataStandard)),
      _floatingSystemIDNumber(-1),
      _version_ConfigurationSystemID(rawrawrecord::RAWRECORD_UNKNOWN_VERSION),
      _version_ConfigurationTail(rawrawrecord::RAWRECORD_UNKNOWN_VERSION) {}

// The views are not copied. This record builds its own header view on its next
// setBufferSourceStandard.
RawConfigurationBlock::RawConfigurationBlock(const RawConfigurationBlock& other)
    : RawDAQData(other),
      _floatingSystemIDNumber(-1),
      _version_ConfigurationSystemID(other._version_ConfigurationSystemID),
      _version_ConfigurationTail(other._version_ConfigurationTail) {}

// Dropping all three views makes the next setBufferSourceStandard build a fresh header view
// instead of re-pointing one tied to the old contents.
RawConfigurationBlock& RawConfigurationBlock::operator=(const RawConfigurationBlock& other) {
  copyBaseMembers(other);
  _version_ConfigurationSystemID = other._version_ConfigurationSystemID;
  _version_ConfigurationTail = other._version_ConfigurationTail;
  _header.reset();
  _tail.reset();
  _floatingSystemID.reset();
  _floatingSystemIDNumber = -1;
  return *this;
}

RawConfigurationBlock::~RawConfigurationBlock() {}

// The floating view and the tail view are made with these versions, so this must run before either
// view is first made.
bool RawConfigurationBlock::setVersions() {
  _version_ConfigurationSystemID = Version_ConfigurationSystemID;
  _version_ConfigurationTail = Version_ConfigurationTail;
  return true;
}

const Header& RawConfigurationBlock::header() const {
  if (!_header) functionIsNotAllowed("", "The block has not learnt its version yet.");
  return *_header;
}

Header& RawConfigurationBlock::header() {
  if (!_header) functionIsNotAllowed("", "The block has not learnt its version yet.");
  return *_header;
}

// ---- buffers ---------------------------------------------------------------

uint32_t RawConfigurationBlock::sizeofdataStandard() const {
  // Example: init followed by one addSystemID of a 4-word record reports 12.
  return _header ? _header->getConfigurationBlockSize() : getPredefinedSize();
}

uint32_t RawConfigurationBlock::wordsInBlock() const { return wordsHeld(sizeofdata()); }

void RawConfigurationBlock::growOwnBuffer(uint32_t size) {
  resizeInternalBuffer(size);
  checkBufferInternalness();
}

// Example of a kept position: the floating view is on system 1 at word 11 of the own buffer, and
// growth moves _Buffer. The view is rebuilt at the new _Buffer + 11 and stays system 1.
bool RawConfigurationBlock::setBufferSourceStandard(const void* pointer) {
  const uint32_t* own = _InternalBuffer.empty() ? nullptr : _InternalBuffer.data();
  if (pointer == own && _InternalBuffer.size() < HEADER_SIZE) {
    // Returning to the own buffer needs the header words.
    _InternalBuffer.resize(HEADER_SIZE, 0);
    // The resize may reallocate, so both the target and the own pointer are read again.
    pointer = own = _InternalBuffer.data();
  }
  // Only the own buffer followed after it moved keeps the floating position.
  const bool followsOwnBuffer = _shouldBufferBeInternal && pointer == own;
  // The offset is in words from the old _Buffer. It must be measured before the base call below
  // replaces _Buffer; -1 means the position is dropped.
  std::ptrdiff_t offset = -1;
  // A record without words (the copy of another record) has no position to keep.
  if (followsOwnBuffer && _Buffer != nullptr && _floatingSystemIDNumber >= 0 && _floatingSystemID)
    offset = static_cast<std::ptrdiff_t>(reinterpret_cast<std::uintptr_t>(_floatingSystemID->getBuffer()) -
                                         reinterpret_cast<std::uintptr_t>(_Buffer)) /
             static_cast<std::ptrdiff_t>(sizeof(uint32_t));
  RawDAQData::setBufferSource(pointer);
  _shouldBufferBeInternal = isInternalBuffer();
  if (!_header) {
    _header.reset(new Header(pointer, _version));
    _floatingSystemIDNumber = -1;
    return true;
  }
  _header->setBufferSource(pointer);
  // A position past the spare word (index getSystemNumber()) cannot exist in the re-read header.
  if (offset < 0 || _floatingSystemIDNumber > static_cast<int>(getSystemNumber())) {
    _floatingSystemIDNumber = -1;
    return true;
  }
  return setFloatingSystemIDToBufferSource(_Buffer + offset);
}

// The header is copied first, so that ConfigurationBlockSize is read from the copied words, and
// then the rest. Example: a size of 20 copies 7 and then 13 words, and returns buffer + 20.
void* RawConfigurationBlock::readDataStandard(const void* buffer) {
  if (buffer == nullptr) return nullptr;
  const uint32_t* source = static_cast<const uint32_t*>(buffer);
  _floatingSystemIDNumber = -1;
  if (isInternalBuffer()) growOwnBuffer(HEADER_SIZE);
  readDataGeneral(source, HEADER_SIZE, 0);
  checkBufferInternalness();
  const uint32_t size = getConfigurationBlockSize();
  // A size of 7 or less copies nothing more, and reading resumes right after the header.
  if (size <= HEADER_SIZE) return const_cast<uint32_t*>(source + HEADER_SIZE);
  readDataGeneral(source + HEADER_SIZE, size - HEADER_SIZE, HEADER_SIZE);
  checkBufferInternalness();
  return const_cast<uint32_t*>(source + size);
}

// ---- building --------------------------------------------------------------

void RawConfigurationBlock::init() {
  // An external buffer is written in place and must hold at least EMPTY_SIZE words.
  _floatingSystemIDNumber = -1;
  if (isInternalBuffer()) {
    _InternalBuffer.resize(EMPTY_SIZE);
    checkBufferInternalness();
  }
  // header().init writes only the version and the start markers, so the run identity words stay as
  // they were.
  header().init();
  header().setConfigurationBlockSize(EMPTY_SIZE);
  header().setSystemNumber(0);
  _Buffer[EMPTY_SIZE - 1] = 0;  // the spare word
}

bool RawConfigurationBlock::addSystemID(const void* system_pointer) {
  if (!_header || isClosed()) return false;
  // This view over the caller's record serves only to measure it.
  const SystemID system(system_pointer, rawrawrecord::RAWRECORD_UNKNOWN_VERSION);
  const uint32_t n = system.sizeofdata();
  const uint32_t size = getConfigurationBlockSize();
  // No spare word to append on, or a size the 16-bit field cannot describe once closed.
  if (size < EMPTY_SIZE || size + n + TAIL_SIZE > LARGEST_SIZE) return false;
  const uint32_t k = getSystemNumber();
  // The new record's first word overwrites the spare word. Example: an empty block of 8 and a
  // 4-word record give at 7 and a buffer of 12. Words 7 to 10 are copied, the new spare word is
  // 11, the size becomes 12, SystemNumber becomes 1 and the floating view sits on system 0.
  const uint32_t at = size - 1;  // the spare word
  // Growing may move _Buffer, so the copy and the writes below come after it.
  if (isInternalBuffer()) growOwnBuffer(size + n);
  readDataGeneral(system_pointer, n, at);
  checkBufferInternalness();
  _Buffer[at + n] = 0;  // the new spare word
  header().setSystemNumber(k + 1);
  header().setConfigurationBlockSize(size + n);
  setFloatingSystemIDToBufferSource(_Buffer + at);
  _floatingSystemIDNumber = static_cast<int>(k);
  return true;
}

bool RawConfigurationBlock::close(bool produce_crc) {
  if (!_header || isClosed()) return false;
  const uint32_t size = getConfigurationBlockSize();
  // The first test refuses blocks below 8 words, which have no spare word. The second refuses
  // sizes the 16-bit field cannot hold.
  if (size + TAIL_SIZE < CLOSED_MINIMUM_SIZE || size + TAIL_SIZE > LARGEST_SIZE) return false;
  if (isInternalBuffer()) growOwnBuffer(size + TAIL_SIZE);
  // The size is written first because getTail places its view at the last TAIL_SIZE words of that
  // size.
  header().setConfigurationBlockSize(size + TAIL_SIZE);
  Tail* tail = getTail();
  if (tail == nullptr) return false;
  tail->init();
  if (produce_crc) tail->setCRC(calculateCheckSum(1));
  return true;
}

// ---- tail ------------------------------------------------------------------

Tail* RawConfigurationBlock::getTailConst() const {
  if (!_header) return nullptr;
  const uint32_t size = getConfigurationBlockSize();
  // A tail needs the header and the spare word before it, and words the record holds.
  if (size < CLOSED_MINIMUM_SIZE || wordsHeld(size) < size) return nullptr;
  // The view is made once and re-pointed on every call, because the size or the buffer may have
  // changed.
  if (!_tail) _tail.reset(new Tail(_version_ConfigurationTail));
  _tail->setBufferSource(_Buffer + (size - TAIL_SIZE));
  return _tail.get();
}

uint32_t RawConfigurationBlock::getMarkerLo1() const {
  const Tail* tail = getTailConst();
  return tail ? tail->getMarkerLo1() : 0;
}

uint32_t RawConfigurationBlock::getMarkerLo2() const {
  const Tail* tail = getTailConst();
  return tail ? tail->getMarkerLo2() : 0;
}

bool RawConfigurationBlock::isClosed() const {
  return getMarkerLo1() == ::rawrecords::rawconftail::MARKER_CONF &&
         getMarkerLo2() == ::rawrecords::rawconftail::MARKER_ENDD;
}

// ---- walking the system records -------------------------------------------

bool RawConfigurationBlock::setFloatingSystemIDToBufferSource(const void* buffer_pointer) const {
  if (!_floatingSystemID) {
    _floatingSystemID.reset(new SystemID(buffer_pointer, _version_ConfigurationSystemID));
    return true;
  }
  return _floatingSystemID->setBufferSource(buffer_pointer);
}

bool RawConfigurationBlock::canStand(uint64_t at, uint32_t index, uint64_t end) const {
  if (index == getSystemNumber()) return at < end;  // the append slot: the spare word
  // Identifier word and name header, then the characters the name header claims.
  if (at + 2 > end) return false;
  // A system record spans its identifier word plus the name record, whose Size counts the name's
  // own header word. Example: at 7 with a name Size of 3 needs 7 + 1 + 3 = 11 <= end.
  return at + 1 + readField(_Buffer + at + 1, rawconfname::FIELD_Size) <= end;
}

bool RawConfigurationBlock::setFloatingSystemID(uint32_t isysid) const {
  if (!_header) return false;
  if (_floatingSystemIDNumber >= 0 && static_cast<uint32_t>(_floatingSystemIDNumber) == isysid) return true;
  const uint64_t end = wordsInBlock();
  uint64_t at;
  uint32_t number;
  // The walk only goes forward. A target ahead of the current position resumes from it; any other
  // target restarts at system 0, right after the header.
  if (_floatingSystemIDNumber >= 0 && static_cast<uint32_t>(_floatingSystemIDNumber) < isysid) {
    at = static_cast<const uint32_t*>(_floatingSystemID->getBuffer()) - _Buffer;
    number = static_cast<uint32_t>(_floatingSystemIDNumber);
  } else {
    // The position is cleared before the first check, so a block too short for system 0 is left
    // with no position.
    _floatingSystemIDNumber = -1;
    at = HEADER_SIZE;
    if (!canStand(at, 0, end)) return false;
    setFloatingSystemIDToBufferSource(_Buffer + at);
    number = 0;
    _floatingSystemIDNumber = 0;
  }
  // Example: walking to target 2 from scratch with name Sizes of 3 and 2 visits word 7, then 11,
  // then 14, and ends on number 2.
  while (number < isysid) {
    if (at + 2 > end) return false;
    const uint64_t next = at + 1 + readField(_Buffer + at + 1, rawconfname::FIELD_Size);
    if (!canStand(next, number + 1, end)) return false;
    setFloatingSystemIDToBufferSource(_Buffer + next);
    at = next;
    _floatingSystemIDNumber = static_cast<int>(++number);
  }
  return true;
}

SystemID* RawConfigurationBlock::getSystemIDConstWithInput(uint32_t isystem) const {
  // Null comes back only when the walk reached no system at all. A walk that stops early leaves
  // the view on the last system it reached.
  setFloatingSystemID(isystem);
  return floatingSystemID();
}

SystemID* RawConfigurationBlock::floatingSystemID() const {
  return _floatingSystemIDNumber >= 0 ? _floatingSystemID.get() : nullptr;
}

}  // namespace version0
}  // namespace rawrecords
