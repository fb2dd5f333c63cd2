/*
 * A run header whose own fresh words get the tail markers, reapplied after the header's init and
 * skipped while the version is unknown.
 */
#include "RawRecords/RawRunTail.h"

namespace rawrecords {

RawRunTail::RawRunTail(version_t version) : RawRunHeader(version) {
  if (!isVersionUnknown()) setTail();
}

RawRunTail::RawRunTail(const void* buffer, version_t version) : RawRunHeader(buffer, version) {}

RawRunTail::RawRunTail(const RawRunTail& other) : RawRunHeader(other) {}

RawRunTail::~RawRunTail() {}

void RawRunTail::init() {
  RawRunHeader::init();
  if (!isVersionUnknown()) setTail();
}

}  // namespace rawrecords
