/*
 * One microslice header word. DataPresent, MonteCarloFlag, Version, Timeout and ByteCount are read
 * and written at fixed bits. Extra and Status go through slots that start bound to refusals.
 * operations() yields the version-0 row, where Extra is real and Status still refuses, and bindOps
 * installs a chosen row's base and family slots together. init writes a fresh word: zeroed, byte
 * count reset, then the version bits.
 */
#include "RawRecords/version0/RawMicroSliceHeader.h"

#include <boost/format.hpp>

namespace rawrecords {
namespace version0 {

RawMicroSliceHeader::RawMicroSliceHeader(version_t version, SizeSlot sizeofdata)
    : RawDAQData(version, sizeofdata),
      _function_getExtra(&RawMicroSliceHeader::getExtraNotAllowed),
      _function_setExtra(&RawMicroSliceHeader::setExtraNotAllowed),
      _function_getStatus(&RawMicroSliceHeader::getStatusNotAllowed),
      _function_setStatus(&RawMicroSliceHeader::setStatusNotAllowed) {}

// Copies the bound slots, so a copy keeps the source's version behaviour.
RawMicroSliceHeader::RawMicroSliceHeader(const RawMicroSliceHeader& other)
    : RawDAQData(other),
      _function_getExtra(other._function_getExtra),
      _function_setExtra(other._function_setExtra),
      _function_getStatus(other._function_getStatus),
      _function_setStatus(other._function_setStatus) {}

RawMicroSliceHeader& RawMicroSliceHeader::operator=(const RawMicroSliceHeader& other) {
  if (this != &other) {
    RawDAQData::operator=(other);
    _function_getExtra = other._function_getExtra;
    _function_setExtra = other._function_setExtra;
    _function_getStatus = other._function_getStatus;
    _function_setStatus = other._function_setStatus;
  }
  return *this;
}

RawMicroSliceHeader::~RawMicroSliceHeader() {}

// The row's five base slots come first, then Extra as real accessors and Status left refused,
// since version 0 has no Status field.
RawMicroSliceHeader::Ops RawMicroSliceHeader::operations() {
  typedef RawMicroSliceHeader H;
  return {{slot_cast<RawDAQData>(&H::init), nullptr, slot_cast<RawDAQData>(&H::print),
           slot_cast<RawDAQData>(&H::readDataOneWord), &H::setBufferSource},
          &H::getExtraField,
          &H::setExtraField,
          &H::getStatusNotAllowed,
          &H::setStatusNotAllowed};
}

// The base slots and the family slots are bound from the same row, so they never mix versions.
void RawMicroSliceHeader::bindOps(const Ops& row) {
  bindBaseSlots(row.base);
  _function_getExtra = row.getExtra;
  _function_setExtra = row.setExtra;
  _function_getStatus = row.getStatus;
  _function_setStatus = row.setStatus;
}

// The count grows and the data-present flag is raised. For example, 8 + 12 gives 20 bytes.
bool RawMicroSliceHeader::addByteCount(uint32_t n) {
  setByteCount(getByteCount() + n);
  return setDataPresent(true);
}

// 8 bytes with no data present, which microSliceSizeAt reads as 1 + 8 / 4 = 3 words.
bool RawMicroSliceHeader::resetByteCount() {
  setByteCount(8);
  return setDataPresent(false);
}

void RawMicroSliceHeader::init() {
  initSoft();
  setVersion(_version);
}

// Zeroing the word also clears the version bits, which is why init writes the version afterwards.
void RawMicroSliceHeader::initSoft() {
  _Buffer[0] = 0;
  resetByteCount();
}

bool RawMicroSliceHeader::setVersion(version_t version) {
  return setField(rawmuhdr::FIELD_Version, static_cast<uint32_t>(version));
}

// Reads the Version bits straight from raw words, with no object or bound slots needed.
version_t RawMicroSliceHeader::figureOutTheVersionStatic(const void* buffer) {
  return static_cast<version_t>(readField(buffer, rawmuhdr::FIELD_Version));
}

void RawMicroSliceHeader::print(std::ostream& out) const { printFields(out, "Extra", getExtra()); }

// The fourth label and value let each version print its own field in that place.
void RawMicroSliceHeader::printFields(std::ostream& out, const char* fourth_label, uint32_t fourth_value) const {
  out << boost::format("MicroSlice Header: Version=%d DP=%d SIM=%d %s=%d Timeout=%d, LBC=%d\n") % getVersion() %
             getDataPresent() % getMonteCarloFlag() % fourth_label % fourth_value % getTimeout() % getByteCount();
  printBuffer(out, true, true, false, false, false, "\n", 4);
}

}  // namespace version0
}  // namespace rawrecords
