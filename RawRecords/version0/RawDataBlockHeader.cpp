/*
 * Implements version 0 of the data-block header on top of RawDAQData's word buffer. Each accessor
 * reads or writes one masked field through getField, setField, getFlag or setFlag, using the word
 * and mask pairs declared in the header. The constructor fills every operation slot with a
 * refusing function of the matching signature, so a call through a slot before a version is bound
 * reports kNotLearnt. init writes an empty header, the trigger number is split over two words, and
 * printing shows both the raw words and the decoded fields.
 */
#include "RawRecords/version0/RawDataBlockHeader.h"

#include <boost/format.hpp>

namespace rawrecords {
namespace version0 {

using namespace datablockheader;

namespace {
// Reason passed by every refusing function below.
const char kNotLearnt[] = "The data block header has not learnt its version yet.";
}  // namespace

// Every slot starts on a refusal of its own signature, so none is null before a version is bound.
// The marker check is the one exception: it stays null, and calling a null member pointer is
// undefined, so it must be set before use.
RawDataBlockHeader::RawDataBlockHeader(version_t version)
    : RawDAQData(version),
      _function_getVersion(&RawDataBlockHeader::getBeforeVersionKnown),
      _function_setVersion(&RawDataBlockHeader::setBeforeVersionKnown),
      _function_getMarker(&RawDataBlockHeader::getBeforeVersionKnown),
      _function_setMarker(&RawDataBlockHeader::setBeforeVersionKnown),
      _function_getTrigNumLo(&RawDataBlockHeader::getBeforeVersionKnown),
      _function_setTrigNumLo(&RawDataBlockHeader::setBeforeVersionKnown),
      _function_getTrigNumHi(&RawDataBlockHeader::getBeforeVersionKnown),
      _function_setTrigNumHi(&RawDataBlockHeader::setBeforeVersionKnown),
      _function_getNumMicroBlocks(&RawDataBlockHeader::getBeforeVersionKnown),
      _function_setNumMicroBlocks(&RawDataBlockHeader::setBeforeVersionKnown),
      _function_getBuffId(&RawDataBlockHeader::getBeforeVersionKnown),
      _function_setBuffId(&RawDataBlockHeader::setBeforeVersionKnown),
      _function_getDataSize(&RawDataBlockHeader::getBeforeVersionKnown),
      _function_setDataSize(&RawDataBlockHeader::setBeforeVersionKnown),
      _function_getMonteCarloFlag(&RawDataBlockHeader::getFlagBeforeVersionKnown),
      _function_setMonteCarloFlag(&RawDataBlockHeader::setFlagBeforeVersionKnown),
      _function_isCRCCalculationUsed(&RawDataBlockHeader::getFlagBeforeVersionKnown),
      _function_setCRCCalculationUsed(&RawDataBlockHeader::setFlagBeforeVersionKnown),
      _function_isConnectionInitialization(&RawDataBlockHeader::getFlagBeforeVersionKnown),
      _function_setConnectionInitialization(&RawDataBlockHeader::setFlagBeforeVersionKnown),
      _function_isCloseConnection(&RawDataBlockHeader::getFlagBeforeVersionKnown),
      _function_setCloseConnection(&RawDataBlockHeader::setFlagBeforeVersionKnown),
      _function_isMissingData(&RawDataBlockHeader::getFlagBeforeVersionKnown),
      _function_setMissingData(&RawDataBlockHeader::setFlagBeforeVersionKnown),
      _function_getTrigNum(&RawDataBlockHeader::get64BeforeVersionKnown),
      _function_setTrigNum(&RawDataBlockHeader::set64BeforeVersionKnown),
      _function_addDataSize(&RawDataBlockHeader::setBeforeVersionKnown),
      _function_advanceNumMicroBlocks(&RawDataBlockHeader::actionBeforeVersionKnown),
      _function_checkMarker(nullptr) {}

RawDataBlockHeader::~RawDataBlockHeader() {}

// All seven refusals hand the same empty name and kNotLearnt to functionIsNotAllowed and return
// its result converted to their own return type. That is how one helper serves the 32-bit, 64-bit,
// flag and action slots.
uint32_t RawDataBlockHeader::getBeforeVersionKnown() const { return functionIsNotAllowed("", kNotLearnt); }
bool RawDataBlockHeader::setBeforeVersionKnown(uint32_t) { return functionIsNotAllowed("", kNotLearnt); }
bool RawDataBlockHeader::getFlagBeforeVersionKnown() const { return functionIsNotAllowed("", kNotLearnt); }
bool RawDataBlockHeader::setFlagBeforeVersionKnown(bool) { return functionIsNotAllowed("", kNotLearnt); }
uint64_t RawDataBlockHeader::get64BeforeVersionKnown() const { return functionIsNotAllowed("", kNotLearnt); }
bool RawDataBlockHeader::set64BeforeVersionKnown(uint64_t) { return functionIsNotAllowed("", kNotLearnt); }
bool RawDataBlockHeader::actionBeforeVersionKnown() { return functionIsNotAllowed("", kNotLearnt); }

// Builds an empty header in place. The version comes from the object's own _version, the marker is
// DataBlock_Marker and the CRC flag is cleared; with sizeofdata() at 5, the size written is 6.
void RawDataBlockHeader::init() {
  setVersion(static_cast<uint32_t>(_version));
  setMarker(::rawrecords::datablockheader::DataBlock_Marker);
  setCRCCalculationUsed(false);
  // The header and one checksum word: an empty data block.
  setDataSize(sizeofdata() + 1);
}

// Each accessor names its FIELD_ constant, whose word and mask come from the header's enums. For
// example, the version is the low 12 bits of word 0 and the marker the high 16 bits of that same
// word.
uint32_t RawDataBlockHeader::getVersion() const { return getField(FIELD_Version); }
bool RawDataBlockHeader::setVersion(uint32_t value) { return setField(FIELD_Version, value); }
uint32_t RawDataBlockHeader::getMarker() const { return getField(FIELD_Marker); }
bool RawDataBlockHeader::setMarker(uint32_t value) { return setField(FIELD_Marker, value); }
uint32_t RawDataBlockHeader::getTrigNumLo() const { return getField(FIELD_TrigNumLo); }
bool RawDataBlockHeader::setTrigNumLo(uint32_t value) { return setField(FIELD_TrigNumLo, value); }
uint32_t RawDataBlockHeader::getTrigNumHi() const { return getField(FIELD_TrigNumHi); }
bool RawDataBlockHeader::setTrigNumHi(uint32_t value) { return setField(FIELD_TrigNumHi, value); }
uint32_t RawDataBlockHeader::getNumMicroBlocks() const { return getField(FIELD_NumMicroBlocks); }
bool RawDataBlockHeader::setNumMicroBlocks(uint32_t value) { return setField(FIELD_NumMicroBlocks, value); }
uint32_t RawDataBlockHeader::getBuffId() const { return getField(FIELD_BuffId); }
bool RawDataBlockHeader::setBuffId(uint32_t value) { return setField(FIELD_BuffId, value); }
uint32_t RawDataBlockHeader::getDataSize() const { return getField(FIELD_DataSize); }
bool RawDataBlockHeader::setDataSize(uint32_t value) { return setField(FIELD_DataSize, value); }
// Flags are single bits 27 to 31 of word 4, handled by getFlag and setFlag rather than the integer
// field calls.
bool RawDataBlockHeader::getMonteCarloFlag() const { return getFlag(FIELD_MonteCarloFlag); }
bool RawDataBlockHeader::setMonteCarloFlag(bool value) { return setFlag(FIELD_MonteCarloFlag, value); }
bool RawDataBlockHeader::isCRCCalculationUsed() const { return getFlag(FIELD_CRCCalculationUsed); }
bool RawDataBlockHeader::setCRCCalculationUsed(bool value) { return setFlag(FIELD_CRCCalculationUsed, value); }
bool RawDataBlockHeader::isConnectionInitialization() const { return getFlag(FIELD_ConnectionInitialization); }
bool RawDataBlockHeader::setConnectionInitialization(bool value) {
  return setFlag(FIELD_ConnectionInitialization, value);
}
bool RawDataBlockHeader::isCloseConnection() const { return getFlag(FIELD_CloseConnection); }
bool RawDataBlockHeader::setCloseConnection(bool value) { return setFlag(FIELD_CloseConnection, value); }
bool RawDataBlockHeader::isMissingData() const { return getFlag(FIELD_MissingData); }
bool RawDataBlockHeader::setMissingData(bool value) { return setFlag(FIELD_MissingData, value); }

// The number is rebuilt from the low word and the high field; the high field's mask is 0xFF, so
// only 40 bits are held.
uint64_t RawDataBlockHeader::getTrigNum() const { return getUint64_t(getTrigNumLo(), getTrigNumHi()); }
// setUint64_t receives both halves' setters as RawDAQData slots and splits the value between them;
// its result is what is returned.
bool RawDataBlockHeader::setTrigNum(uint64_t value) {
  return setUint64_t(value, slot_cast<RawDAQData>(&RawDataBlockHeader::setTrigNumLo),
                     slot_cast<RawDAQData>(&RawDataBlockHeader::setTrigNumHi));
}

// The sum is formed in 32-bit unsigned arithmetic before setDataSize sees it, so it wraps modulo
// 2^32.
bool RawDataBlockHeader::addDataSize(uint32_t size) { return setDataSize(getDataSize() + size); }
// The count is kept to 16 bits to match MASK_NumMicroBlocks: from 0xFFFF, the next value is 0.
bool RawDataBlockHeader::advanceNumMicroBlocks() { return setNumMicroBlocks((getNumMicroBlocks() + 1) & 0xFFFF); }

// Compares only against the data-block marker, so a header carrying SummaryBlock_Marker fails
// here.
bool RawDataBlockHeader::checkMarker() const { return getMarker() == ::rawrecords::datablockheader::DataBlock_Marker; }

// Prints the size and version, then a printBuffer dump, then the decoded fields, then each of the
// sizeofdata() words on its own line through printWord.
void RawDataBlockHeader::printStandard(std::ostream& out) const {
  out << boost::format("\nRawDataBlockHeader Header (size=%u, version=%u):  ") % sizeofdata() % _version << "\n";
  printBuffer(out, true, true, false, false, false, "\n", 4);
  out << boost::format("Version=%u") % getVersion() << boost::format(" Marker=%u") % getMarker()
      << boost::format(" TriggerNumberLo=%u") % getTrigNumLo() << boost::format(" TriggerNumberHi=%u") % getTrigNumHi()
      << boost::format(" NumMicroBlocks=%u") % getNumMicroBlocks() << boost::format(" BuffId=%u") % getBuffId()
      << boost::format(" DataSize=%u") % getDataSize() << boost::format(" MonteCarloFlag=%u") % getMonteCarloFlag()
      << boost::format(" isCRCCalculationUsed=%u") % isCRCCalculationUsed()
      << boost::format(" isConnectionInitialization=%u") % isConnectionInitialization()
      << boost::format(" isCloseConnection=%u") % isCloseConnection()
      << boost::format(" isMissingData=%u") % isMissingData() << "\n";
  out << "\nRawDataBlockHeader RAW bits (converted, if required, to native endian format):";
  for (uint32_t i = 0; i < sizeofdata(); ++i) {
    out << "\n";
    printWord(i, true, out);
  }
}

}  // namespace version0
}  // namespace rawrecords
