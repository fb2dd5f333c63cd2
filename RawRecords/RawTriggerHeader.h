#ifndef RAWRECORDS_RAWTRIGGERHEADER_H
#define RAWRECORDS_RAWTRIGGERHEADER_H

#include <cstdint>

#include "RawRecords/version2/RawTriggerHeader.h"

namespace rawrecords {

/// The six words that open every trigger record: delimiter 0xAAAA, the
/// version of the trigger, its source and the 40-bit trigger numbers.
/// Versions 0 to 2 share one layout.
class RawTriggerHeader : public version2::RawTriggerHeader {
 public:
  /// Own buffer holding 0xAAAA0000 + version and five zero words; with
  /// version -1 one zero word that learns its version from the data.
  explicit RawTriggerHeader(version_t version);
  /// View of the header at `buffer`; version -1 takes it from the data.
  RawTriggerHeader(const void* buffer, version_t version);
  RawTriggerHeader(const RawTriggerHeader& other);
  RawTriggerHeader& operator=(const RawTriggerHeader& other) = default;
  ~RawTriggerHeader();

  /// Writes the version, then the delimiter.
  void init() {
    const InitSlot slot = _function_init;  // a local copy keeps GCC 12 from a false warning
    (this->*slot)();
  }
  uint32_t sizeofdata() const { return RawDAQData::sizeofdata(); }
  bool setBufferSource(const void* pointer) { return (this->*_function_setBufferSource)(pointer); }

  uint32_t getDelimiter() const { return (this->*_function_getDelimiter)(); }
  uint32_t getVersion() const { return (this->*_function_getVersion)(); }
  uint32_t getHWFlag() const { return (this->*_function_getHWFlag)(); }
  bool setHWFlag(uint32_t v) { return (this->*_function_setHWFlag)(v); }
  uint32_t getSource() const { return (this->*_function_getSource)(); }
  bool setSource(uint32_t v) { return (this->*_function_setSource)(v); }
  uint32_t getSourceID() const { return (this->*_function_getSourceID)(); }
  bool setSourceID(uint32_t v) { return (this->*_function_setSourceID)(v); }
  uint32_t getSourceSubID() const { return (this->*_function_getSourceSubID)(); }
  bool setSourceSubID(uint32_t v) { return (this->*_function_setSourceSubID)(v); }
  uint32_t getTriggerNumberLow() const { return (this->*_function_getTriggerNumberLow)(); }
  bool setTriggerNumberLow(uint32_t v) { return (this->*_function_setTriggerNumberLow)(v); }
  uint32_t getTriggerNumberHigh() const { return (this->*_function_getTriggerNumberHigh)(); }
  bool setTriggerNumberHigh(uint32_t v) { return (this->*_function_setTriggerNumberHigh)(v); }
  uint32_t getMasterTriggerNumberLow() const { return (this->*_function_getMasterTriggerNumberLow)(); }
  bool setMasterTriggerNumberLow(uint32_t v) { return (this->*_function_setMasterTriggerNumberLow)(v); }
  uint32_t getMasterTriggerNumberHigh() const { return (this->*_function_getMasterTriggerNumberHigh)(); }
  bool setMasterTriggerNumberHigh(uint32_t v) { return (this->*_function_setMasterTriggerNumberHigh)(v); }
  /// 40 bits: high field times 2^32 plus the low word.
  uint64_t getTriggerNumber() const { return (this->*_function_getTriggerNumber)(); }
  /// Keeps bits 0-39 of the value.
  bool setTriggerNumber(uint64_t v) { return (this->*_function_setTriggerNumber)(v); }
  uint64_t getMasterTriggerNumber() const { return (this->*_function_getMasterTriggerNumber)(); }
  bool setMasterTriggerNumber(uint64_t v) { return (this->*_function_setMasterTriggerNumber)(v); }

  /// The Version field at `buffer`; the delimiter is not tested.
  static version_t figureOutTheVersionStatic(const void* buffer);
  version_t figureOutTheVersion(const void* buffer) const;
  bool setFunctionPointers();

 protected:
  bool setDelimiter(uint32_t v) { return (this->*_function_setDelimiter)(v); }
  bool setVersion(uint32_t v) { return (this->*_function_setVersion)(v); }

 private:
  struct Ops;
  static Ops operations();
};

}  // namespace rawrecords

#endif
