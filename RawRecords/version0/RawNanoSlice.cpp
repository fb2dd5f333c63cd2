/*
 * The version-0 nanoslice, three words long. Word 0 is the header, reached through an owned header
 * view. Word 1 is the whole time stamp. Word 2 holds a 12-bit pulse height in bits 16-27 beside
 * the reserved low half-word. All family slots, including the base init slot, start at refusals
 * until the public class binds a version; until then, calls made through slots report the call as
 * not allowed. Sample count, pretriggered samples and encoding are looked up in one shared
 * convention keyed by the object's version. init and initWithData write 0xCAFE into the reserved
 * half-word.
 */
#include "RawRecords/version0/RawNanoSlice.h"

#include <boost/format.hpp>

#include "RawRecords/NanoSliceVersionConvention.h"
#include "RawRecords/RawNanoSlice.h"

namespace rawrecords {
namespace version0 {

using namespace rawnano;

namespace {
// Shared by every nanoslice; made on first use and kept for the process's life.
const NanoSliceVersionConvention& versionConvention() {
  static const NanoSliceVersionConvention convention;  // made once, safely from any thread
  return convention;
}
}  // namespace

// The base class's init slot is also pointed at a refusal. It is set in the body because it is a
// base member.
RawNanoSlice::RawNanoSlice(version_t version)
    : RawDAQData(version, true),
      _function_getPulseHeight(&RawNanoSlice::getPulseHeightUnknownVersion),
      _function_setPulseHeight(&RawNanoSlice::setPulseHeightUnknownVersion),
      _function_getTimeStamp(&RawNanoSlice::getTimeStampUnknownVersion),
      _function_setTimeStamp(&RawNanoSlice::setTimeStampUnknownVersion),
      _function_getReserved(&RawNanoSlice::getReservedUnknownVersion),
      _function_setReserved(&RawNanoSlice::setReservedUnknownVersion),
      _function_initWithData(&RawNanoSlice::initWithDataUnknownVersion),
      _function_setParameters(&RawNanoSlice::setParametersUnknownVersion),
      _function_checkReservedForCafe(&RawNanoSlice::checkReservedForCafeUnknownVersion) {
  _function_init = slot_cast<RawDAQData>(&RawNanoSlice::initUnknownVersion);
}

RawNanoSlice::RawNanoSlice(const RawNanoSlice& other)
    : RawDAQData(other),
      _function_getPulseHeight(other._function_getPulseHeight),
      _function_setPulseHeight(other._function_setPulseHeight),
      _function_getTimeStamp(other._function_getTimeStamp),
      _function_setTimeStamp(other._function_setTimeStamp),
      _function_getReserved(other._function_getReserved),
      _function_setReserved(other._function_setReserved),
      _function_initWithData(other._function_initWithData),
      _function_setParameters(other._function_setParameters),
      _function_checkReservedForCafe(other._function_checkReservedForCafe) {}

RawNanoSlice::~RawNanoSlice() {}

// All three lookups depend only on _version, not on the buffer's words.
uint32_t RawNanoSlice::getNSamples() const { return versionConvention().getNSamples(_version); }

uint32_t RawNanoSlice::getNPretriggeredSamples() const { return versionConvention().getNPretriggeredSamples(_version); }

Encode_Type RawNanoSlice::getEncodeType() const { return versionConvention().getEncodeType(_version); }

// Needs the header view, so setBufferSource must have run. The reserved half-word is set to 0xCAFE
// through its slot, which refuses before binding.
void RawNanoSlice::init() {
  _Header->init();
  (this->*_function_setReserved)(cafe_word);
}

bool RawNanoSlice::setBufferSource(const void* buffer) {
  RawDAQData::setBufferSource(buffer);
  // Created once; later re-points keep the header view's version and allocate nothing.
  if (!_Header)
    _Header.reset(new ::rawrecords::RawNanoSliceHeader(buffer, _version));
  else
    _Header->RawDAQData::setBufferSource(buffer);
  return true;
}

// Fixed-position accessors that the public class binds into the slots.
uint32_t RawNanoSlice::getTimeStamp() const { return getField(FIELD_TimeStamp); }
bool RawNanoSlice::setTimeStamp(uint32_t value) { return setField(FIELD_TimeStamp, value); }
uint32_t RawNanoSlice::getPulseHeight() const { return getField(FIELD_PulseHeight); }
bool RawNanoSlice::setPulseHeight(uint32_t value) { return setField(FIELD_PulseHeight, value); }
uint32_t RawNanoSlice::getReserved() const { return getField(FIELD_Reserved); }
bool RawNanoSlice::setReserved(uint32_t value) { return setField(FIELD_Reserved, value); }

// Goes through the reserved slot, so before binding it refuses instead of reading.
bool RawNanoSlice::checkReservedForCafe() const { return (this->*_function_getReserved)() == cafe_word; }

// Value1 is the pulse height.
uint32_t RawNanoSlice::getValue1() const { return (this->*_function_getPulseHeight)(); }
bool RawNanoSlice::setValue1(uint32_t value) { return (this->*_function_setPulseHeight)(value); }

// One pulse height per hit: the sample index does not matter.
uint32_t RawNanoSlice::getValue(uint32_t) const { return (this->*_function_getPulseHeight)(); }
bool RawNanoSlice::setValue(uint32_t, uint32_t value) { return (this->*_function_setPulseHeight)(value); }

// The header goes first, then the 0xCAFE marker, time stamp and pulse height, each through its
// slot.
void RawNanoSlice::initWithData(const NanoSlice& nanoslice) {
  _Header->initWithData(nanoslice.Header);
  (this->*_function_setReserved)(cafe_word);
  (this->*_function_setTimeStamp)(nanoslice.TimeStamp);
  (this->*_function_setPulseHeight)(nanoslice.PulseHeight);
}

// Unlike initWithData, the reserved half-word is left as it is. The result is true whatever the
// slots return.
bool RawNanoSlice::setParameters(const NanoSlice& nanoslice) {
  (this->*_function_setTimeStamp)(nanoslice.TimeStamp);
  (this->*_function_setPulseHeight)(nanoslice.PulseHeight);
  _Header->setParameters(nanoslice.Header);
  return true;
}

// Header line first, then the body fields, the size, and the hex and binary dumps. Needs the
// header view.
void RawNanoSlice::print(std::ostream& out) const {
  _Header->print(out);
  out << boost::format(" NanoSlice Body: TimeStamp=%u PulseHeight=%u Reserved=%u ") %
             (this->*_function_getTimeStamp)() % (this->*_function_getPulseHeight)() % (this->*_function_getReserved)();
  out << "Data size = " << RawDAQData::sizeofdata() << "\n";
  printHexWords(out);
  printBinaryWords(out);
}

// The words share one line, each followed by a space.
void RawNanoSlice::printHexWords(std::ostream& out) const {
  out << "\nRAW(hex):";
  const uint32_t n = RawDAQData::sizeofdata();
  for (uint32_t i = 0; i < n; ++i) {
    printWord(i, false, out);
    out << " ";
  }
}

// One word per line, with lines after the first indented by four spaces.
void RawNanoSlice::printBinaryWords(std::ostream& out) const {
  out << "\nRAW(binary):";
  const uint32_t n = RawDAQData::sizeofdata();
  for (uint32_t i = 0; i < n; ++i) {
    if (i > 0) out << "    ";
    printWord(i, true, out);
    out << std::endl;
  }
}

// Bound as the base init slot until a version is known.
void RawNanoSlice::initUnknownVersion() { functionIsNotAllowed("init", ""); }

// The refusals below each name the call that was refused.
uint32_t RawNanoSlice::getTimeStampUnknownVersion() const { return functionIsNotAllowed("getTimeStamp", ""); }
bool RawNanoSlice::setTimeStampUnknownVersion(uint32_t) { return functionIsNotAllowed("setTimeStamp", ""); }
uint32_t RawNanoSlice::getPulseHeightUnknownVersion() const { return functionIsNotAllowed("getPulseHeight", ""); }
bool RawNanoSlice::setPulseHeightUnknownVersion(uint32_t) { return functionIsNotAllowed("setPulseHeight", ""); }
uint32_t RawNanoSlice::getReservedUnknownVersion() const { return functionIsNotAllowed("getReserved", ""); }
bool RawNanoSlice::setReservedUnknownVersion(uint32_t) { return functionIsNotAllowed("setReserved", ""); }
bool RawNanoSlice::checkReservedForCafeUnknownVersion() const {
  return functionIsNotAllowed("checkReservedForCafe", "");
}
void RawNanoSlice::initWithDataUnknownVersion(const NanoSlice&) { functionIsNotAllowed("initWithData", ""); }
bool RawNanoSlice::setParametersUnknownVersion(const NanoSlice&) { return functionIsNotAllowed("setParameters", ""); }

}  // namespace version0
}  // namespace rawrecords
