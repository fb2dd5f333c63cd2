/*
 * Lays out the version-0 nanoslice header as one 32-bit word. It defines a mask and a word index
 * per field (every index is 0), the field constants built from them, and the class whose accessors
 * read and write those fields. Field widths follow from the masks: Sequence 0x1C000000 is bits
 * 26-28 and holds 0-7. The class keeps member-pointer slots for initWithData and setParameters
 * that start on refusals and must be rebound before those calls succeed.
 */
#ifndef RAWRECORDS_VERSION0_RAWNANOSLICEHEADER_H
#define RAWRECORDS_VERSION0_RAWNANOSLICEHEADER_H

#include <cstdint>
#include <ostream>

#include "RawRecords/RawDAQData.h"

namespace rawrecords {

// Only declared here; its members are read in the source file.
struct NanoSliceHeader;

namespace version0 {

namespace nanosliceheader {
// Size in 32-bit words, returned by sizeofdata.
const uint32_t RAWNANOSLICEHEADER_SIZE = 1;
const uint32_t PAD3_DEFAULT_VALUE = 1;

// FEBId is bits 3-8 (0-63), FEBStatus bits 9-15, PixelAddr bits 16-20, Version bits 21-25 and Pad3
// bits 29-31. The flags from DAQEnabled to ADCError take one bit each of bits 9-15, so they
// overlap FEBStatus bit for bit.
enum NanoSliceHeaderMASKS : uint32_t {
  MASK_LinkStatus = 0x00000001,
  MASK_DataPresent = 0x00000002,
  MASK_DebugMode = 0x00000004,
  MASK_FEBId = 0x000001F8,
  MASK_FEBStatus = 0x0000FE00,
  MASK_DAQEnabled = 0x00000200,
  MASK_BufferEmpty = 0x00000400,
  MASK_BufferFull = 0x00000800,
  MASK_CommError = 0x00001000,
  MASK_PacketError = 0x00002000,
  MASK_OverflowError = 0x00004000,
  MASK_ADCError = 0x00008000,
  MASK_PixelAddr = 0x001F0000,
  MASK_Version = 0x03E00000,
  MASK_Sequence = 0x1C000000,
  MASK_Pad3 = 0xE0000000
};

// Every field lives in word 0. A field added here also needs a mask and a RAWRECORDS_FIELD line
// under the same name.
enum NanoSliceHeaderWORDS : uint32_t {
  WORD_LinkStatus = 0,
  WORD_DataPresent = 0,
  WORD_DebugMode = 0,
  WORD_FEBId = 0,
  WORD_FEBStatus = 0,
  WORD_DAQEnabled = 0,
  WORD_BufferEmpty = 0,
  WORD_BufferFull = 0,
  WORD_CommError = 0,
  WORD_PacketError = 0,
  WORD_OverflowError = 0,
  WORD_ADCError = 0,
  WORD_PixelAddr = 0,
  WORD_Version = 0,
  WORD_Sequence = 0,
  WORD_Pad3 = 0
};

RAWRECORDS_FIELD(LinkStatus)
RAWRECORDS_FIELD(DataPresent)
RAWRECORDS_FIELD(DebugMode)
RAWRECORDS_FIELD(FEBId)
RAWRECORDS_FIELD(FEBStatus)
RAWRECORDS_FIELD(DAQEnabled)
RAWRECORDS_FIELD(BufferEmpty)
RAWRECORDS_FIELD(BufferFull)
RAWRECORDS_FIELD(CommError)
RAWRECORDS_FIELD(PacketError)
RAWRECORDS_FIELD(OverflowError)
RAWRECORDS_FIELD(ADCError)
RAWRECORDS_FIELD(PixelAddr)
RAWRECORDS_FIELD(Version)
RAWRECORDS_FIELD(Sequence)
RAWRECORDS_FIELD(Pad3)
}  // namespace nanosliceheader

/// The nanoslice header word: one layout and one set of operations for every
/// version; later versions differ in class only.
class RawNanoSliceHeader : public RawDAQData {
 public:
  typedef void (RawNanoSliceHeader::*InitWithDataSlot)(const NanoSliceHeader&);
  typedef bool (RawNanoSliceHeader::*SetParametersSlot)(const NanoSliceHeader&);

  explicit RawNanoSliceHeader(version_t version);
  RawNanoSliceHeader(const RawNanoSliceHeader& other);
  ~RawNanoSliceHeader();

  // getFEBStatus covers the same seven bits that the DAQEnabled to ADCError getters read one at a
  // time.
  bool getLinkStatus() const { return getFlag(nanosliceheader::FIELD_LinkStatus); }
  bool getDataPresent() const { return getFlag(nanosliceheader::FIELD_DataPresent); }
  bool getDebugMode() const { return getFlag(nanosliceheader::FIELD_DebugMode); }
  bool getDAQEnabled() const { return getFlag(nanosliceheader::FIELD_DAQEnabled); }
  bool getBufferEmpty() const { return getFlag(nanosliceheader::FIELD_BufferEmpty); }
  bool getBufferFull() const { return getFlag(nanosliceheader::FIELD_BufferFull); }
  bool getCommError() const { return getFlag(nanosliceheader::FIELD_CommError); }
  bool getPacketError() const { return getFlag(nanosliceheader::FIELD_PacketError); }
  bool getOverflowError() const { return getFlag(nanosliceheader::FIELD_OverflowError); }
  bool getADCError() const { return getFlag(nanosliceheader::FIELD_ADCError); }
  uint32_t getFEBId() const { return getField(nanosliceheader::FIELD_FEBId); }
  uint32_t getFEBStatus() const { return getField(nanosliceheader::FIELD_FEBStatus); }
  uint32_t getPixelAddr() const { return getField(nanosliceheader::FIELD_PixelAddr); }
  uint32_t getSequence() const { return getField(nanosliceheader::FIELD_Sequence); }
  uint32_t getPad3() const { return getField(nanosliceheader::FIELD_Pad3); }
  /// The Version field of the word; the object's own version is not touched.
  uint32_t getVersion() const { return getField(nanosliceheader::FIELD_Version); }

  bool setLinkStatus(bool value);
  bool setDataPresent(bool value);
  bool setDebugMode(bool value);
  bool setDAQEnabled(bool value);
  bool setBufferEmpty(bool value);
  bool setBufferFull(bool value);
  bool setCommError(bool value);
  bool setPacketError(bool value);
  bool setOverflowError(bool value);
  bool setADCError(bool value);
  bool setFEBId(uint32_t value);
  bool setFEBStatus(uint32_t value);
  bool setPixelAddr(uint32_t value);
  bool setSequence(uint32_t value);
  bool setPad3(uint32_t value);
  bool setVersion(uint32_t value);

  /// Sequence + 1; wraps from 7 to 0 through the field's width.
  bool advanceSequence();

  // Implementations bound by the public class for versions 0 to 4.
  void init();
  // Always one word, whatever the version.
  uint32_t sizeofdata() const { return nanosliceheader::RAWNANOSLICEHEADER_SIZE; }
  void print(std::ostream& out) const;
  void initWithData(const NanoSliceHeader& header);
  bool setParameters(const NanoSliceHeader& header);

 protected:
  // Bound to the refusals by the constructor and copied by the copy constructor. Because
  // initWithData calls through _function_setParameters, rebinding that slot also changes what
  // initWithData does.
  InitWithDataSlot _function_initWithData;
  SetParametersSlot _function_setParameters;

 private:
  // Refusals bound until the version is known.
  void initUnknownVersion();
  void initWithDataUnknownVersion(const NanoSliceHeader& header);
  bool setParametersUnknownVersion(const NanoSliceHeader& header);
};

}  // namespace version0
}  // namespace rawrecords

#endif
