#ifndef DATAAUDIT_QUALITYCHECK_H
#define DATAAUDIT_QUALITYCHECK_H

#include <cstdint>
#include <string>

#include "RawRecords/RawEvent.h"

namespace rawrecords {
class RawConfigurationBlock;
class RawDataBlock;
class RawEventHeader;
class RawEventTail;
class RawMicroBlock;
class RawMicroSlice;
class RawNanoSlice;
class RawRunHeader;
class RawTrigger;
}  // namespace rawrecords

namespace daqqc {

/// Checks raw records level by level and prints every fault as one
/// "QC ERROR: " line on standard output; a check returns true only when all
/// of its tests passed. A damaged record never makes a check read outside it:
/// a view that is missing or refuses its version ends its level with a
/// "cannot be read" line, a walk that cannot move on ends with "cannot be
/// reached". One checker serves one thread.
class QualityCheck {
 public:
  QualityCheck();
  ~QualityCheck();

  QualityCheck(const QualityCheck&) = delete;
  QualityCheck& operator=(const QualityCheck&) = delete;

  /// Checks `event` level by level: event checksum (on the checker's own
  /// copy), trigger, event header and tail, data blocks, microblocks,
  /// microslices, nanoslices. Never throws.
  bool checkEvent(rawrecords::RawEvent& event);

 private:
  friend class QualityCheckTestAccess;

  /// Where a level stands in the event, for its "cannot be ..." lines.
  struct Place {
    enum Level { kTrigger, kEventHeaderTail, kDataBlock, kMicroBlock, kNanoSlice };
    Level level;
    uint32_t block;
    uint32_t microblock;
    uint32_t nanoslice;
    std::string text() const;
  };

  /// The walk of the public checkEvent on `event` itself, without the copy,
  /// beginning with "Checking the event".
  bool checkEvent(rawrecords::RawEvent* event);

  // Level checks: each prints its heading and its faults.
  bool checkEventHeaderTail(const rawrecords::RawEventHeader* header, const rawrecords::RawEventTail* tail);
  bool checkTriggerBlock(const rawrecords::RawTrigger* trigger);
  bool checkDataBlock(const rawrecords::RawDataBlock* block, uint32_t index);
  bool checkMicroSlice(const rawrecords::RawMicroSlice* microslice, uint32_t block, uint32_t microblock);
  bool checkNanoSlice(const rawrecords::RawNanoSlice* nanoslice);
  bool checkRunHeaderTail(const rawrecords::RawRunHeader* header, const rawrecords::RawRunHeader* tail);
  bool checkConfigBlock(const rawrecords::RawConfigurationBlock* block);

  bool checkEventCheckSum(const rawrecords::RawEvent& event);
  /// Expectations of the event: number, trigger, partition and simulation flag.
  void takeExpectations(const rawrecords::RawEvent& event, bool& ok);
  /// Trigger, header and tail, data blocks of `event`; a fault clears `ok`.
  bool walkEvent(rawrecords::RawEvent& event, bool& ok);
  /// Data block `index` and its microblocks; a fault clears `ok`. False when
  /// the block cannot be read, which ends the walk of its event.
  bool walkDataBlock(const rawrecords::RawDataBlock* block, uint32_t index, bool& ok);
  /// Microblock `index` of data block `block`: its partition, its microslice
  /// and that microslice's nanoslices; a fault clears `ok`. False when the
  /// microblock cannot be read, which ends the walk of its data block.
  bool walkMicroBlock(const rawrecords::RawMicroBlock* microblock, uint32_t block, uint32_t index, bool& ok);
  /// The nanoslices of a microslice whose count can be read.
  bool checkNanoSlices(const rawrecords::RawMicroSlice& microslice, uint32_t block, uint32_t microblock);

  /// Runs `check`; a record that refuses a read or lacks a view ends the level
  /// with "<place> cannot be read". False when the level could not be read.
  template <class Check>
  bool readLevel(bool& ok, const Place& place, Check check);
  static bool reportUnreached(const Place& place);

  rawrecords::RawEvent fEvent;  ///< the checker's copy of the event being checked
  uint64_t fRunNum;             ///< run expected in run-consistency mode; never set
  uint64_t fSubrunNum;          ///< subrun expected likewise; never set
  uint64_t fEventNum;           ///< event number of the event being checked
  uint64_t fTrigger;            ///< trigger number of the event being checked
  uint32_t fPartition;          ///< partition expected of every microblock
  bool fSim;                    ///< whether the data are simulated
  bool fCheckRun;               ///< run-consistency mode; never set
  uint64_t fEventCounter;       ///< event number expected in run-consistency mode
};

}  // namespace daqqc

#endif
