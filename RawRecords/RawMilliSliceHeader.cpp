/*
 * Gives the nine-word millislice header its behaviour on top of RawDAQData. The constructor hands
 * the base class the slots for init, size, print and buffer reading. Every getter or setter then
 * reads or writes one RawField from the rawmillihdr tables through getField, setField, getFlag or
 * setFlag. The add and advance helpers read a field, change it and write it back through the
 * field's own setter, so they stay inside that field. printStandard walks kPrintItems for the
 * named values, then dumps the nine raw words twice: as numbers, then as bits.
 */
#include "RawRecords/RawMilliSliceHeader.h"

#include <boost/format.hpp>

namespace rawrecords {

using namespace rawmillihdr;

namespace {

// The field line of the print, in print order.
struct PrintItem {
  // Format string with exactly one conversion, which boost::format fills with the field's value.
  const char* format;
  // Points at a namespace-scope FIELD_ constant from rawmillihdr.
  const RawField* field;
};
// The order here is print order, not word order: Version comes before Marker although both sit in
// word 0. GlobalDCMID has no row because its 16 bits are the union of DetId, DCMId and DiblockId
// (0xE000 | 0x1F00 | 0x00FF = 0xFFFF), and all three of those are printed.
const PrintItem kPrintItems[] = {
    {" Version=%u", &FIELD_Version},
    {" Marker=0x%04x", &FIELD_Marker},
    {" getDiblockId=%u", &FIELD_DiblockId},
    {" DCMId=%u", &FIELD_DCMId},
    {" DetId=%u", &FIELD_DetId},
    {" DestBuff=%u", &FIELD_DestBuffID},
    {" Partition=%u", &FIELD_Partition},
    {" TimeStartLow=%u", &FIELD_TimeStartLow},
    {" TimeStartHigh=%u", &FIELD_TimeStartHigh},
    {" TimeLength=%u", &FIELD_TimeLength},
    {" isComplete=%u", &FIELD_Complete},
    {" isMode=%u", &FIELD_Mode},
    {" isConnectionInitialization=%u", &FIELD_ConnectionInitialization},
    {" isCloseConnection=%u", &FIELD_CloseConnection},
    {" isCorruptData=%u", &FIELD_CorruptData},
    {" isMissingData=%u", &FIELD_MissingData},
    {" SliceSEQ=%u", &FIELD_MilliSliceSEQ},
    {" FrameSEQ=%u", &FIELD_FrameSEQ},
    {" SliceSize=%u", &FIELD_SliceSize},
    {" MicroSliceNumber=%u", &FIELD_MicrosliceNumber},
    {" MilliSliceIndexNumber=%u", &FIELD_MilliSliceIndexNumber},
    {" MicroSliceTimeLength_usec=%u", &FIELD_MicroSliceTimeLength_usec},
    {" MonteCarloFlag=%u", &FIELD_MonteCarloFlag},
    {" isCRCCalculationUsed=%u", &FIELD_CRCCalculationUsed},
    {" isMilliSliceIndexUsed=%u", &FIELD_MilliSliceIndexUsed},
};

}  // namespace

// Passes version 0 and this class's init, sizeofdata, printStandard and readDataFromBuffer, but
// the base setBufferSource, since this class keeps no views of its own that would need
// re-pointing.
RawMilliSliceHeader::RawMilliSliceHeader()
    : RawDAQData(0, slot_cast<RawDAQData>(&RawMilliSliceHeader::init),
                 slot_cast<RawDAQData>(&RawMilliSliceHeader::sizeofdata), &RawDAQData::setBufferSource,
                 slot_cast<RawDAQData>(&RawMilliSliceHeader::printStandard),
                 slot_cast<RawDAQData>(&RawMilliSliceHeader::readDataFromBuffer)) {
  // Uses RawDAQData's fixed-size set-up; sizeofdata gives nine words here.
  defaultConstructorFixedSize();
}

// The own words stay behind a view, so a later reset() or readData() has room.
RawMilliSliceHeader::RawMilliSliceHeader(const void* buffer) : RawMilliSliceHeader() { copy(buffer); }

// The base state is copied first, so lastOperationsInDeepCopy works on a fully built base.
RawMilliSliceHeader::RawMilliSliceHeader(const RawMilliSliceHeader& other) : RawDAQData(other) {
  lastOperationsInDeepCopy(other);
}

RawMilliSliceHeader::~RawMilliSliceHeader() {}

// clear() must run first so the marker and size written after it survive. Every other field starts
// at zero, so Mode reads Mode_Keep_All_MicroSlices and every flag reads false.
void RawMilliSliceHeader::init() {
  clear();
  setMarker(MILLISLICE_MARKER);
  setSliceSize(MILLISLICE_HEADER_SIZE);
}

// Reads exactly MILLISLICE_HEADER_SIZE words into this object starting at its word 0, and returns
// what readDataGeneral returns. No length field is consulted because the header size is fixed.
void* RawMilliSliceHeader::readDataFromBuffer(const void* buffer) {
  return readDataGeneral(buffer, MILLISLICE_HEADER_SIZE, 0);
}

uint32_t RawMilliSliceHeader::getMarker() const { return getField(FIELD_Marker); }
uint32_t RawMilliSliceHeader::getVersion() const { return getField(FIELD_Version); }
uint32_t RawMilliSliceHeader::getSliceSize() const { return getField(FIELD_SliceSize); }
uint32_t RawMilliSliceHeader::getPartition() const { return getField(FIELD_Partition); }
uint32_t RawMilliSliceHeader::getDestBuffID() const { return getField(FIELD_DestBuffID); }
uint32_t RawMilliSliceHeader::getDiblockId() const { return getField(FIELD_DiblockId); }
uint32_t RawMilliSliceHeader::getDCMId() const { return getField(FIELD_DCMId); }
uint32_t RawMilliSliceHeader::getDetId() const { return getField(FIELD_DetId); }
// These 16 bits overlap DetId, DCMId and DiblockId in word 2, so setGlobalDCMID rewrites all three
// at once, and setting any of those three changes this value.
uint32_t RawMilliSliceHeader::getGlobalDCMID() const { return getField(FIELD_GlobalDCMID); }
uint32_t RawMilliSliceHeader::getMilliSliceSEQ() const { return getField(FIELD_MilliSliceSEQ); }
uint32_t RawMilliSliceHeader::getTimeStartLow() const { return getField(FIELD_TimeStartLow); }
uint32_t RawMilliSliceHeader::getTimeStartHigh() const { return getField(FIELD_TimeStartHigh); }
// Built by getUint64_t from the two 32-bit fields; the high field holds only 24 bits (mask
// 0x00FFFFFF).
uint64_t RawMilliSliceHeader::getTimeStart() const { return getUint64_t(getTimeStartLow(), getTimeStartHigh()); }
uint32_t RawMilliSliceHeader::getTimeLength() const { return getField(FIELD_TimeLength); }
uint32_t RawMilliSliceHeader::getMicrosliceNumber() const { return getField(FIELD_MicrosliceNumber); }
uint32_t RawMilliSliceHeader::getFrameSEQ() const { return getField(FIELD_FrameSEQ); }
uint32_t RawMilliSliceHeader::getMilliSliceIndexNumber() const { return getField(FIELD_MilliSliceIndexNumber); }
uint32_t RawMilliSliceHeader::getMicroSliceTimeLength_usec() const { return getField(FIELD_MicroSliceTimeLength_usec); }
// Mode is a single bit (0x08000000), so the cast yields only 0 or 1, the two Mode_t values.
Mode_t RawMilliSliceHeader::getMode() const { return static_cast<Mode_t>(getField(FIELD_Mode)); }
bool RawMilliSliceHeader::getMonteCarloFlag() const { return getFlag(FIELD_MonteCarloFlag); }
bool RawMilliSliceHeader::isComplete() const { return getFlag(FIELD_Complete); }
bool RawMilliSliceHeader::isConnectionInitialization() const { return getFlag(FIELD_ConnectionInitialization); }
bool RawMilliSliceHeader::isCloseConnection() const { return getFlag(FIELD_CloseConnection); }
bool RawMilliSliceHeader::isCorruptData() const { return getFlag(FIELD_CorruptData); }
bool RawMilliSliceHeader::isMissingData() const { return getFlag(FIELD_MissingData); }
bool RawMilliSliceHeader::isCRCCalculationUsed() const { return getFlag(FIELD_CRCCalculationUsed); }
bool RawMilliSliceHeader::isMilliSliceIndexUsed() const { return getFlag(FIELD_MilliSliceIndexUsed); }

bool RawMilliSliceHeader::setMarker(uint32_t value) { return setField(FIELD_Marker, value); }
bool RawMilliSliceHeader::setVersion(uint32_t value) { return setField(FIELD_Version, value); }
bool RawMilliSliceHeader::setSliceSize(uint32_t value) { return setField(FIELD_SliceSize, value); }
bool RawMilliSliceHeader::setPartition(uint32_t value) { return setField(FIELD_Partition, value); }
bool RawMilliSliceHeader::setDestBuffID(uint32_t value) { return setField(FIELD_DestBuffID, value); }
bool RawMilliSliceHeader::setDiblockId(uint32_t value) { return setField(FIELD_DiblockId, value); }
bool RawMilliSliceHeader::setDCMId(uint32_t value) { return setField(FIELD_DCMId, value); }
bool RawMilliSliceHeader::setDetId(uint32_t value) { return setField(FIELD_DetId, value); }
bool RawMilliSliceHeader::setGlobalDCMID(uint32_t value) { return setField(FIELD_GlobalDCMID, value); }
bool RawMilliSliceHeader::setMilliSliceSEQ(uint32_t value) { return setField(FIELD_MilliSliceSEQ, value); }
bool RawMilliSliceHeader::setTimeStartLow(uint32_t value) { return setField(FIELD_TimeStartLow, value); }
bool RawMilliSliceHeader::setTimeStartHigh(uint32_t value) { return setField(FIELD_TimeStartHigh, value); }
// Hands the two 32-bit setters to setUint64_t rather than writing words directly. Each half
// therefore goes through its own field, including the 24-bit TimeStartHigh.
bool RawMilliSliceHeader::setTimeStart(uint64_t value) {
  return setUint64_t(value, slot_cast<RawDAQData>(&RawMilliSliceHeader::setTimeStartLow),
                     slot_cast<RawDAQData>(&RawMilliSliceHeader::setTimeStartHigh));
}
bool RawMilliSliceHeader::setTimeLength(uint32_t value) { return setField(FIELD_TimeLength, value); }
bool RawMilliSliceHeader::setMicrosliceNumber(uint32_t value) { return setField(FIELD_MicrosliceNumber, value); }
bool RawMilliSliceHeader::setFrameSEQ(uint32_t value) { return setField(FIELD_FrameSEQ, value); }
bool RawMilliSliceHeader::setMilliSliceIndexNumber(uint32_t value) {
  return setField(FIELD_MilliSliceIndexNumber, value);
}
bool RawMilliSliceHeader::setMicroSliceTimeLength_usec(uint32_t value) {
  return setField(FIELD_MicroSliceTimeLength_usec, value);
}
bool RawMilliSliceHeader::setMode(Mode_t value) { return setField(FIELD_Mode, value); }
bool RawMilliSliceHeader::setMonteCarloFlag(bool value) { return setFlag(FIELD_MonteCarloFlag, value); }
bool RawMilliSliceHeader::setComplete(bool value) { return setFlag(FIELD_Complete, value); }
bool RawMilliSliceHeader::setConnectionInitialization(bool value) {
  return setFlag(FIELD_ConnectionInitialization, value);
}
bool RawMilliSliceHeader::setCloseConnection(bool value) { return setFlag(FIELD_CloseConnection, value); }
bool RawMilliSliceHeader::setCorruptData(bool value) { return setFlag(FIELD_CorruptData, value); }
bool RawMilliSliceHeader::setMissingData(bool value) { return setFlag(FIELD_MissingData, value); }
bool RawMilliSliceHeader::setCRCCalculationUsed(bool value) { return setFlag(FIELD_CRCCalculationUsed, value); }
bool RawMilliSliceHeader::setMilliSliceIndexUsed(bool value) { return setFlag(FIELD_MilliSliceIndexUsed, value); }

// The sum wraps modulo 2^32 in uint32_t before setSliceSize sees it. After init the size is 9, so
// addSliceSize(20) leaves 29.
bool RawMilliSliceHeader::addSliceSize(uint32_t value) { return setSliceSize(getSliceSize() + value); }
// MicrosliceNumber is 22 bits wide and shares word 7 with the 10-bit FrameSEQ. Both are only ever
// changed through their RawField, never as a whole word.
bool RawMilliSliceHeader::advanceMicrosliceNumber() { return setMicrosliceNumber(getMicrosliceNumber() + 1); }
bool RawMilliSliceHeader::advanceMilliSliceSEQ() { return setMilliSliceSEQ(getMilliSliceSEQ() + 1); }
bool RawMilliSliceHeader::advanceFrameSEQ() { return setFrameSEQ(getFrameSEQ() + 1); }
bool RawMilliSliceHeader::resetFrameSEQ() { return setFrameSEQ(0); }

// Output opens with a newline, then gives one line of name=value pairs, one line of raw words, and
// one line of bits per word.
void RawMilliSliceHeader::printStandard(std::ostream& out) const {
  out << std::endl << "MilliSlice Header:";
  // Each row feeds one field value, as getField extracts it, into its format; the raw word is not
  // printed here.
  for (const PrintItem& item : kPrintItems) out << boost::format(item.format) % getField(*item.field);
  out << "\nMilliSliceHeader RAW 32bit words (converted, if required, to native endian format):";
  // Both loops cover all nine words, whatever SliceSize says.
  for (uint32_t i = 0; i < MILLISLICE_HEADER_SIZE; ++i) {
    out << " ";
    // false selects printWord's number form; the next loop passes true for the bit form.
    printWord(i, false, out);
  }
  out << "\nMilliSliceHeader RAW bits (converted, if required, to native endian format):";
  for (uint32_t i = 0; i < MILLISLICE_HEADER_SIZE; ++i) {
    out << std::endl;
    printWord(i, true, out);
  }
}

}  // namespace rawrecords
