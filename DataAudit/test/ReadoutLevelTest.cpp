// The trigger, microblock, microslice and nanoslice levels, on hand-made words.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "QualityCheckTestAccess.h"
#include "ReadoutWords.h"
#include "RawRecords/RawMicroBlock.h"
#include "RawRecords/RawMicroSlice.h"
#include "RawRecords/RawNanoSlice.h"
#include "RawRecords/RawTrigger.h"
#include "RawRecords/RawTriggerHeader.h"
#include "RawRecords/RawTriggerMask.h"

using daqqc::QualityCheck;
using daqqc::QualityCheckTestAccess;
using Lines = std::vector<std::string>;

namespace {

// Headings printed at the start of each microslice and each nanoslice checked. The expected line
// lists interleave them with the error lines.
const char kMicroSlice[] = "Check MicroSlice";
const char kNanoSlice[] = "Check NanoSlice";

// readable holds what walkMicroBlock returns. ok holds the flag passed to it. lines holds the
// output captured during the walk.
struct Walk {
  bool readable;
  bool ok;
  Lines lines;
};

// Walks microblock 1 of data block 2 in a checker expecting partition 3.
Walk walk(const Words& words, bool sim = false) {
  rawrecords::RawMicroBlock block(0, 64);
  block.readData(words.data());
  QualityCheck qc;
  QualityCheckTestAccess access(qc);
  // Partition 3 is the default of MicroBlockWords, so only a case that changes the partition meets
  // a partition error.
  access.expect(3, sim, 0);
  CoutCapture out;
  Walk w;
  // ok starts true, and a false afterwards counts as a fault seen; a fault-free walk must leave it
  // true.
  w.ok = true;
  // Datablock 2 and Microblock 1 are labels only; they reappear in every located error line, as in
  // the at prefix below.
  w.readable = access.walkMicroBlock(&block, 2, 1, w.ok);
  w.lines = out.lines();
  return w;
}

}  // namespace

// Each case makes one change to the default block and lists, in order, every line the walk must
// print. The default block has two present nanoslices with status 0 and pulses 7 and 9.
TEST(ReadoutLevels, OneFaultPerRow) {
  const std::string at = "QC ERROR: Datablock 2, Microblock 1";
  struct Case {
    const char* name;
    MicroBlockWords block;
    Lines lines;
  };
  std::vector<Case> cases;
  auto add = [&cases](const char* name, void (*change)(MicroBlockWords&), Lines lines) {
    MicroBlockWords b;
    change(b);
    cases.push_back({name, b, lines});
  };
  add("correct", [](MicroBlockWords&) {}, {kMicroSlice, kNanoSlice, kNanoSlice});
  add("partition", [](MicroBlockWords& b) { b.partition = 4; },
      {at + " partition wrong: 4", kMicroSlice, kNanoSlice, kNanoSlice});
  add("microslice SIM flag", [](MicroBlockWords& b) { b.mc = true; },
      {kMicroSlice, at + " SIM flag wrong", kNanoSlice, kNanoSlice});
  // The two nanoslices give a byte count of 8 + 24 = 32, which is past the header. A clear DP flag
  // therefore disagrees with both the nanoslice count and the byte count.
  add("DP clear with nanoslices", [](MicroBlockWords& b) { b.present = false; },
      {kMicroSlice, at + " DP flag wrong via num NanoSlices", at + " DP flag wrong via header byte count", kNanoSlice,
       kNanoSlice});
  add("DP set without nanoslices", [](MicroBlockWords& b) { b.nanos.clear(); },
      {kMicroSlice, at + " DP flag wrong via num NanoSlices", at + " DP flag wrong via header byte count"});
  add("DP clear and empty", [](MicroBlockWords& b) { b.nanos.clear(), b.present = false; }, {kMicroSlice});
  // Nanoslice 1 keeps DP set with pulse 0. The error prints DP then pulse, 1 and 0, after that
  // nanoslice's heading.
  add("nanoslice DP set, pulse 0", [](MicroBlockWords& b) { b.nanos[1].pulse = 0; },
      {kMicroSlice, kNanoSlice, kNanoSlice, "QC ERROR: Nanoslice DP flag wrong: 1, 0"});
  add("nanoslice DP clear, pulse", [](MicroBlockWords& b) { b.nanos[0].present = false; },
      {kMicroSlice, kNanoSlice, "QC ERROR: Nanoslice DP flag wrong: 0, 7", kNanoSlice});
  // Status 64 lands in bit 15 of the nanoslice header. Status 63 sets only the six lower status
  // bits and passes, so only the bit of value 64 is compared with the expected SIM flag.
  add("FEB status 64 in real data", [](MicroBlockWords& b) { b.nanos[0].status = 64; },
      {kMicroSlice, kNanoSlice, "QC ERROR: Nanoslice 'SIM flag' wrong:64 vs 0", kNanoSlice});
  add("FEB status 63 in real data", [](MicroBlockWords& b) { b.nanos[0].status = 63; },
      {kMicroSlice, kNanoSlice, kNanoSlice});
  // With no nanoslices and 4 extra bytes the count is 8 + 0 + 4 = 12. That claims one word after
  // the header, which is too small for a nanoslice.
  add("truncated first nanoslice", [](MicroBlockWords& b) { b.nanos.clear(), b.byteCountChange = 4; },
      {kMicroSlice, at + " NanoSlice size is zero"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Words words = c.block.words();
    if (c.block.byteCountChange > 0) words.push_back(0x2);  // the word the count claims
    const Walk w = walk(words);
    EXPECT_EQ(w.lines, c.lines);
    EXPECT_TRUE(w.readable);
    // Only two outcomes are fault-free: the default block, and an empty block with DP clear. Every
    // other list holds an error, so ok must then be false.
    EXPECT_EQ(w.ok, c.lines == Lines({kMicroSlice, kNanoSlice, kNanoSlice}) || c.lines == Lines({kMicroSlice}));
  }
}

TEST(ReadoutLevels, SimulatedDataTurnsTheSimTests) {
  MicroBlockWords b;
  b.mc = true;
  // Fields are present, status, pulse and version. Nanoslice 0 carries status 64 and passes in
  // simulation; nanoslice 1 has status 0 and fails.
  b.nanos = {{true, 64, 5, 0}, {true, 0, 5, 0}};
  const Walk w = walk(b.words(), true);
  EXPECT_EQ(w.lines, Lines({kMicroSlice, kNanoSlice, kNanoSlice, "QC ERROR: Nanoslice 'SIM flag' wrong:0 vs 1"}));
  EXPECT_FALSE(w.ok);
}

TEST(ReadoutLevels, RefusedNanoSliceVersionEndsTheLevel) {
  MicroBlockWords b;
  // Version 31 goes into bits 21 and up of the first nanoslice header.
  b.nanos[0].version = 31;
  const Walk w = walk(b.words());
  // The count of the microslice's nanoslices already refuses the version.
  EXPECT_EQ(w.lines, Lines({kMicroSlice, "QC ERROR: Datablock 2, Microblock 1 cannot be read"}));
  // A refused version makes the microblock unreadable, unlike a byte-count fault, so no nanoslice
  // heading follows.
  EXPECT_FALSE(w.readable);
  EXPECT_FALSE(w.ok);
}

TEST(ReadoutLevels, ByteCountPastTheMicroBlockStopsTheNanoSliceWalk) {
  const Words words = MicroBlockWords().words();
  rawrecords::RawMicroBlock block(0, 64);
  block.readData(words.data());
  // The microslice now claims a third nanoslice its microblock does not hold.
  static_cast<uint32_t*>(block.getBuffer())[1] += 12;
  QualityCheck qc;
  QualityCheckTestAccess access(qc);
  access.expect(3, false, 0);
  CoutCapture out;
  bool ok = true;
  // The block stays readable even though the unreachable nanoslice clears ok.
  EXPECT_TRUE(access.walkMicroBlock(&block, 2, 1, ok));
  EXPECT_FALSE(ok);
  EXPECT_EQ(out.lines(), Lines({kMicroSlice, kNanoSlice, kNanoSlice,
                                "QC ERROR: Datablock 2, Microblock 1, Nanoslice 2 cannot be reached"}));
}

// A null block prints no microslice heading, only the located cannot-be-read line.
TEST(ReadoutLevels, MissingMicroBlockCannotBeRead) {
  QualityCheck qc;
  QualityCheckTestAccess access(qc);
  CoutCapture out;
  bool ok = true;
  EXPECT_FALSE(access.walkMicroBlock(nullptr, 0, 5, ok));
  EXPECT_FALSE(ok);
  EXPECT_EQ(out.lines(), Lines({"QC ERROR: Datablock 0, Microblock 5 cannot be read"}));
}

TEST(ReadoutLevels, RawVersion4SimulatorHitsFailTheirPulseHeightTest) {
  rawrecords::RawMicroSlice microslice(4096, false, 0);
  microslice.init();
  microslice.setHitProbability(0.2f);
  microslice.generate(4);
  const uint32_t hits = microslice.getNumNanoSlices();
  ASSERT_GT(hits, 0u);
  QualityCheck qc;
  QualityCheckTestAccess access(qc);
  // Simulated data is expected here, so the pulse-height test is the one left to fail.
  access.expect(0, true, 0);
  CoutCapture out;
  uint32_t failed = 0;
  for (uint32_t k = 0; k < hits; ++k) {
    ASSERT_TRUE(microslice.setFloatingNanoSlice(k));
    // Each refused hit adds one. Every hit must fail, each with DP set and pulse 0.
    failed += access.checkNanoSlice(microslice.getFloatingNanoSlice()) ? 0 : 1;
  }
  Lines expected;
  for (uint32_t k = 0; k < hits; ++k) {
    expected.push_back(kNanoSlice);
    expected.push_back("QC ERROR: Nanoslice DP flag wrong: 1, 0");
  }
  EXPECT_EQ(out.lines(), expected);
  EXPECT_EQ(failed, hits);
}

TEST(ReadoutLevels, TriggerBlock) {
  struct Case {
    const char* name;
    uint32_t delimiter;
    uint32_t mc;
    bool sim;
    Lines lines;
  } cases[] = {
      {"correct", 0xAAAA, 0, false, {}},
      {"simulated", 0xAAAA, 1, true, {}},
      {"delimiter", 0xAAAB, 0, false, {"QC ERROR: Trigger header marker wrong"}},
      {"mask MC flag in real data", 0xAAAA, 1, false, {"QC ERROR: Trigger Mask SIM flag wrong: 1"}},
      {"mask MC flag clear in simulation", 0xAAAA, 0, true, {"QC ERROR: Trigger Mask SIM flag wrong: 0"}},
      {"both", 0x5555, 1, false, {"QC ERROR: Trigger header marker wrong", "QC ERROR: Trigger Mask SIM flag wrong: 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rawrecords::RawTrigger trigger(0);
    uint32_t* words = static_cast<uint32_t*>(trigger.getBuffer());
    // Keeps the low 16 bits of word 0 and replaces only the upper half, where the delimiter sits.
    words[0] = (c.delimiter << 16) | (words[0] & 0xFFFF);  // the delimiter is read-only
    trigger.getTriggerMask()->setMonteCarloFlag(c.mc);
    QualityCheck qc;
    QualityCheckTestAccess access(qc);
    access.expect(0, c.sim, 0);
    CoutCapture out;
    // The check returns true exactly when no error line is expected.
    EXPECT_EQ(access.checkTriggerBlock(&trigger), c.lines.empty());
    // The trigger heading comes before any error, and is printed even when there is none.
    Lines expected = {"Check trigger"};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    EXPECT_EQ(out.lines(), expected);
  }
}

TEST(ReadoutLevels, MissingTriggerIsReported) {
  QualityCheck qc;
  QualityCheckTestAccess access(qc);
  CoutCapture out;
  EXPECT_FALSE(access.checkTriggerBlock(nullptr));
  EXPECT_EQ(out.lines(), Lines({"Check trigger", "QC ERROR: Trigger block missing"}));
}

TEST(QualityCheck, NewCheckerStartsFromPartitionZeroRealDataAndNoRunMode) {
  QualityCheck qc;
  QualityCheckTestAccess access(qc);
  EXPECT_EQ(access.partition(), 0u);
  EXPECT_FALSE(access.sim());
  EXPECT_EQ(access.trigger(), 0u);
  EXPECT_EQ(access.eventNumber(), 0u);
  EXPECT_FALSE(access.checkRun());
  EXPECT_EQ(access.runNumber(), 0u);
  EXPECT_EQ(access.subrunNumber(), 0u);
  EXPECT_EQ(access.eventCounter(), 0u);
}
