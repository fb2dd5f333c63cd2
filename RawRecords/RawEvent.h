#ifndef RAWRECORDS_RAWEVENT_H
#define RAWRECORDS_RAWEVENT_H

#include <cstdint>

#include "RawRecords/version1/RawEvent.h"

namespace rawrecords {

/// Everything recorded for one trigger: event header, trigger record, data
/// blocks, event tail and checksum word. As a builder in its own buffer:
/// `setTrigger`, `addDataBlock` per block, `close`, write the words,
/// `nextEvent`. As a view of stored words: header, trigger, tail and every
/// data block are reached without copying.
class RawEvent : public version1::RawEvent {
 public:
  /// Empty event of `version` in its own buffer, `size` words reserved:
  /// the header and one reserved word, `EventSize` 9.
  RawEvent(uint32_t size, version_t version);
  /// View of the event at `buffer`; version -1 reads it from the header there.
  RawEvent(const void* buffer, version_t version);
  /// Own words are copied, a view stays a view of the same memory; either
  /// way with views of its own, found as the version finds them.
  RawEvent(const RawEvent& other);
  /// The same result as copy construction; self-assignment changes nothing.
  RawEvent& operator=(const RawEvent& other);
  ~RawEvent();

  /// Header initialised (`EventSize` = 8 + trigger + 1); data-block count,
  /// run fields, event number and flags keep their values.
  void init() {
    const InitSlot slot = _function_init;  // a local copy keeps GCC 12 from a false warning
    (this->*slot)();
  }
  uint32_t sizeofdata() const { return RawDAQData::sizeofdata(); }
  /// Points the event at `words`: header view, then trigger and tail as the
  /// version finds them; the floating position is forgotten.
  bool setBufferSource(const void* words) { return (this->*_function_setBufferSource)(words); }

  // ---- building ----
  /// Copies the trigger to word 8; `EventSize` = 8 + trigger + 1. Comes
  /// before the first data block.
  bool setTrigger(const RawTrigger& trigger) { return setTrigger(trigger.getBuffer()); }
  bool setTrigger(const void* trigger_words) { return (this->*_function_setTrigger2)(trigger_words); }
  /// Appends the data block at `block` over the reserved word, its size from its header.
  bool addDataBlock(const void* block) { return version0::RawEvent::addDataBlock(block); }
  /// Appends `size` words from `block` as one data block.
  bool addDataBlock(const void* block, uint32_t size) { return version0::RawEvent::addDataBlock(block, size); }
  /// Tail over the reserved word, `EventSize` + 4, and with `add_checksum`
  /// the checksum in the last word. Not idempotent.
  bool close(bool add_checksum) { return (this->*_function_close)(add_checksum); }
  /// Next event number, no data blocks, `EventSize` = 8 + trigger + 1.
  bool nextEvent() { return (this->*_function_nextEvent)(); }

  // ---- header fields ----
  uint32_t getHeaderMarkerLeft() const { return header().getMarkerLeft(); }
  uint32_t getHeaderMarkerRight() const { return header().getMarkerRight(); }
  uint32_t getVersion() const { return header().getVersion(); }
  uint32_t getDataLoggerID() const { return header().getDataLoggerID(); }
  uint32_t getRunNumber() const { return header().getRunNumber(); }
  uint32_t getRunType() const { return header().getRunType(); }
  uint32_t getConfigIDX() const { return header().getConfigIDX(); }
  uint32_t getPartition() const { return header().getPartition(); }
  uint32_t getSubrun() const { return header().getSubrun(); }
  uint32_t getEventNumberLo() const { return header().getEventNumberLo(); }
  uint32_t getEventNumberHi() const { return header().getEventNumberHi(); }
  uint64_t getEventNumber() const { return header().getEventNumber(); }
  uint32_t getEventType() const { return header().getEventType(); }
  uint32_t getEventSize() const { return header().getEventSize(); }
  uint32_t getDataBlockNumber() const { return header().getDataBlockNumber(); }
  bool isEventIncomplete() const { return header().isEventIncomplete(); }
  bool getMonteCarloFlag() const { return header().getMonteCarloFlag(); }
  bool isCRCCalculationUsed() const { return header().isCRCCalculationUsed(); }
  bool setDataLoggerID(uint32_t v) { return header().setDataLoggerID(v); }
  bool setRunNumber(uint32_t v) { return header().setRunNumber(v); }
  bool setRunType(uint32_t v) { return header().setRunType(v); }
  bool setConfigIDX(uint32_t v) { return header().setConfigIDX(v); }
  bool setPartition(uint32_t v) { return header().setPartition(v); }
  bool setSubrun(uint32_t v) { return header().setSubrun(v); }
  bool setEventNumberLo(uint32_t v) { return header().setEventNumberLo(v); }
  bool setEventNumberHi(uint32_t v) { return header().setEventNumberHi(v); }
  bool setEventNumber(uint64_t v) { return header().setEventNumber(v); }
  bool setEventType(uint32_t v) { return header().setEventType(v); }
  bool setEventIncomplete(bool v) { return header().setEventIncomplete(v); }
  bool setMonteCarloFlag(bool v) { return header().setMonteCarloFlag(v); }

  /// The Version field of the event header at `buffer`.
  static version_t figureOutTheVersionStatic(const void* buffer);
  version_t figureOutTheVersion(const void* buffer) const;
  bool setFunctionPointers();

 private:
  struct Ops;
  template <class Layout>
  static Ops opsOf();
};

}  // namespace rawrecords

#endif
