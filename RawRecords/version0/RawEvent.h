#ifndef RAWRECORDS_VERSION0_RAWEVENT_H
#define RAWRECORDS_VERSION0_RAWEVENT_H

#include <cstdint>
#include <memory>
#include <ostream>

#include "RawRecords/RawDAQData.h"
#include "RawRecords/RawDataBlock.h"
#include "RawRecords/RawEventHeader.h"
#include "RawRecords/RawEventTail.h"
#include "RawRecords/RawTrigger.h"

namespace rawrecords {

class RawEvent;

/// Words reserved for an event's own buffer by the readers of event files.
const uint32_t DEFAULT_EVENT_SIZE = 262144;

namespace rawevent {
const int32_t MC_FLAG_UNKNOWN = -1;  ///< no data block added yet
const version_t RAWEVENT_LATEST_VERSION = 1;
}  // namespace rawevent

/// The event-tail version that goes with an event version; -1 for -1.
/// Throws the event header's wrong-version exception for any other version.
version_t getTailVersion(version_t event_version);
/// Words of the tail of an event version: 4, or 0 for the unknown version.
uint32_t getTailSize(version_t event_version);

namespace version0 {

/// Version 0 of the event record: header (8 words) | trigger | data blocks |
/// tail (4 words) | checksum word. A view finds trigger and tail by probing
/// the words. Holds the views, the floating data-block view and the
/// operations every version shares.
class RawEvent : public RawDAQData {
 public:
  typedef bool (RawEvent::*CloseSlot)(bool);
  typedef bool (RawEvent::*StepSlot)();
  typedef bool (RawEvent::*TriggerSlot)(const void*);

  ~RawEvent();

  ::rawrecords::RawEventHeader* getHeader() const { return _Header.get(); }
  /// The trigger view; null in an event without trigger.
  ::rawrecords::RawTrigger* getTrigger() const { return _Trigger.get(); }
  /// The tail object pointed at word EventSize - 5; null when there is no
  /// tail object or that place is not after the trigger inside the words held.
  ::rawrecords::RawEventTail* getTail();
  /// Moves the floating view to data block `n`, walking on from the block it
  /// shows or restarting after the trigger. False when there is no such
  /// block, or a block on the way is shorter than its header or not wholly
  /// inside the event; the view then stays on the last block reached.
  bool setFloatingDataBlock(uint32_t n) const;
  /// The floating view; null until a walk has placed it in the current words.
  ::rawrecords::RawDataBlock* getFloatingDataBlock() const {
    return _FloatingDataBlockNumber >= 0 ? _FloatingDataBlock.get() : nullptr;
  }
  /// Points the trigger view at `words` (made there when there is none)
  /// without copying anything or changing the header.
  bool setTriggerPointer(const void* words);

  /// The floating position is forgotten; the view object is kept for the next walk.
  void dropFloatingViews() const override;

 protected:
  friend class rawrecords::RawEvent;

  explicit RawEvent(version_t version);
  /// Versions, bound operations, flags and a copy of the own buffer; no views.
  RawEvent(const RawEvent& other);
  /// As the copy constructor, after dropping this event's views.
  RawEvent& operator=(const RawEvent& other);

  // ---- operations of both versions ----
  void init();
  uint32_t sizeofdata() const { return _Header ? _Header->getEventSize() : getPredefinedSize(); }
  bool setBufferSource(const void* words);
  void* readDataFromBuffer(const void* source);
  void printStandard(std::ostream& out) const;
  bool close(bool add_checksum);
  bool nextEvent();
  bool setTrigger(const void* trigger_words);
  bool addDataBlock(const void* block);
  bool addDataBlock(const void* block, uint32_t size);

  uint32_t getPredefinedSize() const { return 1; }
  /// The header view; an event that has not learnt its version has none and refuses.
  ::rawrecords::RawEventHeader& header() const {
    if (!_Header) functionIsNotAllowed("", "The event has not learnt its version yet.");
    return *_Header;
  }
  uint32_t minimalWords() const override { return kBuilderWords; }

  // ---- shared by the versions' re-points ----
  /// Points the event at `words` and lays (or re-points) the header view there.
  void pointHeader(const void* words);
  /// Keeps the trigger view only when `place_trigger` and a whole trigger of
  /// a version the trigger record accepts lies at word 8 inside the event;
  /// otherwise the event has none. Never throws: every re-point, copy and
  /// read of an event finds its trigger here.
  bool placeTrigger(bool place_trigger);
  /// Re-points the tail object (made on first use) at `at`.
  void placeTail(uint32_t at);
  /// The tail's place, EventSize - 5, when it lies after the trigger inside the words held.
  bool tailPlace(uint32_t& at) const;
  /// Version 0's probes.
  bool tryToSetTrigger();
  bool tryToSetTail();

  /// Words of the trigger view; 0 without one.
  uint32_t triggerSize() const { return _Trigger ? _Trigger->sizeofdata() : 0; }
  /// EventSize, cut to the words the event holds.
  uint32_t heldSize() const { return wordsHeld(sizeofdata()); }
  /// Own buffer at least `n` words; the event follows it if it moved. A view never grows.
  void growOwnBuffer(uint32_t n);
  /// Whether a data block of at least its header's words lies wholly inside the event at `at`.
  bool blockFits(uint64_t at) const;
  bool setFloatingDataBlockToBufferSource(const void* words) const;
  bool setAppropriateMCFlag(const void* block);

  static const uint32_t kHeaderWords = 8;
  static const uint32_t kBuilderWords = kHeaderWords + 1;  ///< header and reserved word
  static const uint32_t kTriggerWords = 20;                ///< a trigger record in every version
  static const uint32_t kTriggerHeaderWords = 6;
  static const uint32_t kDataBlockHeaderWords = 5;

  // Slots of the operations version 1 does differently.
  CloseSlot _function_close;
  StepSlot _function_nextEvent;
  TriggerSlot _function_setTrigger2;

  std::unique_ptr<::rawrecords::RawEventHeader> _Header;                   ///< words 0-7, owned
  std::unique_ptr<::rawrecords::RawEventTail> _Tail;                       ///< owned; placed by close and getTail
  std::unique_ptr<::rawrecords::RawTrigger> _Trigger;                      ///< word 8 (or a trigger being copied in)
  mutable std::unique_ptr<::rawrecords::RawDataBlock> _FloatingDataBlock;  ///< owned
  mutable int32_t _FloatingDataBlockNumber;                                ///< block the floating view shows; -1 none
  version_t _triggerVersion;                                               ///< of the trigger view; -1 before the first
  version_t _datablockVersion;                                             ///< given to data-block views; -1 learns
  int32_t _mcFlag;                                                         ///< MC_FLAG_UNKNOWN until a block was added
  bool _mcFlagBool;                                                        ///< the Monte-Carlo flag of that first block
  uint32_t _tailSize;                                                      ///< getTailSize(version)
};

}  // namespace version0
}  // namespace rawrecords

#endif
