#ifndef RAWRECORDS_RAWEVENTHEADER_H
#define RAWRECORDS_RAWEVENTHEADER_H

#include <cstdint>

#include "RawRecords/version1/RawEventHeader.h"

namespace rawrecords {

/// The eight words that open every event: markers 0xB3C7B3C7, the size of
/// the whole event, version and data logger, run fields, the 40-bit event
/// number and type, the number of data blocks and the flags. The header's
/// version is the event's.
class RawEventHeader : public version1::RawEventHeader {
 public:
  /// Own buffer of 8 words: markers, size 8 and the version; with version -1
  /// one zero word that learns its version at the first `readData`.
  explicit RawEventHeader(version_t version);
  /// View of the header at `buffer`; version -1 takes it from the data.
  RawEventHeader(const void* buffer, version_t version);
  RawEventHeader(const RawEventHeader& other);
  RawEventHeader& operator=(const RawEventHeader& other);
  ~RawEventHeader();

  /// Writes version, markers and `EventSize` 8; nothing else.
  void init() {
    const InitSlot slot = _function_init;  // a local copy keeps GCC 12 from a false warning
    (this->*slot)();
  }
  uint32_t sizeofdata() const { return RawDAQData::sizeofdata(); }

  uint32_t getMarkerLeft() const { return (this->*_function_getMarkerLeft)(); }
  uint32_t getMarkerRight() const { return (this->*_function_getMarkerRight)(); }
  uint32_t getVersion() const { return (this->*_function_getVersion)(); }
  uint32_t getDataLoggerID() const { return (this->*_function_getDataLoggerID)(); }
  bool setDataLoggerID(uint32_t v) { return (this->*_function_setDataLoggerID)(v); }
  uint32_t getRunNumber() const { return (this->*_function_getRunNumber)(); }
  bool setRunNumber(uint32_t v) { return (this->*_function_setRunNumber)(v); }
  uint32_t getRunType() const { return (this->*_function_getRunType)(); }
  bool setRunType(uint32_t v) { return (this->*_function_setRunType)(v); }
  uint32_t getConfigIDX() const { return (this->*_function_getConfigIDX)(); }
  bool setConfigIDX(uint32_t v) { return (this->*_function_setConfigIDX)(v); }
  uint32_t getPartition() const { return (this->*_function_getPartition)(); }
  bool setPartition(uint32_t v) { return (this->*_function_setPartition)(v); }
  uint32_t getSubrun() const { return (this->*_function_getSubrun)(); }
  bool setSubrun(uint32_t v) { return (this->*_function_setSubrun)(v); }
  uint32_t getEventNumberLo() const { return (this->*_function_getEventNumberLo)(); }
  bool setEventNumberLo(uint32_t v) { return (this->*_function_setEventNumberLo)(v); }
  uint32_t getEventNumberHi() const { return (this->*_function_getEventNumberHi)(); }
  bool setEventNumberHi(uint32_t v) { return (this->*_function_setEventNumberHi)(v); }
  uint32_t getEventType() const { return (this->*_function_getEventType)(); }
  bool setEventType(uint32_t v) { return (this->*_function_setEventType)(v); }
  uint32_t getEventSize() const { return (this->*_function_getEventSize)(); }
  bool setEventSize(uint32_t v) { return (this->*_function_setEventSize)(v); }
  uint32_t getDataBlockNumber() const { return (this->*_function_getDataBlockNumber)(); }
  bool setDataBlockNumber(uint32_t v) { return (this->*_function_setDataBlockNumber)(v); }
  /// Version 1 only: bit 0 of the argument is stored; version 0 refuses.
  uint32_t getTriggerFilled() const { return (this->*_function_getTriggerFilled)(); }
  bool setTriggerFilled(uint32_t v) { return (this->*_function_setTriggerFilled)(v); }
  uint32_t getTailFilled() const { return (this->*_function_getTailFilled)(); }
  bool setTailFilled(uint32_t v) { return (this->*_function_setTailFilled)(v); }
  bool getMonteCarloFlag() const { return (this->*_function_getMonteCarloFlag)(); }
  bool setMonteCarloFlag(bool v) { return (this->*_function_setMonteCarloFlag)(v); }
  bool isCRCCalculationUsed() const { return (this->*_function_isCRCCalculationUsed)(); }
  bool setCRCCalculationUsed(bool v) { return (this->*_function_setCRCCalculationUsed)(v); }
  bool isEventIncomplete() const { return (this->*_function_isEventIncomplete)(); }
  bool setEventIncomplete(bool v) { return (this->*_function_setEventIncomplete)(v); }

  /// `EventSize` + n, modulo 2^32.
  bool addEventSize(uint32_t n) { return (this->*_function_addEventSize)(n); }
  /// The 40-bit event number; advancing past 2^40 - 1 gives 0.
  bool advanceEventNumber() { return (this->*_function_advanceEventNumber)(); }
  /// `DataBlockNumber` + 1, kept to 16 bits.
  bool advanceDataBlockNumber() { return (this->*_function_advanceDataBlockNumber)(); }
  uint64_t getEventNumber() const { return (this->*_function_getEventNumber)(); }
  bool setEventNumber(uint64_t n) { return (this->*_function_setEventNumber)(n); }

  /// The Version field (word 2, bits 0-11) of the header at `buffer`.
  static version_t figureOutTheVersionStatic(const void* buffer);
  version_t figureOutTheVersion(const void* buffer) const;
  bool setFunctionPointers();

 protected:
  bool setMarkerLeft(uint32_t v) { return (this->*_function_setMarkerLeft)(v); }
  bool setMarkerRight(uint32_t v) { return (this->*_function_setMarkerRight)(v); }
  bool setVersion(uint32_t v) { return (this->*_function_setVersion)(v); }

 private:
  struct Ops;
  template <class Layout>
  static Ops opsOf();
};

}  // namespace rawrecords

#endif
