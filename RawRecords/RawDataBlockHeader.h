#ifndef RAWRECORDS_RAWDATABLOCKHEADER_H
#define RAWRECORDS_RAWDATABLOCKHEADER_H

#include <cstdint>

#include "RawRecords/version2/RawDataBlockHeader.h"

namespace rawrecords {

/// The five words that open a data block: kind of block (marker 0xDABC for
/// data, 0xFABC for a summary), size of the whole block, entry count, buffer
/// id, trigger number and flags. Its version is the data block's version.
class RawDataBlockHeader : public version2::RawDataBlockHeader {
 public:
  /// Own buffer: version and marker 0xDABC, DataSize 6 (an empty block);
  /// with version -1 one zero word that learns its version from readData.
  explicit RawDataBlockHeader(version_t version);
  /// View of the header at `buffer`; version -1 takes it from the data.
  RawDataBlockHeader(const void* buffer, version_t version);
  RawDataBlockHeader(const RawDataBlockHeader& other);
  RawDataBlockHeader& operator=(const RawDataBlockHeader& other) = default;
  ~RawDataBlockHeader();

  /// Writes Version, Marker 0xDABC, CRCCalculationUsed false and DataSize 6.
  void init() {
    const InitSlot slot = _function_init;  // a local copy keeps GCC 12 from a false warning
    (this->*slot)();
  }
  uint32_t sizeofdata() const { return RawDAQData::sizeofdata(); }

  uint32_t getVersion() const { return (this->*_function_getVersion)(); }
  uint32_t getMarker() const { return (this->*_function_getMarker)(); }
  bool setMarker(uint32_t v) { return (this->*_function_setMarker)(v); }
  uint32_t getDataSize() const { return (this->*_function_getDataSize)(); }
  bool setDataSize(uint32_t v) { return (this->*_function_setDataSize)(v); }
  uint16_t getNumMicroBlocks() const { return static_cast<uint16_t>((this->*_function_getNumMicroBlocks)()); }
  bool setNumMicroBlocks(uint16_t v) { return (this->*_function_setNumMicroBlocks)(v); }
  uint16_t getBuffId() const { return static_cast<uint16_t>((this->*_function_getBuffId)()); }
  bool setBuffId(uint16_t v) { return (this->*_function_setBuffId)(v); }
  uint32_t getTrigNumLo() const { return (this->*_function_getTrigNumLo)(); }
  bool setTrigNumLo(uint32_t v) { return (this->*_function_setTrigNumLo)(v); }
  uint32_t getTrigNumHi() const { return (this->*_function_getTrigNumHi)(); }
  bool setTrigNumHi(uint32_t v) { return (this->*_function_setTrigNumHi)(v); }
  bool getMonteCarloFlag() const { return (this->*_function_getMonteCarloFlag)(); }
  bool setMonteCarloFlag(bool v) { return (this->*_function_setMonteCarloFlag)(v); }
  bool isCRCCalculationUsed() const { return (this->*_function_isCRCCalculationUsed)(); }
  bool setCRCCalculationUsed(bool v) { return (this->*_function_setCRCCalculationUsed)(v); }
  bool isConnectionInitialization() const { return (this->*_function_isConnectionInitialization)(); }
  bool setConnectionInitialization(bool v) { return (this->*_function_setConnectionInitialization)(v); }
  bool isCloseConnection() const { return (this->*_function_isCloseConnection)(); }
  bool setCloseConnection(bool v) { return (this->*_function_setCloseConnection)(v); }
  bool isMissingData() const { return (this->*_function_isMissingData)(); }
  bool setMissingData(bool v) { return (this->*_function_setMissingData)(v); }
  /// TrigNumHi times 2^32 plus TrigNumLo.
  uint64_t getTrigNum() const { return (this->*_function_getTrigNum)(); }
  /// Keeps bits 0-39 of the value.
  bool setTrigNum(uint64_t v) { return (this->*_function_setTrigNum)(v); }

  /// DataSize + `size`, 32-bit arithmetic.
  bool addDataSize(uint32_t size) { return (this->*_function_addDataSize)(size); }
  /// NumMicroBlocks + 1, wrapping at 16 bits.
  bool advanceNumMicroBlocks() { return (this->*_function_advanceNumMicroBlocks)(); }
  /// Version 0: marker 0xDABC only; versions 1 and 2 also 0xFABC with at
  /// most two entries.
  bool checkMarker() const { return (this->*_function_checkMarker1)(); }

  /// The Version field at `buffer`; the marker is not consulted.
  static version_t figureOutTheVersionStatic(const void* buffer);
  version_t figureOutTheVersion(const void* buffer) const;
  virtual bool setFunctionPointers();

 protected:
  bool setVersion(uint32_t v) { return (this->*_function_setVersion)(v); }

 private:
  struct Ops;
  template <class MarkerLayout>
  static Ops opsOf();
};

}  // namespace rawrecords

#endif
