#ifndef RAWRECORDS_VERSION0_RAWCONFIGURATIONNAME_H
#define RAWRECORDS_VERSION0_RAWCONFIGURATIONNAME_H

#include <cstdint>
#include <ostream>
#include <string>

#include "RawRecords/RawDAQData.h"

namespace rawrecords {

namespace rawconfname {
const version_t RAWCONFIGURATIONNAME_LATEST_VERSION = 0;
}  // namespace rawconfname

namespace version0 {

namespace rawconfname {
const uint32_t HEADER_SIZE = 1;
const uint32_t PREDEFINED_SIZE = 1;
enum ConfNameMASKS : uint32_t {
  MASK_Version = 0x00000FFF,
  MASK_Size = 0xFFFFF000,
  MASK_Char1 = 0xFF000000,
  MASK_Char2 = 0x00FF0000,
  MASK_Char3 = 0x0000FF00,
  MASK_Char4 = 0x000000FF
};
/// Character word k lies at WORD_Char + k.
enum ConfNameWORDS : uint32_t {
  WORD_Version = 0,
  WORD_Size = 0,
  WORD_Char = 1,
  WORD_Char1 = WORD_Char,
  WORD_Char2 = WORD_Char,
  WORD_Char3 = WORD_Char,
  WORD_Char4 = WORD_Char
};
RAWRECORDS_FIELD(Version)
RAWRECORDS_FIELD(Size)
RAWRECORDS_FIELD(Char1)
RAWRECORDS_FIELD(Char2)
RAWRECORDS_FIELD(Char3)
RAWRECORDS_FIELD(Char4)
}  // namespace rawconfname

/// Version 0 of the counted text record: a header word (version, size in
/// words) and the characters four to a word, first character in the highest
/// byte. The one layout of the family: accessors are plain members.
class RawConfigurationName : public RawDAQData {
 public:
  ~RawConfigurationName();

  uint32_t getVersion() const { return get(rawconfname::FIELD_Version); }
  uint32_t getSize() const { return get(rawconfname::FIELD_Size); }
  uint32_t getHeaderSize() const { return rawconfname::HEADER_SIZE; }

  /// Clears `name` and appends every non-zero character; returns its length.
  uint32_t getName(std::string& name) const;
  /// Writes the text zero-padded to whole words; returns the number of
  /// character words (1 for the empty text).
  uint32_t setName(const std::string& name);

  // Character word `word_number` counts from 0 (record word 1).
  uint32_t getChar1(uint32_t word_number) const;
  uint32_t getChar2(uint32_t word_number) const;
  uint32_t getChar3(uint32_t word_number) const;
  uint32_t getChar4(uint32_t word_number) const;
  bool setChar1(uint32_t letter, uint32_t word_number);
  bool setChar2(uint32_t letter, uint32_t word_number);
  bool setChar3(uint32_t letter, uint32_t word_number);
  bool setChar4(uint32_t letter, uint32_t word_number);

  // Bound by the public class.
  void init();
  /// The Size field once a buffer is attached.
  uint32_t sizeofdataStandard() const;
  bool setBufferSourceStandard(const void* pointer);
  void* readDataStandard(const void* buffer);
  void printStandard(std::ostream& out) const;

 protected:
  explicit RawConfigurationName(version_t version);
  RawConfigurationName(const RawConfigurationName& other);
  RawConfigurationName& operator=(const RawConfigurationName& other) = default;

  bool setVersion(uint32_t value) { return set(rawconfname::FIELD_Version, value); }
  bool setSize(uint32_t value) { return set(rawconfname::FIELD_Size, value); }

 private:
  uint32_t get(const RawField& field) const;
  bool set(const RawField& field, uint32_t value);
  static RawField charField(const RawField& field, uint32_t word_number);
};

}  // namespace version0
}  // namespace rawrecords

#endif
