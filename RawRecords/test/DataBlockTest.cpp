/*
 * Tests the data block record, a header followed by microblocks or summary records and a final
 * checksum word, in three roles. First, building one in its own buffer with the append, close and
 * init calls. Second, viewing caller words through a single floating microblock view that walks
 * from word 5 to the requested index without leaving the block's stated size. Third, reading one
 * from a file descriptor piece by piece, returning rds_incomplete until the size in the header has
 * arrived. Helpers build version-0 microslices and microblocks, closed blocks, summary blocks and
 * exact-length heap copies, and other tests cover copies, assignment, the destructor trace and
 * print.
 */
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ExceptionText.h"
#include "InterruptedRead.h"
#include "PipeFixture.h"
#include "RecordWords.h"
#include "RawRecords/RawDataBlock.h"
#include "RawRecords/RawMilliSlice.h"

using rawrecords::DCMDataPointList;
using rawrecords::RawDataBlock;
using rawrecords::RawMicroBlock;
using rawrecords::RawSummaryDCMData;
using rawrecords::RawSummaryDroppedMicroblock;
using rawrecords::rds_complete;
using rawrecords::rds_error;
using rawrecords::rds_incomplete;
using rawrecords::readDataStatus;
using rawrecords::version_t;

namespace {

// The reserve size that owning blocks are built with when a test does not need a small one.
const uint32_t kDefault = rawrecords::DEFAULT_DATABLOCK_SIZE;

const uint32_t* words(const rawrecords::RawDAQData& r) { return static_cast<const uint32_t*>(r.getBuffer()); }

// A version-0 microslice of `size` words (header word with ByteCount and the
// Monte-Carlo flag on request, then filler words counting from `seed`).
std::vector<uint32_t> microslice(uint32_t size, bool mc = false, uint32_t seed = 0xA0) {
  std::vector<uint32_t> w(size, 0);
  // The header word counts the bytes after it, 4 * (size - 1), so size 3 gives 8, and bit 30 marks
  // simulated data.
  w[0] = 4 * (size - 1) | (mc ? 0x40000000u : 0u);
  for (uint32_t i = 1; i < size; ++i) w[i] = seed + i;
  return w;
}

// A microblock of `version` (0: one header word, 1: two) around a microslice
// of `size` words.
std::vector<uint32_t> microblock(version_t version, uint32_t size, bool mc = false, uint32_t seed = 0xA0) {
  // A version-1 microblock has two header words and a version-0 one has one, so a microblock is
  // microslice size + 1 or + 2 words.
  std::vector<uint32_t> w =
      version == 0 ? std::vector<uint32_t>{0x00004A07} : std::vector<uint32_t>{0x02004A07, 0x00010000};
  const std::vector<uint32_t> ms = microslice(size, mc, seed);
  w.insert(w.end(), ms.begin(), ms.end());
  return w;
}

std::vector<uint32_t> wordsOf(const RawDataBlock& b) {
  // Takes getDataSize() words, the size stated in the header, checksum word included.
  return std::vector<uint32_t>(words(b), words(b) + b.getDataSize());
}

// A closed version-2 data block of version-0 microblocks with microslices of these sizes.
std::vector<uint32_t> blockWords(const std::vector<uint32_t>& sizes, version_t version = 2) {
  // The constructor takes the reserve size, the trace level and the version; seeds of 0x100 * i
  // keep each microslice's filler distinct.
  RawDataBlock block(kDefault, 0, version);
  for (uint32_t i = 0; i < sizes.size(); ++i)
    block.addMicroBlock(microblock(0, sizes[i], false, 0x100 * i).data(), false);
  // close(true) sets the checksum flag and stores the checksum in the last word.
  block.close(true);
  return wordsOf(block);
}

// The same words in a heap array of exactly their length, so ASan sees a read past them.
std::unique_ptr<uint32_t[]> exactCopy(const std::vector<uint32_t>& w) {
  std::unique_ptr<uint32_t[]> copy(new uint32_t[w.size()]);
  std::memcpy(copy.get(), w.data(), 4 * w.size());
  return copy;
}

const uint32_t* floatingAt(const RawDataBlock& b) {
  // Null when the block has no floating view placed.
  return b.getFloatingMicroBlock() ? words(*b.getFloatingMicroBlock()) : nullptr;
}

// A summary block: dropped-microblock summary, then a DCM-data summary of `points` points.
std::vector<uint32_t> summaryBlockWords(version_t version, uint32_t points) {
  RawDataBlock block(kDefault, 0, version);
  RawSummaryDroppedMicroblock dropped(0);
  dropped.setNumDroppedMicroblocks(4);
  block.addDroppedMicroblock(dropped.getBuffer());
  RawSummaryDCMData dcm(0);
  DCMDataPointList list;
  // Each point is (100 + i, i), so entries are distinct.
  for (uint32_t i = 0; i < points; ++i) list.push_back({100 + i, static_cast<uint16_t>(i)});
  dcm.addMissingDCMs(list);
  // Versions 0 and 1 refuse addDCMData, so the same summary words go in through the three-argument
  // addMicroBlock instead.
  if (version == 2)
    block.addDCMData(dcm.getBuffer());
  else
    block.addMicroBlock(dcm.getBuffer(), dcm.sizeofdata(), false);  // the same words
  block.close(true);
  return wordsOf(block);
}

std::string stdoutOf(const std::function<void()>& f) {
  testing::internal::CaptureStdout();
  f();
  return testing::internal::GetCapturedStdout();
}

// The trace line pattern: time of day, microseconds, lvl + 1 blanks, message.
std::string traceLine(unsigned lvl, const std::string& message) {
  // Parentheses in the message are escaped, so the message matches literally inside the regex.
  return "\\d\\d:\\d\\d:\\d\\d\\.\\d{6}" + std::string(lvl + 1, ' ') +
         std::regex_replace(message, std::regex("[()]"), "\\$&");
}

}  // namespace

// ---- building ----------------------------------------------------------------

TEST(DataBlock, FreshBlockIsSixWords) {
  // A fresh block is the five header words plus a checksum word of 0, six words in all.
  RawDataBlock block(kDefault, 0, 2);
  EXPECT_EQ(wordsOf(block), (std::vector<uint32_t>{0xDABC0002, 6, 0, 0, 0, 0}));
  EXPECT_EQ(block.sizeofdata(), 6u);
  EXPECT_EQ(block.getNumMicroBlocks(), 0);
  EXPECT_EQ(block.getCRC(), 0u);
  // With no microblocks, index 0 cannot be reached and no view is placed.
  EXPECT_FALSE(block.setFloatingMicroBlock(0));
  EXPECT_EQ(block.getFloatingMicroBlock(), nullptr);

  // A block of version -1 prints only an unknown-version line, and asking it for its size throws
  // until it has learnt a version.
  RawDataBlock unknown(kDefault, 0, -1);
  std::ostringstream out;
  unknown.print(out);
  EXPECT_EQ(out.str(), "RawRecord is of unknown version\n");
  expectThrowsWith([&] { unknown.getDataSize(); }, "has not learnt its version");
  expectThrowsWith([] { RawDataBlock b(kDefault, 0, 3); },
                   "The version is 3. Whereas the maximum version allowed is 2");
}

TEST(DataBlock, AppendsReplaceTheChecksumWord) {
  RawDataBlock block(kDefault, 0, 2);
  const std::vector<uint32_t> ten = microblock(0, 9);
  const std::vector<uint32_t> seven = microblock(0, 6, false, 0x200);
  // With an explicit length of 10, the microblock lands at word 5, the size grows from 6 to 16,
  // and the checksum word at 15 is set back to 0.
  ASSERT_TRUE(block.addMicroBlock(ten.data(), 10u, false));
  EXPECT_EQ(block.getDataSize(), 16u);
  EXPECT_EQ(block.getNumMicroBlocks(), 1);
  EXPECT_EQ(std::vector<uint32_t>(words(block) + 5, words(block) + 15), ten);
  EXPECT_EQ(words(block)[15], 0u);
  // Without a length the block reads it from the microblock's own words: 7 more words bring the
  // size to 23.
  ASSERT_TRUE(block.addMicroBlock(seven.data(), false));  // length from its own words
  EXPECT_EQ(block.getDataSize(), 23u);
  EXPECT_EQ(std::vector<uint32_t>(words(block) + 15, words(block) + 22), seven);
  EXPECT_EQ(words(block)[22], 0u);
}

TEST(DataBlock, InPlaceMicroBlocksCarryTheMilliSliceHeader) {
  RawDataBlock block(kDefault, 0, 2);
  rawrecords::RawMilliSlice milli(9, 0);
  milli.setGlobalDCMID(0x4A07);
  milli.setDestBuffID(600);
  milli.setPartition(5);
  const std::vector<uint32_t> three = microslice(3), six = microslice(6, false, 0x300);
  // The in-place form writes a two-word microblock header built from the millislice (partition
  // from bit 26, the global DCM ID in the low half, the destination buffer id in the upper half of
  // the second word) and then the microslice: 2 + 3 and 2 + 6 words give 6 + 5 + 8 = 19.
  ASSERT_TRUE(block.addMicroBlock(milli.getBuffer(), three.data(), 1, false));
  ASSERT_TRUE(block.addMicroBlock(milli.getBuffer(), six.data(), 1, false));
  EXPECT_EQ(block.getDataSize(), 19u);
  EXPECT_EQ(block.getNumMicroBlocks(), 2);
  const uint32_t header[] = {(5u << 26) | 0x02000000u | 0x4A07u, 600u << 16};
  EXPECT_EQ(std::vector<uint32_t>(words(block) + 5, words(block) + 10),
            (std::vector<uint32_t>{header[0], header[1], three[0], three[1], three[2]}));
  EXPECT_EQ(std::vector<uint32_t>(words(block) + 10, words(block) + 12), (std::vector<uint32_t>{header[0], header[1]}));
  EXPECT_EQ(std::vector<uint32_t>(words(block) + 12, words(block) + 18), six);
  // The floating view was placed on the new microblock, no walk needed.
  EXPECT_EQ(floatingAt(block), words(block) + 10);
  ASSERT_TRUE(block.setFloatingMicroBlock(0));
  EXPECT_EQ(floatingAt(block), words(block) + 5);
  EXPECT_EQ(block.getFloatingMicroBlock()->sizeofdata(), 5u);
}

TEST(DataBlock, InPlaceAppendRefusesAMicroSliceSizeItsHeaderDoesNotTell) {
  RawDataBlock block(kDefault, 0, 2);
  rawrecords::RawMilliSlice milli(9, 0);
  const std::vector<uint32_t> six = microslice(6);
  const std::vector<uint32_t> before = wordsOf(block);
  for (uint32_t size : {3u, 7u}) {
    SCOPED_TRACE(size);
    // A length that disagrees with the one in the microslice's header word (6 here) is refused and
    // leaves every word unchanged; the matching length grows the block by 2 + 6 to 14.
    EXPECT_FALSE(block.addMicroBlock(milli.getBuffer(), six.data(), size, 1, false));
    EXPECT_EQ(wordsOf(block), before);
  }
  EXPECT_TRUE(block.addMicroBlock(milli.getBuffer(), six.data(), 6u, 1, false));
  EXPECT_EQ(block.getDataSize(), 14u);
}

TEST(DataBlock, MonteCarloFlagFollowsTheLastCheckedAppend) {
  RawDataBlock block(kDefault, 0, 2);
  rawrecords::RawMilliSlice milli(9, 0);
  struct Step {
    bool simulated;
    bool inPlace;
    bool checked;
    bool flag;
  } steps[] = {{true, false, true, true},
               {false, false, false, true},
               {false, true, true, false},
               {true, true, true, true},
               {false, false, true, false}};
  // A checked append sets the Monte-Carlo flag from the appended microslice, while an unchecked
  // one leaves it as it was: the second step keeps true although its data are not simulated.
  for (const Step& s : steps) {
    if (s.inPlace)
      block.addMicroBlock(milli.getBuffer(), microslice(4, s.simulated).data(), 0, s.checked);
    else
      block.addMicroBlock(microblock(0, 4, s.simulated).data(), s.checked);
    EXPECT_EQ(block.getMonteCarloFlag(), s.flag);
  }
}

TEST(DataBlock, CloseSetsTheFlagAndAChecksumWithResidueZero) {
  RawDataBlock block(kDefault, 0, 2);
  block.addMicroBlock(microblock(0, 5).data(), false);
  const std::vector<uint32_t> open = wordsOf(block);
  // close(false) writes nothing.
  EXPECT_TRUE(block.close(false));
  EXPECT_EQ(wordsOf(block), open);
  EXPECT_TRUE(block.close(true));
  EXPECT_TRUE(block.isCRCCalculationUsed());
  EXPECT_EQ(block.getCRC(), block.calculateCheckSum(1));
  EXPECT_NE(block.getCRC(), 0u);
  // calculateCheckSum(0) over the whole closed block, stored checksum included, comes out 0, and
  // close(true) stored the value calculateCheckSum(1) returns.
  EXPECT_EQ(block.calculateCheckSum(0), 0u);
}

TEST(DataBlock, InitKeepsCountsIdsAndFlags) {
  RawDataBlock block(kDefault, 0, 1);
  block.setBuffId(9);
  block.setTrigNum(0x1234567890ull);
  block.setMissingData(true);
  block.addMicroBlock(microblock(0, 3).data(), false);
  block.close(true);
  // init resets the size to 6 and clears the checksum flag, but keeps the count, the buffer id,
  // the trigger number and the missing-data flag.
  block.init();
  EXPECT_EQ(block.getDataSize(), 6u);
  EXPECT_FALSE(block.isCRCCalculationUsed());
  EXPECT_EQ(block.getNumMicroBlocks(), 1);
  EXPECT_EQ(block.getBuffId(), 9);
  EXPECT_EQ(block.getTrigNum(), 0x1234567890ull);
  EXPECT_TRUE(block.isMissingData());
  // A kept count cannot walk past the block.
  EXPECT_FALSE(block.setFloatingMicroBlock(0));
  // Only after clear does init give back a fresh version-1 header.
  block.clear();
  block.init();
  EXPECT_EQ(wordsOf(block), (std::vector<uint32_t>{0xDABC0001, 6, 0, 0, 0, 0}));
}

// ---- summary blocks ------------------------------------------------------------

TEST(DataBlock, SummaryBlockOfVersionTwo) {
  RawDataBlock block(kDefault, 0, 2);
  RawSummaryDroppedMicroblock dropped(0);
  dropped.setNumDroppedMicroblocks(4);
  // The 4-word dropped-microblock summary goes to word 5, the size becomes 10 and the marker
  // switches to 0xFABC.
  ASSERT_TRUE(block.addDroppedMicroblock(dropped.getBuffer()));
  EXPECT_EQ(block.getDataSize(), 10u);
  EXPECT_EQ(block.getNumMicroBlocks(), 1);
  EXPECT_EQ(block.getMarker(), 0xFABCu);
  EXPECT_EQ(std::vector<uint32_t>(words(block) + 5, words(block) + 9), recordWords(dropped));

  RawSummaryDCMData dcm(0);
  dcm.addMissingDCMs(DCMDataPointList{{1, 1}, {2, 2}});
  // The 8-word DCM-data summary follows at word 9, and the size becomes 18.
  ASSERT_TRUE(block.addDCMData(dcm.getBuffer()));
  EXPECT_EQ(block.getDataSize(), 18u);
  EXPECT_EQ(block.getNumMicroBlocks(), 2);
  EXPECT_EQ(std::vector<uint32_t>(words(block) + 9, words(block) + 17), recordWords(dcm));
  EXPECT_TRUE(block.getHeader()->checkMarker());

  // Each call returns a new object viewing the block's words, and the test owns each one through
  // unique_ptr.
  std::unique_ptr<RawSummaryDroppedMicroblock> d1(block.getDroppedMicroblock()), d2(block.getDroppedMicroblock());
  std::unique_ptr<RawSummaryDCMData> s1(block.getDCMData()), s2(block.getDCMData());
  ASSERT_TRUE(d1 && d2 && s1 && s2);
  EXPECT_NE(d1.get(), d2.get());
  EXPECT_NE(s1.get(), s2.get());
  EXPECT_EQ(words(*d1), words(block) + 5);
  EXPECT_EQ(words(*s1), words(block) + 9);
  EXPECT_EQ(d1->getNumDroppedMicroblocks(), 4u);
  EXPECT_EQ(s1->getHeader()->getNumEntries(), 2u);
}

TEST(DataBlock, SummaryOperationsByVersion) {
  RawSummaryDroppedMicroblock dropped(0);
  RawSummaryDCMData dcm(0);
  RawDataBlock v0(kDefault, 0, 0), v1(kDefault, 0, 1);
  // Version 0 takes a dropped-microblock summary, but the 0xFABC marker it gets fails version 0's
  // marker check; version 1 accepts that marker.
  EXPECT_TRUE(v0.addDroppedMicroblock(dropped.getBuffer()));
  EXPECT_FALSE(v0.getHeader()->checkMarker());
  EXPECT_TRUE(v1.addDroppedMicroblock(dropped.getBuffer()));
  EXPECT_TRUE(v1.getHeader()->checkMarker());
  for (RawDataBlock* b : {&v0, &v1}) {
    // Both addDCMData overloads throw for versions 0 and 1.
    expectThrowsWith([&] { b->addDCMData(dcm.getBuffer()); }, "Function addDCMData1  is Not allowed");
    expectThrowsWith([&] { b->addDCMData(dcm.getBuffer(), 2u); }, "Function addDCMData2  is Not allowed");
  }
}

TEST(DataBlock, SummaryViewsOnlyOverTheEntriesTheyView) {
  struct Case {
    const char* name;
    std::vector<uint32_t> words;
    bool dropped;
    bool dcm;
  };
  std::vector<uint32_t> claimsPastChecksum = summaryBlockWords(2, 2);
  claimsPastChecksum[10] = 3;  // three points would reach the checksum word
  std::vector<uint32_t> onlyDropped = summaryBlockWords(2, 0);
  onlyDropped[2] = 0x00010000;  // one entry counted
  const Case cases[] = {
      {"complete summary block", summaryBlockWords(2, 2), true, true},
      {"data block", blockWords({4, 4}), false, false},
      {"points past the checksum word", claimsPastChecksum, true, false},
      {"one entry", onlyDropped, true, false},
      {"empty summary block", {0xFABC0002, 6, 0, 0, 0, 0}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<uint32_t[]> exact = exactCopy(c.words);
    // Built over an exact-length copy, with version -1 so the block learns its version from the
    // header.
    const RawDataBlock block(exact.get(), -1, 0);
    std::unique_ptr<RawSummaryDroppedMicroblock> dropped(block.getDroppedMicroblock());
    std::unique_ptr<RawSummaryDCMData> dcm(block.getDCMData());
    // A summary view is returned only when its record lies wholly inside the block before the
    // checksum word; otherwise the call returns null.
    EXPECT_EQ(dropped != nullptr, c.dropped);
    EXPECT_EQ(dcm != nullptr, c.dcm);
  }
}

TEST(DataBlock, SummaryBlockWalkedAsMicroBlocksFailsLoudly) {
  std::vector<uint32_t> w = summaryBlockWords(2, 2);
  // 1000 dropped microblocks: read as a microslice header, a length past the block.
  w[8] = 1000;
  std::unique_ptr<uint32_t[]> exact = exactCopy(w);
  const RawDataBlock block(exact.get(), -1, 0);
  std::ostringstream out;
  // print walks the entries as microblocks, reaches the bad length and throws, after already
  // writing the count line.
  expectThrowsWith([&] { block.print(out); }, "Some failure during setFloatingMicroBlock number");
  EXPECT_NE(out.str().find("Total number of microblocks = 2\n"), std::string::npos);
}

// ---- walking ---------------------------------------------------------------

TEST(DataBlock, FloatingWalkVisitsEachMicroBlockOnce) {
  const std::vector<uint32_t> w = blockWords({3, 5, 4});
  std::unique_ptr<uint32_t[]> exact = exactCopy(w);
  const RawDataBlock block(exact.get(), -1, 0);
  // Sizes 3, 5 and 4 give microblocks of 4, 6 and 5 words, starting at 5, 9 and 15.
  const uint32_t starts[] = {5, 9, 15};
  for (uint32_t i = 0; i < 3; ++i) {
    ASSERT_TRUE(block.setFloatingMicroBlock(i));
    EXPECT_EQ(floatingAt(block), exact.get() + starts[i]);
  }
  const RawMicroBlock* view = block.getFloatingMicroBlock();
  // Index 3 is beyond the count, so the call fails and the view stays on the last microblock.
  EXPECT_FALSE(block.setFloatingMicroBlock(3));
  EXPECT_EQ(floatingAt(block), exact.get() + 15);
  EXPECT_TRUE(block.setFloatingMicroBlock(2));
  EXPECT_EQ(block.getFloatingMicroBlock(), view);  // one view object for every microblock
  EXPECT_TRUE(block.setFloatingMicroBlock(1));     // backward: from word 5 again
  EXPECT_EQ(floatingAt(block), exact.get() + 9);
}

TEST(DataBlock, FloatingWalkStaysInsideADamagedBlock) {
  struct Case {
    const char* name;
    uint32_t word;
    uint32_t value;
    uint32_t index;
    const uint32_t* expectedAt;  // offset in words, or null for no position
    int lastGood;
  };
  // Microblocks at words 5 (4 words), 9 (6 words), 15 (5 words); checksum word 20.
  const Case cases[] = {
      {"second microblock reaches past the checksum word", 10, 4 * 100, 2, nullptr, 0},
      {"count above the microblocks", 2, 4u << 16, 3, nullptr, 2},
      {"first microblock past the end", 6, 4 * 100, 0, nullptr, -1},
      {"size shrunk to the header", 1, 6, 0, nullptr, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint32_t> w = blockWords({3, 5, 4});
    w[c.word] = c.value;
    std::unique_ptr<uint32_t[]> exact = exactCopy(w);
    const RawDataBlock block(exact.get(), -1, 0);
    EXPECT_FALSE(block.setFloatingMicroBlock(c.index));
    if (c.lastGood < 0) {
      EXPECT_EQ(block.getFloatingMicroBlock(), nullptr);
    } else {
      const uint32_t starts[] = {5, 9, 15};
      EXPECT_EQ(floatingAt(block), exact.get() + starts[c.lastGood]);
    }
    std::ostringstream out;
    // Every kind of damage also makes print throw DataFormatException.
    EXPECT_THROW(block.print(out), rawrecords::DataFormatException);
  }
}

TEST(DataBlock, RepointingForgetsTheFloatingPosition) {
  const std::vector<uint32_t> a = blockWords({3, 5}), b = blockWords({6, 2, 2});
  std::unique_ptr<uint32_t[]> ea = exactCopy(a), eb = exactCopy(b);
  RawDataBlock block(ea.get(), -1, 0);
  ASSERT_TRUE(block.setFloatingMicroBlock(1));
  // Pointing the block at other words drops the floating view and reads the count from the new
  // header.
  block.setBufferSource(eb.get());
  EXPECT_EQ(block.getFloatingMicroBlock(), nullptr);
  EXPECT_EQ(block.getNumMicroBlocks(), 3);
  ASSERT_TRUE(block.setFloatingMicroBlock(0));
  EXPECT_EQ(floatingAt(block), eb.get() + 5);
  ASSERT_TRUE(block.setFloatingMicroBlock(2));

  // Copying another block in forgets it as well.
  RawDataBlock own(kDefault, 0, 2);
  own.readData(b.data());
  ASSERT_TRUE(own.setFloatingMicroBlock(2));
  // readData into the own buffer drops the floating view too, and only indexes of the new block
  // can be reached.
  own.readData(a.data());
  EXPECT_EQ(own.getFloatingMicroBlock(), nullptr);
  EXPECT_FALSE(own.setFloatingMicroBlock(2));
  EXPECT_TRUE(own.setFloatingMicroBlock(1));
}

TEST(DataBlock, OwnBufferGrowthKeepsTheFloatingPosition) {
  RawDataBlock block(6, 0, 2);  // little reserved: appends move the own buffer
  block.addMicroBlock(microblock(0, 3).data(), false);
  block.addMicroBlock(microblock(0, 4).data(), false);
  ASSERT_TRUE(block.setFloatingMicroBlock(1));
  // Twenty appends of 51 words each make the own buffer grow, and the floating view is moved to
  // the new buffer at word 9 (5 + 4).
  for (int i = 0; i < 20; ++i) block.addMicroBlock(microblock(0, 50).data(), false);
  ASSERT_NE(block.getFloatingMicroBlock(), nullptr);
  EXPECT_EQ(floatingAt(block), words(block) + 9);
  // There are 22 microblocks now, so index 21 exists.
  EXPECT_TRUE(block.setFloatingMicroBlock(21));
}

TEST(DataBlock, ReadFromMemoryWithAShortSizeTakesTheHeaderOnly) {
  const uint32_t source[] = {0xDABC0002, 3, 0x00020000, 0, 0};
  RawDataBlock block(kDefault, 0, 2);
  // Size word 3 is smaller than a header, so readData copies only the header, returns null and
  // leaves no microblock to walk.
  EXPECT_EQ(block.readData(source), nullptr);
  EXPECT_EQ(std::vector<uint32_t>(words(block), words(block) + 5), std::vector<uint32_t>(source, source + 5));
  EXPECT_FALSE(block.setFloatingMicroBlock(0));
  const std::vector<uint32_t> w = blockWords({3});
  RawDataBlock learner(kDefault, 0, -1);
  // From a complete block, readData returns the address just past it.
  EXPECT_EQ(learner.readData(w.data()), w.data() + w.size());
  EXPECT_EQ(wordsOf(learner), w);
}

// ---- copies ----------------------------------------------------------------

TEST(DataBlock, CopiesAndAssignment) {
  // Trace level bit 24 turns on the constructor and destructor trace lines.
  auto source = std::make_unique<RawDataBlock>(kDefault, 1u << 24, 2);
  source->addMicroBlock(microblock(1, 3).data(), false);
  source->close(true);
  ASSERT_TRUE(source->setFloatingMicroBlock(0));
  const std::vector<uint32_t> w = wordsOf(*source);

  stdoutOf([&] {  // the copy's trace line
    const RawDataBlock copy(*source);
    EXPECT_EQ(wordsOf(copy), w);
    EXPECT_NE(copy.getBuffer(), source->getBuffer());
    // An owning copy has its own buffer and no floating view.
    EXPECT_EQ(copy.getFloatingMicroBlock(), nullptr);
  });

  const RawDataBlock view(w.data(), -1, 0);
  const RawDataBlock viewCopy(view);
  EXPECT_EQ(viewCopy.getBuffer(), w.data());

  auto target = std::make_unique<RawDataBlock>(kDefault, 0, 0);
  RawDataBlock viewTarget(kDefault, 0, 0);
  *target = *source;
  viewTarget = view;
  *target = *target;
  // The source is destroyed before the target is checked, so the target's words belong to it.
  stdoutOf([&] { source.reset(); });  // the source's trace line
  EXPECT_EQ(wordsOf(*target), w);
  EXPECT_EQ(target->getVersion(), 2u);
  EXPECT_EQ(target->getFloatingMicroBlock(), nullptr);
  EXPECT_TRUE(target->setFloatingMicroBlock(0));
  // The walk reads the version-1 header that microblock(1, ...) wrote.
  EXPECT_EQ(target->getFloatingMicroBlock()->getHeader()->getVersion(), 1);
  EXPECT_EQ(viewTarget.getBuffer(), w.data());
  // The trace level came with the assignment.
  const std::string traces = stdoutOf([&] { target.reset(); });
  EXPECT_TRUE(std::regex_search(traces, std::regex(traceLine(24, "~RawDataBlock (this=0x")))) << traces;
}

TEST(DataBlock, DestructorTraceNeedsBit24) {
  // Only the first two levels have bit 24 set, so only they print the destructor line.
  for (uint32_t level : {1u << 24, 0xFFFFFFFFu, 0u, ~(1u << 24)}) {
    SCOPED_TRACE(level);
    auto block = std::make_unique<RawDataBlock>(kDefault, level, 2);
    std::ostringstream address;
    address << static_cast<const void*>(block.get());
    const std::string out = stdoutOf([&] { block.reset(); });
    if (level & (1u << 24))
      EXPECT_TRUE(std::regex_match(out, std::regex(traceLine(24, "~RawDataBlock (this=" + address.str() + ")\n"))))
          << out;
    else
      EXPECT_EQ(out, "");
  }
}

// ---- print -----------------------------------------------------------------

TEST(DataBlock, PrintWalksTheMicroBlocksWithAViewOfItsOwn) {
  RawDataBlock block(kDefault, 0, 2);
  block.addMicroBlock(microblock(0, 3).data(), false);
  block.addMicroBlock(microblock(0, 4).data(), false);
  ASSERT_TRUE(block.setFloatingMicroBlock(1));
  // print walks with a view of its own, so the floating position is the same after each print.
  const uint32_t* before = floatingAt(block);
  for (bool closed : {false, true}) {
    SCOPED_TRACE(closed);
    // Only a closed block prints the CRC line, at the very end.
    if (closed) block.close(true);
    std::ostringstream out;
    block.print(out);
    const std::string text = out.str();
    // The size is 6 + 4 + 5 = 15 words.
    EXPECT_EQ(text.rfind("\n---RawDataBlock----------------------------------------------------"
                         "(size=15, version=2)\n[Offset=00000000 bytes] \t",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find("\nRawDataBlockHeader Header (size=5, version=2):  \n"), std::string::npos);
    EXPECT_NE(text.find(" 0xdabc0002\n 0x0000000f\n"), std::string::npos);
    const std::size_t count = text.find("Number of MicroBlocks = 2\n");
    ASSERT_NE(count, std::string::npos);
    const std::size_t first = text.find("---MicroBlock---", count);
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(text.find("---MicroBlock---", first + 1), std::string::npos);
    const std::string crc = "---  CRC = " + std::to_string(block.getCRC()) + "\n";
    if (closed)
      EXPECT_EQ(text.substr(text.size() - crc.size()), crc);
    else
      EXPECT_EQ(text.find("---  CRC = "), std::string::npos);
    EXPECT_EQ(floatingAt(block), before);
  }
}

// ---- stream reader ---------------------------------------------------------

namespace {

// A five-word header with the count in the upper half of word 2, padded with filler up to size
// when size is between 6 and 64, so a small size still sends a full block.
std::vector<uint32_t> headerOnly(uint32_t word0, uint32_t size, uint16_t count = 0) {
  std::vector<uint32_t> w = {word0, size, static_cast<uint32_t>(count) << 16, 0, 0};
  if (size > 5 && size <= 64) w.resize(size, 0x11111111);
  return w;
}

}  // namespace

TEST(DataBlockRead, StatusSequences) {
  struct Case {
    const char* name;
    version_t version;
    std::vector<uint32_t> words;
    std::size_t bytesPerRead;
    std::vector<readDataStatus> statuses;
  };
  // 24 bytes sent one at a time give 23 incomplete calls and then complete.
  std::vector<readDataStatus> byteByByte(23, rds_incomplete);
  byteByByte.push_back(rds_complete);
  // The blocks of {3, 4} are 60 bytes, so 7-byte pieces need 9 reads. A size of at most 4 words or
  // above 0x400000 is an error, while 5 is complete with the header alone. A version-1 summary
  // block may hold 2 entries but not 3, and version 0 takes no summary block.
  const Case cases[] = {
      {"6 words at once", 2, blockWords({}), 24, {rds_incomplete, rds_complete}},
      {"6 words byte by byte", 2, blockWords({}), 1, byteByByte},
      {"microblocks in 7-byte pieces",
       2,
       blockWords({3, 4}),
       7,
       {rds_incomplete, rds_incomplete, rds_incomplete, rds_incomplete, rds_incomplete, rds_incomplete, rds_incomplete,
        rds_incomplete, rds_complete}},
      {"marker 0x1234", 2, headerOnly(0x12340002, 6), 24, {rds_error}},
      {"size 4", 2, headerOnly(0xDABC0002, 4), 20, {rds_error}},
      {"size 5 is complete with its header", 2, headerOnly(0xDABC0002, 5), 20, {rds_complete}},
      {"size 0x400001", 2, headerOnly(0xDABC0002, 0x400001), 20, {rds_error}},
      {"size 0x400000 accepted", 2, headerOnly(0xDABC0002, 0x400000), 20, {rds_incomplete}},
      {"summary of 2 entries, version 1", 1, summaryBlockWords(1, 1), 1000, {rds_incomplete, rds_complete}},
      {"summary of 3 entries, version 1", 1, headerOnly(0xFABC0001, 6, 3), 24, {rds_error}},
      {"summary block, version 0", 0, summaryBlockWords(1, 1), 1000, {rds_error}},
      {"version field ignored by a known version", 0, blockWords({2}, 2), 1000, {rds_incomplete, rds_complete}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PipeFixture pipe;
    RawDataBlock block(kDefault, 0, c.version);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(c.words.data());
    const std::size_t total = 4 * c.words.size();
    std::size_t sent = 0;
    for (std::size_t i = 0; i < c.statuses.size(); ++i) {
      SCOPED_TRACE(i);
      const std::size_t n = std::min(c.bytesPerRead, total - sent);
      // When a whole block fits in one piece it is written once; readData still takes the header
      // in one call and the rest in the next.
      if (i == 0 || c.bytesPerRead < total) {
        ASSERT_TRUE(pipe.writeNow(bytes + sent, n));
        sent += n;
      }
      ASSERT_EQ(block.readData(pipe.readFd()), c.statuses[i]);
    }
    if (c.statuses.back() == rds_complete) {
      EXPECT_EQ(wordsOf(block), c.words);
      // When the checksum flag is set, the checksum over the words read must come out 0.
      if (block.isCRCCalculationUsed()) {
        EXPECT_EQ(block.calculateCheckSum(0), 0u);
      }
    }
  }
}

TEST(DataBlockRead, EndOfStreamAndNoSoftclear) {
  const std::vector<uint32_t> w = blockWords({3});
  // Trace level bit 5 turns on the connection-closed line.
  for (uint32_t level : {1u << 5, 0u}) {
    SCOPED_TRACE(level);
    const std::regex closed(traceLine(5, "connection closed\n"));
    // The peer closes in the middle of a block.
    {
      PipeFixture pipe;
      RawDataBlock block(kDefault, level, 2);
      pipe.writeNow(w.data(), 10);
      pipe.closeWrite();
      // 10 bytes and then end of stream: the first call is incomplete, and the second meets the
      // closed end, returns an error and traces it.
      EXPECT_EQ(block.readData(pipe.readFd()), rds_incomplete);
      readDataStatus status = rds_complete;
      const std::string out = stdoutOf([&] { status = block.readData(pipe.readFd()); });
      EXPECT_EQ(status, rds_error);
      if (level) {
        EXPECT_TRUE(std::regex_match(out, closed)) << out;
      } else {
        EXPECT_EQ(out, "");
      }
    }
    // Without softclear() the next call asks for 0 bytes.
    PipeFixture pipe;
    RawDataBlock block(kDefault, level, 2);
    pipe.writeNow(w.data(), 4 * w.size());
    pipe.writeNow(w.data(), 4 * w.size());
    // Two blocks wait in the pipe, but after the first completes the next call, without softclear,
    // asks for 0 bytes, reads as a closed connection and fails.
    EXPECT_EQ(block.readData(pipe.readFd()), rds_incomplete);
    EXPECT_EQ(block.readData(pipe.readFd()), rds_complete);
    readDataStatus status = rds_complete;
    const std::string out = stdoutOf([&] { status = block.readData(pipe.readFd()); });
    EXPECT_EQ(status, rds_error);
    if (level) {
      EXPECT_TRUE(std::regex_match(out, closed)) << out;
    }
    // With it, the next block follows.
    block.softclear();
    EXPECT_EQ(block.readData(pipe.readFd()), rds_incomplete);
    EXPECT_EQ(block.readData(pipe.readFd()), rds_complete);
    EXPECT_EQ(wordsOf(block), w);
  }
  RawDataBlock block(kDefault, 0, 2);
  // A read on descriptor -1 fails with rds_error.
  EXPECT_EQ(block.readData(-1), rds_error);
}

TEST(DataBlockRead, InterruptedReadIsAnError) {
  RawDataBlock block(kDefault, 0, 2);
  std::string err;
  // interruptedRead makes the read fail with EINTR: readData returns an error and reports "read:"
  // with the system message.
  EXPECT_EQ(interruptedRead([&](int fd) { return block.readData(fd); }, err), rds_error);
  EXPECT_EQ(err, std::string("read: ") + std::strerror(EINTR) + "\n");
}

TEST(DataBlockRead, LearnsTheVersionFromTheFirstHeader) {
  const std::vector<uint32_t> w = summaryBlockWords(2, 2);
  int fds[2];
  // A socket pair carries the whole block in one write.
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
  ASSERT_EQ(write(fds[1], w.data(), 4 * w.size()), static_cast<ssize_t>(4 * w.size()));
  RawDataBlock block(kDefault, 0, -1);
  // There is no header until the version is known, and the first read learns version 2 from the
  // header words it takes.
  EXPECT_EQ(block.getHeader(), nullptr);
  EXPECT_EQ(block.readData(fds[0]), rds_incomplete);
  EXPECT_EQ(block.getVersion(), 2u);
  EXPECT_NE(block.getHeader(), nullptr);
  EXPECT_EQ(block.readData(fds[0]), rds_complete);
  EXPECT_EQ(wordsOf(block), w);
  std::unique_ptr<RawSummaryDCMData> dcm(block.getDCMData());
  ASSERT_NE(dcm, nullptr);
  EXPECT_EQ(dcm->getHeader()->getNumEntries(), 2u);
  close(fds[0]);
  close(fds[1]);
}

TEST(DataBlockRead, VersionAboveTwoLeavesTheBlockUnknownAndUsable) {
  PipeFixture pipe;
  RawDataBlock block(kDefault, 0, -1);
  const std::vector<uint32_t> bad = headerOnly(0xDABC0003, 6);
  pipe.writeNow(bad.data(), 20);
  // A version above 2 throws and leaves the header null, yet after clear the block reads a
  // version-1 block normally.
  expectThrowsWith([&] { block.readData(pipe.readFd()); }, "The version is 3.");
  EXPECT_EQ(block.getHeader(), nullptr);
  block.clear();
  const std::vector<uint32_t> good = blockWords({3}, 1);
  pipe.writeNow(good.data(), 4 * good.size());
  EXPECT_EQ(block.readData(pipe.readFd()), rds_incomplete);
  EXPECT_EQ(block.readData(pipe.readFd()), rds_complete);
  EXPECT_EQ(block.getVersion(), 1u);
  EXPECT_EQ(wordsOf(block), good);
}

TEST(DataBlockRead, RefusedSizeIsNeverAllocatedNorReadPast) {
  // The block reserves only 6 words, and each of these sizes is refused before anything is
  // allocated for it.
  for (uint32_t size : {0x7FFFFFFFu, 0x400001u, 3u}) {
    SCOPED_TRACE(size);
    PipeFixture pipe;
    RawDataBlock block(6, 0, 2);
    std::vector<uint32_t> header = headerOnly(0xDABC0002, size);
    header[4] = 0x20000000;  // the checksum flag
    pipe.writeNow(header.data(), 20);
    // Even with the checksum flag set in the header, the stored checksum stays 0, and the
    // checksum, print, clear and init calls all run afterwards.
    EXPECT_EQ(block.readData(pipe.readFd()), rds_error);
    EXPECT_EQ(block.getCRC(), 0u);
    (void)block.calculateCheckSum(0);
    std::ostringstream out;
    EXPECT_NO_FATAL_FAILURE(block.print(out));
    EXPECT_TRUE(block.clear());
    EXPECT_GE(block.getDataSize(), 0u);
    EXPECT_EQ(block.getDataSize(), 0u);
    block.init();
    // init after clear gives back a fresh version-2 header.
    EXPECT_EQ(wordsOf(block), (std::vector<uint32_t>{0xDABC0002, 6, 0, 0, 0, 0}));
  }
}

TEST(DataBlockRead, ViewReadsWithTheBaseReadAndNeverResumes) {
  std::vector<uint32_t> memory = blockWords({});
  RawDataBlock view(memory.data(), -1, 0);
  PipeFixture pipe;
  const std::vector<uint32_t> first = {0xDABC0002, 6, 1, 2, 3, 4};
  const std::vector<uint32_t> second = {0xDABC0002, 6, 5, 6, 7, 8};
  pipe.feedWords(first, 5, true);
  // A view reads through the base read, which loops over the short pieces within one call and
  // returns complete.
  EXPECT_EQ(view.readData(pipe.readFd()), rds_complete);  // short reads looped within the call
  pipe.join();
  EXPECT_EQ(memory, first);
  pipe.writeNow(second.data(), 24);
  // The next read starts again at word 0 of the caller's memory and overwrites it.
  EXPECT_EQ(view.readData(pipe.readFd()), rds_complete);  // again from word 0
  EXPECT_EQ(memory, second);
}
