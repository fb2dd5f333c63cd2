#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "EventFixture.h"
#include "PipeFixture.h"
#include "SampleRecord.h"
#include "RawRecords/RawDataBlock.h"
#include "RawRecords/RawEvent.h"
#include "RawRecords/RawMicroBlock.h"
#include "RawRecords/RawMilliSlice.h"

using rawrecords::RawDAQData;
using rawrecords::RawMicroBlock;
using rawrecords::RawMicroSlice;
using rawrecords::RawMilliSlice;
using rawrecords::RawMilliSliceIndex;
using rawrecords::rds_complete;
using rawrecords::rds_error;
using rawrecords::rds_incomplete;

// Bounds every record keeps at every level: own buffers after a view,
// sub-views inside their container, walks and prints inside the record.

namespace {

const uint32_t kAll = UINT32_MAX;

std::size_t occurrences(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A version-0 nanoslice of 3 words.
const std::vector<uint32_t> kNano = {0x20000002, 5, 0x00070000};

// Millislice header words: marker, SliceSize, MicrosliceNumber.
std::vector<uint32_t> milliHeader(uint32_t slice_size, uint32_t microslices) {
  std::vector<uint32_t> w(9, 0);
  w[0] = 0x77770000;
  w[1] = slice_size;
  w[7] = microslices;
  return w;
}

}  // namespace

// ---- back to an empty own buffer ---------------------------------------------

TEST(OwnBuffer, ViewResetReturnsToMinimalZeroWords) {
  uint32_t w[3] = {8, 0, 0};
  uint32_t header[9] = {0x77770000, 9, 0, 0, 0, 0, 0, 0, 0};
  struct Case {
    const char* name;
    std::function<std::unique_ptr<RawDAQData>()> make;
    uint32_t size;
  } cases[] = {
      {"microslice", [&] { return std::unique_ptr<RawDAQData>(new RawMicroSlice(w, 3, 0)); }, 1},
      {"microblock v0", [&] { return std::unique_ptr<RawDAQData>(new RawMicroBlock(w, 0, 4)); }, 1},
      {"microblock v1", [&] { return std::unique_ptr<RawDAQData>(new RawMicroBlock(w, 1, 4)); }, 2},
      {"index", [&] { return std::unique_ptr<RawDAQData>(new RawMilliSliceIndex(w)); }, 1},
      {"millislice", [&] { return std::unique_ptr<RawDAQData>(new RawMilliSlice(header, 9)); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<RawDAQData> r = c.make();
    ASSERT_FALSE(r->isInternalBuffer());
    EXPECT_TRUE(r->reset());
    EXPECT_TRUE(r->isInternalBuffer());
    EXPECT_NE(r->getBuffer(), nullptr);
    EXPECT_EQ(r->sizeofdata(), c.size);
    std::ostringstream out;
    r->print(out);
  }
  EXPECT_EQ(w[0], 8u);  // the viewed words stay as they were
}

TEST(OwnBuffer, ClearNeverGrowsToADamagedSize) {
  RawMicroSlice m(3, false, 0);
  m.getHeader()->setByteCount(0xFFFC);  // claims 16384 words
  ASSERT_EQ(m.wordsHeld(kAll), 3u);
  m.clear();
  EXPECT_EQ(m.wordsHeld(kAll), 3u);  // zeroed as it stands
  EXPECT_EQ(m.getByteCount(), 0u);

  RawMicroSlice full(3, false, 0);
  full.addNanoSlice(kNano.data(), false);
  ASSERT_EQ(full.wordsHeld(kAll), 6u);
  full.getHeader()->setByteCount(8);  // claims 3 words: shrinks to them
  full.clear();
  EXPECT_EQ(full.wordsHeld(kAll), 3u);
  full.clear();  // a zeroed size of 1 keeps the minimal words
  EXPECT_EQ(full.wordsHeld(kAll), 3u);
}

// ---- sub-views inside their container ------------------------------------------

TEST(SubView, MicroBlockMicroSliceHoldsWhatRemainsOfTheOwnBuffer) {
  for (int version : {0, 1}) {
    SCOPED_TRACE(version);
    RawMicroBlock mb(version, 4);
    RawMicroSlice* micro = mb.getMicroSlice();
    const uint32_t h = mb.getHeader()->sizeofdata();
    EXPECT_EQ(micro->wordsHeld(kAll), mb.wordsHeld(kAll) - h);

    micro->getHeader()->setByteCount(0xFFF0);
    EXPECT_EQ(micro->wordsHeld(micro->sizeofdata()), mb.wordsHeld(kAll) - h);
    std::ostringstream out;
    mb.print(out);  // stays inside the own buffer

    // The bound follows the own buffer as it fills, moved or not.
    micro->getHeader()->setByteCount(0);
    const std::vector<uint32_t> slice = {0x80000014, 0x1111, 0x22, 0x20000002, 5, 0x00070000};
    mb.setMicroSlice(slice.data());
    EXPECT_EQ(mb.getMicroSlice()->wordsHeld(kAll), 6u);
    ASSERT_TRUE(mb.getMicroSlice()->setFloatingNanoSlice(0));
    EXPECT_EQ(mb.getMicroSlice()->getFloatingNanoSlice()->wordsHeld(kAll), 3u);
  }
}

// A chain of views is bounded by the own buffer at its top; a view that does
// not start inside its container holds nothing, however deep it lies.
TEST(SubView, ChainOfViewsHoldsWhatRemainsOfTheOwnBufferAtItsTop) {
  const struct {
    const char* name;
    bool midInTop;  // else the middle view lies in other memory
    long mid;       // words from the top's (or the other memory's) first word
    long leaf;      // words from the middle view's first word
    uint32_t midHeld;
    uint32_t leafHeld;
  } cases[] = {
      {"both inside", true, 2, 3, 10, 7},       {"leaf at the end", true, 2, 10, 10, 0},
      {"middle at the end", true, 12, 0, 0, 0}, {"leaf before the middle", true, 4, -1, 8, 0},
      {"middle elsewhere", false, 0, 1, 0, 0},
  };
  std::vector<uint32_t> elsewhere(16, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sample::SampleRecord top(0);
    top.resizeInternalBuffer(12);
    top.resetBufferSource();
    ASSERT_EQ(top.wordsHeld(kAll), 12u);
    uint32_t* base = c.midInTop ? static_cast<uint32_t*>(top.getBuffer()) : elsewhere.data() + 2;
    sample::SampleRecord mid(base + c.mid, 0);
    top.placeSubView(mid);
    sample::SampleRecord leaf(base + c.mid + c.leaf, 0);
    mid.placeSubView(leaf);
    EXPECT_EQ(mid.wordsHeld(kAll), c.midHeld);
    EXPECT_EQ(leaf.wordsHeld(kAll), c.leafHeld);
    EXPECT_EQ(leaf.wordsHeld(2), std::min(2u, c.leafHeld));
  }
}

TEST(SubView, ReadsAndWritesIntoASubViewStayInsideTheContainer) {
  RawMicroBlock mb(0, 4);
  RawMicroSlice* micro = mb.getMicroSlice();
  ASSERT_EQ(micro->wordsHeld(kAll), 1u);
  std::vector<uint32_t> big(100, 0xA5A5A5A5);
  big[0] = 4 * 99;  // a microslice of 100 words
  micro->readData(big.data());
  EXPECT_EQ(micro->getByteCount(), 4u * 99);
  EXPECT_EQ(micro->wordsHeld(micro->sizeofdata()), 1u);
  EXPECT_FALSE(micro->addCheckSum());  // its last word is not inside
  micro->clear();
  EXPECT_EQ(micro->getByteCount(), 0u);
}

TEST(SubView, CallerMemoryWithoutContainerStaysTheCallersWord) {
  std::vector<uint32_t> w = {0x00000000, 0x80000014, 0x1111, 0x22, 0x20000002, 5, 0x00070000};
  RawMicroBlock mb(w.data(), 0, 7);
  EXPECT_EQ(mb.wordsHeld(kAll), kAll);
  EXPECT_EQ(mb.getMicroSlice()->wordsHeld(kAll), kAll);
  RawMicroSlice copy(*mb.getMicroSlice());  // a copy is a view of caller memory
  EXPECT_EQ(copy.wordsHeld(100), 100u);
}

TEST(SubView, MicroSlicePrintAndWalkStayInsideTheOwnBuffer) {
  RawMicroSlice m(16, false, 0);
  m.addNanoSlice(kNano.data(), false);
  m.getHeader()->setByteCount(0x0FF0);  // claims 340 nanoslices
  std::ostringstream out;
  m.print(out);
  EXPECT_NE(out.str().find("NumNanoSlices-------="), std::string::npos);
  ASSERT_TRUE(m.setFloatingNanoSlice(0));
  EXPECT_FALSE(m.setFloatingNanoSlice(1));
  EXPECT_FALSE(m.setFloatingNanoSlice(300));
}

TEST(SubView, IndexPrintAndCloseStayInsideTheWordsHeld) {
  RawMilliSliceIndex own(8);
  own.addIndex(1, 2);
  own.setIndexNumber(0xFFFF);  // claims 131071 words
  std::ostringstream out;
  own.print(out);
  EXPECT_EQ(occurrences(out.str(), "0x"), 3u);  // the 3 words held

  RawMilliSlice built(64, 0);
  built.addMicroSlice(std::vector<uint32_t>{0x00000008, 0x1010, 0}.data(), true, false);
  built.close(false);
  RawMilliSlice ms(9, 0);
  ms.readData(built.getBuffer());
  RawMilliSliceIndex* index = ms.getMilliSliceIndex();  // recovered from the words
  ASSERT_NE(index, nullptr);
  index->setClosed(false);
  index->setIndexNumber(0xFFFF);
  EXPECT_FALSE(index->close());  // its closing word would lie past the millislice
  index->print(out);
}

// ---- floating views and counts from damaged data ---------------------------------

TEST(FloatingView, ADescriptorReadDropsTheViewOnTheWordsItReplaces) {
  std::vector<uint32_t> feed = milliHeader(10, 1);
  feed.push_back(0x00000000);  // a 1-word microslice
  const std::vector<uint32_t> b = milliHeader(32, 1);
  feed.insert(feed.end(), b.begin(), b.end());
  feed.push_back(0x0000FFFC);  // B's microslice claims 16384 words; the stream ends there
  PipeFixture pipe;
  pipe.feedWords(feed, 1024);

  RawMilliSlice ms(9, 0);
  rawrecords::readDataStatus status = rds_incomplete;
  while (status == rds_incomplete) status = ms.readData(pipe.readFd());
  ASSERT_EQ(status, rds_complete);
  ASSERT_TRUE(ms.setFloatingMicroSlice(0));
  ms.softclear();
  while (status != rds_error) status = ms.readData(pipe.readFd());

  EXPECT_EQ(ms.getFloatingMicroSlice(), nullptr);
  EXPECT_FALSE(ms.setFloatingMicroSlice(0));  // B's microslice does not lie inside
  std::ostringstream out;
  ms.print(out);
}

TEST(FloatingView, RepointAndReadFromMemoryDropTheView) {
  RawMicroSlice m(16, false, 0);
  m.addNanoSlice(kNano.data(), false);
  ASSERT_TRUE(m.setFloatingNanoSlice(0));
  const std::vector<uint32_t> other = {0x80000008, 0, 0};
  m.readData(other.data());
  EXPECT_EQ(m.getFloatingNanoSlice(), nullptr);

  m.addNanoSlice(kNano.data(), false);
  ASSERT_TRUE(m.setFloatingNanoSlice(0));
  std::vector<uint32_t> elsewhere = {0x80000014, 0, 0, 0x20000002, 9, 0};
  m.setBufferSource(elsewhere.data());
  EXPECT_EQ(m.getFloatingNanoSlice(), nullptr);
  ASSERT_TRUE(m.setFloatingNanoSlice(0));
  EXPECT_EQ(m.getFloatingNanoSlice()->getTimeStamp(), 9u);
}

TEST(FloatingView, NewMicroSliceWordsDropTheViewInsideTheMicroBlock) {
  RawMicroBlock mb(0, 16);
  const std::vector<uint32_t> slice = {0x80000014, 0x1111, 0x22, 0x20000002, 5, 0x00070000};
  mb.setMicroSlice(slice.data());
  ASSERT_TRUE(mb.getMicroSlice()->setFloatingNanoSlice(0));
  const std::vector<uint32_t> empty = {0x00000008, 0x1111, 0x22};
  mb.setMicroSlice(empty.data());
  EXPECT_EQ(mb.getMicroSlice()->getFloatingNanoSlice(), nullptr);
  EXPECT_FALSE(mb.getMicroSlice()->setFloatingNanoSlice(0));
}

TEST(FloatingView, PrintStopsAtTheFirstMicroSliceNotInside) {
  RawMilliSlice ms(16, 0);
  const std::vector<uint32_t> empty = {0x00000008, 0x1234, 0};
  ms.addMicroSlice(empty.data(), false, false);
  ASSERT_EQ(ms.getSliceSize(), 12u);
  ms.getHeader()->setMicrosliceNumber(0x3FFFFF);
  std::ostringstream out;
  ms.print(out);
  EXPECT_EQ(occurrences(out.str(), "----------MicroSlice---"), 1u);
  EXPECT_FALSE(ms.setFloatingMicroSlice(0x3FFFFE));
}

// A sub-record whose first word lies at or past its container's end is not
// there: no version is read from it. Each container is viewed over exactly
// its words, so a read past them is caught by AddressSanitizer.
TEST(FloatingView, NoVersionIsReadFromPastTheContainer) {
  using eventfixture::exactWords;
  struct Case {
    const char* name;
    std::vector<uint32_t> words;
    std::function<bool(uint32_t*)> move;  // the floating move; true when it found the sub-record
  };
  auto firstMicroBlock = [](uint32_t* w) {
    const rawrecords::RawDataBlock block(w, -1, 0);
    return block.setFloatingMicroBlock(0) || block.getFloatingMicroBlock() != nullptr;
  };
  auto trigger = [](uint32_t* w) { return rawrecords::RawEvent(w, -1).getTrigger() != nullptr; };
  auto firstDataBlock = [](uint32_t* w) {
    const rawrecords::RawEvent event(w, -1);
    return event.setFloatingDataBlock(0) || event.getFloatingDataBlock() != nullptr;
  };
  const Case cases[] = {
      {"microblock past a data block of its header alone", {0xDABC0002, 5, 0x00010000, 0, 0}, firstMicroBlock},
      {"microblock on a data block's checksum word", {0xDABC0002, 6, 0x00010000, 0, 0, 0x00000001}, firstMicroBlock},
      {"trigger past an event of its header alone", {0xB3C7B3C7, 8, 1, 0, 0, 0, 0, 0x10000000}, trigger},
      {"data block past an event of its header alone", {0xB3C7B3C7, 8, 1, 0, 0, 0, 0, 1}, firstDataBlock},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eventfixture::ExactWords exact = exactWords(c.words);
    EXPECT_FALSE(c.move(exact.data()));
  }
}

// ---- refusals that change nothing ----------------------------------------------

TEST(RefusedAppend, LeavesTheRecordAsItWas) {
  // Nanoslice version 5 and microslice header version 2 have no layout here.
  const std::vector<uint32_t> nano5 = {0x20000002u | (5u << 21), 5, 0};
  RawMicroSlice m(16, false, 0);
  const std::vector<uint32_t> before(static_cast<const uint32_t*>(m.getBuffer()),
                                     static_cast<const uint32_t*>(m.getBuffer()) + 3);
  EXPECT_THROW(m.addNanoSlice(nano5.data(), true), rawrecords::DataFormatException);
  EXPECT_EQ(m.getByteCount(), 8u);
  EXPECT_EQ(m.wordsHeld(kAll), 3u);
  EXPECT_EQ(std::vector<uint32_t>(static_cast<const uint32_t*>(m.getBuffer()),
                                  static_cast<const uint32_t*>(m.getBuffer()) + 3),
            before);
  // Words appended as they are: the simulation flag is read without a layout.
  const std::vector<uint32_t> simulated5 = {nano5[0] | (64u << 9), 5, 0};
  m.addData(simulated5.data(), 3, true);
  EXPECT_EQ(m.getByteCount(), 20u);
  EXPECT_TRUE(m.getMonteCarloFlag());

  const std::vector<uint32_t> micro2 = {0x40000008u | (2u << 17), 0x1234, 0};
  RawMilliSlice ms(16, 0);
  EXPECT_THROW(ms.addMicroSlice(micro2.data(), false, true), rawrecords::DataFormatException);
  EXPECT_EQ(ms.getSliceSize(), 9u);
  EXPECT_EQ(ms.getMicrosliceNumber(), 0u);
  // The flag is read without a layout: a plain append takes it.
  EXPECT_TRUE(ms.addData(micro2.data(), 3, 1, true));
  EXPECT_TRUE(ms.getMonteCarloFlag());
  EXPECT_EQ(ms.getSliceSize(), 12u);
}

TEST(RefusedRead, MilliSliceFromMemoryTakesNoSizeAboveTheLargest) {
  for (uint32_t size : {0x400001u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(size);
    const std::vector<uint32_t> source = milliHeader(size, 0);
    RawMilliSlice ms(9, 0);
    EXPECT_EQ(ms.readData(source.data()), nullptr);
    EXPECT_EQ(ms.wordsHeld(kAll), 9u);  // the header words only
  }
  std::vector<uint32_t> largest = milliHeader(0x400000, 0);
  largest.resize(0x400000, 0);
  RawMilliSlice ms(9, 0);
  EXPECT_EQ(ms.readData(largest.data()), largest.data() + largest.size());
}

TEST(RefusedVersion, CopyAfterADamagedWordLearnsTheNextGoodOne) {
  const std::vector<uint32_t> damaged = {0x20000002u | (9u << 21), 1, 2};
  const std::vector<uint32_t> good = {0x20000002, 5, 0x00070000};
  rawrecords::RawNanoSlice nano(-1);
  EXPECT_THROW(nano.copy(damaged.data()), rawrecords::DataFormatException);
  nano.copy(good.data());
  EXPECT_EQ(nano.getTimeStamp(), 5u);
  EXPECT_EQ(nano.getBuffer(), good.data());
}
