#ifndef RAWRECORDS_RAWCONFIGURATIONNAME_H
#define RAWRECORDS_RAWCONFIGURATIONNAME_H

#include <cstdint>

#include "RawRecords/version0/RawConfigurationName.h"

namespace rawrecords {

/// A counted text of 32-bit words: the version name of a configuration
/// system record.
class RawConfigurationName : public version0::RawConfigurationName {
 public:
  /// Own buffer holding the empty text (0x00001000 for version 0); with
  /// version -1 one word that learns its version from the data.
  explicit RawConfigurationName(version_t version);
  /// View of the text at `buffer` (borrowed); version -1 learns it from word 0.
  RawConfigurationName(const void* buffer, version_t version);
  RawConfigurationName(const RawConfigurationName& other);
  RawConfigurationName& operator=(const RawConfigurationName& other) = default;
  virtual ~RawConfigurationName();

  void init();
  bool setBufferSource(const void* pointer) { return (this->*_function_setBufferSource)(pointer); }
  uint32_t sizeofdata() const { return RawDAQData::sizeofdata(); }

 protected:
  using version0::RawConfigurationName::setSize;
  using version0::RawConfigurationName::setVersion;

  /// Word 0, bits 0-11 of the text at `buffer`.
  static version_t figureOutTheVersionStatic(const void* buffer);
  version_t figureOutTheVersion(const void* buffer) const override;
  bool setFunctionPointers() override;
};

}  // namespace rawrecords

#endif
