/*
 * Builds a simulated readout with a fixed seed and then checks it. Each SimulatedDCM holds its
 * active boards and turns their hits into microslice words. For each trigger, simulate wraps every
 * DCM's microslices into a millislice and a data block, adds the blocks to one reused RawEvent,
 * and keeps each level's words in a BuiltEvent. check steps through a flat word array one event at
 * a time with reader objects, counts records and good checksums, and compares every level against
 * those BuiltEvents. A per-event Checker collects the faults, and summaryLine formats the counts.
 */
#include "EventSimulation.h"

#include <cstdlib>
#include <memory>
#include <sstream>

#include "RawRecords/DCMSimulator.h"
#include "RawRecords/FEBSimulator.h"
#include "RawRecords/RawDataBlock.h"
#include "RawRecords/RawEvent.h"
#include "RawRecords/RawMicroBlock.h"
#include "RawRecords/RawMicroSlice.h"
#include "RawRecords/RawMilliSlice.h"
#include "RawRecords/RawTrigger.h"

namespace eventsim {

using namespace rawrecords;

namespace {

const uint32_t kPixels = 32;
const version_t kMicroSliceHeaderVersion = 1;
const version_t kTriggerVersion = 2;
const uint32_t kDataLoggerID = 3;
const uint32_t kConfigIDX = 7;
const uint32_t kDiblock = 1;
const uint32_t kDetector = 3;

// Copies sizeofdata() words from the record's buffer, so the result stays valid after the record
// is reused or destroyed.
Words wordsOf(const RawDAQData& record) {
  const uint32_t* w = static_cast<const uint32_t*>(record.getBuffer());
  return Words(w, w + record.sizeofdata());
}

// One simulated DCM: the simulator's mask, ids and boards, or boards of
// another nanoslice version than the simulator's own.
class SimulatedDCM {
 public:
  // The diblock and DCM ids are set on the simulator before initFEBList is called.
  SimulatedDCM(uint32_t dcm, const Plan& plan) : _dcm(new DCMSimulator(plan.boardMask, plan.hitProbability)) {
    _dcm->diblockID = kDiblock;
    _dcm->dcmID = dcm;
    _dcm->initFEBList();
    for (uint32_t b = 0; b < dcmsim::MASKABLE_BOARDS; ++b) {
      // Only bits below MASKABLE_BOARDS are looked at. The default mask 0xF makes boards 0 to 3
      // active.
      if (((plan.boardMask >> b) & 1u) == 0) continue;
      // If the plan's nanoslice version is the simulator's own, the board is borrowed from
      // FrontEndBoards, and the pointer stays valid while _dcm lives. Otherwise a board of the
      // plan's version is created here and owned by _own.
      if (plan.versions.nanoslice == dcmsim::BOARD_NANOSLICE_VERSION) {
        FEBSimulator& board = _dcm->FrontEndBoards[b];
        board.setLinkID(b);
        board.setHitProbability(plan.hitProbability);  // the simulator keeps it to itself
        _boards.push_back(&board);
      } else {
        _own.emplace_back(new FEBSimulator(b, plan.hitProbability, plan.versions.nanoslice));
        _boards.push_back(_own.back().get());
      }
    }
  }

  // A microslice at `time` with every hit of the active boards.
  Words microSlice(uint64_t time) {
    // Hits go into a fresh microslice with header version 1, marked as Monte Carlo at the given
    // time.
    RawMicroSlice micro(rawmicro::DEFAULT_MICROSLICE_SIZE, false, kMicroSliceHeaderVersion);
    micro.setTime(time);
    micro.setMonteCarloFlag(true);
    for (FEBSimulator* board : _boards) {
      // Every board is asked for each of its 32 pixels, in board and then pixel order, and only
      // non-empty nanoslices are added. Because of that fixed order, the seeded rand() sequence
      // gives the same pulse heights on every run.
      for (uint32_t pixel = 0; pixel < kPixels; ++pixel) {
        board->generateNanoSlice(pixel);
        if (!board->nonEmptyNanoSlice()) continue;
        RawNanoSlice* hit = board->getLastNanoSlice();
        // Pulse heights fall in 1..4000, so they are never zero, which checkBlock relies on.
        hit->setPulseHeight(1 + static_cast<uint32_t>(std::rand()) % 4000);
        micro.addNanoSlice(hit->getBuffer(), false);
      }
    }
    return wordsOf(micro);
  }

  uint32_t dcmID() const { return _dcm->dcmID; }

 private:
  std::unique_ptr<DCMSimulator> _dcm;  ///< 65536 words inline: on the heap
  // Owns only the boards made for a foreign nanoslice version.
  std::vector<std::unique_ptr<FEBSimulator>> _own;
  // Every active board in link order, whether borrowed or owned.
  std::vector<FEBSimulator*> _boards;
};

// Sets one low trigger-mask bit, number % 24. For trigger 100, 100 % 24 = 4, so the mask is 0x10.
std::unique_ptr<RawTrigger> trigger(uint64_t number, uint64_t start) {
  std::unique_ptr<RawTrigger> t(new RawTrigger(kTriggerVersion));
  t->getTriggerHeader()->setTriggerNumber(number);
  t->setTriggerStart(start);
  t->getTriggerMask()->setTrigMask_Low(1u << (number % 24));
  t->getTriggerMask()->setMonteCarloFlag(1);
  return t;
}

}  // namespace

EventFile simulate(const Plan& plan, const EventWriter& write) {
  // Seeds rand() so that the hits and pulse heights repeat from run to run.
  std::srand(plan.seed);
  std::vector<std::unique_ptr<SimulatedDCM>> dcms;
  // DCM ids start at 1, so the default three DCMs get ids 1, 2 and 3.
  for (uint32_t d = 0; d < plan.dcms; ++d) dcms.emplace_back(new SimulatedDCM(d + 1, plan));

  EventFile file;
  // One RawEvent is filled, closed and advanced with nextEvent for every event, rather than a new
  // one per event.
  RawEvent event(DEFAULT_EVENT_SIZE, plan.versions.event);
  event.setRunNumber(plan.run);
  event.setDataLoggerID(kDataLoggerID);
  event.setConfigIDX(kConfigIDX);
  // Event numbers start at 1. built.number reads the number back from the event, so it follows
  // whatever nextEvent does.
  event.setEventNumber(1);
  for (uint32_t e = 0; e < plan.events; ++e) {
    BuiltEvent built;
    built.run = plan.run;
    built.number = event.getEventNumber();
    // Event 0 gets trigger 100 starting at 64000, and event 1 gets trigger 101 starting at 128000.
    built.triggerNumber = 100 + e;
    built.triggerStart = 64000ull * (e + 1);
    event.setTrigger(*trigger(built.triggerNumber, built.triggerStart));
    for (const std::unique_ptr<SimulatedDCM>& dcm : dcms) {
      RawMilliSlice milli(65536, 0);
      milli.setDiblockId(kDiblock);
      milli.setDCMId(dcm->dcmID());
      milli.setDetId(kDetector);
      milli.setTimeStart(built.triggerStart);
      // The microslice words are kept because the data block's microblocks are built from these
      // same words, and check compares against them.
      std::vector<Words> slices;
      for (uint32_t m = 0; m < plan.microslicesPerEvent; ++m) {
        // Microslices are spaced 320 apart. With two per event, event 0 has slices at 64000 and
        // 64320.
        slices.push_back(dcm->microSlice(built.triggerStart + 320 * m));
        milli.addMicroSlice(slices.back().data(), true, true);
      }
      milli.close(true);

      RawDataBlock block(DEFAULT_DATABLOCK_SIZE, 0, plan.versions.datablock);
      block.setTrigNum(built.triggerNumber);
      block.setBuffId(static_cast<uint16_t>(dcm->dcmID()));
      for (const Words& slice : slices)
        block.addMicroBlock(milli.getBuffer(), slice.data(), plan.versions.microblock, true);
      block.close(true);
      built.blocks.push_back(wordsOf(block));
      built.slices.push_back(slices);
      event.addDataBlock(block.getBuffer());
    }
    event.close(true);
    built.event = wordsOf(event);
    // The event's words go end to end into the flat file, the layout that check steps through.
    file.words.insert(file.words.end(), built.event.begin(), built.event.end());
    file.events.push_back(built);
    // The writer sees the event after close and before nextEvent. A refusal stops the loop and
    // clears written, but the refused event already sits in words and events.
    if (write && !write(event)) {
      file.written = false;
      break;
    }
    event.nextEvent();
  }
  return file;
}

namespace {

// Collects the faults of one event as "event N block B: what".
class Checker {
 public:
  // Keeps a reference to the summary, so the summary must outlive the Checker.
  Checker(Summary& summary, uint32_t event) : _summary(summary), _event(event) {}
  // A negative block, the default, leaves the " block B" part out of the message.
  void expect(bool ok, const std::string& what, int block = -1) {
    if (ok) return;
    std::ostringstream text;
    text << "event " << _event;
    if (block >= 0) text << " block " << block;
    text << ": " << what;
    _summary.mismatches.push_back(text.str());
  }

 private:
  Summary& _summary;
  uint32_t _event;
};

// The size comparison comes first, so a length mismatch returns false without copying the record's
// words.
bool sameWords(const RawDAQData& record, const Words& expected) {
  return record.sizeofdata() == expected.size() && wordsOf(record) == expected;
}

// A block counts as good when calculateCheckSum(0) returns 0. Any other value adds a mismatch, and
// the comparisons go on.
void checkBlock(const RawDataBlock& block, const BuiltEvent& built, uint32_t b, Checker& c, Summary& summary) {
  ++summary.dataBlocks;
  if (block.calculateCheckSum(0) == 0)
    ++summary.goodBlockChecksums;
  else
    c.expect(false, "bad data-block checksum", b);
  // A block index with no built block records one fault and skips every further comparison for
  // that block.
  if (b >= built.blocks.size()) return c.expect(false, "block not built", b);
  c.expect(sameWords(block, built.blocks[b]), "data-block words differ", b);
  c.expect(block.getTrigNum() == built.triggerNumber, "trigger number differs", b);
  const std::vector<Words>& slices = built.slices[b];
  c.expect(block.getNumMicroBlocks() == slices.size(), "microblock count differs", b);
  // The loop is bounded by both counts, so a microblock-count mismatch never indexes past the
  // built slices.
  for (uint32_t m = 0; m < block.getNumMicroBlocks() && m < slices.size(); ++m) {
    // A microblock that cannot be reached ends the walk of this block, and later microblocks are
    // not counted.
    if (!block.setFloatingMicroBlock(m)) return c.expect(false, "microblock not reached", b);
    ++summary.microBlocks;
    const RawMicroSlice* micro = block.getFloatingMicroBlock()->getMicroSlice();
    ++summary.microSlices;
    c.expect(sameWords(*micro, slices[m]), "microslice words differ", b);
    const uint32_t nanos = micro->getNumNanoSlices();
    const uint32_t size = micro->getNanoSliceSize();
    for (uint32_t k = 0; k < nanos; ++k) {
      if (!micro->setFloatingNanoSlice(k)) return c.expect(false, "nanoslice not reached", b);
      ++summary.nanoSlices;
      const RawNanoSlice* nano = micro->getFloatingNanoSlice();
      // The expected words of nanoslice k are cut from the built microslice after its first three
      // words. With nanoslice size s, nanoslice 2 spans words 3+2s up to 3+3s.
      const Words expected(slices[m].begin() + 3 + k * size, slices[m].begin() + 3 + (k + 1) * size);
      // A zero pulse height is a fault, because simulate always sets 1..4000.
      c.expect(sameWords(*nano, expected) && nano->getPulseHeight() != 0, "nanoslice differs", b);
    }
  }
}

}  // namespace

// A single RawEvent reader is created for the first event and then re-pointed with setBufferSource
// for each one after it.
Summary check(const uint32_t* words, std::size_t n, version_t event_version, const std::vector<BuiltEvent>& built) {
  Summary summary;
  std::unique_ptr<RawEvent> event;
  std::size_t at = 0;
  // At least nine words must remain for another event to be read. A size under nine, or one
  // running past n, records a fault and ends the scan.
  for (uint32_t e = 0; at + 9 <= n; ++e) {
    if (event)
      event->setBufferSource(words + at);
    else
      event.reset(new RawEvent(words + at, event_version));
    Checker c(summary, e);
    const uint32_t size = event->getEventSize();
    if (size < 9 || at + size > n) {
      c.expect(false, "event size runs past the file");
      break;
    }
    ++summary.events;
    if (event->calculateCheckSum(0) == 0)
      ++summary.goodEventChecksums;
    else
      c.expect(false, "bad event checksum");
    // The offset advances before the built-event check, so an event with no built counterpart is
    // skipped and the next one is still read.
    at += size;
    if (e >= built.size()) {
      c.expect(false, "event not built");
      continue;
    }
    const BuiltEvent& b = built[e];
    c.expect(event->getEventNumber() == b.number, "event number differs");
    c.expect(event->getRunNumber() == b.run && event->getDataLoggerID() == kDataLoggerID &&
                 event->getConfigIDX() == kConfigIDX,
             "run fields differ");
    c.expect(event->getMonteCarloFlag(), "not marked as simulated");
    const RawTrigger* trigger = event->getTrigger();
    c.expect(trigger && trigger->getTriggerHeader()->getTriggerNumber() == b.triggerNumber &&
                 trigger->getTriggerStart() == b.triggerStart,
             "trigger differs");
    const RawEventTail* tail = event->getTail();
    // The tail must repeat the header's size and the low part of the event number.
    c.expect(tail && tail->getEventSize() == size && tail->getEventNumberLo() == b.number, "tail differs");
    c.expect(event->getDataBlockNumber() == b.blocks.size(), "data-block count differs");
    // An unreachable data block ends this event's block walk, and the next event is still checked.
    for (uint32_t i = 0; i < event->getDataBlockNumber(); ++i) {
      if (!event->setFloatingDataBlock(i)) {
        c.expect(false, "data block not reached", static_cast<int>(i));
        break;
      }
      checkBlock(*event->getFloatingDataBlock(), b, i, c, summary);
    }
  }
  return summary;
}

// Both checksum ratios use the total count as the denominator, for example "events 4/4".
std::string summaryLine(const Summary& s) {
  std::ostringstream line;
  line << "events " << s.events << ", data blocks " << s.dataBlocks << ", microblocks " << s.microBlocks
       << ", microslices " << s.microSlices << ", nanoslices " << s.nanoSlices << "; checksums good: events "
       << s.goodEventChecksums << "/" << s.events << ", data blocks " << s.goodBlockChecksums << "/" << s.dataBlocks;
  return line.str();
}

}  // namespace eventsim
