#ifndef RAWRECORDS_RAWCONFIGURATIONHEADER_H
#define RAWRECORDS_RAWCONFIGURATIONHEADER_H

#include <cstdint>

#include "RawRecords/version1/RawConfigurationHeader.h"

namespace rawrecords {

/// The 7-word header of a configuration block.
class RawConfigurationHeader : public version1::RawConfigurationHeader {
 public:
  /// Own 7-word buffer with markers and version; with version -1 one word
  /// that learns its version from `readData(const void*)` only.
  explicit RawConfigurationHeader(version_t version);
  /// View of the header at `buffer`; version -1 learns it from word 2.
  RawConfigurationHeader(const void* buffer, version_t version);
  RawConfigurationHeader(const RawConfigurationHeader& other);
  RawConfigurationHeader& operator=(const RawConfigurationHeader& other) = default;
  virtual ~RawConfigurationHeader();

  /// Writes the version and the two markers, nothing else.
  void init();
  uint32_t sizeofdata() const { return RawDAQData::sizeofdata(); }

  /// Word 2, bits 0-11 of the header at `buffer`.
  static version_t figureOutTheVersionStatic(const void* buffer);
  version_t figureOutTheVersion(const void* buffer) const override;

 private:
  // Written by init only; re-pointing never teaches a version.
  using version0::RawConfigurationHeader::setConfigurationHeaderVersion;
  using version0::RawConfigurationHeader::setMarkerHi1;
  using version0::RawConfigurationHeader::setMarkerHi2;
  bool setFunctionPointers() override;
};

}  // namespace rawrecords

#endif
