/*
 * Implements a RawNanoSlice that handles any nanoslice version through member-function slots.
 * setFunctionPointers takes the kOps row for the object's version and binds both the base
 * RawDAQData slots and the family slots. Each public accessor here just fetches its slot and calls
 * it on this. The NanoSlice constructor briefly stores a pointer to its argument so the init step
 * can fill the words from it. Assignment copies the other object's family slots before the header
 * view is rebuilt.
 */
#include "RawRecords/RawNanoSlice.h"

namespace rawrecords {

// The version goes to the version4 base; _nanoSliceParameters stays null because nothing here
// fills from a NanoSlice.
RawNanoSlice::RawNanoSlice(version_t version) : version4::RawNanoSlice(version), _nanoSliceParameters(nullptr) {
  defaultConstructorFixedSize();
}

RawNanoSlice::RawNanoSlice(const NanoSlice& nanoslice)
    : version4::RawNanoSlice(static_cast<version_t>(nanoslice.Header.Version)), _nanoSliceParameters(&nanoslice) {
  // Version 0xFFFFFFFF reads as the unknown version, which a parameter set
  // cannot teach: refuse it like every other version that does not bind.
  if (isVersionUnknown()) setFunctionPointers();
  // initWithDataInternal becomes the init step and reads _nanoSliceParameters, so the pointer has
  // to be set before this call.
  defaultConstructorFixedSize(slot_cast<RawDAQData>(&RawNanoSlice::initWithDataInternal));
  // Cleared so the object keeps no pointer to the caller's nanoslice once construction ends.
  _nanoSliceParameters = nullptr;
}

RawNanoSlice::RawNanoSlice(const RawNanoSlice& other) : version4::RawNanoSlice(other), _nanoSliceParameters(nullptr) {
  lastOperationsInDeepCopy(other);
}

RawNanoSlice::RawNanoSlice(const void* buffer, version_t version)
    : version4::RawNanoSlice(version), _nanoSliceParameters(nullptr) {
  copy(buffer);
}

RawNanoSlice& RawNanoSlice::operator=(const RawNanoSlice& other) {
  if (this == &other) return *this;
  copyBaseMembers(other);
  // bindFamilySlots takes other's per-version accessors, so afterwards this object follows other's
  // version layout.
  bindFamilySlots(other.familySlots());
  _nanoSliceParameters = nullptr;
  // The re-point below makes a header view of this nanoslice's new version.
  _Header.reset();
  lastOperationsInDeepCopy(other);
  return *this;
}

RawNanoSlice::~RawNanoSlice() {}

bool RawNanoSlice::setTimeStamp(uint32_t value) {
  // Each forwarder reads the slot bound for the current version and calls it on this.
  const SetSlot slot = _function_setTimeStamp;
  return (this->*slot)(value);
}

bool RawNanoSlice::setPulseHeight(uint32_t value) {
  const SetSlot slot = _function_setPulseHeight;
  return (this->*slot)(value);
}

uint32_t RawNanoSlice::getReserved() const {
  const GetSlot slot = _function_getReserved;
  return (this->*slot)();
}

bool RawNanoSlice::setReserved(uint32_t value) {
  const SetSlot slot = _function_setReserved;
  return (this->*slot)(value);
}

bool RawNanoSlice::setValue1(uint32_t value) {
  const SetSlot slot = _function_setValue1;
  return (this->*slot)(value);
}

bool RawNanoSlice::setValue(uint32_t index, uint32_t value) {
  const SetValueSlot slot = _function_setValue;
  return (this->*slot)(index, value);
}

bool RawNanoSlice::checkReservedForCafe() const {
  const CheckSlot slot = _function_checkReservedForCafe;
  return (this->*slot)();
}

void RawNanoSlice::initWithData(const NanoSlice& nanoslice) {
  const InitWithDataSlot slot = _function_initWithData;
  (this->*slot)(nanoslice);
}

bool RawNanoSlice::setParameters(const NanoSlice& nanoslice) {
  const SetParametersSlot slot = _function_setParameters;
  return (this->*slot)(nanoslice);
}

void RawNanoSlice::init() {
  const InitSlot slot = _function_init;
  (this->*slot)();
}

// Needs _nanoSliceParameters pointing at a NanoSlice; the NanoSlice constructor sets it around
// defaultConstructorFixedSize and clears it afterwards.
void RawNanoSlice::initWithDataInternal() { initWithData(*_nanoSliceParameters); }

version_t RawNanoSlice::figureOutTheVersion(const void* buffer) const { return figureOutTheVersionStatic(buffer); }

// Static, so a version can be read from a buffer before any object exists; the header class does
// the reading.
version_t RawNanoSlice::figureOutTheVersionStatic(const void* buffer) {
  return RawNanoSliceHeader::figureOutTheVersionStatic(buffer);
}

template <class Layout>
RawNanoSlice::Ops RawNanoSlice::opsOf() {
  // Every family slot is cast to version0's member-pointer types, so all rows share one type.
  typedef version0::RawNanoSlice V0;
  return {{slot_cast<RawDAQData>(&Layout::init), slot_cast<RawDAQData>(&Layout::sizeofdata),
           slot_cast<RawDAQData>(&Layout::print), static_cast<ReadSlot>(&RawNanoSlice::readDataGeneral),
           slot_cast<RawDAQData>(&Layout::setBufferSource)},
          slot_cast<V0>(&Layout::getPulseHeight),
          slot_cast<V0>(&Layout::setPulseHeight),
          slot_cast<V0>(&Layout::getTimeStamp),
          slot_cast<V0>(&Layout::setTimeStamp),
          slot_cast<V0>(&Layout::getReserved),
          slot_cast<V0>(&Layout::setReserved),
          slot_cast<V0>(&Layout::initWithData),
          slot_cast<V0>(&Layout::setParameters),
          slot_cast<V0>(&Layout::checkReservedForCafe),
          slot_cast<V0>(&Layout::getValue1),
          slot_cast<V0>(&Layout::setValue1),
          slot_cast<V0>(&Layout::getValue),
          slot_cast<V0>(&Layout::setValue)};
}

bool RawNanoSlice::setFunctionPointers() {
  // Each layout class inherits what its version does not change, so naming
  // the version's class picks the newest implementation at or below it.
  static const Ops kOps[] = {opsOf<version0::RawNanoSlice>(), opsOf<version1::RawNanoSlice>(),
                             opsOf<version2::RawNanoSlice>(), opsOf<version3::RawNanoSlice>(),
                             opsOf<version4::RawNanoSlice>()};
  // Five rows means RAWNANOSLICE_LATEST_VERSION must be 4; a new version needs a new opsOf entry
  // here.
  static_assert(sizeof(kOps) / sizeof(kOps[0]) == nanosliceheader::RAWNANOSLICE_LATEST_VERSION + 1,
                "one row per nanoslice version");
  // kOps is a static local, built once on the first call; RAWRECORDS_VERSION_ROW selects the row
  // used.
  const Ops& row = RAWRECORDS_VERSION_ROW(kOps);
  // Base and family slots come from the same row, so the two sets never mix versions.
  bindBaseSlots(row.base);
  bindFamilySlots(row);
  return true;
}

void RawNanoSlice::bindFamilySlots(const Ops& row) {
  _function_getPulseHeight = row.getPulseHeight;
  _function_setPulseHeight = row.setPulseHeight;
  _function_getTimeStamp = row.getTimeStamp;
  _function_setTimeStamp = row.setTimeStamp;
  _function_getReserved = row.getReserved;
  _function_setReserved = row.setReserved;
  _function_initWithData = row.initWithData;
  _function_setParameters = row.setParameters;
  _function_checkReservedForCafe = row.checkReservedForCafe;
  _function_getValue1 = row.getValue1;
  _function_setValue1 = row.setValue1;
  _function_getValue = row.getValue;
  _function_setValue = row.setValue;
}

RawNanoSlice::Ops RawNanoSlice::familySlots() const {
  // The base slots are null because this row feeds only bindFamilySlots, as in operator=.
  return {{nullptr, nullptr, nullptr, nullptr, nullptr},
          _function_getPulseHeight,
          _function_setPulseHeight,
          _function_getTimeStamp,
          _function_setTimeStamp,
          _function_getReserved,
          _function_setReserved,
          _function_initWithData,
          _function_setParameters,
          _function_checkReservedForCafe,
          _function_getValue1,
          _function_setValue1,
          _function_getValue,
          _function_setValue};
}

}  // namespace rawrecords
