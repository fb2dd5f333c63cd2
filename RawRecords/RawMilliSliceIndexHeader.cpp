/*
 * Implements the one-word index header. Each accessor works on one FIELD_ of word 0,
 * advanceIndexNumber is a read-add-write through setIndexNumber, and printStandard writes the
 * three fields on one line.
 */
#include "RawRecords/RawMilliSliceIndexHeader.h"

#include <boost/format.hpp>

namespace rawrecords {

using namespace millisliceindexheader;

// Only version 0 and the size slot go to the base constructor; the print slot is assigned after
// it.
RawMilliSliceIndexHeader::RawMilliSliceIndexHeader()
    : RawDAQData(0, slot_cast<RawDAQData>(&RawMilliSliceIndexHeader::sizeofdata)) {
  _function_print = slot_cast<RawDAQData>(&RawMilliSliceIndexHeader::printStandard);
  defaultConstructorFixedSize();
}

// The own word stays behind a view, so a later reset() or readData() has room.
RawMilliSliceIndexHeader::RawMilliSliceIndexHeader(const void* buffer) : RawMilliSliceIndexHeader() { copy(buffer); }

RawMilliSliceIndexHeader::RawMilliSliceIndexHeader(const RawMilliSliceIndexHeader& other) : RawDAQData(other) {
  lastOperationsInDeepCopy(other);
}

RawMilliSliceIndexHeader::~RawMilliSliceIndexHeader() {}

uint32_t RawMilliSliceIndexHeader::getVersion() const { return getField(FIELD_Version); }
uint32_t RawMilliSliceIndexHeader::getIndexNumber() const { return getField(FIELD_IndexNumber); }
bool RawMilliSliceIndexHeader::isClosed() const { return getFlag(FIELD_Closed); }
bool RawMilliSliceIndexHeader::setVersion(uint32_t value) { return setField(FIELD_Version, value); }
bool RawMilliSliceIndexHeader::setIndexNumber(uint32_t value) { return setField(FIELD_IndexNumber, value); }
bool RawMilliSliceIndexHeader::setClosed(bool value) { return setFlag(FIELD_Closed, value); }
bool RawMilliSliceIndexHeader::advanceIndexNumber() { return setIndexNumber(getIndexNumber() + 1); }

void RawMilliSliceIndexHeader::printStandard(std::ostream& out) const {
  // Closed goes through boolToUint32_t so that %u receives an unsigned value.
  out << boost::format("MilliSliceIndex Header: IndexNumber=%u Closed=%u Version=%u\n") % getIndexNumber() %
             boolToUint32_t(isClosed()) % getVersion();
}

}  // namespace rawrecords
