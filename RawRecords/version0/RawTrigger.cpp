/*
 * Implements the version-0 trigger as five sub-record views, header, time, timing marker, range
 * and mask, laid end to end over one 20-word buffer. The first setBufferSource call lays the views
 * through layViews, growing the trigger's own buffer word by word inside a 50-word reservation;
 * later calls re-point the same views in the same order. Copying in goes view by view or, from a
 * raw buffer, in two steps; reading a descriptor takes one read into a 512-byte scratch, copies at
 * most 80 bytes and then judges the result. Until the version is known, the slots are bound to
 * refusing methods.
 */
#include "RawRecords/version0/RawTrigger.h"

#include <algorithm>
#include <boost/format.hpp>
#include <cstring>

#include "RawRecords/IncrementalRead.h"

namespace rawrecords {
namespace version0 {

namespace {
const char kNotLearnt[] = "The trigger has not learnt its version yet.";
}  // namespace

// Starts with no views: _size is 1 and every sub-record version is RAWRECORD_UNKNOWN_VERSION.
RawTrigger::RawTrigger(version_t version)
    : RawDAQData(version, true),
      _function_setTriggerHeader(&RawTrigger::copyInBeforeVersionKnown<::rawrecords::RawTriggerHeader>),
      _function_setTriggerTimingMarker(&RawTrigger::copyInBeforeVersionKnown<::rawrecords::RawTriggerTimingMarker>),
      _function_setTriggerRange(&RawTrigger::copyInBeforeVersionKnown<::rawrecords::RawTriggerRange>),
      _function_setTriggerTime(&RawTrigger::copyInBeforeVersionKnown<::rawrecords::RawTriggerTime>),
      _function_setTriggerMask(&RawTrigger::copyInBeforeVersionKnown<::rawrecords::RawTriggerMask>),
      _function_getTriggerStart(&RawTrigger::getStartBeforeVersionKnown),
      _function_setTriggerStart(&RawTrigger::setStartBeforeVersionKnown),
      _function_readDataFromFileDescriptor(&RawTrigger::readDataFromFileDescriptorUnknownVersion),
      _size(1),
      _version_TriggerTimingMarker(rawrawrecord::RAWRECORD_UNKNOWN_VERSION),
      _version_TriggerRange(rawrawrecord::RAWRECORD_UNKNOWN_VERSION),
      _version_TriggerTime(rawrawrecord::RAWRECORD_UNKNOWN_VERSION),
      _version_TriggerMask(rawrawrecord::RAWRECORD_UNKNOWN_VERSION) {}

// The five views are left out of the list and stay null in the new trigger, so its next
// setBufferSource lays fresh ones.
RawTrigger::RawTrigger(const RawTrigger& other)
    : RawDAQData(other),
      _function_setTriggerHeader(other._function_setTriggerHeader),
      _function_setTriggerTimingMarker(other._function_setTriggerTimingMarker),
      _function_setTriggerRange(other._function_setTriggerRange),
      _function_setTriggerTime(other._function_setTriggerTime),
      _function_setTriggerMask(other._function_setTriggerMask),
      _function_getTriggerStart(other._function_getTriggerStart),
      _function_setTriggerStart(other._function_setTriggerStart),
      _function_readDataFromFileDescriptor(other._function_readDataFromFileDescriptor),
      _size(other._size),
      _version_TriggerTimingMarker(other._version_TriggerTimingMarker),
      _version_TriggerRange(other._version_TriggerRange),
      _version_TriggerTime(other._version_TriggerTime),
      _version_TriggerMask(other._version_TriggerMask) {}

RawTrigger& RawTrigger::operator=(const RawTrigger& other) {
  // Resetting deletes each owned view here, before copyBaseMembers replaces the words they were
  // laid over.
  _Header.reset();
  _Time.reset();
  _Marker.reset();
  _Range.reset();
  _Mask.reset();
  copyBaseMembers(other);
  _function_setTriggerHeader = other._function_setTriggerHeader;
  _function_setTriggerTimingMarker = other._function_setTriggerTimingMarker;
  _function_setTriggerRange = other._function_setTriggerRange;
  _function_setTriggerTime = other._function_setTriggerTime;
  _function_setTriggerMask = other._function_setTriggerMask;
  _function_getTriggerStart = other._function_getTriggerStart;
  _function_setTriggerStart = other._function_setTriggerStart;
  _function_readDataFromFileDescriptor = other._function_readDataFromFileDescriptor;
  _size = other._size;
  _version_TriggerTimingMarker = other._version_TriggerTimingMarker;
  _version_TriggerRange = other._version_TriggerRange;
  _version_TriggerTime = other._version_TriggerTime;
  _version_TriggerMask = other._version_TriggerMask;
  return *this;
}

RawTrigger::~RawTrigger() {}

// One refusing template serves all five sub-record types.
template <class Sub>
bool RawTrigger::copyInBeforeVersionKnown(const Sub&) {
  return functionIsNotAllowed("", kNotLearnt);
}

uint64_t RawTrigger::getStartBeforeVersionKnown() const { return functionIsNotAllowed("", kNotLearnt); }

bool RawTrigger::setStartBeforeVersionKnown(uint64_t) { return functionIsNotAllowed("", kNotLearnt); }

// ---- layout ----------------------------------------------------------------

bool RawTrigger::setBufferSource(const void* pointer) {
  RawDAQData::setBufferSource(pointer);
  // Whether the trigger works on its own words is decided afresh at each call.
  _shouldBufferBeInternal = isInternalBuffer();
  // With no views yet, this call lays them instead of re-pointing.
  if (!_Header) return layViews();
  if (_shouldBufferBeInternal && _InternalBuffer.size() < _size) {
    // A trigger that began as a view has no own words yet.
    resizeInternalBuffer(_size);
    RawDAQData::setBufferSource(_InternalBuffer.data());
  }
  // Order matches layViews: each call returns the address past its record, so the header starts at
  // word 0, time at 6, marker at 11, range at 15 and mask at 16.
  const void* next = setBufferSourceGeneral(*_Header, _Buffer);
  next = setBufferSourceGeneral(*_Time, next);
  next = setBufferSourceGeneral(*_Marker, next);
  next = setBufferSourceGeneral(*_Range, next);
  // The mask is last, so only its own base re-point is needed.
  return _Mask->RawDAQData::setBufferSource(next);
}

bool RawTrigger::layViews() {
  if (_shouldBufferBeInternal) {
    // The views keep the addresses computed below: the own buffer must not
    // move while they are laid.
    reserveInternalBuffer(rawtrigger::RAWTRIGGER_MAXIMUM_SIZE);
    // One word so _Buffer points into the own buffer before the header view is made on it.
    growOwnBuffer(1);
  }
  // The header takes the trigger's version; the other views take their sub-record versions.
  _Header.reset(new ::rawrecords::RawTriggerHeader(_Buffer, _version));
  _size = _Header->sizeofdata();
  // Keeps one word past the laid views so the next view's start lies inside the buffer: after the
  // 6-word header the buffer holds 7 words and the time view starts at word 6.
  growOwnBuffer(_size + 1);
  _Time.reset(new ::rawrecords::RawTriggerTime(_Buffer + _size, _version_TriggerTime));
  _size += _Time->sizeofdata();
  growOwnBuffer(_size + 1);
  _Marker.reset(new ::rawrecords::RawTriggerTimingMarker(_Buffer + _size, _version_TriggerTimingMarker));
  _size += _Marker->sizeofdata();
  growOwnBuffer(_size + 1);
  _Range.reset(new ::rawrecords::RawTriggerRange(_Buffer + _size, _version_TriggerRange));
  _size += _Range->sizeofdata();
  growOwnBuffer(_size + 1);
  _Mask.reset(new ::rawrecords::RawTriggerMask(_Buffer + _size, _version_TriggerMask));
  _size += _Mask->sizeofdata();
  // The last call trims to exactly _size, 20 words.
  growOwnBuffer(_size);
  return true;
}

void RawTrigger::growOwnBuffer(uint32_t words) {
  // A trigger viewing outside words never resizes.
  if (!_shouldBufferBeInternal) return;
  resizeInternalBuffer(words);
  RawDAQData::setBufferSource(_InternalBuffer.data());  // the same address: the words were reserved
}

// Needs the views laid; calls each view's init in buffer order.
void RawTrigger::init() {
  _Header->init();
  _Time->init();
  _Marker->init();
  _Range->init();
  _Mask->init();
}

// ---- copying in ------------------------------------------------------------

void* RawTrigger::readDataFromBuffer(const void* source) {
  // A null source copies nothing and returns null.
  if (source == nullptr) return nullptr;
  const uint32_t* words = static_cast<const uint32_t*>(source);
  const uint32_t header = _Header->sizeofdata();
  // Header words first, then the rest at offset header, each followed by checkBufferInternalness:
  // with a 6-word header, 6 words then 14.
  readDataGeneral(words, header, 0);
  checkBufferInternalness();
  readDataGeneral(words + header, sizeofdata() - header, header);
  checkBufferInternalness();
  // Returns the address just past the 20 words read.
  return const_cast<uint32_t*>(words + sizeofdata());
}

bool RawTrigger::setTriggerHeader(const ::rawrecords::RawTriggerHeader& header) {
  // Copies the given header's words into the header view; this and the four setters below always
  // report true.
  _Header->readData(header.getBuffer());
  return true;
}

bool RawTrigger::setTriggerTimingMarker(const ::rawrecords::RawTriggerTimingMarker& marker) {
  _Marker->readData(marker.getBuffer());
  return true;
}

bool RawTrigger::setTriggerRange(const ::rawrecords::RawTriggerRange& range) {
  _Range->readData(range.getBuffer());
  return true;
}

bool RawTrigger::setTriggerTime(const ::rawrecords::RawTriggerTime& time) {
  _Time->readData(time.getBuffer());
  return true;
}

bool RawTrigger::setTriggerMask(const ::rawrecords::RawTriggerMask& mask) {
  _Mask->readData(mask.getBuffer());
  return true;
}

// The trigger start lives in the timing marker's base-clock field.
uint64_t RawTrigger::getTriggerStart() const { return _Marker->getTriggerStart_baseClock(); }

bool RawTrigger::setTriggerStart(uint64_t value) { return _Marker->setTriggerStart_baseClock(value); }

// ---- reading from a descriptor ---------------------------------------------

readDataStatus RawTrigger::judgeRead(const Scratch& scratch, std::size_t bytes) {
  // The delimiter is checked first; then only exactly 80 bytes (20 words times 4) count as
  // complete, so 79 or 84 bytes are an error.
  if (readField(scratch.data(), triggerheader::FIELD_Delimiter) != rawtriggerheader::TRIGGER_DELIMITER)
    return rds_error;
  return bytes == kWords * 4 ? rds_complete : rds_error;
}

void RawTrigger::takeRead(const Scratch& scratch, std::size_t bytes) {
  // A short read fills only its bytes; the remaining words keep their former values.
  std::memcpy(_Buffer, scratch.data(), std::min<std::size_t>(bytes, kWords * 4));
}

readDataStatus RawTrigger::readDataFromFileDescriptor(int fd) {
  // Refuses a negative descriptor or a trigger without views.
  if (fd < 0 || !_Header) return rds_error;
  Scratch scratch{};
  std::size_t done = 0;
  // One read: a trigger comes whole or not at all.
  if (readIncrementally(fd, scratch.data(), sizeof scratch, done, ReadMode::OneRead) == rds_error) return rds_error;
  // The words are overwritten before the verdict, so an error still leaves what was read in place.
  takeRead(scratch, done);
  return judgeRead(scratch, done);
}

readDataStatus RawTrigger::readDataFromFileDescriptorUnknownVersion(int fd) {
  if (fd < 0) return rds_error;
  Scratch scratch{};
  std::size_t done = 0;
  if (readIncrementally(fd, scratch.data(), sizeof scratch, done, ReadMode::OneRead) == rds_error) return rds_error;
  if (isInternalBuffer()) {
    // An own buffer is grown to 20 words first so takeRead has room for a whole trigger.
    resizeInternalBuffer(kWords);
    RawDAQData::setBufferSource(_InternalBuffer.data());
  }
  takeRead(scratch, done);
  // Learns the version from word 0 (a refused one throws) and lays the views;
  // the trigger keeps them whatever the verdict.
  setBufferSourceUnknownVersion(_Buffer);
  // The verdict rules on the scratch copy, as in readDataFromFileDescriptor.
  return judgeRead(scratch, done);
}

// ---- print -----------------------------------------------------------------

void RawTrigger::printStandard(std::ostream& out) const {
  // Prints a banner, each view in buffer order, then a closing banner.
  out << boost::format("---RawTrigger version %d... Size=%d\n") % _version % sizeofdata();
  _Header->print(out);
  _Time->print(out);
  _Marker->print(out);
  _Range->print(out);
  _Mask->print(out);
  out << boost::format("---END OF RawTrigger version %d... Size=%d\n") % _version % sizeofdata();
}

}  // namespace version0
}  // namespace rawrecords
