/*
 * Version 1 of the microblock header adds a second word that holds DestBuffID and V1, and spreads
 * the version across the V0 and V1 fields.
 */
#include "RawRecords/version1/RawMicroBlockHeader.h"

namespace rawrecords {
namespace version1 {

using namespace rawmicroblockhdr;

RawMicroBlockHeader::RawMicroBlockHeader(version_t version)
    : version0::RawMicroBlockHeader(version),
      _function_getV1(&RawMicroBlockHeader::getBeforeVersionKnown),
      _function_setV1(&RawMicroBlockHeader::setBeforeVersionKnown) {}

// The V1 slots are copied along with the base part, so a copy dispatches the same way its source
// does.
RawMicroBlockHeader::RawMicroBlockHeader(const RawMicroBlockHeader& other)
    : version0::RawMicroBlockHeader(other),
      _function_getV1(other._function_getV1),
      _function_setV1(other._function_setV1) {}

RawMicroBlockHeader& RawMicroBlockHeader::operator=(const RawMicroBlockHeader& other) {
  version0::RawMicroBlockHeader::operator=(other);
  _function_getV1 = other._function_getV1;
  _function_setV1 = other._function_setV1;
  return *this;
}

RawMicroBlockHeader::~RawMicroBlockHeader() {}

uint32_t RawMicroBlockHeader::getDestBuffID() const { return getField(FIELD_DestBuffID); }
bool RawMicroBlockHeader::setDestBuffID(uint32_t value) { return setField(FIELD_DestBuffID, value); }
uint32_t RawMicroBlockHeader::getV1() const { return getField(FIELD_V1); }
bool RawMicroBlockHeader::setV1(uint32_t value) { return setField(FIELD_V1, value); }
// The version is the sum of the two fields: V0 of 1 and V1 of 2 give 3.
uint32_t RawMicroBlockHeader::getVersion() const { return getV0() + getV1(); }

bool RawMicroBlockHeader::setVersion(uint32_t value) {
  // V0 is fixed at 1 and V1 takes the rest, so setVersion(3) stores V0 = 1 and V1 = 2. The
  // returned result reports only the V1 write.
  setV0(1);
  return setV1(value - 1);
}

void RawMicroBlockHeader::printStandard(std::ostream& out) const {
  out << "\nMicroBlock Header:";
  const uint32_t v1 = getV1();
  printLayout(out, &v1);
}

}  // namespace version1
}  // namespace rawrecords
