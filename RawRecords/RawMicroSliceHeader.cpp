/*
 * Adds version handling to the one-word microslice header, on top of the version-1 layout. Each
 * constructor gives the base its version and the sizeofdata1 size slot, then writes a fresh word
 * or copies one. setVersion and setVersionSoft store a version and rebind the per-version
 * operations from a table with one row per header version.
 */
#include "RawRecords/RawMicroSliceHeader.h"

namespace rawrecords {

RawMicroSliceHeader::RawMicroSliceHeader(version_t version)
    : version1::RawMicroSliceHeader(version, slot_cast<RawDAQData>(&RawMicroSliceHeader::sizeofdata1)) {
  defaultConstructorFixedSize();
}

RawMicroSliceHeader::RawMicroSliceHeader(const void* buffer, version_t version)
    : version1::RawMicroSliceHeader(version, slot_cast<RawDAQData>(&RawMicroSliceHeader::sizeofdata1)) {
  copy(buffer);
}

RawMicroSliceHeader::RawMicroSliceHeader(const RawMicroSliceHeader& other) : version1::RawMicroSliceHeader(other) {
  lastOperationsInDeepCopy(other);
}

RawMicroSliceHeader::~RawMicroSliceHeader() {}

bool RawMicroSliceHeader::setVersion(version_t version) {
  // An unknown version is only stored: no bits are written and no operations are rebound.
  if (isVersionUnknown(version)) {
    _version = version;
    return true;
  }
  version0::RawMicroSliceHeader::setVersion(version);
  _version = version;
  return setFunctionPointers();
}

bool RawMicroSliceHeader::setVersionSoft(version_t version) {
  _version = version;
  return setFunctionPointers();
}

version_t RawMicroSliceHeader::figureOutTheVersion(const void* buffer) const {
  return figureOutTheVersionStatic(buffer);
}

bool RawMicroSliceHeader::setFunctionPointers() {
  // A new header version needs a row here; the static_assert rejects a table whose row count is
  // not RAWMICROSLICE_LATEST_VERSION + 1, which is 2.
  static const Ops kOps[] = {version0::RawMicroSliceHeader::operations(), version1::RawMicroSliceHeader::operations()};
  static_assert(sizeof(kOps) / sizeof(kOps[0]) == rawmuhdr::RAWMICROSLICE_LATEST_VERSION + 1,
                "one row per microslice header version");
  bindOps(RAWRECORDS_VERSION_ROW(kOps));
  return true;
}

}  // namespace rawrecords
