/*
 * Checks raw DAQ records, printing a "QC ERROR: " line for each fault and returning false when any
 * check failed. An event is walked top down: checksum, trigger block, event header and tail, then
 * each data block, microblock, microslice and nanoslice. The walk stops at the first record that
 * cannot be reached or read. takeExpectations first stores values that lower levels must match.
 * readLevel wraps every level and turns a DataFormatException into a "cannot be read" line. Run
 * header/tail and configuration block checks compare against the stored run values.
 */
#include "DataAudit/QualityCheck.h"

#include <iostream>

#include "RawRecords/DataFormatException.h"
#include "RawRecords/RawConfigurationBlock.h"
#include "RawRecords/RawDataBlock.h"
#include "RawRecords/RawEventHeader.h"
#include "RawRecords/RawEventTail.h"
#include "RawRecords/RawMicroBlock.h"
#include "RawRecords/RawMicroSlice.h"
#include "RawRecords/RawNanoSlice.h"
#include "RawRecords/RawNanoSliceHeader.h"
#include "RawRecords/RawRunHeader.h"
#include "RawRecords/RawTrigger.h"

using rawrecords::DataFormatException;
using rawrecords::RawConfigurationBlock;
using rawrecords::RawDataBlock;
using rawrecords::RawEvent;
using rawrecords::RawEventHeader;
using rawrecords::RawEventTail;
using rawrecords::RawMicroBlock;
using rawrecords::RawMicroSlice;
using rawrecords::RawNanoSlice;
using rawrecords::RawRunHeader;
using rawrecords::RawTrigger;

namespace daqqc {

namespace {

// Prefix of every fault line the checks print.
const char kError[] = "QC ERROR: ";
// A microslice header counts its nanoslice bytes after the two timing-marker words.
const uint32_t kEmptyMicroSliceBytes = 8;
// Words of the checker's own event record, and its version.
const uint32_t kEventWords = 0x40000;
const rawrecords::version_t kEventVersion = 1;
// FEB status values of simulated hits start here.
const uint32_t kSimulatedFEBStatus = 64;

// A DataFormatException, so readLevel reports the level instead of the throw leaving the checker.
[[noreturn]] void throwNoView() { throw DataFormatException("The record has no view to read through."); }

// A view a check reads through; a missing one ends the level like a refused read.
template <class View>
const View& need(const View* view) {
  if (!view) throwNoView();
  return *view;
}

// The nanoslice count of a microslice; false when the microslice has nanoslice
// data but its first nanoslice gives size zero. Other refusals propagate.
bool countNanoSlices(const RawMicroSlice& microslice, uint32_t& count) {
  try {
    count = microslice.getNumNanoSlices();
    return true;
  } catch (const DataFormatException&) {
    // A refusal while the first nanoslice size is nonzero is a different fault and goes on to the
    // enclosing readLevel.
    if (microslice.getNanoSliceSize() != 0) throw;
    count = 0;
    return false;
  }
}

// One field compared between run header and run tail.
struct RunField {
  // The captureless lambdas made by QC_RUN_FIELD convert to this plain function pointer; the
  // result is widened to 64 bits so fields of any width compare alike.
  uint64_t (*get)(const RawRunHeader&);
  const char* name;
};

// Builds a RunField from the name of a RawRunHeader getter and its label.
#define QC_RUN_FIELD(getter, name)                                     \
  {                                                                    \
    [](const RawRunHeader& r) -> uint64_t { return r.getter(); }, name \
  }

// Fields that must be equal in run header and run tail, both read as RawRunHeader; each name is
// printed with "not consistent between run header and tail".
const RunField kHeaderTailFields[] = {
    QC_RUN_FIELD(getRunNumber, "Run number"),
    QC_RUN_FIELD(getRunType, "Run type"),
    QC_RUN_FIELD(getSubrun, "Subrun number"),
    QC_RUN_FIELD(getPartition, "Partition"),
    QC_RUN_FIELD(getRunControlVersion, "Run control version"),
    QC_RUN_FIELD(getRunControlID, "Run control ID"),
    QC_RUN_FIELD(getDataLoggerVersion, "Datalogger version"),
    QC_RUN_FIELD(getDataLoggerID, "Datalogger ID"),
    QC_RUN_FIELD(getRunStartTime, "Run start time"),
    QC_RUN_FIELD(getRunEndTime, "Run end time"),
    QC_RUN_FIELD(getSubRunStartTime, "Subrun start time"),
    QC_RUN_FIELD(getSubRunEndTime, "Subrun end time"),
    QC_RUN_FIELD(getUniversalEventStart, "Universal event start"),
    QC_RUN_FIELD(getUniversalEventEnd, "Universal event end"),
    QC_RUN_FIELD(getRunSize, "Run size"),
    QC_RUN_FIELD(getTriggerCtrlID, "Trigger control ID"),
    QC_RUN_FIELD(getTriggerVersion, "Trigger version"),
    QC_RUN_FIELD(getTriggerMC, "SIM flag"),
    QC_RUN_FIELD(getVTMod, "VT Mod"),
    QC_RUN_FIELD(getTriggerPrescaleListIDX, "Trigger prescale list IDX"),
    QC_RUN_FIELD(getTriggerListIDX, "Trigger list IDX"),
};

// Run header fields that must not be 0, with the text of their line.
const RunField kHeaderNonZeroFields[] = {
    QC_RUN_FIELD(getRunControlVersion, "Run header Run control version"),
    QC_RUN_FIELD(getRunControlID, "Run header Run control ID"),
    QC_RUN_FIELD(getDataLoggerVersion, "Run headerDatalogger version"),
    QC_RUN_FIELD(getDataLoggerID, "Run header Datalogger ID"),
    QC_RUN_FIELD(getRunSize, "Run header run size"),
    QC_RUN_FIELD(getTriggerCtrlID, "Run header trigger control ID"),
    QC_RUN_FIELD(getTriggerVersion, "Run header trigger version"),
    QC_RUN_FIELD(getTriggerPrescaleListIDX, "Run header trigger prescale list IDX"),
    QC_RUN_FIELD(getTriggerListIDX, "Run header trigger list IDX"),
};

#undef QC_RUN_FIELD

// One marker word of a record and its line when it is wrong.
struct MarkerTest {
  uint32_t found;
  uint32_t expected;
  const char* line;
};

// Prints the line of every marker that differs; true when all match.
bool checkMarkers(const MarkerTest* tests, size_t n) {
  // Every marker is tested, so one wrong marker does not hide the others.
  bool ok = true;
  for (size_t t = 0; t < n; ++t) {
    if (tests[t].found == tests[t].expected) continue;
    std::cout << kError << tests[t].line << std::endl;
    ok = false;
  }
  return ok;
}

// Prints "<what> is zero (0)" when value is 0; true when it is not.
bool checkNonZero(uint64_t value, const char* what) {
  if (value != 0) return true;
  std::cout << kError << what << " is zero (0)" << std::endl;
  return false;
}

}  // namespace

// fEvent is sized by kEventWords and kEventVersion and receives the copies made in
// checkEvent(RawEvent&). fCheckRun starts false, so partition and SIM flag are taken from each
// event until it is set.
QualityCheck::QualityCheck()
    : fEvent(kEventWords, kEventVersion),
      fRunNum(0),
      fSubrunNum(0),
      fEventNum(0),
      fTrigger(0),
      fPartition(0),
      fSim(false),
      fCheckRun(false),
      fEventCounter(0) {}

QualityCheck::~QualityCheck() {}

// Builds the location named in "cannot be read" and "cannot be reached" lines; the indices are the
// zero-based loop indices of the walkers.
std::string QualityCheck::Place::text() const {
  switch (level) {
    case kTrigger:
      return "Trigger block";
    case kEventHeaderTail:
      return "Event header/tail";
    case kDataBlock:
      return "Datablock " + std::to_string(block);
    case kMicroBlock:
      return "Datablock " + std::to_string(block) + ", Microblock " + std::to_string(microblock);
    case kNanoSlice:
      return "Datablock " + std::to_string(block) + ", Microblock " + std::to_string(microblock) + ", Nanoslice " +
             std::to_string(nanoslice);
  }
  // Reached only for a level value outside the enum.
  return std::string();
}

template <class Check>
bool QualityCheck::readLevel(bool& ok, const Place& place, Check check) {
  try {
    // check() stands first so it runs even after an earlier fault; written as ok && check(), a
    // false ok would skip the check. The result is true whenever the level could be read, faults
    // or not.
    ok = check() && ok;
    return true;
  } catch (const DataFormatException&) {
    std::cout << kError << place.text() << " cannot be read" << std::endl;
    ok = false;
    // False only when the level threw, which the walkers take as the signal to stop.
    return false;
  }
}

bool QualityCheck::reportUnreached(const Place& place) {
  std::cout << kError << place.text() << " cannot be reached" << std::endl;
  // Returns false so a caller can use it as a level's result, as in reached ||
  // reportUnreached(place).
  return false;
}

// ---- the event --------------------------------------------------------------

bool QualityCheck::checkEvent(RawEvent& event) {
  std::cout << "\nChecking the event" << std::endl;
  bool ok = true;
  // The checksum is tested on the checker's own copy, made inside the level
  // so that nothing of the copy leaves the checker; every other value is read
  // from the argument.
  readLevel(ok, {Place::kEventHeaderTail, 0, 0, 0}, [&] {
    fEvent = event;
    return checkEventCheckSum(fEvent);
  });
  // readLevel's result is ignored here, so the walk runs even when the copy or the checksum could
  // not be read.
  return walkEvent(event, ok);
}

bool QualityCheck::checkEvent(RawEvent* event) {
  std::cout << "Checking the event" << std::endl;
  bool ok = true;
  const Place place = {Place::kEventHeaderTail, 0, 0, 0};
  // A null event throws inside need, so this level fails and nothing is walked.
  if (!readLevel(ok, place, [&] { return checkEventCheckSum(need(event)); })) return false;
  return walkEvent(*event, ok);
}

bool QualityCheck::checkEventCheckSum(const RawEvent& event) {
  // A record that uses no CRC passes; with CRC, a calculated checksum of 0 counts as correct.
  if (!event.isCRCCalculationUsed() || event.calculateCheckSum(0) == 0) return true;
  std::cout << kError << "Event CRC checksum wrong" << std::endl;
  return false;
}

void QualityCheck::takeExpectations(const RawEvent& event, bool& ok) {
  // A value that cannot be read leaves its default; the level that holds it
  // reports it as unreadable.
  fTrigger = 0;
  // The reset of fTrigger to 0 before this keeps a previous event's trigger number from being used
  // when this event has none.
  try {
    const RawTrigger* trigger = event.getTrigger();
    if (trigger && trigger->getTriggerHeader()) fTrigger = trigger->getTriggerHeader()->getTriggerNumber();
  } catch (const DataFormatException&) {
  }
  try {
    fEventNum = event.getEventNumber();
    // Without fCheckRun, partition and SIM flag come from the event itself; with it, the event
    // number must equal fEventCounter.
    if (!fCheckRun) {
      fPartition = event.getPartition();
      fSim = event.getMonteCarloFlag();
    } else if (fEventNum != fEventCounter) {
      std::cout << kError << "Event number did not increment correctly" << std::endl;
      ok = false;
    }
  } catch (const DataFormatException&) {
  }
}

bool QualityCheck::walkEvent(RawEvent& event, bool& ok) {
  takeExpectations(event, ok);
  // A fault in the trigger, or an unreadable trigger, does not stop the walk.
  readLevel(ok, {Place::kTrigger, 0, 0, 0}, [&] { return checkTriggerBlock(event.getTrigger()); });
  uint32_t blocks = 0;
  const bool headerRead = readLevel(ok, {Place::kEventHeaderTail, 0, 0, 0}, [&] {
    const bool level = checkEventHeaderTail(event.getHeader(), event.getTail());
    // The block count is read after the header check in the same level, so a throw in either
    // leaves blocks at 0 and ends the walk below.
    blocks = event.getDataBlockNumber();
    return level;
  });
  // Without a readable header the number of data blocks is unknown.
  if (!headerRead) return false;
  for (uint32_t i = 0; i < blocks; ++i) {
    const Place place = {Place::kDataBlock, i, 0, 0};
    bool reached = false;
    const bool readable = readLevel(ok, place, [&] {
      // setFloatingDataBlock must succeed before getFloatingDataBlock gives the i-th block.
      reached = event.setFloatingDataBlock(i);
      return reached || reportUnreached(place);
    });
    // The walk stops at the first data block that is unreachable or unreadable, or whose walk
    // threw; later blocks are not checked.
    if (!readable || !reached) break;
    if (!walkDataBlock(event.getFloatingDataBlock(), i, ok)) break;
  }
  return ok;
}

// ---- event header and tail -------------------------------------------------

bool QualityCheck::checkEventHeaderTail(const RawEventHeader* eventheader, const RawEventTail* eventtail) {
  std::cout << "Checking event header/tail:" << std::endl;
  // A null header throws and the level reads as unreadable, while a null tail is only reported
  // below.
  const RawEventHeader& header = need(eventheader);
  namespace hdr = rawrecords::raweventhdr;
  namespace tl = rawrecords::raweventtail;
  const MarkerTest headerMarkers[] = {
      {header.getMarkerLeft(), hdr::Marker_value[0], "Event header 0xB3C7 left marker wrong"},
      {header.getMarkerRight(), hdr::Marker_value[1], "Event header 0xB3C7 right marker wrong"},
  };
  bool ok = checkMarkers(headerMarkers, 2);
  if (eventtail) {
    const MarkerTest tailMarkers[] = {
        {eventtail->getMarker(), tl::Marker_value[0], "Event tail 0xEEEE marker wrong"},
        {eventtail->getMarkerLeft(), tl::Marker_value[1], "Event tail 0x3C7B left marker wrong"},
        {eventtail->getMarkerRight(), tl::Marker_value[2], "Event tail 0x3C7B right marker wrong"},
    };
    ok = checkMarkers(tailMarkers, 3) && ok;
  }
  ok = checkNonZero(header.getVersion(), "Event header version number") && ok;
  // With fCheckRun, run and subrun numbers must match the stored run values; without it,
  // datalogger ID and ConfigIDX only need to be nonzero.
  if (fCheckRun) {
    const struct {
      uint64_t found;
      uint64_t expected;
      const char* what;
    } run[] = {{header.getRunNumber(), fRunNum, "run number"}, {header.getSubrun(), fSubrunNum, "subrun number"}};
    for (const auto& r : run) {
      if (r.found == r.expected) continue;
      std::cout << kError << "Event header " << r.what << " is not consistent with run header" << std::endl;
      ok = false;
    }
  } else {
    ok = checkNonZero(header.getDataLoggerID(), "Event header datalogger ID") && ok;
    ok = checkNonZero(header.getConfigIDX(), "Event header ConfigIDX") && ok;
  }
  if (!eventtail) {
    std::cout << kError << "Event tail missing" << std::endl;
    // Faults found so far stay printed; the comparisons with the tail are skipped.
    return false;
  }
  // The tail splits the event number into 32-bit halves: hi 1 and lo 5 give 4294967296 + 5 =
  // 4294967301.
  const uint64_t number = (static_cast<uint64_t>(eventtail->getEventNumberHi()) << 32) + eventtail->getEventNumberLo();
  if (number != header.getEventNumber()) {
    std::cout << kError << "Event tail event number wrong: " << number << std::endl;
    ok = false;
  }
  if (eventtail->getEventSize() != header.getEventSize()) {
    std::cout << kError << "Event tail event size wrong:" << eventtail->getEventSize() << std::endl;
    ok = false;
  }
  return ok;
}

// ---- trigger ----------------------------------------------------------------

bool QualityCheck::checkTriggerBlock(const RawTrigger* trigger) {
  std::cout << "Check trigger" << std::endl;
  // A missing trigger is a fault but not an unreadable level, unlike a missing trigger header or
  // mask, which throw through need.
  if (!trigger) {
    std::cout << kError << "Trigger block missing" << std::endl;
    return false;
  }
  bool ok = true;
  if (need(trigger->getTriggerHeader()).getDelimiter() != rawrecords::rawtriggerheader::TRIGGER_DELIMITER) {
    std::cout << kError << "Trigger header marker wrong" << std::endl;
    ok = false;
  }
  const uint32_t mc = need(trigger->getTriggerMask()).getMonteCarloFlag();
  // Any nonzero flag counts as simulated and must agree with fSim.
  if ((mc != 0) != fSim) {
    std::cout << kError << "Trigger Mask SIM flag wrong: " << mc << std::endl;
    ok = false;
  }
  return ok;
}

// ---- data blocks ------------------------------------------------------------

bool QualityCheck::checkDataBlock(const RawDataBlock* datablock, uint32_t index) {
  std::cout << "Check data block" << std::endl;
  const RawDataBlock& block = need(datablock);
  bool ok = true;
  if (block.getVersion() == 0) {
    std::cout << kError << "Datablock " << index << " version number is zero (0)" << std::endl;
    ok = false;
  }
  const uint64_t trigger = block.getTrigNum();
  // fTrigger comes from takeExpectations and is 0 when the event had no readable trigger header.
  if (trigger != fTrigger) {
    std::cout << kError << "Datablock " << index << " trigger number wrong:" << fTrigger << " vs " << trigger
              << std::endl;
    ok = false;
  }
  if (block.getMonteCarloFlag() != fSim) {
    std::cout << kError << "Datablock " << index << " SIM flag wrong" << std::endl;
    ok = false;
  }
  if (block.getMarker() != rawrecords::datablockheader::DataBlock_Marker) {
    std::cout << kError << "Datablock " << index << " 0xDABC marker wrong" << std::endl;
    ok = false;
  }
  if (block.isCRCCalculationUsed() && block.calculateCheckSum(0) != 0) {
    std::cout << kError << "Datablock " << index << " CRC checksum wrong" << std::endl;
    ok = false;
  }
  return ok;
}

bool QualityCheck::walkDataBlock(const RawDataBlock* block, uint32_t index, bool& ok) {
  return readLevel(ok, {Place::kDataBlock, index, 0, 0}, [&] {
    // checkDataBlock runs first and throws on a null block before block-> is used below.
    bool level = checkDataBlock(block, index);
    const uint32_t count = block->getNumMicroBlocks();
    for (uint32_t j = 0; j < count; ++j) {
      // An unreachable microblock marks the level failed and ends the loop. A microblock that
      // threw also ends it, and microblock faults reach level through the reference.
      if (!block->setFloatingMicroBlock(j)) {
        level = reportUnreached({Place::kMicroBlock, index, j, 0});
        break;
      }
      if (!walkMicroBlock(block->getFloatingMicroBlock(), index, j, level)) break;
    }
    return level;
  });
}

// ---- microblocks, microslices, nanoslices ----------------------------------------

bool QualityCheck::walkMicroBlock(const RawMicroBlock* microblock, uint32_t block, uint32_t index, bool& ok) {
  const Place place = {Place::kMicroBlock, block, index, 0};
  return readLevel(ok, place, [&] {
    bool level = true;
    // Both need calls throw before microblock-> is used below; the partition must equal
    // fPartition, which takeExpectations took from the event when fCheckRun was false.
    const uint32_t partition = need(need(microblock).getHeader()).getPartition();
    if (partition != fPartition) {
      std::cout << kError << "Datablock " << block << ", Microblock " << index << " partition wrong: " << partition
                << std::endl;
      level = false;
    }
    const RawMicroSlice* microslice = microblock->getMicroSlice();
    // checkMicroSlice throws on a null microslice before checkNanoSlices dereferences it.
    level = checkMicroSlice(microslice, block, index) && level;
    return checkNanoSlices(*microslice, block, index) && level;
  });
}

bool QualityCheck::checkMicroSlice(const RawMicroSlice* microslice, uint32_t block, uint32_t microblock) {
  std::cout << "Check MicroSlice" << std::endl;
  const RawMicroSlice& ms = need(microslice);
  bool ok = true;
  if (ms.getMonteCarloFlag() != fSim) {
    std::cout << kError << "Datablock " << block << ", Microblock " << microblock << " SIM flag wrong" << std::endl;
    ok = false;
  }
  const bool present = ms.getDataPresent();
  uint32_t count = 0;
  // The DP flag is tested twice: against the nanoslice count here, and against the header byte
  // count below.
  if (!countNanoSlices(ms, count)) {
    std::cout << kError << "Datablock " << block << ", Microblock " << microblock << " NanoSlice size is zero"
              << std::endl;
    ok = false;
  } else if (present != (count > 0)) {
    std::cout << kError << "Datablock " << block << ", Microblock " << microblock << " DP flag wrong via num NanoSlices"
              << std::endl;
    ok = false;
  }
  // A byte count above kEmptyMicroSliceBytes means nanoslice data, so 8 or less must go with a
  // clear DP flag.
  if (present != (ms.getByteCount() > kEmptyMicroSliceBytes)) {
    std::cout << kError << "Datablock " << block << ", Microblock " << microblock
              << " DP flag wrong via header byte count" << std::endl;
    ok = false;
  }
  return ok;
}

bool QualityCheck::checkNanoSlices(const RawMicroSlice& microslice, uint32_t block, uint32_t microblock) {
  bool ok = true;
  uint32_t count = 0;
  if (!countNanoSlices(microslice, count)) return true;  // reported by checkMicroSlice
  for (uint32_t k = 0; k < count; ++k) {
    const Place place = {Place::kNanoSlice, block, microblock, k};
    bool reached = true;
    const bool readable = readLevel(ok, place, [&] {
      reached = microslice.setFloatingNanoSlice(k);
      if (!reached) return reportUnreached(place);
      // setFloatingNanoSlice must succeed before getFloatingNanoSlice gives the k-th nanoslice.
      return checkNanoSlice(microslice.getFloatingNanoSlice());
    });
    // Stops at the first nanoslice that cannot be reached or read; the ones after it are not
    // checked.
    if (!readable || !reached) break;
  }
  return ok;
}

bool QualityCheck::checkNanoSlice(const RawNanoSlice* nanoslice) {
  std::cout << "Check NanoSlice" << std::endl;
  const RawNanoSlice& nano = need(nanoslice);
  const rawrecords::RawNanoSliceHeader& header = need(nano.getHeader());
  bool ok = true;
  const bool present = header.getDataPresent();
  const uint32_t pulse = nano.getPulseHeight();
  // The DP flag must be set exactly when the pulse height is nonzero.
  if (present != (pulse != 0)) {
    std::cout << kError << "Nanoslice DP flag wrong: " << present << ", " << pulse << std::endl;
    ok = false;
  }
  const uint32_t status = header.getFEBStatus();
  // A status of 64 or more marks a simulated hit and must agree with fSim.
  if ((status >= kSimulatedFEBStatus) != fSim) {
    std::cout << kError << "Nanoslice 'SIM flag' wrong:" << status << " vs " << fSim << std::endl;
    ok = false;
  }
  return ok;
}

// ---- run header and tail, configuration block ----------------------------

bool QualityCheck::checkRunHeaderTail(const RawRunHeader* header, const RawRunHeader* tail) {
  std::cout << "Checking the run header and tail" << std::endl;
  // A missing header or tail fails without a printed line.
  if (!header || !tail) return false;
  namespace run = rawrecords::rawrunhdr;
  // The tail keeps its lower marker pair in the reserved fields, in the reverse order of the
  // header's high and low markers.
  const MarkerTest markers[] = {
      {header->getMarkerHi(), run::MARKER_QUOR, "Run header high marker Quor is wrong"},
      {header->getMarkerLo(), run::MARKER_B3C7, "Run header low marker B3C7 is wrong"},
      {tail->getMarkerHi(), run::MARKER_TAIL, "Run tail upper high marker TAIL is wrong"},
      {tail->getMarkerLo(), run::MARKER_TAIL, "Run tail upper low marker TAIL is wrong"},
      {tail->getReserved1(), run::MARKER_B3C7, "Run tail lower high marker B3C7 is wrong"},
      {tail->getReserved2(), run::MARKER_QUOR, "Run tail lower low marker Quor is wrong"},
  };
  bool ok = checkMarkers(markers, sizeof(markers) / sizeof(markers[0]));

  for (const RunField& field : kHeaderTailFields) {
    if (field.get(*header) == field.get(*tail)) continue;
    std::cout << kError << field.name << " not consistent between run header and tail" << std::endl;
    ok = false;
  }
  // The three valid-trigger-type words are reported as one line.
  if (header->getValidTriggerTypesLow() != tail->getValidTriggerTypesLow() ||
      header->getValidTriggerTypesHigh() != tail->getValidTriggerTypesHigh() ||
      header->getValidTriggerTypesHigh2() != tail->getValidTriggerTypesHigh2()) {
    std::cout << kError << "Valid trigger types not consistent between run header and tail" << std::endl;
    ok = false;
  }

  // Start and end are both counted: start 10 and end 19 require 10 total events.
  if (header->getUniversalEventEnd() - header->getUniversalEventStart() + 1 != header->getTotalEvents()) {
    std::cout << kError << "Run header number of events not consistent with start and end event numbers" << std::endl;
    ok = false;
  }

  if (header->calculateCheckSum(0) != 0) {
    std::cout << kError << "Run header checksum failed" << std::endl;
    ok = false;
  }
  if (tail->calculateCheckSum(0) != 0) {
    std::cout << kError << "Run tail checksum failed" << std::endl;
    ok = false;
  }

  // Every field is checked and each zero prints its own line.
  for (const RunField& field : kHeaderNonZeroFields) ok = checkNonZero(field.get(*header), field.name) && ok;
  return ok;
}

bool QualityCheck::checkConfigBlock(const RawConfigurationBlock* block) {
  std::cout << "Checking the configuration block" << std::endl;
  // A missing block fails without a printed line.
  if (!block) return false;
  bool ok = true;
  if (block->calculateCheckSum(0) != 0) {
    std::cout << kError << "Config block checksum failed" << std::endl;
    ok = false;
  }

  const MarkerTest markers[] = {
      {block->getMarkerHi1(), rawrecords::rawconfhdr::MARKER_CONF, "Config block first marker CONF is wrong"},
      {block->getMarkerHi2(), rawrecords::rawconfhdr::MARKER_STRT, "Config block second marker STRT is wrong"},
      {block->getMarkerLo1(), rawrecords::rawconftail::MARKER_CONF, "Config block third marker CONF is wrong"},
  };
  ok = checkMarkers(markers, sizeof(markers) / sizeof(markers[0])) && ok;
  // Tested apart from the table so its line can print both low marker values.
  if (block->getMarkerLo2() != rawrecords::rawconftail::MARKER_ENDD) {
    std::cout << kError << "Config block fourth marker ENDD is wrong: " << block->getMarkerLo2() << ", "
              << block->getMarkerLo1() << std::endl;
    ok = false;
  }

  // The block must carry the stored run, subrun and partition numbers.
  const struct {
    uint64_t found;
    uint64_t expected;
    const char* what;
  } run[] = {{block->getRunNumber(), fRunNum, "run number"},
             {block->getSubrun(), fSubrunNum, "subrun number"},
             {block->getPartition(), fPartition, "partition number"}};
  for (const auto& r : run) {
    if (r.found == r.expected) continue;
    std::cout << kError << "Config block " << r.what << " is not consistent with run header" << std::endl;
    ok = false;
  }

  ok = checkNonZero(block->getConfigurationVersion(), "Config block header version number") && ok;
  ok = checkNonZero(block->getResourceManagerID(), "Config block resource manager ID") && ok;
  ok = checkNonZero(block->getSystemVersionIDX(), "Config block system version IDX") && ok;
  const uint32_t systems = block->getSystemNumber();
  // With zero systems the loop below does not run.
  ok = checkNonZero(systems, "Config block number of systems") && ok;

  // Systems are tested from index 1, as the DAQ has always done.
  for (uint32_t s = 1; s < systems; ++s) {
    const rawrecords::RawConfigurationSystemID* system = block->getSystemIDConst(s);
    // A null system entry is reported like a zero ID.
    if (system && system->getDAQSystemID() != 0) continue;
    std::cout << kError << "Config block DAQ system ID " << s << " is zero (0)" << std::endl;
    ok = false;
  }
  return ok;
}

}  // namespace daqqc
