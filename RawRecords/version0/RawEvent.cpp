/*
 * Implements version 0 of a raw event as one word buffer with sub-views pointed into it. A header
 * view sits at the start and a trigger view right after it; data blocks follow in sequence, and a
 * tail view sits near the end. Re-pointing checks markers and sizes before placing each view, and
 * a view that fails is dropped. Building runs init, setTrigger if a trigger is wanted,
 * addDataBlock once per block, close, and nextEvent to reuse the trigger. The last word of an
 * event being built is kept in reserve, and each block, and finally the tail, is written over it.
 */
#include "RawRecords/version0/RawEvent.h"

#include <boost/format.hpp>

#include "RawRecords/RawEvent.h"

namespace rawrecords {

// An unknown event version is passed back as is. Otherwise a header record of that version is
// built only to ask which tail version it pairs with.
version_t getTailVersion(version_t event_version) {
  if (event_version == rawrawrecord::RAWRECORD_UNKNOWN_VERSION) return event_version;
  const ::rawrecords::RawEventHeader header(event_version);
  return header.getTailVersion();
}

// Gives 0 words when no tail version is known, else the word count of a tail record of that
// version.
uint32_t getTailSize(version_t event_version) {
  const version_t tail = getTailVersion(event_version);
  if (tail == rawrawrecord::RAWRECORD_UNKNOWN_VERSION) return 0;
  const ::rawrecords::RawEventTail record(tail);
  return record.sizeofdata();
}

namespace version0 {

namespace {
const ::rawrecords::RawField& kHeaderMarkerLeft = raweventhdr::FIELD_MarkerLeft;
const ::rawrecords::RawField& kHeaderMarkerRight = raweventhdr::FIELD_MarkerRight;
}  // namespace

// Slots start bound to this version's own methods. A value of -1 in _FloatingDataBlockNumber means
// no floating block is placed. The trigger and data-block versions stay unknown until a trigger or
// the first block supplies them, while the tail size is fixed here from the event version.
RawEvent::RawEvent(version_t version)
    : RawDAQData(version, true, slot_cast<RawDAQData>(&RawEvent::sizeofdata)),
      _function_close(&RawEvent::close),
      _function_nextEvent(&RawEvent::nextEvent),
      _function_setTrigger2(&RawEvent::setTrigger),
      _FloatingDataBlockNumber(-1),
      _triggerVersion(rawrawrecord::RAWRECORD_UNKNOWN_VERSION),
      _datablockVersion(rawrawrecord::RAWRECORD_UNKNOWN_VERSION),
      _mcFlag(rawevent::MC_FLAG_UNKNOWN),
      _mcFlagBool(false),
      _tailSize(getTailSize(version)) {}

// Copies the slots, versions, flag state and tail size. The sub-view pointers are left
// default-constructed and the floating number at -1, so the copy holds no views into the source's
// words.
RawEvent::RawEvent(const RawEvent& other)
    : RawDAQData(other),
      _function_close(other._function_close),
      _function_nextEvent(other._function_nextEvent),
      _function_setTrigger2(other._function_setTrigger2),
      _FloatingDataBlockNumber(-1),
      _triggerVersion(other._triggerVersion),
      _datablockVersion(other._datablockVersion),
      _mcFlag(other._mcFlag),
      _mcFlagBool(other._mcFlagBool),
      _tailSize(other._tailSize) {}

// Every sub-view is dropped before the base members are copied, so none is left pointing at the
// previous buffer.
RawEvent& RawEvent::operator=(const RawEvent& other) {
  _Header.reset();
  _Tail.reset();
  _Trigger.reset();
  _FloatingDataBlock.reset();
  _FloatingDataBlockNumber = -1;
  copyBaseMembers(other);
  _function_close = other._function_close;
  _function_nextEvent = other._function_nextEvent;
  _function_setTrigger2 = other._function_setTrigger2;
  _triggerVersion = other._triggerVersion;
  _datablockVersion = other._datablockVersion;
  _mcFlag = other._mcFlag;
  _mcFlagBool = other._mcFlagBool;
  _tailSize = other._tailSize;
  return *this;
}

RawEvent::~RawEvent() {}

// Const because walking code, itself const, clears the cached position; it also clears the
// position cached inside the floating block.
void RawEvent::dropFloatingViews() const {
  _FloatingDataBlockNumber = -1;
  if (_FloatingDataBlock) _FloatingDataBlock->dropFloatingViews();
}

// ---- pointing --------------------------------------------------------------

void RawEvent::growOwnBuffer(uint32_t n) {
  // Does nothing when the event reads an outside buffer. Only an own buffer is resized, and the
  // internal flag is refreshed afterwards.
  if (!_shouldBufferBeInternal) return;
  resizeInternalBuffer(n);
  checkBufferInternalness();
}

// When re-pointing at its own buffer while that holds fewer than kBuilderWords, the buffer is
// grown first and its pointer re-read, since resizing may move the storage.
void RawEvent::pointHeader(const void* words) {
  if (words != nullptr && words == _InternalBuffer.data() && _InternalBuffer.size() < kBuilderWords) {
    // The header view must stand on words of its own.
    resizeInternalBuffer(kBuilderWords);
    words = _InternalBuffer.data();
  }
  RawDAQData::setBufferSource(words);  // a move forgets the floating position
  // Recorded after the move, so later growOwnBuffer calls know whether the words are this event's
  // own.
  _shouldBufferBeInternal = isInternalBuffer();
  // An existing header view is re-pointed rather than rebuilt, so it keeps its version.
  if (_Header)
    _Header->setBufferSource(words);
  else
    _Header.reset(new ::rawrecords::RawEventHeader(words, _version));
  placeSubView(*_Header);
}

// A new trigger view learns its version from the words given, while a reused one keeps its
// version. Only a trigger at the position after the header in this event's buffer is registered as
// a sub-view. Always returns true.
bool RawEvent::setTriggerPointer(const void* words) {
  if (_Trigger) {
    _Trigger->setBufferSource(words);
  } else {
    _triggerVersion = ::rawrecords::RawTrigger::figureOutTheVersionStatic(words);
    _Trigger.reset(new ::rawrecords::RawTrigger(words, _triggerVersion));
  }
  if (words == _Buffer + kHeaderWords) placeSubView(*_Trigger);
  return true;
}

bool RawEvent::placeTrigger(bool place_trigger) {
  // The trigger's sub-records read their versions from all its words. A
  // version the trigger record refuses is no trigger, for a view made here
  // and for one re-pointed here alike.
  const uint32_t* words = _Buffer + kHeaderWords;
  // Short-circuit order matters here. The minimum trigger length is checked against the held words
  // before any trigger word is read for its version. The full triggerSize is checked only once a
  // view exists to report it. Any failure, including a full trigger too long after pointing, drops
  // the view.
  if (place_trigger && kHeaderWords + kTriggerWords <= heldSize() &&
      ::rawrecords::RawTrigger::isVersionAccepted(::rawrecords::RawTrigger::figureOutTheVersionStatic(words))) {
    setTriggerPointer(words);
    if (kHeaderWords + triggerSize() <= heldSize()) return true;
  }
  _Trigger.reset();
  return false;
}

// Sizes are widened to 64 bits so the sum cannot wrap. The tail sits just before the last word:
// with 40 held words and a 4-word tail, at is 35, the tail fills words 35 to 38 and word 39
// follows it.
bool RawEvent::tailPlace(uint32_t& at) const {
  const uint64_t size = heldSize();
  const uint64_t first = kHeaderWords + triggerSize();
  if (size < first + _tailSize + 1) return false;
  at = static_cast<uint32_t>(size - _tailSize - 1);
  return true;
}

void RawEvent::placeTail(uint32_t at) {
  if (_Tail)
    _Tail->setBufferSource(_Buffer + at);
  else
    _Tail.reset(new ::rawrecords::RawEventTail(_Buffer + at, getTailVersion(_version)));
  placeSubView(*_Tail);
}

// Looks for a tail only once a trigger was found. It always reports success, so callers learn what
// was found from the views themselves.
bool RawEvent::setBufferSource(const void* words) {
  pointHeader(words);
  _FloatingDataBlockNumber = -1;
  if (tryToSetTrigger()) tryToSetTail();
  return true;
}

bool RawEvent::tryToSetTrigger() {
  using ::rawrecords::rawtriggerheader::TRIGGER_DELIMITER;
  const uint32_t size = heldSize();
  // The delimiter is read only after the header and trigger header are known to fit in the held
  // words.
  const bool found = readField(_Buffer, kHeaderMarkerLeft) == ::rawrecords::raweventhdr::Marker_value[0] &&
                     readField(_Buffer, kHeaderMarkerRight) == ::rawrecords::raweventhdr::Marker_value[1] &&
                     !isVersionUnknown() && kHeaderWords + kTriggerHeaderWords <= size &&
                     readField(_Buffer + kHeaderWords, triggerheader::FIELD_Delimiter) == TRIGGER_DELIMITER;
  // Called even when nothing matched, so a trigger view left from an earlier buffer is dropped.
  return placeTrigger(found);
}

bool RawEvent::tryToSetTail() {
  using ::rawrecords::raweventtail::Marker_value;
  uint32_t at = 0;
  // Without a trigger there is no known end of the front part, so no tail is sought.
  if (!_Trigger || !tailPlace(at)) return false;
  const uint32_t* tail = _Buffer + at;
  // All three tail markers must match at the computed place; otherwise the tail view is left as it
  // was.
  if (readField(tail, raweventtail::FIELD_Marker) != Marker_value[0] ||
      readField(tail, raweventtail::FIELD_MarkerLeft) != Marker_value[1] ||
      readField(tail, raweventtail::FIELD_MarkerRight) != Marker_value[2])
    return false;
  placeTail(at);
  return true;
}

::rawrecords::RawEventTail* RawEvent::getTail() {
  // Re-places an existing tail view on every call, since the buffer may have grown or moved since
  // it was pointed. No tail view, or too few words, gives nullptr.
  uint32_t at = 0;
  if (!_Tail || !tailPlace(at)) return nullptr;
  placeTail(at);
  return _Tail.get();
}

// ---- building --------------------------------------------------------------

void RawEvent::init() {
  // An empty event is the builder words plus any trigger. The tail view made here is unpointed and
  // gets placed at close.
  const uint32_t size = kBuilderWords + triggerSize();
  growOwnBuffer(size);
  if (_Trigger) _Trigger->init();
  if (!_Tail) _Tail.reset(new ::rawrecords::RawEventTail(getTailVersion(_version)));
  header().init();
  header().setEventSize(size);
  _FloatingDataBlockNumber = -1;
}

// The trigger is first viewed in the caller's words only to learn its size. It is then copied to
// just after the header and viewed again there.
bool RawEvent::setTrigger(const void* trigger_words) {
  setTriggerPointer(trigger_words);
  const uint32_t size = triggerSize();
  header().setEventSize(kBuilderWords + size);
  // Growing may move the own buffer; the re-point may then drop the view on
  // the caller's trigger, whose size is known by now.
  growOwnBuffer(kBuilderWords + size);
  readDataGeneral(trigger_words, size, kHeaderWords);
  checkBufferInternalness();
  return setTriggerPointer(_Buffer + kHeaderWords);
}

bool RawEvent::addDataBlock(const void* block) {
  // The block's own header, read with the data-block version learnt so far, supplies its size.
  const ::rawrecords::RawDataBlockHeader header(block, _datablockVersion);
  return addDataBlock(block, header.getDataSize());
}

bool RawEvent::addDataBlock(const void* block, uint32_t size) {
  // The reserved word must lie after the trigger: a damaged size takes nothing.
  if (sizeofdata() < kBuilderWords + triggerSize()) return false;
  // Example: with sizeofdata at 20, the reserved word is 19. A 6-word block is written to words 19
  // to 24, the size becomes 26, and word 25 is zeroed as the new reserved word.
  const uint32_t reserved = sizeofdata() - 1;
  // Raised before the copy, so the growOwnBuffer(sizeofdata()) below already counts the block.
  header().addEventSize(size);
  header().advanceDataBlockNumber();
  readDataGeneral(block, size, reserved);
  checkBufferInternalness();
  // The word after the block is the reserved word again, held like the others.
  growOwnBuffer(sizeofdata());
  // Only an own buffer is written here; an outside buffer is left untouched.
  if (_shouldBufferBeInternal) _Buffer[sizeofdata() - 1] = 0;
  return setAppropriateMCFlag(block);
}

// The first block fixes both the Monte Carlo flag and the data-block version for the event. Every
// later call only copies that stored flag into the event header, so a block with a different flag
// changes nothing.
bool RawEvent::setAppropriateMCFlag(const void* block) {
  if (_mcFlag == rawevent::MC_FLAG_UNKNOWN) {
    const ::rawrecords::RawDataBlockHeader header(block, _datablockVersion);
    _mcFlagBool = header.getMonteCarloFlag();
    _datablockVersion = static_cast<version_t>(header.getVersion());
    _mcFlag = 1;
  }
  return header().setMonteCarloFlag(_mcFlagBool);
}

bool RawEvent::close(bool add_checksum) {
  // The tail overwrites the reserved word at n-1 and the event grows by the tail size. For
  // example, n of 26 with a 4-word tail gives 30 words, the tail in words 25 to 28, and word 29
  // last, where tailPlace finds it again. The CRC flag is set before addCheckSum runs.
  if (!_Tail) _Tail.reset(new ::rawrecords::RawEventTail(getTailVersion(_version)));
  const uint32_t n = sizeofdata();
  const uint32_t tail = _Tail->sizeofdata();
  // The reserved word must lie after the trigger: a damaged size closes nothing.
  if (n < kBuilderWords + triggerSize()) return false;
  const uint32_t m = n + tail;
  header().setEventSize(m);
  growOwnBuffer(m);
  placeTail(n - 1);
  _Tail->init();
  _Tail->setEventNumberLo(header().getEventNumberLo());
  _Tail->setEventNumberHi(header().getEventNumberHi());
  _Tail->setEventSize(m);
  if (add_checksum) {
    header().setCRCCalculationUsed(true);
    addCheckSum();
  }
  return true;
}

// Keeps the trigger words and starts the next event with no blocks, numbered one on from this one.
bool RawEvent::nextEvent() {
  header().advanceEventNumber();
  header().setDataBlockNumber(0);
  header().setEventSize(kBuilderWords + triggerSize());
  _FloatingDataBlockNumber = -1;
  return true;
}

// ---- walking ---------------------------------------------------------------

bool RawEvent::blockFits(uint64_t at) const {
  // A block must hold at least its own header words, so each walking step advances by at least
  // kDataBlockHeaderWords and a zero size cannot stall the walk. The 64-bit sums keep at plus
  // words from wrapping.
  const uint64_t size = heldSize();
  if (at + kDataBlockHeaderWords > size) return false;
  const uint64_t words = readField(_Buffer + at, datablockheader::FIELD_DataSize);
  return words >= kDataBlockHeaderWords && at + words <= size;
}

// Created once with the data-block version known at that moment; afterwards it is only moved from
// block to block.
bool RawEvent::setFloatingDataBlockToBufferSource(const void* words) const {
  if (_FloatingDataBlock)
    _FloatingDataBlock->setBufferSource(words);
  else
    _FloatingDataBlock.reset(new ::rawrecords::RawDataBlock(words, _datablockVersion, DEFAULT_DATABLOCK_SIZE));
  placeSubView(*_FloatingDataBlock);
  return true;
}

bool RawEvent::setFloatingDataBlock(uint32_t n) const {
  // n counts from 0 and must be below the header's block count. Asking for the cached number
  // returns at once.
  if (n >= header().getDataBlockNumber()) return false;
  if (_FloatingDataBlockNumber >= 0 && static_cast<uint32_t>(_FloatingDataBlockNumber) == n) return true;
  uint64_t at;
  // Walks forward from the cached block when it lies before n; otherwise it restarts from the
  // first block after the trigger. A step that does not fit stops the walk, leaving the view and
  // number on the last block that fit.
  if (_FloatingDataBlockNumber >= 0 && static_cast<uint32_t>(_FloatingDataBlockNumber) < n) {
    at = static_cast<const uint32_t*>(_FloatingDataBlock->getBuffer()) - _Buffer;
  } else {
    at = kHeaderWords + triggerSize();
    if (!blockFits(at)) return false;
    setFloatingDataBlockToBufferSource(_Buffer + at);
    _FloatingDataBlockNumber = 0;
  }
  while (static_cast<uint32_t>(_FloatingDataBlockNumber) < n) {
    at += readField(_Buffer + at, datablockheader::FIELD_DataSize);
    if (!blockFits(at)) return false;
    setFloatingDataBlockToBufferSource(_Buffer + at);
    ++_FloatingDataBlockNumber;
  }
  return true;
}

// ---- reading and printing --------------------------------------------------

void* RawEvent::readDataFromBuffer(const void* source) {
  // The header is copied first so its event size can be read from the source, and the rest of the
  // event follows. The bound slot then re-points trigger and tail on the words now held. The
  // return points just past the event, for example 30 words after source for a 30-word event.
  if (source == nullptr) return nullptr;
  const uint32_t* words = static_cast<const uint32_t*>(source);
  growOwnBuffer(kBuilderWords);
  readDataGeneral(words, kHeaderWords, 0);
  checkBufferInternalness();
  const uint32_t size = readField(words, raweventhdr::FIELD_EventSize);
  // A size below the header's own words names no event: only the header came.
  if (size < kHeaderWords) return nullptr;
  readDataGeneral(words + kHeaderWords, size - kHeaderWords, kHeaderWords);
  checkBufferInternalness();
  // Trigger and tail as the version finds them in the words now held.
  const RepointSlot repoint = _function_setBufferSource;  // a local copy keeps GCC 12 quiet
  (this->*repoint)(_Buffer);
  return const_cast<uint32_t*>(words + size);
}

// When the held words cover the claimed size, printing goes through a separate view of the same
// words. Walking the blocks then moves that view's floating block, not this event's.
void RawEvent::printStandard(std::ostream& out) const {
  out << boost::format("---RawEvent---------------------------------------------size = %u\n") % sizeofdata();
  printBuffer(out, true, true, false, false, false, "\n", 4);
  if (heldSize() < sizeofdata()) {
    // The size claims more than the event holds: no view walks past its words.
    header().print(out);
    out << "There is no trigger right now\n";
    return;
  }
  const ::rawrecords::RawEvent view(_Buffer, _version);
  view.getHeader()->print(out);
  // Both this event's trigger and the view's must exist before anything past the header is
  // printed; a block that cannot be placed ends the listing.
  if (!_Trigger || !view.getTrigger()) {
    out << "There is no trigger right now\n";
    return;
  }
  view.getTrigger()->print(out);
  const uint32_t blocks = view.getDataBlockNumber();
  out << "Number of datablocks=" << blocks << "\n";
  for (uint32_t i = 0; i < blocks; ++i) {
    if (!view.setFloatingDataBlock(i)) break;
    view.getFloatingDataBlock()->print(out);
  }
}

}  // namespace version0
}  // namespace rawrecords
