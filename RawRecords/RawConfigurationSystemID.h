#ifndef RAWRECORDS_RAWCONFIGURATIONSYSTEMID_H
#define RAWRECORDS_RAWCONFIGURATIONSYSTEMID_H

#include <cstdint>

#include "RawRecords/version0/RawConfigurationSystemID.h"

namespace rawrecords {

/// One DAQ system of a configuration block: identifiers and version name.
class RawConfigurationSystemID : public version0::RawConfigurationSystemID {
 public:
  /// Own buffer holding the two words 0x00000000 0x00001000 for version 0;
  /// with version -1 one word that learns its version from the data.
  explicit RawConfigurationSystemID(version_t version);
  /// View of the record at `buffer` (borrowed); nothing is written to it.
  RawConfigurationSystemID(const void* buffer, version_t version);
  /// A name view of its own, over its own words or the same caller memory.
  RawConfigurationSystemID(const RawConfigurationSystemID& other);
  RawConfigurationSystemID& operator=(const RawConfigurationSystemID& other);
  virtual ~RawConfigurationSystemID();

  void init();
  bool setBufferSource(const void* pointer) { return (this->*_function_setBufferSource)(pointer); }
  uint32_t sizeofdata() const { return RawDAQData::sizeofdata(); }

 protected:
  /// Word 0, bits 0-7 of the record at `buffer`.
  static version_t figureOutTheVersionStatic(const void* buffer);
  version_t figureOutTheVersion(const void* buffer) const override;
  bool setFunctionPointers() override;
};

}  // namespace rawrecords

#endif
