/*
 * Implements version 1 of the nanoslice record: version 0's header and time stamp plus one Value1
 * field. getValue1 and getPulseHeight both read that field with getField, and both setters write
 * it with setField. The constructor binds the Value1 get and set slots to refusals until they are
 * rebound for a known version. The reserved-half-word accessors of version 0 always refuse here.
 * initWithData and setParameters fill the header first, then the time stamp, then Value1.
 */
#include "RawRecords/version1/RawNanoSlice.h"

#include <boost/format.hpp>

#include "RawRecords/RawNanoSlice.h"

namespace rawrecords {
namespace version1 {

using namespace rawnano;

RawNanoSlice::RawNanoSlice(version_t version)
    : version0::RawNanoSlice(version),
      _function_getValue1(slot_cast<version0::RawNanoSlice>(&RawNanoSlice::getValue1UnknownVersion)),
      _function_setValue1(slot_cast<version0::RawNanoSlice>(&RawNanoSlice::setValue1UnknownVersion)) {}

// Takes the slots as bound in the source, so a copy of a rebound nanoslice keeps its accessors
// rather than the refusals.
RawNanoSlice::RawNanoSlice(const RawNanoSlice& other)
    : version0::RawNanoSlice(other),
      _function_getValue1(other._function_getValue1),
      _function_setValue1(other._function_setValue1) {}

RawNanoSlice::~RawNanoSlice() {}

void RawNanoSlice::init() { _Header->init(); }

uint32_t RawNanoSlice::getPulseHeight() const { return getField(FIELD_Value1); }
bool RawNanoSlice::setPulseHeight(uint32_t value) { return setField(FIELD_Value1, value); }
uint32_t RawNanoSlice::getValue1() const { return getField(FIELD_Value1); }
bool RawNanoSlice::setValue1(uint32_t value) { return setField(FIELD_Value1, value); }

uint32_t RawNanoSlice::getReserved() const { return functionIsNotAllowed("getReserved", ""); }
bool RawNanoSlice::setReserved(uint32_t) { return functionIsNotAllowed("setReserved", ""); }
bool RawNanoSlice::checkReservedForCafe() const { return functionIsNotAllowed("checkReservedForCafe", ""); }

void RawNanoSlice::initWithData(const NanoSlice& nanoslice) {
  _Header->initWithData(nanoslice.Header);
  setTimeStamp(nanoslice.TimeStamp);
  setValue1(nanoslice.Value1);
}

bool RawNanoSlice::setParameters(const NanoSlice& nanoslice) {
  _Header->setParameters(nanoslice.Header);
  setTimeStamp(nanoslice.TimeStamp);
  setValue1(nanoslice.Value1);
  // Always true; the header's and the setters' results are not looked at.
  return true;
}

void RawNanoSlice::print(std::ostream& out) const {
  _Header->print(out);
  out << boost::format(" NanoSlice Body: TimeStamp=%u") % getTimeStamp();
  out << "\nsize of data = " << RawDAQData::sizeofdata() << "\n";
  printHexWords(out);
  printBinaryWords(out);
}

uint32_t RawNanoSlice::getValue1UnknownVersion() const { return functionIsNotAllowed("getValue1", ""); }
bool RawNanoSlice::setValue1UnknownVersion(uint32_t) { return functionIsNotAllowed("setValue1", ""); }

}  // namespace version1
}  // namespace rawrecords
