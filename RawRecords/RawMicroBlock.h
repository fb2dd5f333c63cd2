#ifndef RAWRECORDS_RAWMICROBLOCK_H
#define RAWRECORDS_RAWMICROBLOCK_H

#include "RawRecords/version1/RawMicroBlock.h"

namespace rawrecords {

namespace rawmicroblock {
const version_t RAWMICROBLOCK_LATEST_VERSION = 1;
}

/// What a data block carries for one DCM and one microslice period: a
/// microblock header (1 or 2 words by version) and one microslice.
class RawMicroBlock : public version1::RawMicroBlock {
 public:
  /// Own buffer with `size` words reserved: the header with its version bits
  /// and a microslice header word 0.
  RawMicroBlock(version_t version, uint32_t size);
  /// View of the microblock at `buffer`; version -1 recognises it.
  RawMicroBlock(const void* buffer, version_t version, uint32_t size);
  RawMicroBlock(const RawMicroBlock& other);
  RawMicroBlock& operator=(const RawMicroBlock& other) = default;
  ~RawMicroBlock();

  void init() {
    const InitSlot slot = _function_init;  // a local copy keeps GCC 12 from a false warning
    (this->*slot)();
  }
  uint32_t sizeofdata() const { return RawDAQData::sizeofdata(); }
  bool setBufferSource(const void* pointer) { return (this->*_function_setBufferSource)(pointer); }

  static version_t figureOutTheVersionStatic(const void* buffer);
  version_t figureOutTheVersion(const void* buffer) const;
  bool setFunctionPointers();
};

}  // namespace rawrecords

#endif
