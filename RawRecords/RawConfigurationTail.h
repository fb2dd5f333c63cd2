#ifndef RAWRECORDS_RAWCONFIGURATIONTAIL_H
#define RAWRECORDS_RAWCONFIGURATIONTAIL_H

#include <cstdint>

#include "RawRecords/version0/RawConfigurationTail.h"

namespace rawrecords {

/// The 5-word tail of a configuration block, ending in the block's checksum word.
class RawConfigurationTail : public version0::RawConfigurationTail {
 public:
  /// Own 5-word buffer with version and markers; with version -1 one word
  /// that learns its version from `readData(const void*)` only.
  explicit RawConfigurationTail(version_t version);
  /// View of the tail at `buffer`; version -1 learns it from word 0.
  RawConfigurationTail(const void* buffer, version_t version);
  RawConfigurationTail(const RawConfigurationTail& other);
  RawConfigurationTail& operator=(const RawConfigurationTail& other) = default;
  virtual ~RawConfigurationTail();

  /// Writes the version and the two markers, nothing else.
  void init();
  uint32_t sizeofdata() const { return RawDAQData::sizeofdata(); }

 protected:
  using version0::RawConfigurationTail::setMarkerLo1;
  using version0::RawConfigurationTail::setMarkerLo2;
  using version0::RawConfigurationTail::setReserved1;
  using version0::RawConfigurationTail::setReserved2;
  using version0::RawConfigurationTail::setVersion;

  /// Word 0, bits 0-11 of the tail at `buffer`.
  static version_t figureOutTheVersionStatic(const void* buffer);
  version_t figureOutTheVersion(const void* buffer) const override;
  bool setFunctionPointers() override;
};

}  // namespace rawrecords

#endif
