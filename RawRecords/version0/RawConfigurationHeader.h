/*
 * Declares the version 0 layout of the configuration block header: the word index and bit mask of
 * each field within its 7 words. It also declares the header class, whose paired accessors are
 * generated from those fields. Several fields share a word, so each setter can change only its own
 * bits.
 */
#ifndef RAWRECORDS_VERSION0_RAWCONFIGURATIONHEADER_H
#define RAWRECORDS_VERSION0_RAWCONFIGURATIONHEADER_H

#include <cstdint>
#include <ostream>

#include "RawRecords/RawDAQData.h"

namespace rawrecords {

namespace rawconfhdr {
const version_t RAWCONFIGURATIONBLOCKHEADER_LATEST_VERSION = 1;
// This equals the seven word indices 0 to 6 below, and the block uses it as HEADER_SIZE.
const uint32_t CONFIGURATIONHEADER_SIZE = 7;
const uint32_t MARKER_CONF = 0x464E4F43;  ///< "CONF"
const uint32_t MARKER_STRT = 0x54525453;  ///< "STRT"
}  // namespace rawconfhdr

namespace version0 {

namespace rawconfhdr {
enum RunHeaderMASKS : uint32_t {
  MASK_MarkerHi1 = 0xFFFFFFFF,
  MASK_MarkerHi2 = 0xFFFFFFFF,
  MASK_ConfigurationHeaderVersion = 0x00000FFF,
  // Bits 12 to 14, which share word 2 with the version in bits 0 to 11.
  MASK_DetectorID = 0x00007000,
  // The top 16 bits of word 2, so a block can describe at most 65535 words; this is where the
  // block's LARGEST_SIZE comes from.
  MASK_ConfigurationBlockSize = 0xFFFF0000,
  MASK_ResourceManagerID = 0x0000FFFF,
  MASK_RunNumber = 0x00FFFFFF,
  // The top 8 bits of word 4, above the 24-bit run number.
  MASK_RunType = 0xFF000000,
  MASK_ConfigurationIDX = 0x0000FFFF,
  MASK_Partition = 0x00FF0000,
  // Bits 24 to 29 of word 5; bits 30 and 31 belong to no field.
  MASK_Subrun = 0x3F000000,
  MASK_SystemNumber = 0x0000FFFF,
  MASK_SystemVersionIDX = 0xFFFF0000
};
enum RunHeaderWORDS : uint32_t {
  WORD_MarkerHi1 = 0,
  WORD_MarkerHi2 = 1,
  WORD_ConfigurationHeaderVersion = 2,
  WORD_DetectorID = 2,
  WORD_ConfigurationBlockSize = 2,
  WORD_ResourceManagerID = 3,
  WORD_RunNumber = 4,
  WORD_RunType = 4,
  WORD_ConfigurationIDX = 5,
  WORD_Partition = 5,
  WORD_Subrun = 5,
  WORD_SystemNumber = 6,
  WORD_SystemVersionIDX = 6
};
// Each line yields the FIELD_ constant that the accessors and get/set use.
RAWRECORDS_FIELD(MarkerHi1)
RAWRECORDS_FIELD(MarkerHi2)
RAWRECORDS_FIELD(ConfigurationHeaderVersion)
RAWRECORDS_FIELD(DetectorID)
RAWRECORDS_FIELD(ConfigurationBlockSize)
RAWRECORDS_FIELD(ResourceManagerID)
RAWRECORDS_FIELD(RunNumber)
RAWRECORDS_FIELD(RunType)
RAWRECORDS_FIELD(ConfigurationIDX)
RAWRECORDS_FIELD(Partition)
RAWRECORDS_FIELD(Subrun)
RAWRECORDS_FIELD(SystemNumber)
RAWRECORDS_FIELD(SystemVersionIDX)
}  // namespace rawconfhdr

/// Version 0 of the configuration block header: 7 words with the markers
/// "CONF" "STRT", the block's version and size, the run identity and the
/// number of system records. Version 1 has the same layout.
class RawConfigurationHeader : public RawDAQData {
 public:
  ~RawConfigurationHeader();

// Each F gets getF and setF, both routed through the version-checked private get and set.
#define RAWRECORDS_CONFHEADER_ACCESSORS(F)                       \
  uint32_t get##F() const { return get(rawconfhdr::FIELD_##F); } \
  bool set##F(uint32_t value) { return set(rawconfhdr::FIELD_##F, value); }
  RAWRECORDS_CONFHEADER_ACCESSORS(MarkerHi1)
  RAWRECORDS_CONFHEADER_ACCESSORS(MarkerHi2)
  RAWRECORDS_CONFHEADER_ACCESSORS(ConfigurationHeaderVersion)
  RAWRECORDS_CONFHEADER_ACCESSORS(DetectorID)
  RAWRECORDS_CONFHEADER_ACCESSORS(ConfigurationBlockSize)
  RAWRECORDS_CONFHEADER_ACCESSORS(ResourceManagerID)
  RAWRECORDS_CONFHEADER_ACCESSORS(RunNumber)
  RAWRECORDS_CONFHEADER_ACCESSORS(RunType)
  RAWRECORDS_CONFHEADER_ACCESSORS(ConfigurationIDX)
  RAWRECORDS_CONFHEADER_ACCESSORS(Partition)
  RAWRECORDS_CONFHEADER_ACCESSORS(Subrun)
  RAWRECORDS_CONFHEADER_ACCESSORS(SystemNumber)
  RAWRECORDS_CONFHEADER_ACCESSORS(SystemVersionIDX)
#undef RAWRECORDS_CONFHEADER_ACCESSORS

  bool advanceSystemNumber() { return setSystemNumber(getSystemNumber() + 1); }

  // Bound by the public class (versions 0 and 1 alike).
  void init();
  // The size is fixed and does not depend on the buffer contents.
  uint32_t sizeofdata() const { return ::rawrecords::rawconfhdr::CONFIGURATIONHEADER_SIZE; }
  void printStandard(std::ostream& out) const;

 protected:
  explicit RawConfigurationHeader(version_t version);
  RawConfigurationHeader(const RawConfigurationHeader& other);
  RawConfigurationHeader& operator=(const RawConfigurationHeader& other) = default;

 private:
  uint32_t get(const RawField& field) const;
  bool set(const RawField& field, uint32_t value);
};

}  // namespace version0
}  // namespace rawrecords

#endif
