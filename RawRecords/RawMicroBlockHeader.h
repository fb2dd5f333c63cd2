#ifndef RAWRECORDS_RAWMICROBLOCKHEADER_H
#define RAWRECORDS_RAWMICROBLOCKHEADER_H

#include <cstdint>

#include "RawRecords/version1/RawMicroBlockHeader.h"

namespace rawrecords {

/// The header of a microblock: which DCM sent the microslice, its destination
/// buffer and partition, and the microblock format version (0: one word,
/// 1: two words). Every operation goes through the slots of the version.
class RawMicroBlockHeader : public version1::RawMicroBlockHeader {
 public:
  /// Own buffer of the version's size with its version bits; with version -1
  /// one word 0 that learns its version from `readData(const void*)`.
  explicit RawMicroBlockHeader(version_t version);
  /// View of the header at `buffer`; version -1 recognises it from the data.
  RawMicroBlockHeader(const void* buffer, version_t version);
  RawMicroBlockHeader(const RawMicroBlockHeader& other);
  RawMicroBlockHeader& operator=(const RawMicroBlockHeader& other);
  ~RawMicroBlockHeader();

  /// Writes the version bits of the record's version.
  void init();
  uint32_t sizeofdata() const { return RawDAQData::sizeofdata(); }
  bool setBufferSource(const void* pointer) { return (this->*_function_setBufferSource)(pointer); }

  uint32_t getDestBuffID() const { return (this->*_function_getDestBuffID)(); }
  bool setDestBuffID(uint32_t value) { return (this->*_function_setDestBuffID)(value); }
  uint32_t getPartition() const { return (this->*_function_getPartition)(); }
  bool setPartition(uint32_t value) { return (this->*_function_setPartition)(value); }
  version_t getVersion() const { return static_cast<version_t>((this->*_function_getVersion)()); }

  /// The version of the header at `buffer`: its V0 bit (V1 is not consulted).
  static version_t figureOutTheVersionStatic(const void* buffer);
  version_t figureOutTheVersion(const void* buffer) const;
  virtual bool setFunctionPointers();

 protected:
  uint32_t getV0() const { return (this->*_function_getV0)(); }
  bool setV0(uint32_t value) { return (this->*_function_setV0)(value); }
  uint32_t getV1() const { return (this->*_function_getV1)(); }
  bool setV1(uint32_t value) { return (this->*_function_setV1)(value); }
  bool setVersion(uint32_t value) { return (this->*_function_setVersion)(value); }

 private:
  struct Ops;
  template <class Layout>
  static Ops opsOf();
};

}  // namespace rawrecords

#endif
