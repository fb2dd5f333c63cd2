#ifndef RAWRECORDS_VERSION0_RAWTRIGGER_H
#define RAWRECORDS_VERSION0_RAWTRIGGER_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>

#include "RawRecords/RawDAQData.h"
#include "RawRecords/RawTriggerHeader.h"
#include "RawRecords/RawTriggerMask.h"
#include "RawRecords/RawTriggerRange.h"
#include "RawRecords/RawTriggerTime.h"
#include "RawRecords/RawTriggerTimingMarker.h"

namespace rawrecords {

class RawTrigger;

namespace rawtrigger {
enum TriggerVersion : uint32_t {
  RAWTRIGGER_MAXIMUM_SIZE = 50  ///< words reserved in a new trigger's own buffer
};
const version_t RAWTRIGGER_LATEST_VERSION = 2;
}  // namespace rawtrigger

namespace version0 {

/// Version 0 of the trigger record, 20 words: header (0-5), time (6-10),
/// timing marker (11-14), range (15) and mask (16-19), each seen through a
/// view the trigger owns. Every version binds these operations.
class RawTrigger : public RawDAQData {
 public:
  template <class Sub>
  using CopyInSlot = bool (RawTrigger::*)(const Sub&);
  typedef uint64_t (RawTrigger::*GetStartSlot)() const;
  typedef bool (RawTrigger::*SetStartSlot)(uint64_t);
  typedef readDataStatus (RawTrigger::*ReadFdSlot)(int);

  ~RawTrigger();

  // The owned views; null until the trigger knows its version. Never delete them.
  ::rawrecords::RawTriggerHeader* getTriggerHeader() const { return _Header.get(); }
  ::rawrecords::RawTriggerTime* getTriggerTime() const { return _Time.get(); }
  ::rawrecords::RawTriggerTimingMarker* getTriggerTimingMarker() const { return _Marker.get(); }
  ::rawrecords::RawTriggerRange* getTriggerRange() const { return _Range.get(); }
  ::rawrecords::RawTriggerMask* getTriggerMask() const { return _Mask.get(); }

  /// One read of up to 512 bytes from `fd`; complete only for exactly the 80
  /// bytes of one trigger with its delimiter. At most 80 bytes reach the
  /// trigger's words, so a trigger viewing an event never writes past itself.
  readDataStatus readDataFromFileDescriptor(int fd);

 protected:
  friend class rawrecords::RawTrigger;

  static const uint32_t kWords = 20;
  typedef std::array<uint32_t, 128> Scratch;  ///< what one read may bring: 512 bytes

  explicit RawTrigger(version_t version);
  RawTrigger(const RawTrigger& other);
  /// Copies base members, slots, size and sub-record versions and drops the
  /// views; the public assignment then lays new ones.
  RawTrigger& operator=(const RawTrigger& other);

  // Slots before the version is known refuse, never crash.
  template <class Sub>
  bool copyInBeforeVersionKnown(const Sub&);
  uint64_t getStartBeforeVersionKnown() const;
  bool setStartBeforeVersionKnown(uint64_t);
  /// Learns the version from what it reads, then lays the views.
  readDataStatus readDataFromFileDescriptorUnknownVersion(int fd);

  void init();
  uint32_t sizeofdata() const { return _size; }
  bool setBufferSource(const void* pointer);
  void* readDataFromBuffer(const void* source);
  void printStandard(std::ostream& out) const;

  bool setTriggerHeader(const ::rawrecords::RawTriggerHeader& header);
  bool setTriggerTimingMarker(const ::rawrecords::RawTriggerTimingMarker& marker);
  bool setTriggerRange(const ::rawrecords::RawTriggerRange& range);
  bool setTriggerTime(const ::rawrecords::RawTriggerTime& time);
  bool setTriggerMask(const ::rawrecords::RawTriggerMask& mask);
  uint64_t getTriggerStart() const;
  bool setTriggerStart(uint64_t value);

  CopyInSlot<::rawrecords::RawTriggerHeader> _function_setTriggerHeader;
  CopyInSlot<::rawrecords::RawTriggerTimingMarker> _function_setTriggerTimingMarker;
  CopyInSlot<::rawrecords::RawTriggerRange> _function_setTriggerRange;
  CopyInSlot<::rawrecords::RawTriggerTime> _function_setTriggerTime;
  CopyInSlot<::rawrecords::RawTriggerMask> _function_setTriggerMask;
  GetStartSlot _function_getTriggerStart;
  SetStartSlot _function_setTriggerStart;
  ReadFdSlot _function_readDataFromFileDescriptor;

  std::unique_ptr<::rawrecords::RawTriggerHeader> _Header;        ///< words 0-5, owned
  std::unique_ptr<::rawrecords::RawTriggerTimingMarker> _Marker;  ///< words 11-14, owned
  std::unique_ptr<::rawrecords::RawTriggerRange> _Range;          ///< word 15, owned
  std::unique_ptr<::rawrecords::RawTriggerTime> _Time;            ///< words 6-10, owned
  std::unique_ptr<::rawrecords::RawTriggerMask> _Mask;            ///< words 16-19, owned
  uint32_t _size;                                                 ///< 1 until the views exist, then 20
  version_t _version_TriggerTimingMarker;
  version_t _version_TriggerRange;
  version_t _version_TriggerTime;
  version_t _version_TriggerMask;

 private:
  /// First re-point: makes the five views end to end from _Buffer.
  bool layViews();
  /// Lengthens the own buffer to `words` when the trigger uses it.
  void growOwnBuffer(uint32_t words);
  /// The verdict on one read of `bytes` bytes now in `scratch`.
  static readDataStatus judgeRead(const Scratch& scratch, std::size_t bytes);
  /// Copies what was read, at most one trigger, into the words in use.
  void takeRead(const Scratch& scratch, std::size_t bytes);
};

}  // namespace version0
}  // namespace rawrecords

#endif
