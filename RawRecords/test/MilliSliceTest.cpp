/*
 * Tests the milli-slice record: a nine-word header, appended microslices, an optional index of
 * (time, offset) entries, and on close a repeated header marked 0x7778 plus a checksum word.
 * Helpers build microslices and finished slices as word vectors. Tests then cover building and
 * closing word for word, recovering the index from a view, walking the floating microslice view,
 * replacing contents, copying, descriptor reads in pieces with their trace lines, and print text.
 * Slices built on a pointer are views over the caller's words; those built with a size and trace
 * level own a buffer that grows, and the index and floating view must follow it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "InterruptedRead.h"
#include "PipeFixture.h"
#include "RawRecords/QuorCheckSum.h"
#include "RawRecords/RawMilliSlice.h"

using rawrecords::QuorCheckSum;
using rawrecords::RawMicroSlice;
using rawrecords::RawMilliSlice;
using rawrecords::RawMilliSliceIndex;
using rawrecords::rds_complete;
using rawrecords::rds_error;
using rawrecords::rds_incomplete;
using rawrecords::readDataStatus;

namespace {

// Trace level with only bit 30 set, the bit that lets descriptor reads print their trace lines.
const uint32_t kTrace30 = 1u << 30;

const uint32_t* words(const rawrecords::RawDAQData& r) { return static_cast<const uint32_t*>(r.getBuffer()); }

std::vector<uint32_t> wordsOf(const RawMilliSlice& m) {
  return std::vector<uint32_t>(words(m), words(m) + m.sizeofdata());
}

// A version-0 microslice of `size` words: header word (DataPresent when it
// holds more than header and timing marker, MonteCarloFlag on request,
// ByteCount), the timing marker holding `time`, then filler words.
std::vector<uint32_t> microslice(uint32_t size, uint64_t time, bool mc = false) {
  std::vector<uint32_t> w(size, 0);
  // ByteCount is 4 * (size - 1), the bytes after the header word, e.g. size 5 gives 0x80000010 and
  // size 3 gives 8 without DataPresent.
  w[0] = 4 * (size - 1) | (size > 3 ? 0x80000000u : 0u) | (mc ? 0x40000000u : 0u);
  // The timing marker holds the low 32 bits of time, then its next 24 bits.
  w[1] = static_cast<uint32_t>(time);
  w[2] = static_cast<uint32_t>(time >> 32) & 0x00FFFFFF;
  for (uint32_t i = 3; i < size; ++i) w[i] = 0xA0000000u + i;
  return w;
}

// The indexed example: microslices of 3 and 5 words at times 0x1010 and
// 0x1234 in a window starting at `timeStart`, closed with the checksum.
void buildExample(RawMilliSlice& ms, uint64_t timeStart = 0x1000) {
  // Index entries record times relative to TimeStart, so 0x1010 and 0x1234 become 0x10 and 0x234
  // for the default 0x1000.
  ms.setGlobalDCMID(0x4A07);
  ms.setPartition(3);
  ms.setMilliSliceSEQ(42);
  ms.setTimeStart(timeStart);
  ms.addMicroSlice(microslice(3, 0x1010).data(), true, false);
  ms.addMicroSlice(microslice(5, 0x1234).data(), true, false);
  ms.close(true);
}

std::vector<uint32_t> exampleWords(uint64_t timeStart = 0x1000) {
  RawMilliSlice ms(9, 0);
  buildExample(ms, timeStart);
  return wordsOf(ms);
}

// A slice closed with nothing added and no checksum, 19 words long; its SEQ lets two such slices
// differ.
std::vector<uint32_t> closedEmpty(uint32_t seq = 0) {
  RawMilliSlice ms(9, 0);
  ms.setMilliSliceSEQ(seq);
  ms.close(false);
  return wordsOf(ms);
}

std::vector<uint32_t> headerWords(uint32_t word0, uint32_t sliceSize) {
  std::vector<uint32_t> w(9, 0);
  w[0] = word0;
  w[1] = sliceSize;
  return w;
}

// Whether p lies in the slice's current words, showing an index was found in the slice's own
// buffer.
bool isInside(const void* p, const RawMilliSlice& m) {
  const uint32_t* w = static_cast<const uint32_t*>(p);
  return w >= words(m) && w < words(m) + m.sizeofdata();
}

// Word position of the floating microslice relative to base, or -1 when there is none.
long floatingAt(const RawMilliSlice& m, const uint32_t* base) {
  const RawMicroSlice* f = m.getFloatingMicroSlice();
  return f ? static_cast<const uint32_t*>(f->getBuffer()) - base : -1;
}

// Standard output written by `f`, flushed on both sides.
template <class F>
std::string stdoutOf(F f) {
  // Flushing on both sides keeps earlier buffered output out of the capture and f's own output in
  // it.
  std::fflush(stdout);
  testing::internal::CaptureStdout();
  f();
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

std::string traceLine(const std::string& message) {
  // A stamp HH:MM:SS.microseconds, 31 spaces, then the message with each parenthesis escaped so
  // "(2)" matches literally.
  return "[0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{6} {31}" + std::regex_replace(message, std::regex("[()]"), "\\$&");
}

}  // namespace

// ---- building --------------------------------------------------------------

TEST(MilliSlice, FreshHasOnlyItsHeader) {
  // A fresh owning slice is its header alone, with no microslices, no index and no microslice 0
  // for the floating view.
  RawMilliSlice ms(1000, 0);
  EXPECT_EQ(ms.sizeofdata(), 9u);
  EXPECT_EQ(wordsOf(ms), headerWords(0x77770000, 9));
  EXPECT_EQ(ms.getMarker(), 0x7777u);
  EXPECT_EQ(ms.getMicrosliceNumber(), 0u);
  EXPECT_EQ(ms.getMilliSliceIndex(), nullptr);
  EXPECT_FALSE(ms.setFloatingMicroSlice(0));
  EXPECT_EQ(ms.getCRC(), 0u);
}

TEST(MilliSlice, EmptyCloseGivesNineteenWords) {
  for (bool crc : {false, true}) {
    SCOPED_TRACE(crc ? "with checksum" : "without checksum");
    RawMilliSlice ms(1000, 0);
    // An empty close appends nine closing header words and one checksum word: 9 + 9 + 1 = 19.
    ASSERT_TRUE(ms.close(crc));
    ASSERT_EQ(ms.sizeofdata(), 19u);
    const uint32_t* w = words(ms);
    std::vector<uint32_t> header = headerWords(0x77770000, 19);
    if (crc) header[8] = 0x40000000;
    EXPECT_EQ(std::vector<uint32_t>(w, w + 9), header);
    // The closing header repeats the leading one, including size 19 and the checksum flag, with
    // marker 0x7778.
    header[0] = 0x77780000;
    EXPECT_EQ(std::vector<uint32_t>(w + 9, w + 18), header);
    // The checksum covers the first 18 words (72 bytes) and is 0 when close asks for none.
    const uint32_t sum = crc ? QuorCheckSum::crcPortable(w, 18 * 4) : 0u;
    EXPECT_EQ(w[18], sum);
    EXPECT_EQ(ms.getCRC(), sum);
  }
}

TEST(MilliSlice, ClosesTheIndexedExampleWordForWord) {
  RawMilliSlice ms(9, 0);  // a small reservation: every append may move the own buffer
  buildExample(ms);

  // Word 2 holds Partition 3 above GlobalDCMID 0x4A07 and word 7 the two microslices. Word 8 has
  // the checksum bit and index number 2, with the index-used bit left 0.
  const std::vector<uint32_t> header = {0x77770000, 33, (3u << 26) | 0x4A07, 42, 0x1000, 0, 0, 2, 0x40000002};
  std::vector<uint32_t> expected = header;
  for (const auto& m : {microslice(3, 0x1010), microslice(5, 0x1234)})
    expected.insert(expected.end(), m.begin(), m.end());
  // Index at words 17 to 22. Its times are 0x10 and 0x234, and its offsets 3 and 8 count the words
  // from word 9 to the end of each microslice (3, then 3 + 5).
  expected.insert(expected.end(), {0x00028000, 0x10, 3, 0x234, 8, 0x00028000});
  expected.insert(expected.end(), header.begin(), header.end());
  // Words 23 to 31 repeat the header with marker 0x7778; word 32 is the checksum over words 0 to
  // 31 (128 bytes).
  expected[23] = 0x77780000;
  expected.push_back(QuorCheckSum::crcPortable(expected.data(), 32 * 4));

  ASSERT_EQ(ms.sizeofdata(), 33u);
  EXPECT_EQ(wordsOf(ms), expected);
  EXPECT_EQ(ms.getCRC(), expected[32]);
  EXPECT_EQ(ms.getMilliSliceIndexNumber(), 2u);
  EXPECT_EQ(ms.isMilliSliceIndexUsed(), 0u);
  EXPECT_EQ(ms.isCRCCalculationUsed(), 1u);

  // While building, the index keeps a buffer of its own; a view over the finished words instead
  // finds it inside the slice at word 17.
  const RawMilliSliceIndex* built = ms.getMilliSliceIndex();
  ASSERT_NE(built, nullptr);
  EXPECT_TRUE(built->isInternalBuffer());
  EXPECT_EQ(built->getIndexNumber(), 2u);

  RawMilliSlice view(expected.data(), 9);
  const RawMilliSliceIndex* recovered = view.getMilliSliceIndex();
  ASSERT_NE(recovered, nullptr);
  EXPECT_EQ(recovered->getBuffer(), expected.data() + 17);
  EXPECT_EQ(recovered->getIndexNumber(), 2u);
  EXPECT_EQ(recovered->sizeofdata(), 6u);
  EXPECT_EQ(recovered->getTime(0), 0x10u);
  EXPECT_EQ(recovered->getOffset(0), 3u);
  EXPECT_EQ(recovered->getTime(1), 0x234u);
  EXPECT_EQ(recovered->getOffset(1), 8u);
}

TEST(MilliSlice, IndexRecoveryRefusesDamagedWords) {
  struct Case {
    const char* name;
    uint32_t word;
    uint32_t value;
  } cases[] = {
      {"no index count in the header", 8, 0x40000000},
      {"closing index word not closed", 22, 0x00020000},
      {"closing count reaches before word 9", 22, 0x00088000},
      {"closing count reaches before the buffer", 22, 0xFFFF8000},
      {"index header word disagrees with its closing copy", 17, 0x00038000},
      {"slice too short for an index before its closing words", 1, 19},
  };
  // Recovery works back from the closing index word just before the ten closing words (word 22
  // here). It yields nothing if the header shows no entries or that word is not closed. It also
  // fails if the count reaches past word 9 or the buffer start (count 8 spans 18 words, from word
  // 5), or the leading index word differs. SliceSize 19 leaves no room at all.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint32_t> w = exampleWords();
    w[c.word] = c.value;
    RawMilliSlice view(w.data(), 9);
    EXPECT_EQ(view.getMilliSliceIndex(), nullptr);
  }
}

TEST(MilliSlice, IndexStopsAtItsCountLimitButMicroSlicesAreAppended) {
  RawMilliSlice ms(9 + 3 * 0x10000, 0);
  const std::vector<uint32_t> m = microslice(3, 0);
  // The first 0xFFFF additions each record an entry; the next returns false because the index is
  // full, yet its microslice is still appended and counted.
  for (uint32_t i = 0; i < 0xFFFF; ++i) ASSERT_TRUE(ms.addMicroSlice(m.data(), true, false)) << i;
  EXPECT_FALSE(ms.addMicroSlice(m.data(), true, false));
  EXPECT_EQ(ms.getMicrosliceNumber(), 0x10000u);
  EXPECT_EQ(ms.sizeofdata(), 9u + 3 * 0x10000);
  ASSERT_TRUE(ms.close(false));
  EXPECT_EQ(ms.getMilliSliceIndexNumber(), 0xFFFFu);
  // close adds the full index, 1 + 2 * 0xFFFF + 1 words, and the ten closing words.
  EXPECT_EQ(ms.sizeofdata(), 9u + 3 * 0x10000 + 2 * 0xFFFF + 2 + 10);
  RawMilliSlice view(ms.getBuffer(), 9);
  const RawMilliSliceIndex* index = view.getMilliSliceIndex();
  ASSERT_NE(index, nullptr);
  // The last entry ends the 0xFFFFth three-word microslice, 3 * 0xFFFF words past word 9.
  EXPECT_EQ(index->getOffset(0xFFFE), 3u * 0xFFFF);
}

TEST(MilliSlice, MonteCarloFlagIsAssignedFromEachCheckedMicroSlice) {
  struct Step {
    const char* name;
    bool flagged;
    bool check;
    bool expected;
  } steps[] = {
      {"flagged and checked sets it", true, true, true},
      {"unflagged and unchecked keeps it", false, false, true},
      {"unflagged and checked clears it", false, true, false},
      {"flagged and unchecked leaves it clear", true, false, false},
      {"flagged and checked sets it again", true, true, true},
  };
  // The flag is assigned, not accumulated: a checked microslice copies its own MonteCarloFlag into
  // the header, and an unchecked one leaves it alone. So step four stays clear from step three.
  // addData with three words and one microslice must behave like addMicroSlice.
  for (bool viaAddData : {false, true}) {
    RawMilliSlice ms(100, 0);
    for (const Step& s : steps) {
      SCOPED_TRACE(std::string(viaAddData ? "addData: " : "addMicroSlice: ") + s.name);
      const std::vector<uint32_t> m = microslice(3, 0, s.flagged);
      if (viaAddData)
        ms.addData(m.data(), 3, 1, s.check);
      else
        ms.addMicroSlice(m.data(), false, s.check);
      EXPECT_EQ(ms.getMonteCarloFlag(), s.expected);
    }
    EXPECT_EQ(ms.getMicrosliceNumber(), 5u);
  }
}

// ---- floating walk ---------------------------------------------------------

TEST(MilliSlice, FloatingWalkContinuesForwardAndRestartsBackward) {
  RawMilliSlice built(100, 0);
  // Microslices of 3, 5 and 4 words start at words 9, 12 and 17.
  for (uint32_t size : {3u, 5u, 4u}) built.addMicroSlice(microslice(size, 0).data(), false, false);
  std::vector<uint32_t> w = wordsOf(built);
  RawMilliSlice view(w.data(), 9);

  // An index past the microslice count is refused and leaves no floating view.
  EXPECT_FALSE(view.setFloatingMicroSlice(3));
  EXPECT_EQ(view.getFloatingMicroSlice(), nullptr);
  ASSERT_TRUE(view.setFloatingMicroSlice(1));
  EXPECT_EQ(floatingAt(view, w.data()), 12);
  // From here a restart would see microslice 0 as 4 words long.
  w[9] = microslice(4, 0)[0];
  // Moving forward walks on from the current microslice without rereading word 9: 12 + 5 = 17.
  ASSERT_TRUE(view.setFloatingMicroSlice(2));
  EXPECT_EQ(floatingAt(view, w.data()), 17);  // continued from microslice 1
  // Moving back restarts at word 9; the walk then reads microslice 0 as 4 words, 9 + 4 = 13.
  ASSERT_TRUE(view.setFloatingMicroSlice(0));
  EXPECT_EQ(floatingAt(view, w.data()), 9);
  ASSERT_TRUE(view.setFloatingMicroSlice(1));
  EXPECT_EQ(floatingAt(view, w.data()), 13);  // walked from the restart
}

TEST(MilliSlice, FloatingViewStandsOnlyOnMicroSlicesInsideTheSlice) {
  struct Case {
    const char* name;
    uint32_t word;
    uint32_t value;
    uint32_t target;
    long expectedAt;  // -1: no floating view
  } cases[] = {
      {"last microslice runs past SliceSize", 12, microslice(6, 0)[0], 1, 9},
      {"first microslice runs past SliceSize", 9, microslice(9, 0)[0], 0, -1},
      {"count promises more microslices than the slice holds", 7, 3, 2, 12},
  };
  RawMilliSlice built(100, 0);
  for (uint32_t size : {3u, 5u}) built.addMicroSlice(microslice(size, 0).data(), false, false);
  // Each case tries microslice 0 and then the target. A walk fails when a microslice would end
  // past SliceSize 17, or when the count claims more than the slice holds. The view then stays on
  // the last microslice reached. That is 9 when microslice 1 overruns (12 + 6 = 18), none when
  // microslice 0 does (9 + 9 = 18), and 12 when a count of 3 finds nothing after microslice 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint32_t> w = wordsOf(built);
    w[c.word] = c.value;
    RawMilliSlice view(w.data(), 9);
    view.setFloatingMicroSlice(0);
    EXPECT_FALSE(view.setFloatingMicroSlice(c.target));
    EXPECT_EQ(floatingAt(view, w.data()), c.expectedAt);
  }
}

TEST(MilliSlice, GrowthKeepsTheIndexBeingBuiltAndTheFloatingPosition) {
  RawMilliSlice ms(9, 0);
  const std::vector<uint32_t> m = microslice(5, 0);
  ms.addMicroSlice(m.data(), true, false);
  ASSERT_TRUE(ms.setFloatingMicroSlice(0));
  // Growth must keep the floating view on word 9 of the new buffer and all 51 index entries.
  for (int i = 0; i < 50; ++i) ms.addMicroSlice(m.data(), true, false);  // the own buffer moves
  EXPECT_EQ(floatingAt(ms, words(ms)), 9);
  ASSERT_TRUE(ms.setFloatingMicroSlice(1));
  EXPECT_EQ(floatingAt(ms, words(ms)), 14);
  ms.close(false);
  EXPECT_EQ(ms.getMilliSliceIndexNumber(), 51u);
}

// ---- other contents --------------------------------------------------------

TEST(MilliSlice, OtherContentsReplaceTheIndex) {
  const std::vector<uint32_t> other = exampleWords(0x1004);  // entry times 0x0C and 0x230

  RawMilliSlice copiedIn(9, 0);
  buildExample(copiedIn);
  // All 33 words are copied and the return points past them. The index is found again inside the
  // own copy, with times 0x0C and 0x230 from TimeStart 0x1004.
  EXPECT_EQ(copiedIn.readData(other.data()), other.data() + 33);
  ASSERT_NE(copiedIn.getMilliSliceIndex(), nullptr);
  EXPECT_EQ(copiedIn.getMilliSliceIndex()->getTime(0), 0x0Cu);
  EXPECT_TRUE(isInside(copiedIn.getMilliSliceIndex()->getBuffer(), copiedIn));

  RawMilliSlice repointed(9, 0);
  buildExample(repointed);
  // The slice becomes a view of other, and the index is found there at word 17.
  repointed.setBufferSource(other.data());
  ASSERT_NE(repointed.getMilliSliceIndex(), nullptr);
  EXPECT_EQ(repointed.getMilliSliceIndex()->getBuffer(), other.data() + 17);

  RawMilliSlice reinitialised(9, 0);
  buildExample(reinitialised);
  // init resets to a fresh header and drops the index, so the next additions start a new one: 9 +
  // 3 + (1 + 2 + 1) + 10 words after close.
  reinitialised.init();
  EXPECT_EQ(wordsOf(reinitialised), headerWords(0x77770000, 9));
  EXPECT_EQ(reinitialised.getMilliSliceIndex(), nullptr);
  reinitialised.addMicroSlice(microslice(3, 0).data(), true, false);
  reinitialised.close(false);
  EXPECT_EQ(reinitialised.getMilliSliceIndexNumber(), 1u);
  EXPECT_EQ(reinitialised.sizeofdata(), 9u + 3 + 4 + 10);
}

TEST(MilliSlice, OtherContentsForgetTheFloatingPosition) {
  // Microslice 2 lies at word 17 here; a walk continued from a position in
  // the earlier 3, 5, 4 layout would miss it.
  RawMilliSlice even(100, 0);
  for (int i = 0; i < 3; ++i) even.addMicroSlice(microslice(4, 0).data(), false, false);
  std::vector<uint32_t> other = wordsOf(even);

  struct Case {
    const char* name;
    std::function<const uint32_t*(RawMilliSlice&)> replace;  // returns the new word 0
  } cases[] = {
      {"setBufferSource",
       [&](RawMilliSlice& ms) {
         ms.setBufferSource(other.data());
         return other.data();
       }},
      {"readData from memory",
       [&](RawMilliSlice& ms) {
         ms.readData(other.data());
         return words(ms);
       }},
      {"init",
       [&](RawMilliSlice& ms) {
         ms.init();
         // The 12 words after other's header go in as three microslices.
         ms.addData(other.data() + 9, 12, 3, false);
         return words(ms);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RawMilliSlice ms(100, 0);
    for (uint32_t size : {3u, 5u, 4u}) ms.addMicroSlice(microslice(size, 0).data(), false, false);
    // Parks the floating view on microslice 1 of the 3, 5, 4 layout before the contents change.
    ASSERT_TRUE(ms.setFloatingMicroSlice(1));
    const uint32_t* base = c.replace(ms);
    ASSERT_TRUE(ms.setFloatingMicroSlice(2));
    EXPECT_EQ(floatingAt(ms, base), 17);
  }
}

TEST(MilliSlice, ReadFromMemoryStepsFromSliceToSlice) {
  // The 33-word example followed directly by a 19-word empty slice.
  std::vector<uint32_t> stream = exampleWords();
  const std::vector<uint32_t> second = closedEmpty(7);
  stream.insert(stream.end(), second.begin(), second.end());

  const RawMilliSlice scratch(9, 0);
  RawMilliSlice ms(scratch);
  // Each call takes one whole slice, sized from its header, and returns where the next begins: 33,
  // then 33 + 19 = 52.
  const void* next = ms.readData(stream.data());
  EXPECT_EQ(next, stream.data() + 33);
  EXPECT_EQ(wordsOf(ms), exampleWords());
  EXPECT_TRUE(ms.isInternalBuffer());
  ASSERT_NE(ms.getMilliSliceIndex(), nullptr);
  EXPECT_TRUE(isInside(ms.getMilliSliceIndex()->getBuffer(), ms));

  EXPECT_EQ(ms.readData(next), stream.data() + 52);
  EXPECT_EQ(wordsOf(ms), second);
  // The second slice carries no index, so the first slice's must not linger.
  EXPECT_EQ(ms.getMilliSliceIndex(), nullptr);
}

TEST(MilliSlice, ReadFromMemoryWithSizeBelowNineTakesTheHeaderOnly) {
  for (uint32_t size : {0u, 8u}) {
    SCOPED_TRACE(size);
    std::vector<uint32_t> source = headerWords(0x77770000, size);
    source.resize(20, 0xEEEEEEEE);
    RawMilliSlice ms(9, 0);
    // A SliceSize below 9 cannot hold the header: nullptr comes back, yet the nine header words
    // have been copied.
    EXPECT_EQ(ms.readData(source.data()), nullptr);
    EXPECT_EQ(std::vector<uint32_t>(words(ms), words(ms) + 9),
              std::vector<uint32_t>(source.begin(), source.begin() + 9));
  }
}

TEST(MilliSlice, ViewReturnsToAnOwnBufferWithRoomForTheHeader) {
  const std::vector<uint32_t> slice = closedEmpty(6);
  std::vector<uint32_t> viewed = slice;
  RawMilliSlice ms(viewed.data(), 9);  // a view leaves its own buffer empty
  // The slice returns to an empty own buffer with the header view on it; the next read fills it
  // and leaves the viewed words unchanged.
  ASSERT_TRUE(ms.resetBufferSource());
  EXPECT_TRUE(ms.isInternalBuffer());
  EXPECT_EQ(ms.getHeader()->getBuffer(), ms.getBuffer());
  EXPECT_EQ(ms.sizeofdata(), 0u);
  EXPECT_EQ(ms.readData(slice.data()), slice.data() + slice.size());
  EXPECT_EQ(wordsOf(ms), slice);
  EXPECT_EQ(viewed, slice);
}

// ---- copies ----------------------------------------------------------------

TEST(MilliSlice, CopyAndAssignmentGiveTheSameFreshViews) {
  auto source = std::make_unique<RawMilliSlice>(9, 0);
  buildExample(*source);
  ASSERT_TRUE(source->setFloatingMicroSlice(1));
  const std::vector<uint32_t> expected = wordsOf(*source);

  RawMilliSlice copied(*source);
  RawMilliSlice assigned(9, 0);
  assigned.addMicroSlice(microslice(5, 0).data(), true, false);
  ASSERT_TRUE(assigned.setFloatingMicroSlice(0));
  // The target's own index and floating view must be replaced, and nothing may depend on the
  // source once it is destroyed.
  assigned = *source;
  source.reset();  // the targets must not lean on anything of the source

  // Each target holds the words in its own buffer and drops the floating view. It finds the index
  // at its own word 17 and walks to microslice 1 at word 12, whose ByteCount 16 is 4 * (5 - 1).
  for (RawMilliSlice* target : {&copied, &assigned}) {
    SCOPED_TRACE(target == &copied ? "copy" : "assignment");
    EXPECT_EQ(wordsOf(*target), expected);
    EXPECT_TRUE(target->isInternalBuffer());
    EXPECT_EQ(target->getHeader()->getBuffer(), target->getBuffer());
    EXPECT_EQ(target->getFloatingMicroSlice(), nullptr);
    const RawMilliSliceIndex* index = target->getMilliSliceIndex();
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->getBuffer(), words(*target) + 17);
    ASSERT_TRUE(target->setFloatingMicroSlice(1));
    EXPECT_EQ(floatingAt(*target, words(*target)), 12);
    EXPECT_EQ(target->getFloatingMicroSlice()->getByteCount(), 16u);
  }

  std::vector<uint32_t> stored = expected;
  const RawMilliSlice view(stored.data(), 9);
  RawMilliSlice viewCopy(view);
  RawMilliSlice viewAssigned(9, 0);
  viewAssigned = view;
  // Copying or assigning a view yields a view on the same stored words.
  for (const RawMilliSlice* target : {&viewCopy, &viewAssigned}) {
    EXPECT_EQ(target->getBuffer(), stored.data());
    EXPECT_EQ(target->getHeader()->getBuffer(), stored.data());
  }
}

// ---- reading from a descriptor ---------------------------------------------

TEST(MilliSliceRead, WholeAndByteByByte) {
  const std::vector<uint32_t> slice = closedEmpty(5);
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(slice.data());
  // 19 words are 76 bytes, written whole or one byte per call.
  for (std::size_t chunk : {std::size_t(76), std::size_t(1)}) {
    SCOPED_TRACE(chunk == 1 ? "byte by byte" : "all at once");
    PipeFixture pipe;
    RawMilliSlice ms(9, kTrace30);
    std::vector<readDataStatus> got;
    for (std::size_t at = 0; at < 76; at += chunk) {
      ASSERT_TRUE(pipe.writeNow(bytes + at, chunk));
      got.push_back(ms.readData(pipe.readFd()));
      if (chunk == 76) got.push_back(ms.readData(pipe.readFd()));
    }
    // All at once, the first call is incomplete and the second completes; byte by byte, 75
    // incomplete calls precede the completing 76th.
    const std::size_t calls = chunk == 1 ? 76 : 2;
    std::vector<readDataStatus> expected(calls, rds_incomplete);
    expected.back() = rds_complete;
    EXPECT_EQ(got, expected);
    EXPECT_EQ(wordsOf(ms), slice);
  }
}

TEST(MilliSliceRead, ChecksTheHeaderWhenItCompletesAndOnEveryCall) {
  struct Case {
    const char* name;
    uint32_t word0;
    uint32_t sliceSize;
    readDataStatus expected;
  } cases[] = {
      {"closing marker 0x7778", 0x77780000, 19, rds_error},
      {"size above 0x400000", 0x77770000, 0x400001, rds_error},
      {"size below 9", 0x77770000, 8, rds_error},
      {"size 0", 0x77770000, 0, rds_error},
      {"size 0x400000 accepted", 0x77770000, 0x400000, rds_incomplete},
      {"size 9 complete with its header", 0x77770000, 9, rds_complete},
  };
  // The header is checked once its nine words arrive. Marker 0x7778, a size above 0x400000 and a
  // size below 9 are errors. 0x400000 itself is accepted and waits for more, and 9 completes with
  // the header alone.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PipeFixture pipe;
    const std::vector<uint32_t> header = headerWords(c.word0, c.sliceSize);
    ASSERT_TRUE(pipe.writeNow(header.data(), 36));
    RawMilliSlice ms(9, kTrace30);
    readDataStatus status = rds_complete;
    const std::string first = stdoutOf([&] { status = ms.readData(pipe.readFd()); });
    EXPECT_EQ(status, c.expected);
    if (c.expected != rds_error) {
      EXPECT_EQ(first, "");
      continue;
    }
    // The first refusal traces with (2) appended; a further call errors again and traces without
    // it.
    EXPECT_TRUE(std::regex_match(first, std::regex(traceLine("no marker or size too big (2)\n")))) << first;
    const std::string again = stdoutOf([&] { status = ms.readData(pipe.readFd()); });
    EXPECT_EQ(status, rds_error);
    EXPECT_TRUE(std::regex_match(again, std::regex(traceLine("no marker or size too big\n")))) << again;
  }
}

TEST(MilliSliceRead, TraceLinesNeedBit30) {
  struct Case {
    const char* name;
    uint32_t traceLevel;
    bool printed;
  } cases[] = {
      {"bit 30 only", kTrace30, true},
      {"every bit", 0xFFFFFFFF, true},
      {"no bits", 0, false},
      {"every bit but 30", ~kTrace30, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PipeFixture pipe;
    // With the write end closed, read returns 0 and the call errors; only bit 30 decides whether
    // that is printed.
    pipe.closeWrite();
    RawMilliSlice ms(9, c.traceLevel);
    readDataStatus status = rds_complete;
    const std::string out = stdoutOf([&] { status = ms.readData(pipe.readFd()); });
    EXPECT_EQ(status, rds_error);
    if (c.printed)
      EXPECT_TRUE(std::regex_match(out, std::regex(traceLine("read returned 0\n")))) << out;
    else
      EXPECT_EQ(out, "");
  }
}

TEST(MilliSliceRead, NextSliceNeedsSoftclearOrClear) {
  for (bool soft : {true, false}) {
    SCOPED_TRACE(soft ? "softclear" : "clear");
    const std::vector<uint32_t> first = exampleWords();
    const std::vector<uint32_t> second = closedEmpty(9);
    PipeFixture pipe;
    pipe.writeNow(first.data(), first.size() * 4);
    pipe.writeNow(second.data(), second.size() * 4);
    RawMilliSlice ms(9, kTrace30);
    ASSERT_EQ(ms.readData(pipe.readFd()), rds_incomplete);
    ASSERT_EQ(ms.readData(pipe.readFd()), rds_complete);
    ASSERT_NE(ms.getMilliSliceIndex(), nullptr);

    readDataStatus status = rds_complete;
    // With the first slice complete, a further call errors with the read-returned-0 trace and
    // leaves the second slice in the pipe.
    const std::string out = stdoutOf([&] { status = ms.readData(pipe.readFd()); });
    EXPECT_EQ(status, rds_error);
    EXPECT_TRUE(std::regex_match(out, std::regex(traceLine("read returned 0\n")))) << out;

    if (soft)
      ms.softclear();
    else
      ms.clear();
    EXPECT_EQ(ms.readData(pipe.readFd()), rds_incomplete);
    EXPECT_EQ(ms.readData(pipe.readFd()), rds_complete);
    EXPECT_EQ(wordsOf(ms), second);
    EXPECT_EQ(ms.getMilliSliceIndex(), nullptr);  // the first slice's index is gone
  }
}

TEST(MilliSliceRead, ClearingTwiceKeepsTheHeaderWords) {
  const std::vector<uint32_t> slice = closedEmpty(3);
  RawMilliSlice ms(9, 0);
  ms.readData(slice.data());
  // clear leaves size 0, a second clear also succeeds, and the marker then reads 0; a later
  // descriptor read still takes a whole slice.
  ASSERT_TRUE(ms.clear());
  EXPECT_EQ(ms.sizeofdata(), 0u);
  ASSERT_TRUE(ms.clear());  // now of size 0
  EXPECT_EQ(ms.sizeofdata(), 0u);
  EXPECT_EQ(ms.getMarker(), 0u);
  PipeFixture pipe;
  pipe.writeNow(slice.data(), slice.size() * 4);
  EXPECT_EQ(ms.readData(pipe.readFd()), rds_incomplete);
  EXPECT_EQ(ms.readData(pipe.readFd()), rds_complete);
  EXPECT_EQ(wordsOf(ms), slice);
}

TEST(MilliSliceRead, ClearAfterARefusedSizeDoesNotGrowTheOwnBuffer) {
  // Opens the own buffer's length for the check.
  struct Exposed : RawMilliSlice {
    using RawMilliSlice::RawMilliSlice;
    // Length of the protected own buffer.
    std::size_t ownWords() const { return _InternalBuffer.size(); }
  };
  PipeFixture pipe;
  const std::vector<uint32_t> header = headerWords(0x77770000, 0x400001);
  ASSERT_TRUE(pipe.writeNow(header.data(), 36));
  Exposed ms(9, 0);
  ASSERT_EQ(ms.readData(pipe.readFd()), rds_error);
  ASSERT_TRUE(ms.clear());
  EXPECT_EQ(ms.ownWords(), 9u);  // the refused size names words that never came
  EXPECT_EQ(wordsOf(ms), std::vector<uint32_t>{});
  // The own buffer keeps its nine words, zeroed.
  EXPECT_EQ(std::vector<uint32_t>(words(ms), words(ms) + 9), std::vector<uint32_t>(9, 0));

  const std::vector<uint32_t> slice = closedEmpty(4);
  pipe.writeNow(slice.data(), slice.size() * 4);
  EXPECT_EQ(ms.readData(pipe.readFd()), rds_incomplete);
  EXPECT_EQ(ms.readData(pipe.readFd()), rds_complete);
  EXPECT_EQ(wordsOf(ms), slice);
}

TEST(MilliSliceRead, RefusedSizeKeepsEveryOperationInsideTheOwnBuffer) {
  // The refused header stays in the words; what it claims was never read.
  PipeFixture pipe;
  std::vector<uint32_t> header = headerWords(0x77770000, 0x400001);
  header[7] = 1;           // one microslice
  header[8] = 0x40000002;  // checksum used, an index of two entries
  ASSERT_TRUE(pipe.writeNow(header.data(), 36));
  RawMilliSlice ms(9, 0);
  ASSERT_EQ(ms.readData(pipe.readFd()), rds_error);
  // After the refusal, sizeofdata and print report the claimed 0x400001 (4194305) words. The calls
  // below are expected to stay within the nine words held: no checksum, no index, no microslice 0,
  // and writeData copies nine words and returns copied + 9.
  ASSERT_EQ(ms.sizeofdata(), 0x400001u);
  std::string text;
  ms.print(text);
  EXPECT_NE(text.find("size = 4194305 words"), std::string::npos);
  EXPECT_EQ(ms.getCRC(), 0u);
  EXPECT_EQ(ms.getMilliSliceIndex(), nullptr);
  EXPECT_FALSE(ms.setFloatingMicroSlice(0));
  (void)ms.calculateCheckSum(0);
  std::vector<uint32_t> copied(9, 0xFFFFFFFF);
  EXPECT_EQ(ms.writeData(static_cast<void*>(copied.data())), static_cast<void*>(copied.data() + 9));
  EXPECT_EQ(copied, header);
}

TEST(MilliSliceRead, InterruptedReadIsAnError) {
  RawMilliSlice ms(9, 0);
  std::string err;
  // A read interrupted by the helper ends in rds_error.
  EXPECT_EQ(interruptedRead([&](int fd) { return ms.readData(fd); }, err), rds_error);
}

TEST(MilliSliceRead, NegativeDescriptorAndViews) {
  RawMilliSlice own(9, 0xFFFFFFFF);
  readDataStatus status = rds_complete;
  // A negative descriptor is an error and prints nothing, even with every trace bit set.
  EXPECT_EQ(stdoutOf([&] { status = own.readData(-1); }), "");
  EXPECT_EQ(status, rds_error);

  // A view reads its current size into the viewed memory in one go.
  std::vector<uint32_t> viewed = closedEmpty(1);
  const std::vector<uint32_t> incoming = closedEmpty(2);
  RawMilliSlice view(viewed.data(), 9);
  PipeFixture pipe;
  pipe.feedWords(incoming, 5);
  // The view's size comes from the viewed header, 19 words, read straight into the caller's vector
  // while "external buffer" is printed.
  EXPECT_EQ(stdoutOf([&] { status = view.readData(pipe.readFd()); }), "external buffer\n");
  EXPECT_EQ(status, rds_complete);
  EXPECT_EQ(viewed, incoming);
  EXPECT_EQ(view.getBuffer(), viewed.data());
}

// ---- print -----------------------------------------------------------------

TEST(MilliSlicePrint, FreshSliceText) {
  // Bit rows of 0x77770000, 9 and 0, a space after each byte.
  const std::string b7777 = "01110111 01110111 00000000 00000000 \n";
  const std::string b9 = "00000000 00000000 00000000 00001001 \n";
  const std::string b0 = "00000000 00000000 00000000 00000000 \n";
  std::string expected =
      "\nMilliSlice Header: Version=0 Marker=0x7777 getDiblockId=0 DCMId=0 DetId=0 DestBuff=0 "
      "Partition=0 TimeStartLow=0 TimeStartHigh=0 TimeLength=0 isComplete=0 isMode=0 "
      "isConnectionInitialization=0 isCloseConnection=0 isCorruptData=0 isMissingData=0 "
      "SliceSEQ=0 FrameSEQ=0 SliceSize=9 MicroSliceNumber=0 MilliSliceIndexNumber=0 "
      "MicroSliceTimeLength_usec=0 MonteCarloFlag=0 isCRCCalculationUsed=0 "
      "isMilliSliceIndexUsed=0"
      "\nMilliSliceHeader RAW 32bit words (converted, if required, to native endian format): "
      "0x77770000 0x00000009 0x00000000 0x00000000 0x00000000 0x00000000 0x00000000 0x00000000 "
      "0x00000000"
      "\nMilliSliceHeader RAW bits (converted, if required, to native endian format):\n" +
      b7777 + "\n" + b9;
  for (int i = 0; i < 7; ++i) expected += "\n" + b0;
  // After the header print comes the slice section. It gives the size, the words in hex each with
  // a trailing space, the bit rows indented four spaces, and the microslice count.
  expected +=
      "\n---MilliSlice---------------------------------------------size = 9 words\n"
      "\nMilliSlice Data RAW 32bit WORDs (converted, if required, to native endian format):"
      "0x77770000 0x00000009 0x00000000 0x00000000 0x00000000 0x00000000 0x00000000 0x00000000 "
      "0x00000000 "
      "\nMilliSlice Data RAW 32bit Bits (converted, if required, to native endian format):"
      "\n    " +
      b7777 + "\n    " + b9;
  for (int i = 0; i < 7; ++i) expected += "\n    " + b0;
  expected += "\n----------NumMicroSlices-------=0\n";

  std::string text;
  RawMilliSlice(1000, 0).print(text);
  EXPECT_EQ(text, expected);
}

TEST(MilliSlicePrint, MicroSlicesPrintThroughAViewOfTheirOwn) {
  const std::vector<uint32_t> m = microslice(3, 0x55);
  RawMilliSlice ms(100, 0);
  ms.addMicroSlice(m.data(), false, false);
  std::string text;
  ms.print(text);
  const std::string marker = "\n----------NumMicroSlices-------=1\n";
  const std::size_t at = text.find(marker);
  ASSERT_NE(at, std::string::npos);
  std::string micro;
  // Each microslice prints through a RawMicroSlice of its own, so the text after the count line
  // equals that view's print.
  RawMicroSlice(m.data(), 3, -1).print(micro);
  EXPECT_EQ(text.substr(at + marker.size()), micro);
  EXPECT_EQ(ms.getFloatingMicroSlice(), nullptr);  // the record's own view did not move
}
