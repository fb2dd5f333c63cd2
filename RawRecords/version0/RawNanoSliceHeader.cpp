/*
 * Implements the version-0 nanoslice header. The header is a single 32-bit word, and each setter
 * and getter touches one masked bit group of it through the base-class field helpers. Construction
 * binds the init, initWithData and setParameters slots to refusals, so those entry points fail
 * until the slots are rebound. initWithData reaches setParameters only through its slot.
 */
#include "RawRecords/version0/RawNanoSliceHeader.h"

#include <boost/format.hpp>

#include "RawRecords/RawNanoSliceHeader.h"

namespace rawrecords {
namespace version0 {

using namespace nanosliceheader;

RawNanoSliceHeader::RawNanoSliceHeader(version_t version)
    : RawDAQData(version),
      _function_initWithData(&RawNanoSliceHeader::initWithDataUnknownVersion),
      _function_setParameters(&RawNanoSliceHeader::setParametersUnknownVersion) {
  // _function_init belongs to the base, so it cannot be set in this initializer list; it is
  // assigned here, cast with slot_cast to the base's member-pointer type.
  _function_init = slot_cast<RawDAQData>(&RawNanoSliceHeader::initUnknownVersion);
}

// The slots are copied, so a copy dispatches exactly as its source does.
RawNanoSliceHeader::RawNanoSliceHeader(const RawNanoSliceHeader& other)
    : RawDAQData(other),
      _function_initWithData(other._function_initWithData),
      _function_setParameters(other._function_setParameters) {}

RawNanoSliceHeader::~RawNanoSliceHeader() {}

bool RawNanoSliceHeader::setLinkStatus(bool value) { return setFlag(FIELD_LinkStatus, value); }
bool RawNanoSliceHeader::setDataPresent(bool value) { return setFlag(FIELD_DataPresent, value); }
bool RawNanoSliceHeader::setDebugMode(bool value) { return setFlag(FIELD_DebugMode, value); }
bool RawNanoSliceHeader::setDAQEnabled(bool value) { return setFlag(FIELD_DAQEnabled, value); }
bool RawNanoSliceHeader::setBufferEmpty(bool value) { return setFlag(FIELD_BufferEmpty, value); }
bool RawNanoSliceHeader::setBufferFull(bool value) { return setFlag(FIELD_BufferFull, value); }
bool RawNanoSliceHeader::setCommError(bool value) { return setFlag(FIELD_CommError, value); }
bool RawNanoSliceHeader::setPacketError(bool value) { return setFlag(FIELD_PacketError, value); }
bool RawNanoSliceHeader::setOverflowError(bool value) { return setFlag(FIELD_OverflowError, value); }
bool RawNanoSliceHeader::setADCError(bool value) { return setFlag(FIELD_ADCError, value); }
bool RawNanoSliceHeader::setFEBId(uint32_t value) { return setField(FIELD_FEBId, value); }
// FEBStatus spans bits 9-15, which are the same bits as the seven flags from DAQEnabled to
// ADCError, so this call overwrites all seven of them.
bool RawNanoSliceHeader::setFEBStatus(uint32_t value) { return setField(FIELD_FEBStatus, value); }
bool RawNanoSliceHeader::setPixelAddr(uint32_t value) { return setField(FIELD_PixelAddr, value); }
bool RawNanoSliceHeader::setSequence(uint32_t value) { return setField(FIELD_Sequence, value); }
bool RawNanoSliceHeader::setPad3(uint32_t value) { return setField(FIELD_Pad3, value); }
bool RawNanoSliceHeader::setVersion(uint32_t value) { return setField(FIELD_Version, value); }

bool RawNanoSliceHeader::advanceSequence() { return setSequence(getSequence() + 1); }

// Only Version and Pad3 are written; every other field keeps whatever the word already held.
void RawNanoSliceHeader::init() {
  setVersion(static_cast<uint32_t>(_version));
  setPad3(PAD3_DEFAULT_VALUE);
}

// The DAQEnabled to ADCError flags are set through FEBStatus, whose bits they share. Version comes
// from the header, not from the object's own version. Returns true whatever the setters report.
bool RawNanoSliceHeader::setParameters(const NanoSliceHeader& header) {
  setLinkStatus(header.LinkStatus);
  setDataPresent(header.DataPresent);
  setDebugMode(header.DebugMode);
  setFEBId(header.FEBLinkID);
  setFEBStatus(header.FEBStatus);
  setPixelAddr(header.PixelAddress);
  setSequence(header.FrameSequenceNumber);
  setVersion(header.Version);
  return true;
}

// Dispatches through the setParameters slot, so an object still holding the refusals is refused
// here too. Pad3 is set afterwards because setParameters never writes it.
void RawNanoSliceHeader::initWithData(const NanoSliceHeader& header) {
  (this->*_function_setParameters)(header);
  setPad3(PAD3_DEFAULT_VALUE);
}

// Of the flags, only LS, DP and DM are decoded by name; the other seven appear only inside
// FEBSTAT.
void RawNanoSliceHeader::print(std::ostream& out) const {
  out << boost::format(
             "NanoSlice Header: LS=%d DP=%d DM=%d FEBID=%u FEBSTAT=%u PIXEL=%u VERSION=%u "
             "SEQ=%u\n") %
             boolToUint32_t(getLinkStatus()) % boolToUint32_t(getDataPresent()) % boolToUint32_t(getDebugMode()) %
             getFEBId() % getFEBStatus() % getPixelAddr() % getVersion() % getSequence();
  printBuffer(out, true, true, false, false, false, "\n", 4);
  out << "RAW(binary):";
  printWord(0, true, out);
  out << std::endl;
}

void RawNanoSliceHeader::initUnknownVersion() { functionIsNotAllowed("init", ""); }

void RawNanoSliceHeader::initWithDataUnknownVersion(const NanoSliceHeader&) {
  functionIsNotAllowed("initWithData", "");
}

bool RawNanoSliceHeader::setParametersUnknownVersion(const NanoSliceHeader&) {
  return functionIsNotAllowed("setParameters", "");
}

}  // namespace version0
}  // namespace rawrecords
