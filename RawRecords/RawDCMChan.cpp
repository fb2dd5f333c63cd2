/*
 * Reads and writes the parts of a 16-bit global DCM id kept in one 32-bit word, each through the
 * base field helpers that mask that word. The record is always version 0 and one word long, and it
 * prints its three ids followed by word 0 in hex and then in binary.
 */
#include "RawRecords/RawDCMChan.h"

#include <boost/format.hpp>

namespace rawrecords {

using namespace rawmillidcm;

// The size slot is bound through the base constructor, and the print slot is set before the
// fixed-size default setup runs.
RawDCMChan::RawDCMChan() : RawDAQData(0, slot_cast<RawDAQData>(&RawDCMChan::sizeofdata)) {
  _function_print = slot_cast<RawDAQData>(&RawDCMChan::printStandard);
  defaultConstructorFixedSize();
}

// The own word stays behind a view, so a later reset() or readData() has room.
RawDCMChan::RawDCMChan(const void* buffer) : RawDCMChan() { copy(buffer); }

RawDCMChan::RawDCMChan(const RawDCMChan& other) : RawDAQData(other) { lastOperationsInDeepCopy(other); }

RawDCMChan::~RawDCMChan() {}

uint32_t RawDCMChan::getDiblockId() const { return getField(FIELD_DiblockId); }
uint32_t RawDCMChan::getDCMId() const { return getField(FIELD_DCMId); }
uint32_t RawDCMChan::getDetId() const { return getField(FIELD_DetId); }
uint32_t RawDCMChan::getGlobalDCMID() const { return getField(FIELD_GlobalDCMID); }
bool RawDCMChan::setDiblockId(uint32_t value) { return setField(FIELD_DiblockId, value); }
bool RawDCMChan::setDCMId(uint32_t value) { return setField(FIELD_DCMId, value); }
bool RawDCMChan::setDetId(uint32_t value) { return setField(FIELD_DetId, value); }
// The global mask 0xFFFF is the union of the other three masks (0xFF, 0x1F00 and 0xE000), so this
// setter rewrites the diblock, DCM and detector ids together.
bool RawDCMChan::setGlobalDCMID(uint32_t value) { return setField(FIELD_GlobalDCMID, value); }

void RawDCMChan::printStandard(std::ostream& out) const {
  out << boost::format(" DiblockId=%u DCMId=%u DetId=%u  RAW=") % getDiblockId() % getDCMId() % getDetId();
  printWord(0, false, out);
  out << std::endl;
  printWord(0, true, out);
}

}  // namespace rawrecords
