// Milliblocks through a ring in a private IPC namespace.
#include "MilliRing/MilliRing.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "MemRing/test/RingFixture.h"
#include "examples/SimulatedMilliBlock.h"

using rawrecords::RawMilliBlock;
using rawrecords::RawMilliSlice;

namespace {

// 4 buffers of 1 MiB, one reader group.
const unsigned kOneGroup = 0x00010003;
// A header flag that getMilliBlock passes on as buffer_overflow, since set() receives
// header.truncated() || !whole.
const uint16_t kTruncated = rawrecords::RawMilliBlockHeader::TRUNCATED;
// getMilliBlock takes microseconds, so this is a one-second wait.
const unsigned kSecond = 1000000;

// A closed millislice with sequence number `seq` and `extra` words of data.
RawMilliSlice closedSlice(uint32_t seq, uint32_t extra) {
  RawMilliSlice m(64, 0);
  m.setMilliSliceSEQ(seq);
  std::vector<uint32_t> words(extra, 0xD0000000 + seq);
  if (extra > 0) m.addData(words.data(), extra, 1, false);
  m.close(true);
  return m;
}

std::vector<RawMilliSlice> threeSlices() {
  std::vector<RawMilliSlice> s;
  s.reserve(3);
  // Slice i gets sequence number i and 2i data words, the sizes that sliceByte assumes.
  for (uint32_t i = 1; i <= 3; ++i) s.push_back(closedSlice(i, 2 * i));
  return s;
}

// Word offset of slice i in a packed milliblock of threeSlices().
size_t sliceByte(size_t i) {
  // Returns a byte offset: slices start at byte 64, after the 32-byte producer prefix and the
  // 32-byte block header.
  size_t at = 64;
  // Slice k takes 19 + 2k words, so sliceByte(2) = 64 + 4·21 + 4·23 = 240.
  for (size_t k = 1; k <= i; ++k) at += 4 * (19 + 2 * k);
  return at;
}

void putWord(std::vector<uint8_t>& b, size_t byte, uint32_t w) { std::memcpy(&b[byte], &w, 4); }

class MilliRingTest : public ringtest::RingTest {
 protected:
  void SetUp() override { useKey(kOneGroup); }

  void put(const std::vector<uint8_t>& bytes) {
    ASSERT_EQ(writer.write(bytes.data(), bytes.size()), static_cast<long>(bytes.size()));
  }

  MemRing writer{1, 0};
};

}  // namespace

TEST_F(MilliRingTest, TwoSlicesWithTheBlockValues) {
  // Run once plain and once with the truncated flag, which alone decides buffer_overflow here
  // because both slices fit.
  for (uint16_t flags : {uint16_t{0}, kTruncated}) {
    SCOPED_TRACE(flags);
    std::vector<RawMilliSlice> slices;
    slices.push_back(closedSlice(1, 3));
    slices.push_back(closedSlice(2, 0));
    put(packMilliBlock(7, 1000, 2000, flags, slices));
    MilliRing reader;
    RawMilliBlock block;
    // Success never touches the timeout flag, so the true set here must survive the read.
    block.set_tmo(true);
    ASSERT_TRUE(reader.getMilliBlock(kSecond, block));
    ASSERT_EQ(block.slices.size(), 2u);
    for (uint32_t i = 0; i < 2; ++i) {
      EXPECT_EQ(block.slices[i].getMilliSliceSEQ(), i + 1);
      EXPECT_EQ(block.slices[i].sizeofdata(), slices[i].sizeofdata());
      EXPECT_EQ(block.slices[i].calculateCheckSum(0), 0u);
    }
    EXPECT_EQ(block.getSeqNum(), 7u);
    EXPECT_EQ(block.getTimeStart(), 1000u);
    EXPECT_EQ(block.getTimeEnd(), 2000u);
    EXPECT_EQ(block.buffer_overflow(), flags == kTruncated);
    EXPECT_TRUE(block.timeout_failure()) << "true leaves timeout_failure alone";
    EXPECT_FALSE(block.overwrite_failure());
    EXPECT_EQ(reader.missed(), 0u);
  }
}

TEST_F(MilliRingTest, TimeOutsKeepTheBlock) {
  put(packMilliBlock(3, 10, 20, 0, threeSlices()));
  MilliRing reader;
  RawMilliBlock block;
  // The first read takes the only milliblock, so every later call finds the ring empty.
  ASSERT_TRUE(reader.getMilliBlock(kSecond, block));
  EXPECT_TRUE(block.good());
  for (unsigned timeout : {0u, 200000u}) {
    SCOPED_TRACE(timeout);
    const auto t0 = std::chrono::steady_clock::now();
    // A time-out returns before readSlices, so the slices and sequence number of block 3 remain.
    EXPECT_FALSE(reader.getMilliBlock(timeout, block));
    const double ms = ringtest::msSince(t0);
    // Timeout 0 still looks once; the 1 ms and 500 ms margins allow for clock and scheduling
    // slack.
    EXPECT_GE(ms, timeout / 1000.0 - 1);
    EXPECT_LT(ms, timeout / 1000.0 + 500);
    EXPECT_TRUE(block.timeout_failure());
    EXPECT_FALSE(block.good());
    EXPECT_EQ(block.slices.size(), 3u) << "the caller's slices stay";
    EXPECT_EQ(block.getSeqNum(), 3u);
  }
}

TEST_F(MilliRingTest, EmptyMilliBlockClearsTheTimeOut) {
  put(packMilliBlock(1, 10, 20, 0, threeSlices()));
  // A milliblock with millislice_count 0, which readSlices rejects at once.
  put(packMilliBlock(2, 30, 40, 0, {}));
  MilliRing reader;
  RawMilliBlock block;
  ASSERT_TRUE(reader.getMilliBlock(kSecond, block));
  // Both are set by hand: every call clears the overwrite flag on entry, and the no-millislices
  // path clears the timeout flag.
  block.set_tmo(true);
  block.set_ovrwrt(true);
  EXPECT_FALSE(reader.getMilliBlock(kSecond, block));
  EXPECT_FALSE(block.timeout_failure());
  EXPECT_FALSE(block.overwrite_failure());
  EXPECT_EQ(block.slices.size(), 3u);
  EXPECT_EQ(block.getSeqNum(), 1u);
}

TEST_F(MilliRingTest, FailedAttachClearsOnlyTheOverwriteFlag) {
  ::setenv("MRING_MODE", "0777", 1);
  // The case expects attach to fail under this mode setting; by then getMilliBlock has cleared
  // only the overwrite flag.
  MilliRing reader;
  RawMilliBlock block;
  block.set(5, 6, 7, true);
  block.set_tmo(true);
  block.set_ovrwrt(true);
  EXPECT_FALSE(reader.getMilliBlock(kSecond, block));
  EXPECT_TRUE(block.timeout_failure());
  EXPECT_TRUE(block.buffer_overflow());
  EXPECT_FALSE(block.overwrite_failure());
  EXPECT_EQ(block.getSeqNum(), 5u);
}

// Producers may write anything: the walk stays inside the bytes copied and
// stops at the first millislice that does not fit.
TEST_F(MilliRingTest, MalformedMilliBlocks) {
  // Each case spoils a packed copy of threeSlices() before it is written to the ring.
  struct Case {
    const char* name;
    void (*spoil)(std::vector<uint8_t>&);
    size_t slices;  // read; 0: false with timeout_failure cleared
    // Expected buffer_overflow when the read succeeds: true when the walk stopped before
    // millislice_count slices.
    bool overflow;
  };
  // Byte 60 is millislice_count (header at 32, field at 28), and a slice's size is the word 4
  // bytes after its start. A count of 1000000 reads all three slices, then finds 0 words left,
  // fewer than 9, and stops with whole false; size 26 for slice 3 exceeds its 25 remaining words.
  const Case cases[] = {
      {"well_formed", [](std::vector<uint8_t>&) {}, 3, false},
      {"count_larger_than_fits", [](std::vector<uint8_t>& b) { putWord(b, 60, 1000000); }, 3, true},
      {"count_smaller_than_present", [](std::vector<uint8_t>& b) { putWord(b, 60, 2); }, 2, false},
      {"count_with_all_bits", [](std::vector<uint8_t>& b) { putWord(b, 60, 0xFFFFFFFF); }, 3, true},
      {"slice_size_below_9", [](std::vector<uint8_t>& b) { putWord(b, sliceByte(1) + 4, 5); }, 1, true},
      {"slice_size_zero", [](std::vector<uint8_t>& b) { putWord(b, sliceByte(0) + 4, 0); }, 0, false},
      {"size_past_the_copy", [](std::vector<uint8_t>& b) { putWord(b, sliceByte(2) + 4, 19 + 6 + 1); }, 2, true},
      {"size_far_past_the_buffer", [](std::vector<uint8_t>& b) { putWord(b, sliceByte(2) + 4, 0x400000); }, 2, true},
      {"wrong_marker", [](std::vector<uint8_t>& b) { putWord(b, sliceByte(0), 0x77780000); }, 0, false},
      {"wrong_marker_later", [](std::vector<uint8_t>& b) { putWord(b, sliceByte(1), 0x12340000); }, 1, true},
      {"fewer_than_64_bytes", [](std::vector<uint8_t>& b) { b.resize(63); }, 0, false},
      {"header_only", [](std::vector<uint8_t>& b) { b.resize(64); }, 0, false},
      {"last_slice_cut", [](std::vector<uint8_t>& b) { b.resize(b.size() - 4); }, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = packMilliBlock(9, 1, 2, 0, threeSlices());
    c.spoil(bytes);
    put(bytes);
    MilliRing reader;
    RawMilliBlock block;
    block.set_tmo(true);
    const bool got = reader.getMilliBlock(kSecond, block);
    EXPECT_EQ(got, c.slices > 0);
    EXPECT_EQ(block.slices.size(), c.slices);
    for (size_t i = 0; i < block.slices.size(); ++i) {
      // Slices come out in ring order, so slice i has sequence number i + 1 whatever the count
      // read.
      EXPECT_EQ(block.slices[i].getMilliSliceSEQ(), i + 1);
      EXPECT_EQ(block.slices[i].calculateCheckSum(0), 0u);
    }
    if (got) {
      EXPECT_EQ(block.buffer_overflow(), c.overflow);
      EXPECT_EQ(block.getSeqNum(), 9u);
    } else {
      EXPECT_FALSE(block.timeout_failure()) << "taken as a milliblock without millislices";
    }
  }
}

// The caller's earlier slices are replaced whatever became of them: the
// result is the same as in a fresh block, and no caller memory is written.
TEST_F(MilliRingTest, AnEarlierBlockReadsLikeAFreshOne) {
  // Caller memory that slice 0 is pointed at in one case; the read must leave it as in
  // `untouched`.
  std::vector<uint32_t> callerWords(64, 0xCAFE0000);
  const std::vector<uint32_t> untouched = callerWords;
  struct Case {
    const char* name;
    size_t earlierSlices;  // read from the ring before; 0: none
    void (*change)(RawMilliBlock&, std::vector<uint32_t>&);
    bool secondSpoilt;  // the new milliblock's walk stops after one slice
  };
  const Case cases[] = {
      {"fresh_block", 0, [](RawMilliBlock&, std::vector<uint32_t>&) {}, false},
      {"more_slices_before", 3, [](RawMilliBlock&, std::vector<uint32_t>&) {}, false},
      {"fewer_slices_before", 1, [](RawMilliBlock&, std::vector<uint32_t>&) {}, false},
      {"walk_stops_early", 3, [](RawMilliBlock&, std::vector<uint32_t>&) {}, true},
      {"slices_changed_by_the_caller", 3,
       [](RawMilliBlock& b, std::vector<uint32_t>& words) {
         // Each change leaves the earlier slices in a state the next read must not carry over: an
         // outside buffer source, a slice from another constructor call, a setFloatingMicroSlice
         // call and a fourth slice of 519 words.
         b.slices[0].setBufferSource(words.data());
         b.slices[1] = RawMilliSlice(64, 7);
         b.slices[2].setFloatingMicroSlice(0);
         b.slices.push_back(closedSlice(99, 500));
       },
       false},
  };
  // Two new slices of 59 and 22 words, by the 19-word base that sliceByte assumes.
  const std::vector<RawMilliSlice> fresh = {closedSlice(11, 40), closedSlice(12, 3)};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MilliRing reader;
    RawMilliBlock block;
    if (c.earlierSlices > 0) {
      std::vector<RawMilliSlice> earlier = threeSlices();
      earlier.resize(c.earlierSlices, closedSlice(0, 0));
      put(packMilliBlock(1, 0, 0, 0, earlier));
      ASSERT_TRUE(reader.getMilliBlock(kSecond, block));
      // With three earlier slices, two records are reused and one is erased; with one, a second is
      // emplaced.
      ASSERT_EQ(block.slices.size(), c.earlierSlices);
    }
    // readSlices assigns scratch_ to each reused slice before readData, which the case relies on
    // to keep the caller's words unwritten.
    c.change(block, callerWords);
    std::vector<uint8_t> bytes = packMilliBlock(8, 0, 0, 0, fresh);
    // A bad marker at the second slice's first word (sizeofdata counts words) stops the walk after
    // one slice, so whole turns false.
    if (c.secondSpoilt) putWord(bytes, 64 + 4 * fresh[0].sizeofdata(), 0x12340000);
    put(bytes);
    ASSERT_TRUE(reader.getMilliBlock(kSecond, block));
    EXPECT_EQ(block.getSeqNum(), 8u);
    EXPECT_EQ(block.buffer_overflow(), c.secondSpoilt);
    ASSERT_EQ(block.slices.size(), c.secondSpoilt ? 1u : 2u);
    for (size_t i = 0; i < block.slices.size(); ++i) {
      const RawMilliSlice& got = block.slices[i];
      ASSERT_EQ(got.sizeofdata(), fresh[i].sizeofdata());
      EXPECT_TRUE(got.isInternalBuffer()) << "each slice owns a copy of its record";
      EXPECT_EQ(std::memcmp(got.getBuffer(), fresh[i].getBuffer(), 4 * size_t{got.sizeofdata()}), 0);
      EXPECT_EQ(got.getFloatingMicroSlice(), nullptr);
      EXPECT_EQ(got.calculateCheckSum(0), 0u);
      RawMilliSlice copy(got);
      EXPECT_EQ(copy.getMilliSliceSEQ(), 11 + i);
    }
    EXPECT_EQ(callerWords, untouched);
  }
}

TEST_F(MilliRingTest, MissedCountsTheBuffersTheGroupLost) {
  // Seven milliblocks go into a ring the key gives four buffers, so the writer overwrites buffers
  // before any read.
  for (uint32_t seq = 1; seq <= 7; ++seq) put(packMilliBlock(seq, 0, 0, 0, threeSlices()));
  MemRing observer(0, 0);
  unsigned before = 0, unused = 0;
  ASSERT_EQ(observer.get_grp_missed(before, unused, 0), 0);
  MilliRing reader;
  RawMilliBlock block;
  ASSERT_TRUE(reader.getMilliBlock(kSecond, block));
  EXPECT_TRUE(block.good());
  unsigned after = 0;
  observer.get_grp_missed(after, unused, 0);
  EXPECT_GT(reader.missed(), 0u);
  // missed() sums what start_read, the group check and the close report, so it must match the
  // group counter's growth.
  EXPECT_EQ(reader.missed(), after - before);
  // The oldest milliblocks were overwritten, so the first one read is a later one.
  EXPECT_GT(block.getSeqNum(), 1u);
}

// One buffer of 64 MiB: a writer in another process claims the only buffer
// again while the reader copies it.
TEST_F(MilliRingTest, OverwriteDuringTheCopy) {
  // This key's ring has a single 64 MiB buffer; useKey returns the key for the semaphore check.
  const unsigned key = useKey(0x00013F00);
  std::vector<uint8_t> big = packMilliBlock(1, 0, 0, 0, threeSlices());
  // Padded with 0xAB to 64 MiB so the reader's copy lasts long enough for the child to write; the
  // walk reads only the three counted slices.
  big.resize(64u << 20, 0xAB);
  ASSERT_EQ(writer.write(big.data(), big.size()), static_cast<long>(big.size()));
  big.clear();
  big.shrink_to_fit();

  // The pipe tells the parent that the child has attached before the parent starts to read.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  children->spawn([&ready](int) {
    MemRing second(1, 0);
    if (second.attach() != 0) return 2;
    char go = 1;
    if (::write(ready[1], &go, 1) != 1) return 3;
    const volatile MemRing_Rdr* rdr =
        reinterpret_cast<const MemRing_Rdr*>(reinterpret_cast<const uint8_t*>(second.getMemRing()) + 12288);
    // Spins on volatile loads of shared memory until these two counters differ, which the case
    // takes as the reader's copy having started.
    while (rdr->idx_rd_start == rdr->idxcnt_rd_complete) {
    }
    ::usleep(1000);  // the reader is copying 64 MiB by now
    const std::vector<uint8_t> next = packMilliBlock(2, 0, 0, 0, threeSlices());
    return second.write(next.data(), next.size()) == static_cast<long>(next.size()) ? 0 : 4;
  });
  char go = 0;
  ASSERT_EQ(::read(ready[0], &go, 1), 1);
  ::close(ready[0]);
  ::close(ready[1]);

  MilliRing reader;
  RawMilliBlock block;
  // read_grp_check sees the buffer claimed again: the call sets overwrite_failure, closes the
  // group read and also sets timeout_failure.
  EXPECT_FALSE(reader.getMilliBlock(2 * kSecond, block));
  EXPECT_TRUE(block.overwrite_failure());
  EXPECT_TRUE(block.timeout_failure());
  EXPECT_EQ(ringtest::semValue(key, 0), 1) << "the group's semaphore is given back";

  // The next call reads the child's milliblock 2 and clears overwrite_failure on entry.
  ASSERT_TRUE(reader.getMilliBlock(2 * kSecond, block));
  EXPECT_EQ(block.getSeqNum(), 2u);
  EXPECT_FALSE(block.overwrite_failure());
  EXPECT_EQ(block.slices.size(), 3u);
  EXPECT_EQ(ringtest::semValue(key, 0), 1);
}

// Counters past their modulus, written into the header by a faulty member:
// the reader times out as on an empty ring instead of looping. Runs in a
// child that the alarm ends should it loop.
TEST_F(MilliRingTest, DamagedCountersEndInATimeOut) {
  put(packMilliBlock(1, 0, 0, 0, threeSlices()));
  writer.getMemRing()->idx_wr_start = 0xFFFFFFFF;
  writer.getMemRing()->idxcnt_wr_complete = 0xFFFFFFFF;
  // The alarm's default action ends a looping child, which the check of wait against 0 then
  // catches.
  ringtest::Child& c = children->spawn([](int out) {
    ::alarm(5);
    MilliRing reader;
    RawMilliBlock block;
    const auto t0 = std::chrono::steady_clock::now();
    // A 1000 µs timeout; results go back to the parent as 64-bit values over `out`.
    ringtest::send(out, reader.getMilliBlock(1000, block));
    ringtest::send(out, block.timeout_failure());
    ringtest::send(out, static_cast<int64_t>(ringtest::msSince(t0)));
    return 0;
  });
  const std::vector<int64_t> got = ringtest::Children::results(c);
  EXPECT_EQ(ringtest::Children::wait(c), 0);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0], 0);
  EXPECT_EQ(got[1], 1);
  EXPECT_LT(got[2], 1000);
}

// A time-out beyond the signed 32-bit range of microseconds never becomes a
// wait without end.
TEST_F(MilliRingTest, TimeOutPastTheSignedRangeStillEnds) {
  ringtest::Child& c = children->spawn([](int out) {
    ::alarm(5);
    MilliRing reader;
    RawMilliBlock block;
    // 0xFFFFFFFF - 999 read as int32 is -1000, clamped to 0, so start_read looks once; the
    // recomputed remaining, -1000 minus the elapsed microseconds, is negative, so the call times
    // out at once.
    ringtest::send(out, reader.getMilliBlock(0xFFFFFFFFU - 999, block));
    ringtest::send(out, block.timeout_failure());
    return 0;
  });
  EXPECT_EQ(ringtest::Children::results(c), (std::vector<int64_t>{0, 1}));
  EXPECT_EQ(ringtest::Children::wait(c), 0);
}

// Any member can overwrite the buffer size in the header: the copy area is
// sized by the ring's key, whatever the header says.
TEST_F(MilliRingTest, BufferSizeInTheHeaderIsNotTrusted) {
  // From 2^46 bytes down to 0: my_area_ is sized from bufferBytes() at attach, so none of these
  // changes the copy.
  const uint64_t sizes[] = {uint64_t{1} << 46, 16, 0, 2 * 1048576};
  for (uint64_t size : sizes) {
    SCOPED_TRACE(size);
    put(packMilliBlock(4, 0, 0, 0, threeSlices()));
    writer.getMemRing()->buf_sz_bytes = size;
    MilliRing reader;
    RawMilliBlock block;
    ASSERT_TRUE(reader.getMilliBlock(kSecond, block));
    EXPECT_EQ(block.slices.size(), 3u);
    EXPECT_EQ(block.getSeqNum(), 4u);
  }
}
