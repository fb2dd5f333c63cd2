/*
 * Lays out the version-0 configuration tail as five 32-bit words. Word 0 holds the version in its
 * low 12 bits and Reserved1 in the rest, word 1 is reserved, words 2 and 3 hold the two markers
 * and word 4 holds the checksum. Each field pairs a mask with a word index, and RAWRECORDS_FIELD
 * turns each pair into the FIELD_ constant that the generated accessors pass to the private
 * get/set.
 */
#ifndef RAWRECORDS_VERSION0_RAWCONFIGURATIONTAIL_H
#define RAWRECORDS_VERSION0_RAWCONFIGURATIONTAIL_H

#include <cstdint>
#include <ostream>

#include "RawRecords/RawDAQData.h"

namespace rawrecords {

namespace rawconftail {
// These names sit outside version0, so they apply to the tail whatever its version; the version-0
// masks and words below live in the nested namespace.
const version_t RAWCONFIGURATIONBLOCKTAIL_LATEST_VERSION = 0;
const uint32_t CONFIGURATIONTAIL_SIZE = 5;
const uint32_t MARKER_CONF = 0x464E4F43;  ///< "CONF"
const uint32_t MARKER_ENDD = 0x44444E45;  ///< "ENDD"
}  // namespace rawconftail

namespace version0 {

namespace rawconftail {
// Version and Reserved1 share word 0: 0x00000FFF and 0xFFFFF000 together cover all 32 bits without
// overlapping. The other fields each take a whole word.
enum ConfigurationTailMASKS : uint32_t {
  MASK_Version = 0x00000FFF,
  MASK_Reserved1 = 0xFFFFF000,
  MASK_Reserved2 = 0xFFFFFFFF,
  MASK_MarkerLo1 = 0xFFFFFFFF,
  MASK_MarkerLo2 = 0xFFFFFFFF,
  MASK_CRC = 0xFFFFFFFF
};
// Zero-based word index of each field within the five words; it must stay below
// CONFIGURATIONTAIL_SIZE.
enum ConfigurationTailWORDS : uint32_t {
  WORD_Version = 0,
  WORD_Reserved1 = 0,
  WORD_Reserved2 = 1,
  WORD_MarkerLo1 = 2,
  WORD_MarkerLo2 = 3,
  WORD_CRC = 4
};
RAWRECORDS_FIELD(Version)
RAWRECORDS_FIELD(Reserved1)
RAWRECORDS_FIELD(Reserved2)
RAWRECORDS_FIELD(MarkerLo1)
RAWRECORDS_FIELD(MarkerLo2)
RAWRECORDS_FIELD(CRC)
}  // namespace rawconftail

/// Version 0 of the configuration block tail: 5 words, the markers "CONF"
/// "ENDD" and the block's checksum word.
class RawConfigurationTail : public RawDAQData {
 public:
  ~RawConfigurationTail();

// Generates a getter and a setter per field, both routed through the private get/set so the
// unknown-version check applies to every one.
#define RAWRECORDS_CONFTAIL_ACCESSORS(F)                          \
  uint32_t get##F() const { return get(rawconftail::FIELD_##F); } \
  bool set##F(uint32_t value) { return set(rawconftail::FIELD_##F, value); }
  RAWRECORDS_CONFTAIL_ACCESSORS(Version)
  RAWRECORDS_CONFTAIL_ACCESSORS(Reserved1)
  RAWRECORDS_CONFTAIL_ACCESSORS(Reserved2)
  RAWRECORDS_CONFTAIL_ACCESSORS(MarkerLo1)
  RAWRECORDS_CONFTAIL_ACCESSORS(MarkerLo2)
  RAWRECORDS_CONFTAIL_ACCESSORS(CRC)
#undef RAWRECORDS_CONFTAIL_ACCESSORS

  // Bound by the public class.
  void init();
  // A fixed size that does not depend on the buffer attached; printStandard relies on it for its
  // word count.
  uint32_t sizeofdata() const { return ::rawrecords::rawconftail::CONFIGURATIONTAIL_SIZE; }
  void printStandard(std::ostream& out) const;

 protected:
  // The constructors are protected, so a tail is only ever built through a derived class.
  explicit RawConfigurationTail(version_t version);
  RawConfigurationTail(const RawConfigurationTail& other);
  // The default assignment is enough: the tail owns no views, only what RawDAQData holds.
  RawConfigurationTail& operator=(const RawConfigurationTail& other) = default;

 private:
  // Shared gate for all generated accessors; the version check lives in the .cpp file.
  uint32_t get(const RawField& field) const;
  bool set(const RawField& field, uint32_t value);
};

}  // namespace version0
}  // namespace rawrecords

#endif
