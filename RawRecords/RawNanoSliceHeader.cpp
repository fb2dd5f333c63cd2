/*
 * Wraps the nanoslice header word in a record whose operations are bound per version through
 * member-function slots. setFunctionPointers fills the base slots plus initWithData and
 * setParameters, and the public init, initWithData and setParameters only forward through those
 * slots. Every version from 0 to RAWNANOSLICE_LATEST_VERSION gets the same version-0 row, so the
 * version changes nothing about how the word is read or written. Construction from a
 * NanoSliceHeader lends the caller's struct through _nanosliceHeader only while
 * defaultConstructorFixedSize runs, which reaches it through initWithDataInternal.
 */
#include "RawRecords/RawNanoSliceHeader.h"

namespace rawrecords {

using namespace nanosliceheader;

RawNanoSliceHeader::RawNanoSliceHeader(version_t version)
    : version4::RawNanoSliceHeader(version), _nanosliceHeader(nullptr) {
  defaultConstructorFixedSize();
}

RawNanoSliceHeader::RawNanoSliceHeader(const NanoSliceHeader& header)
    : version4::RawNanoSliceHeader(static_cast<version_t>(header.Version)), _nanosliceHeader(&header) {
  // Version 0xFFFFFFFF reads as the unknown version, which a parameter set
  // cannot teach: refuse it like every other version that does not bind.
  if (isVersionUnknown()) setFunctionPointers();
  // initWithDataInternal takes no arguments and reads the parameters through _nanosliceHeader,
  // which is why that pointer is set in the initializer list before this call.
  defaultConstructorFixedSize(slot_cast<RawDAQData>(&RawNanoSliceHeader::initWithDataInternal));
  // Cleared straight after so the object never keeps the address of a caller's struct that may go
  // out of scope.
  _nanosliceHeader = nullptr;
}

RawNanoSliceHeader::RawNanoSliceHeader(const RawNanoSliceHeader& other)
    : version4::RawNanoSliceHeader(other), _nanosliceHeader(nullptr) {
  lastOperationsInDeepCopy(other);
}

RawNanoSliceHeader::RawNanoSliceHeader(const void* buffer, version_t version)
    : version4::RawNanoSliceHeader(version), _nanosliceHeader(nullptr) {
  copy(buffer);
}

RawNanoSliceHeader& RawNanoSliceHeader::operator=(const RawNanoSliceHeader& other) {
  if (this == &other) return *this;
  copyBaseMembers(other);
  // The two nanoslice-header slots are not among the base members, so they are copied here by hand
  // before the deep copy finishes.
  _function_initWithData = other._function_initWithData;
  _function_setParameters = other._function_setParameters;
  _nanosliceHeader = nullptr;
  lastOperationsInDeepCopy(other);
  return *this;
}

RawNanoSliceHeader::~RawNanoSliceHeader() {}

void RawNanoSliceHeader::init() {
  const InitSlot slot = _function_init;
  (this->*slot)();
}

void RawNanoSliceHeader::initWithData(const NanoSliceHeader& header) {
  const InitWithDataSlot slot = _function_initWithData;
  (this->*slot)(header);
}

bool RawNanoSliceHeader::setParameters(const NanoSliceHeader& header) {
  return (this->*_function_setParameters)(header);
}

void RawNanoSliceHeader::initWithDataInternal() { initWithData(*_nanosliceHeader); }

version_t RawNanoSliceHeader::figureOutTheVersion(const void* buffer) const {
  return figureOutTheVersionStatic(buffer);
}

version_t RawNanoSliceHeader::figureOutTheVersionStatic(const void* buffer) {
  return static_cast<version_t>(readField(buffer, version0::nanosliceheader::FIELD_Version));
}

bool RawNanoSliceHeader::setFunctionPointers() {
  // The word has one layout: every version binds the version-0 operations.
  static const Ops kVersion0 = {
      {slot_cast<RawDAQData>(&version0::RawNanoSliceHeader::init),
       slot_cast<RawDAQData>(&version0::RawNanoSliceHeader::sizeofdata),
       slot_cast<RawDAQData>(&version0::RawNanoSliceHeader::print),
       static_cast<ReadSlot>(&RawNanoSliceHeader::readDataGeneral), &RawDAQData::setBufferSource},
      &version0::RawNanoSliceHeader::initWithData,
      &version0::RawNanoSliceHeader::setParameters};
  static const Ops kOps[] = {kVersion0, kVersion0, kVersion0, kVersion0, kVersion0};
  static_assert(sizeof(kOps) / sizeof(kOps[0]) == RAWNANOSLICE_LATEST_VERSION + 1, "one row per nanoslice version");
  const Ops& row = RAWRECORDS_VERSION_ROW(kOps);
  bindBaseSlots(row.base);
  _function_initWithData = row.initWithData;
  _function_setParameters = row.setParameters;
  return true;
}

}  // namespace rawrecords
