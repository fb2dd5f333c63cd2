/*
 * Binds the run header's operations from a one-row table. The version-0 layout supplies init, size
 * and the standard print, reading goes through readDataGeneral, and repointing goes through
 * RawDAQData's own setBufferSource. The constructors differ only in how the words are obtained:
 * defaultConstructorFixedSize for an own buffer, copy for a view, and lastOperationsInDeepCopy
 * after a copy.
 */
#include "RawRecords/RawRunHeader.h"

namespace rawrecords {

namespace {
typedef version0::RawRunHeader Layout0;
}  // namespace

RawRunHeader::RawRunHeader(version_t version) : version0::RawRunHeader(version) { defaultConstructorFixedSize(); }

RawRunHeader::RawRunHeader(const void* buffer, version_t version) : version0::RawRunHeader(version) { copy(buffer); }

RawRunHeader::RawRunHeader(const RawRunHeader& other) : version0::RawRunHeader(other) {
  lastOperationsInDeepCopy(other);
}

RawRunHeader::~RawRunHeader() {}

void RawRunHeader::init() {
  const InitSlot slot = _function_init;
  (this->*slot)();
}

version_t RawRunHeader::figureOutTheVersionStatic(const void* buffer) {
  return static_cast<version_t>(readField(buffer, version0::rawrunhdr::FIELD_Version));
}

version_t RawRunHeader::figureOutTheVersion(const void* buffer) const { return figureOutTheVersionStatic(buffer); }

bool RawRunHeader::setFunctionPointers() {
  static const BaseSlots kOps[] = {{slot_cast<RawDAQData>(&Layout0::init), slot_cast<RawDAQData>(&Layout0::sizeofdata),
                                    slot_cast<RawDAQData>(&Layout0::printStandard),
                                    static_cast<ReadSlot>(&RawRunHeader::readDataGeneral),
                                    &RawDAQData::setBufferSource}};
  // The table has one row, so this holds only while RAWRUNHEADER_LATEST_VERSION is 0; a new
  // version needs a new row here.
  static_assert(sizeof(kOps) / sizeof(kOps[0]) == rawrunhdr::RAWRUNHEADER_LATEST_VERSION + 1,
                "one row per run header version");
  bindBaseSlots(RAWRECORDS_VERSION_ROW(kOps));
  return true;
}

}  // namespace rawrecords
