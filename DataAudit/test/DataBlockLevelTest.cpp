// The data-block level with its microblocks, on hand-made words.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "QualityCheckTestAccess.h"
#include "RawRecords/RawDataBlock.h"
#include "ReadoutWords.h"

using daqqc::QualityCheck;
using daqqc::QualityCheckTestAccess;
using rawrecords::RawDataBlock;
using Lines = std::vector<std::string>;

namespace {

// The headings the checker prints before each level. Every expected list is compared exactly
// against these, so changing a heading's text breaks every test here.
const char kDataBlock[] = "Check data block";
const char kMicroSlice[] = "Check MicroSlice";
const char kNanoSlice[] = "Check NanoSlice";
const uint64_t kTrigger = 0x1200000077ull;

// A writable reference to 32-bit word `index` of the block's buffer, so a case can damage one
// field in place. No bound is checked, so `index` must lie inside the block.
uint32_t& word(RawDataBlock& block, uint32_t index) { return static_cast<uint32_t*>(block.getBuffer())[index]; }

// A version-2 data block of trigger kTrigger with the given microblocks, closed.
RawDataBlock dataBlock(const std::vector<Words>& microblocks, bool crc = true) {
  RawDataBlock block(4096, 0, 2);
  block.setTrigNum(kTrigger);
  // A failed add is recorded without stopping, so a malformed microblock shows up here rather than
  // as a puzzling walk result.
  for (const Words& m : microblocks) EXPECT_TRUE(block.addMicroBlock(m.data(), false));
  EXPECT_TRUE(block.close(crc));
  return block;
}

struct Walk {
  bool readable;
  bool ok;
  Lines lines;
};

Walk walk(const RawDataBlock& block) {
  QualityCheck qc;
  QualityCheckTestAccess access(qc);
  // Partition 3, not simulated, trigger kTrigger. The correct case prints no partition fault, so
  // the default MicroBlockWords partition equals 3.
  access.expect(3, false, kTrigger);
  CoutCapture out;
  Walk w;
  w.ok = true;
  // Index 4 is only a label: it reaches every fault line as "Datablock 4", which is why `at` and
  // the expected lines use 4.
  w.readable = access.walkDataBlock(&block, 4, w.ok);
  w.lines = out.lines();
  return w;
}

// Default microblock words give a microslice with two nanoslices and no faults.
const Lines kGoodMicroBlock = {kMicroSlice, kNanoSlice, kNanoSlice};

}  // namespace

TEST(DataBlockLevel, OneFaultPerRow) {
  typedef std::function<void(RawDataBlock&)> Change;
  const std::string at = "QC ERROR: Datablock 4";
  struct Case {
    const char* name;
    Change change;
    Lines faults;
  };
  // Each row but the last calls addCheckSum after its change, so only the named field is wrong.
  // The checksum row flips the last word's low bit without recomputing it. The trigger row prints
  // the expected kTrigger first and the found kTrigger + 1 second.
  const std::vector<Case> cases = {
      {"correct", nullptr, {}},
      {"version 0",
       [](RawDataBlock& b) { word(b, 0) &= ~0xFFFu, b.addCheckSum(); },
       {at + " version number is zero (0)"}},
      {"trigger number",
       [](RawDataBlock& b) { b.setTrigNum(kTrigger + 1), b.addCheckSum(); },
       {at + " trigger number wrong:" + std::to_string(kTrigger) + " vs " + std::to_string(kTrigger + 1)}},
      {"SIM flag", [](RawDataBlock& b) { b.setMonteCarloFlag(true), b.addCheckSum(); }, {at + " SIM flag wrong"}},
      {"marker", [](RawDataBlock& b) { word(b, 0) ^= 0x00010000, b.addCheckSum(); }, {at + " 0xDABC marker wrong"}},
      {"checksum", [](RawDataBlock& b) { word(b, b.sizeofdata() - 1) ^= 1; }, {at + " CRC checksum wrong"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RawDataBlock block = dataBlock({MicroBlockWords().words()});
    if (c.change) c.change(block);
    const Walk w = walk(block);
    // The block's own faults come right after its heading and before its microblock's lines.
    Lines expected = {kDataBlock};
    expected.insert(expected.end(), c.faults.begin(), c.faults.end());
    expected.insert(expected.end(), kGoodMicroBlock.begin(), kGoodMicroBlock.end());
    EXPECT_EQ(w.lines, expected);
    // A field fault clears ok but never makes the block unreadable, so readable stays true.
    EXPECT_EQ(w.ok, c.faults.empty());
    EXPECT_TRUE(w.readable);
  }
}

TEST(DataBlockLevel, WithoutTheChecksumFlagAnyLastWordPasses) {
  RawDataBlock block = dataBlock({MicroBlockWords().words()}, false);
  ASSERT_FALSE(block.isCRCCalculationUsed());
  // With the checksum flag off, the last word is never compared, so any value there passes.
  word(block, block.sizeofdata() - 1) = 0xDEADBEEF;
  const Walk w = walk(block);
  Lines expected = {kDataBlock};
  expected.insert(expected.end(), kGoodMicroBlock.begin(), kGoodMicroBlock.end());
  EXPECT_EQ(w.lines, expected);
  EXPECT_TRUE(w.ok);
}

TEST(DataBlockLevel, EveryMicroBlockIsWalkedWithItsIndex) {
  MicroBlockWords second;
  second.partition = 5;
  const Walk w = walk(dataBlock({MicroBlockWords().words(), second.words()}));
  Lines expected = {kDataBlock};
  expected.insert(expected.end(), kGoodMicroBlock.begin(), kGoodMicroBlock.end());
  // The second microblock has index 1. Its partition 5 differs from the expected 3, and that fault
  // prints before its microslice heading.
  expected.push_back("QC ERROR: Datablock 4, Microblock 1 partition wrong: 5");
  expected.insert(expected.end(), kGoodMicroBlock.begin(), kGoodMicroBlock.end());
  EXPECT_EQ(w.lines, expected);
  EXPECT_FALSE(w.ok);
}

TEST(DataBlockLevel, MicroBlockCountPastTheBlockStopsTheWalk) {
  RawDataBlock block = dataBlock({MicroBlockWords().words()});
  // Word 2 is raised by one in bits 16 and up. The held microblock is still walked; index 1 is
  // then reported unreached. The block itself reads fine, so readable stays true.
  word(block, 2) += 1u << 16;  // two microblocks claimed, one held
  block.addCheckSum();
  const Walk w = walk(block);
  Lines expected = {kDataBlock};
  expected.insert(expected.end(), kGoodMicroBlock.begin(), kGoodMicroBlock.end());
  expected.push_back("QC ERROR: Datablock 4, Microblock 1 cannot be reached");
  EXPECT_EQ(w.lines, expected);
  EXPECT_FALSE(w.ok);
  EXPECT_TRUE(w.readable);
}

TEST(DataBlockLevel, MissingBlockCannotBeRead) {
  QualityCheck qc;
  QualityCheckTestAccess access(qc);
  CoutCapture out;
  bool ok = true;
  // A null block returns false and clears ok, after printing the heading and one "cannot be read"
  // line.
  EXPECT_FALSE(access.walkDataBlock(nullptr, 4, ok));
  EXPECT_FALSE(ok);
  EXPECT_EQ(out.lines(), Lines({kDataBlock, "QC ERROR: Datablock 4 cannot be read"}));
}
