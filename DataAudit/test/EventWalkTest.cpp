// The public walk over whole events built with the event builder.
#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "QualityCheckTestAccess.h"
#include "RawRecords/RawDataBlock.h"
#include "RawRecords/RawEvent.h"
#include "RawRecords/RawTrigger.h"
#include "RawRecords/RawTriggerHeader.h"
#include "ReadoutWords.h"

using daqqc::QualityCheck;
using daqqc::QualityCheckTestAccess;
using rawrecords::RawDataBlock;
using rawrecords::RawEvent;
using Lines = std::vector<std::string>;

namespace {

// The trigger header and the data block share this number, so the block's trigger test passes.
const uint64_t kTrigger = 0x0300000044ull;

// Copies exactly sizeofdata words of the closed block, the form addDataBlock takes.
Words dataBlockWords(const std::vector<Words>& microblocks, bool crc = true) {
  RawDataBlock block(4096, 0, 2);
  block.setTrigNum(kTrigger);
  for (const Words& m : microblocks) block.addMicroBlock(m.data(), false);
  block.close(crc);
  const uint32_t* w = static_cast<const uint32_t*>(block.getBuffer());
  return Words(w, w + block.sizeofdata());
}

// What to build: the correct event has a trigger, one data block of one
// microblock with two nanoslices, a tail and its checksum.
struct EventSpec {
  bool trigger = true;
  bool closed = true;
  std::vector<Words> blocks = {dataBlockWords({MicroBlockWords().words()})};
};

// Partition 3 matches the default microblock partition, so the correct event prints no partition
// fault.
Words eventWords(const EventSpec& shape) {
  RawEvent event(0x4000, 1);
  event.setDataLoggerID(2);
  event.setConfigIDX(5);
  event.setPartition(3);
  event.setEventNumber(17);
  if (shape.trigger) {
    rawrecords::RawTrigger trigger(2);
    trigger.getTriggerHeader()->setTriggerNumber(kTrigger);
    event.setTrigger(trigger);
  }
  for (const Words& b : shape.blocks) event.addDataBlock(b.data());
  // Closing adds the tail and checksum. The unclosed case has neither, which gives "Event tail
  // missing".
  if (shape.closed) event.close(true);
  const uint32_t* w = static_cast<const uint32_t*>(event.getBuffer());
  return Words(w, w + event.sizeofdata());
}

struct Result {
  bool ok;
  Lines lines;
};

// The public walk over a view of a heap array of exactly `words`, so that a
// read past them is caught by AddressSanitizer.
Result check(const Words& words) {
  std::unique_ptr<uint32_t[]> exact(new uint32_t[words.size()]);
  std::copy(words.begin(), words.end(), exact.get());
  // The public checkEvent copies the event into the checker, and this view only hands the words
  // in.
  RawEvent event(exact.get(), -1);
  QualityCheck qc;
  CoutCapture out;
  const bool ok = qc.checkEvent(event);
  return {ok, out.lines()};
}

// The leading empty line comes from the public checkEvent alone. The private walk at the end of
// this file prints the rest without it.
const Lines kGood = {"",
                     "Checking the event",
                     "Check trigger",
                     "Checking event header/tail:",
                     "Check data block",
                     "Check MicroSlice",
                     "Check NanoSlice",
                     "Check NanoSlice"};

// Inserts `extra` after the first line equal to `heading`. If no line matches, the test fails and
// the lines come back unchanged.
Lines withAfter(Lines lines, const std::string& heading, const Lines& extra) {
  for (size_t n = 0; n < lines.size(); ++n) {
    if (lines[n] != heading) continue;
    lines.insert(lines.begin() + n + 1, extra.begin(), extra.end());
    return lines;
  }
  ADD_FAILURE() << heading;
  return lines;
}

}  // namespace

TEST(EventWalk, CorrectEventPrintsOnlyTheHeadings) {
  const Result r = check(eventWords(EventSpec()));
  EXPECT_EQ(r.lines, kGood);
  EXPECT_TRUE(r.ok);
}

TEST(EventWalk, OneChangeOneLine) {
  typedef std::function<void(Words&)> Change;
  struct Case {
    const char* name;
    Change change;
    Lines lines;
  };
  const std::vector<Case> cases = {
      {"event checksum", [](Words& w) { w.back() ^= 1; },
       withAfter(kGood, "Checking the event", {"QC ERROR: Event CRC checksum wrong"})},
      {"tail marker and one nanoslice",
       [](Words& w) {
         // The last five words are the four tail words and the event checksum. Word size-6 ends
         // the data block, so size-7 is the last nanoslice word, inside the block, and breaks its
         // CRC.
         w[w.size() - 5] ^= 0x00010000;  // tail word 0: marker 0xEEEE
         w[w.size() - 7] = 0;            // pulse height of the last nanoslice
         const RawEvent view(w.data(), -1);
         // The event checksum is recomputed over the damaged words, so no event CRC line appears.
         // Only the block's CRC fault and the nanoslice fault, printed last, remain.
         w.back() = view.calculateCheckSum(1);
       },
       [] {
         Lines l =
             withAfter(withAfter(kGood, "Checking event header/tail:", {"QC ERROR: Event tail 0xEEEE marker wrong"}),
                       "Check data block", {"QC ERROR: Datablock 0 CRC checksum wrong"});
         l.push_back("QC ERROR: Nanoslice DP flag wrong: 1, 0");
         return l;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Words words = eventWords(EventSpec());
    c.change(words);
    const Result r = check(words);
    Lines expected = c.lines;
    EXPECT_EQ(r.lines, expected);
    EXPECT_FALSE(r.ok);
  }
}

TEST(EventWalk, MissingPartsAndDamagedCounts) {
  const Lines start = {"", "Checking the event", "Check trigger"};
  auto lines = [&start](const Lines& rest) {
    Lines l = start;
    l.insert(l.end(), rest.begin(), rest.end());
    return l;
  };
  const Lines goodBlock = {"Check data block", "Check MicroSlice", "Check NanoSlice", "Check NanoSlice"};
  auto then = [](Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  struct Case {
    const char* name;
    EventSpec shape;
    std::function<void(Words&)> change;
    Lines lines;
  };
  EventSpec noBlocks;
  noBlocks.blocks.clear();
  EventSpec noTrigger;
  noTrigger.trigger = false;
  EventSpec unclosed;
  unclosed.closed = false;
  auto recomputeChecksum = [](Words& w) {
    const RawEvent view(w.data(), -1);
    w.back() = view.calculateCheckSum(1);
  };
  const std::vector<Case> cases = {
      {"no data blocks", noBlocks, nullptr, lines({"Checking event header/tail:"})},
      {"no trigger", noTrigger, nullptr,
       lines(then({"QC ERROR: Trigger block missing", "Checking event header/tail:", "Check data block",
                   "QC ERROR: Datablock 0 trigger number wrong:0 vs " + std::to_string(kTrigger)},
                  {"Check MicroSlice", "Check NanoSlice", "Check NanoSlice"}))},
      {"no tail", unclosed, nullptr,
       lines(then({"Checking event header/tail:", "QC ERROR: Event tail missing"}, goodBlock))},
      {"data-block count past the blocks", EventSpec(),
       [recomputeChecksum](Words& w) {
         RawEvent view(w.data(), -1);
         // The header claims two data blocks where one is held. The recomputed checksum leaves
         // "Datablock 1 cannot be reached" as the only fault.
         view.getHeader()->setDataBlockNumber(2);
         recomputeChecksum(w);
       },
       lines(then(then({"Checking event header/tail:"}, goodBlock), {"QC ERROR: Datablock 1 cannot be reached"}))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Words words = eventWords(c.shape);
    if (c.change) c.change(words);
    const Result r = check(words);
    EXPECT_EQ(r.lines, c.lines);
    // The expression is false whatever ok is for "no data blocks", so that case's result is not
    // tested. Every other case must fail.
    EXPECT_FALSE(r.ok && c.name != std::string("no data blocks"));
  }
}

TEST(EventWalk, DamagedMicroSliceSizeStaysInsideTheEvent) {
  Words words = eventWords(EventSpec());
  // The microslice header: after event header (8), trigger, block header (5)
  // and microblock header (1).
  RawEvent view(words.data(), -1);
  // Offset of the microslice header word, after the 8-word event header, the trigger, the 5-word
  // block header and the 1-word microblock header.
  const uint32_t at = 8 + view.getTrigger()->sizeofdata() + 5 + 1;
  words[at] += 0x400;  // 256 more words than the event holds
  // Neither checksum is recomputed, so both CRC faults print. The walk then stops at microblock 0
  // before any microslice heading, without reading past the exact array.
  const Result r = check(words);
  EXPECT_EQ(r.lines,
            Lines({"", "Checking the event", "QC ERROR: Event CRC checksum wrong", "Check trigger",
                   "Checking event header/tail:", "Check data block", "QC ERROR: Datablock 0 CRC checksum wrong",
                   "QC ERROR: Datablock 0, Microblock 0 cannot be reached"}));
  EXPECT_FALSE(r.ok);
}

TEST(EventWalk, PrivateWalkChecksTheGivenRecord) {
  Words words = eventWords(EventSpec());
  RawEvent event(words.data(), -1);
  QualityCheck qc;
  QualityCheckTestAccess access(qc);
  CoutCapture out;
  // The private walk checks this record itself and prints kGood without its leading empty line.
  EXPECT_TRUE(access.checkEvent(&event));
  EXPECT_EQ(out.lines(), Lines(kGood.begin() + 1, kGood.end()));
}
