#ifndef RAWRECORDS_RAWCONFIGURATIONBLOCK_H
#define RAWRECORDS_RAWCONFIGURATIONBLOCK_H

#include <cstdint>
#include <ostream>

#include "RawRecords/version1/RawConfigurationBlock.h"

namespace rawrecords {

/// The configuration block of a raw run file: a header with the run
/// identity, the DAQ systems of the run, a spare word and a tail ending in
/// the block's checksum word.
class RawConfigurationBlock : public version1::RawConfigurationBlock {
 public:
  /// Own buffer (10000 words reserved) holding an empty block of 8 words;
  /// with version -1 one word that learns its version from the data.
  explicit RawConfigurationBlock(version_t version);
  /// View of the block at `buffer` (borrowed); version -1 learns it from the header.
  RawConfigurationBlock(const void* buffer, version_t version);
  /// Same words (own copied, view shared), views of its own, no floating position.
  RawConfigurationBlock(const RawConfigurationBlock& other);
  RawConfigurationBlock& operator=(const RawConfigurationBlock& other);
  virtual ~RawConfigurationBlock();

  void init();
  bool setBufferSource(const void* pointer) { return (this->*_function_setBufferSource)(pointer); }
  uint32_t sizeofdata() const { return RawDAQData::sizeofdata(); }

  /// The floating view where the last walk placed it; null when none did.
  RawConfigurationSystemID* getSystemID() { return floatingSystemID(); }
  RawConfigurationSystemID* getSystemIDConst() const { return floatingSystemID(); }
  /// Walks the floating view to system `isystem`; null when the walk could
  /// not even reach system 0. Check the index against getSystemNumber().
  RawConfigurationSystemID* getSystemID(uint32_t isystem) { return getSystemIDWithInput(isystem); }
  RawConfigurationSystemID* getSystemIDConst(uint32_t isystem) const { return getSystemIDConstWithInput(isystem); }

  /// Word 2, bits 0-11 of the block at `buffer`.
  static version_t figureOutTheVersionStatic(const void* buffer);
  version_t figureOutTheVersion(const void* buffer) const override;

 protected:
  bool setFunctionPointers() override;
  void printStandard(std::ostream& out) const;
};

}  // namespace rawrecords

#endif
