/*
 * The version-0 microblock header over one word. Its eight operation slots start bound to refusals
 * and are rebound by the public family class. A DCM channel view over the same word is created on
 * the first setBufferSource and re-aimed on later calls; every DCM id getter and setter reaches it
 * through dcmChan. setAllParameters fills the DCM id, destination buffer and partition from a
 * millislice header. printLayout holds the print shared by both versions.
 */
#include "RawRecords/version0/RawMicroBlockHeader.h"

#include <boost/format.hpp>

#include "RawRecords/RawMilliSliceHeader.h"

namespace rawrecords {
namespace version0 {

using namespace rawmicroblockhdr;

// Every slot refuses until a version's implementations are bound.
RawMicroBlockHeader::RawMicroBlockHeader(version_t version)
    : RawDAQData(version),
      _function_getDestBuffID(&RawMicroBlockHeader::getBeforeVersionKnown),
      _function_setDestBuffID(&RawMicroBlockHeader::setBeforeVersionKnown),
      _function_getPartition(&RawMicroBlockHeader::getBeforeVersionKnown),
      _function_setPartition(&RawMicroBlockHeader::setBeforeVersionKnown),
      _function_getV0(&RawMicroBlockHeader::getBeforeVersionKnown),
      _function_setV0(&RawMicroBlockHeader::setBeforeVersionKnown),
      _function_getVersion(&RawMicroBlockHeader::getBeforeVersionKnown),
      _function_setVersion(&RawMicroBlockHeader::setBeforeVersionKnown) {}

// Uses the return of functionIsNotAllowed as the refused value.
uint32_t RawMicroBlockHeader::getBeforeVersionKnown() const {
  return functionIsNotAllowed("", "The header has not learnt its version yet.");
}

bool RawMicroBlockHeader::setBeforeVersionKnown(uint32_t) {
  return functionIsNotAllowed("", "The header has not learnt its version yet.");
}

const RawDCMChan& RawMicroBlockHeader::dcmChan() const {
  if (!_DCMChan) functionIsNotAllowed("", "The header has not learnt its version yet.");
  return *_DCMChan;
}

// The non-const twin, used by the DCM setters.
RawDCMChan& RawMicroBlockHeader::dcmChan() {
  if (!_DCMChan) functionIsNotAllowed("", "The header has not learnt its version yet.");
  return *_DCMChan;
}

// The DCM view is not copied; it stays empty until the copy's first setBufferSource.
RawMicroBlockHeader::RawMicroBlockHeader(const RawMicroBlockHeader& other)
    : RawDAQData(other),
      _function_getDestBuffID(other._function_getDestBuffID),
      _function_setDestBuffID(other._function_setDestBuffID),
      _function_getPartition(other._function_getPartition),
      _function_setPartition(other._function_setPartition),
      _function_getV0(other._function_getV0),
      _function_setV0(other._function_setV0),
      _function_getVersion(other._function_getVersion),
      _function_setVersion(other._function_setVersion) {}

// The slots come across as they are. The DCM view is dropped so that the next setBufferSource
// creates one over this object's own word.
RawMicroBlockHeader& RawMicroBlockHeader::operator=(const RawMicroBlockHeader& other) {
  copyBaseMembers(other);
  _function_getDestBuffID = other._function_getDestBuffID;
  _function_setDestBuffID = other._function_setDestBuffID;
  _function_getPartition = other._function_getPartition;
  _function_setPartition = other._function_setPartition;
  _function_getV0 = other._function_getV0;
  _function_setV0 = other._function_setV0;
  _function_getVersion = other._function_getVersion;
  _function_setVersion = other._function_setVersion;
  _DCMChan.reset();
  return *this;
}

RawMicroBlockHeader::~RawMicroBlockHeader() {}

// Writes the object's version through the version slot, so before binding this refuses.
void RawMicroBlockHeader::init() { (this->*_function_setVersion)(static_cast<uint32_t>(_version)); }

// The DCM view is aimed at the same word, creating it on the first call.
bool RawMicroBlockHeader::setBufferSource(const void* pointer) {
  RawDAQData::setBufferSource(pointer);
  _shouldBufferBeInternal = isInternalBuffer();
  if (_DCMChan)
    _DCMChan->setBufferSource(pointer);
  else
    _DCMChan.reset(new RawDCMChan(pointer));
  return true;
}

void* RawMicroBlockHeader::readDataFromBuffer(const void* buffer) {
  void* past = readDataGeneral(buffer);
  checkBufferInternalness();  // an own buffer that grew has moved the views' words
  return past;
}

// Fixed-position field accessors, bound into slots for version 0.
uint32_t RawMicroBlockHeader::getDestBuffID() const { return getField(FIELD_DestBuffID); }
bool RawMicroBlockHeader::setDestBuffID(uint32_t value) { return setField(FIELD_DestBuffID, value); }
uint32_t RawMicroBlockHeader::getPartition() const { return getField(FIELD_Partition); }
bool RawMicroBlockHeader::setPartition(uint32_t value) { return setField(FIELD_Partition, value); }
uint32_t RawMicroBlockHeader::getV0() const { return getField(FIELD_V0); }
bool RawMicroBlockHeader::setV0(uint32_t value) { return setField(FIELD_V0, value); }
// In version 0 the version is the single V0 bit.
uint32_t RawMicroBlockHeader::getVersion() const { return getV0(); }
bool RawMicroBlockHeader::setVersion(uint32_t value) { return setV0(value); }
// Version 0 has no V1 field, so both accessors refuse.
uint32_t RawMicroBlockHeader::getV1() const { return functionIsNotAllowed("getV1", ""); }
bool RawMicroBlockHeader::setV1(uint32_t) { return functionIsNotAllowed("setV1", ""); }

// A millislice header view is built over the given buffer just to read its fields.
bool RawMicroBlockHeader::setAllParameters(const void* millislice_buffer) {
  const RawMilliSliceHeader millislice(millislice_buffer);
  // The DCM id goes through the DCM view, not a slot.
  setGlobalDCMID(millislice.getGlobalDCMID());
  (this->*_function_setDestBuffID)(millislice.getDestBuffID());
  // Only the partition write's result is returned.
  return (this->*_function_setPartition)(millislice.getPartition());
}

void RawMicroBlockHeader::printStandard(std::ostream& out) const {
  // The base size is printed here.
  out << boost::format("\nMicroBlock Header(size=%u, version=%u):") % RawDAQData::sizeofdata() % _version;
  printLayout(out, nullptr);
}

// Field summary, then a hex dump, then a bit dump. V1 is printed only when `v1` is non-null;
// version 0 passes nullptr.
void RawMicroBlockHeader::printLayout(std::ostream& out, const uint32_t* v1) const {
  out << boost::format(" getDiblockId=%u") % getDiblockId() << boost::format(" DCMId=%u") % getDCMId()
      << boost::format(" DetId=%u") % getDetId() << boost::format(" DestBuff=%u") % (this->*_function_getDestBuffID)()
      << boost::format(" Partition=%u") % (this->*_function_getPartition)()
      << boost::format(" V0=%u") % (this->*_function_getV0)();
  if (v1 != nullptr) out << boost::format(" V1=%u") % *v1;
  out << boost::format(" Version=%u") % (this->*_function_getVersion)();
  out << "\n";
  printBuffer(out, true, true, false, false, false, "\n", 4);

  // One hex word per entry on a single line, then one word of bits per line.
  const uint32_t n = RawDAQData::sizeofdata();
  out << "\nMicroBlockHeader RAW 32bit words (converted, if required, to native endian format):";
  for (uint32_t i = 0; i < n; ++i) {
    out << " ";
    printWord(i, false, out);
  }
  out << "\nMicroBlockHeader RAW bits (converted, if required, to native endian format):";
  for (uint32_t i = 0; i < n; ++i) {
    out << std::endl;
    printWord(i, true, out);
  }
}

}  // namespace version0
}  // namespace rawrecords
