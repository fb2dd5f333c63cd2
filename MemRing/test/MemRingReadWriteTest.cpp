// Writing and reading in one process, with separate writer and reader objects.
#include <cstring>
#include <vector>

#include "RingFixture.h"

using ringtest::RingTest;

namespace {

const uint64_t kMiB = 1048576;
// 4 buffers of 2 MiB, 2 groups of 2 pages.
const unsigned kSmall = 0x01020103;

// Geometry of `bufs` buffers of 1 MiB and one group.
unsigned oneGroup(unsigned bufs) { return 0x00010000 | (bufs - 1); }

// A buffer holding its sequence number.
long writeSeq(MemRing& w, uint64_t seq, bool more = false) { return w.write(&seq, sizeof seq, more, -1L); }

MemRing_Rdr& groupRecord(MemRing& ring, int g) {
  return reinterpret_cast<MemRing_Rdr*>(reinterpret_cast<char*>(ring.getMemRing()) + 12288)[g];
}

MemRing_BufMetadata& metadata(MemRing& ring, int i) {
  return reinterpret_cast<MemRing_BufMetadata*>(reinterpret_cast<char*>(ring.getMemRing()) + 4096)[i];
}

// Sequence number read from group 0 at time-out 0, or the negative code.
int64_t readSeq(MemRing& r, unsigned& ovrwt, int tmo = 0) {
  uint64_t seq = 0;
  MemRing_Info info;
  // Group 0 only; the caller's tmo is passed on unchanged, and the keep argument is false.
  const long n = r.read_grp(&seq, sizeof seq, info, tmo, false, 0);
  ovrwt = info.ovrwt;
  return n < 0 ? n : static_cast<int64_t>(seq);
}

}  // namespace

TEST_F(RingTest, LappedReaderResumesBehindTheWriter) {
  struct Case {
    const char* name;
    unsigned bufs;
    uint64_t written;
    bool begun;  // a further write in progress
    MemRingCnt readerAt;
    std::vector<int64_t> reads;  // sequence numbers, or -11
    unsigned firstOvrwt;
  };
  // Worked traces: in idle_writer the four buffers hold 7 to 10, yet the reader resumes at 8 and
  // counts 3 to 7 as five missed. In write_in_progress, 11 takes the buffer that held 7, so
  // reading resumes at 9 and six are missed. In next_buffer_being_reused, 5 is being written over
  // 1, so 1 is missed and 2 to 4 are read.
  const Case cases[] = {
      {"idle_writer", 4, 10, false, 2, {8, 9, 10, -11}, 5},
      {"write_in_progress", 4, 10, true, 2, {9, 10, -11}, 6},
      {"two_buffers_in_progress", 2, 5, true, 0, {5, -11}, 4},
      {"one_buffer_in_progress", 1, 5, true, 0, {-11}, 5},
      {"next_buffer_being_reused", 4, 4, true, 0, {2, 3, 4, -11}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    useKey(oneGroup(c.bufs));
    MemRing writer(1), reader;
    for (uint64_t s = 1; s <= c.written; ++s) ASSERT_EQ(writeSeq(writer, s), 8);
    if (c.begun) {
      ASSERT_EQ(writeSeq(writer, c.written + 1, true), 8);
    }
    ASSERT_EQ(reader.attach(), 0);
    // Setting both counters moves the group back to readerAt with no read in progress, as if its
    // readers had fallen behind.
    groupRecord(reader, 0).idx_rd_start = c.readerAt;
    groupRecord(reader, 0).idxcnt_rd_complete = c.readerAt;

    for (size_t i = 0; i < c.reads.size(); ++i) {
      unsigned ovrwt = 0;
      EXPECT_EQ(readSeq(reader, ovrwt), c.reads[i]) << "read " << i;
      EXPECT_EQ(ovrwt, i == 0 ? c.firstOvrwt : 0u) << "read " << i;
    }
    // The buffer in progress is never handed out; once complete it is read.
    if (c.begun) {
      // A zero-byte write with more = false completes the buffer in progress without adding bytes.
      ASSERT_EQ(writer.write(nullptr, 0, false, -1L), 0);
      unsigned ovrwt = 0;
      EXPECT_EQ(readSeq(reader, ovrwt), static_cast<int64_t>(c.written + 1));
    }
    // Nothing more: -11 at the deadline, not before and not much after.
    unsigned ovrwt = 0;
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(readSeq(reader, ovrwt, 100), -11);
    EXPECT_GE(ringtest::msSince(t0), 99);
    EXPECT_LT(ringtest::msSince(t0), 1000);
    // Every case ends with the group's semaphore free.
    EXPECT_EQ(ringtest::semValue(ringtest::caseKey(oneGroup(c.bufs)), 0), 1);
  }
}

TEST_F(RingTest, WriteSizesAndOffsets) {
  useKey(kSmall);
  MemRing writer(1), reader;
  MemRing_Header* h = nullptr;
  std::vector<char> big(2 * kMiB + 1, 'a');

  // Exactly one buffer; one byte more at the start of a buffer.
  EXPECT_EQ(writer.write(big.data(), 2 * kMiB), static_cast<long>(2 * kMiB));
  h = writer.getMemRing();
  // 2 MiB + 1 cannot fit in a 2 MiB buffer: -2, and no buffer is left in progress.
  EXPECT_EQ(writer.write(big.data(), 2 * kMiB + 1), -2);
  EXPECT_EQ(h->idx_wr_start, h->idxcnt_wr_complete);

  // Continuing a buffer: -28, the buffer stays in progress.
  EXPECT_EQ(writer.write("x", 1, true, -1L), 1);
  // After 1 byte, 2 MiB more would go past the end.
  EXPECT_EQ(writer.write(big.data(), 2 * kMiB), -28);
  EXPECT_EQ(h->offset, 1);

  // A negative offset other than -1: -28, offset and metadata untouched.
  EXPECT_EQ(writer.write("yz", 2, true, -5L), -28);
  EXPECT_EQ(h->offset, 1);
  EXPECT_EQ(metadata(writer, 2).data_bytes, 1u);
  EXPECT_EQ(h->idx_wr_start, 2u);

  // Rewriting the start keeps the highest position reached.
  EXPECT_EQ(writer.write(big.data(), 99, true, -1L), 99);
  // Offset 0 writes over the first five bytes, and data_bytes stays at 100, the highest position
  // reached.
  EXPECT_EQ(writer.write("START", 5, false, 0L), 5);
  EXPECT_EQ(h->idxcnt_wr_complete, 2u);
  EXPECT_EQ(metadata(writer, 2).data_bytes, 100u);
  EXPECT_NE(metadata(writer, 2).wr_complete_tod.tv_sec, 0);

  std::vector<char> out(2 * kMiB);
  // Starts at 9 so the test shows the read sets it to 0.
  unsigned ovrwt = 9;
  EXPECT_EQ(reader.read(out.data(), out.size(), ovrwt, 0), static_cast<long>(2 * kMiB));
  EXPECT_EQ(ovrwt, 0u);
  EXPECT_EQ(reader.read(out.data(), out.size(), 0, ovrwt), 100);
  // The rewritten start is followed by the byte 'a' that was appended earlier.
  EXPECT_EQ(std::string(out.data(), 6), "STARTa");
  EXPECT_EQ(reader.read(out.data(), out.size(), ovrwt, 0), -11);

  // A negative offset on an idle writer claims the buffer, as for any -28.
  EXPECT_EQ(writer.write("q", 1, false, -7L), -28);
  // The call fails, yet the buffer is claimed and left in progress.
  EXPECT_NE(h->idx_wr_start, h->idxcnt_wr_complete);
}

TEST_F(RingTest, PrivateReadIntoSmallDestination) {
  useKey(kSmall);
  MemRing writer(1), reader;
  std::vector<char> data(1000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
  ASSERT_EQ(writer.write(data.data(), data.size()), 1000);

  char small[300];
  MemRing_Info info;
  // Without the final flag a buffer larger than the destination gives -28, and a second try gets
  // -28 again, so the buffer is kept, not skipped.
  EXPECT_EQ(reader.read(small, sizeof small, info, 0, false), -28);
  EXPECT_EQ(reader.read(small, sizeof small, info, 0, false), -28);  // kept
  std::vector<char> got;
  // With the flag the buffer comes out in pieces; four calls are needed, since three of at most
  // 300 bytes cover only 900.
  for (int call = 0; call < 4; ++call) {
    const long n = reader.read(small, sizeof small, info, 0, true);
    ASSERT_GT(n, 0);
    got.insert(got.end(), small, small + n);
    EXPECT_EQ(info.cushion, 4);
    EXPECT_EQ(info.bufInfo.data_bytes, 1000u);
  }
  EXPECT_EQ(got, data);
  EXPECT_EQ(reader.read(small, sizeof small, info, 0, true), -11);
}

TEST_F(RingTest, DataBytesBeyondTheBufferIsClamped) {
  useKey(kSmall);
  MemRing writer(1), reader;
  for (uint64_t s = 1; s <= 3; ++s) ASSERT_EQ(writeSeq(writer, s), 8);
  // The data_bytes of counter 3's buffer is set far beyond the 2 MiB buffer.
  metadata(writer, 3).data_bytes = uint64_t{1} << 40;  // last buffer, counter 3
  std::vector<char> out(3 * kMiB);
  MemRing_Info info;
  EXPECT_EQ(reader.read(out.data(), out.size(), info, 0, false), 8);
  EXPECT_EQ(reader.read(out.data(), out.size(), info, 0, false), 8);
  // The destination holds 3 MiB, so only the buffer size limits this read to 2 MiB.
  EXPECT_EQ(reader.read(out.data(), out.size(), info, 0, false), static_cast<long>(2 * kMiB));
}

TEST_F(RingTest, EmptyRingTimesOutAtOnce) {
  useKey(kSmall);
  MemRing reader;
  char buf[8];
  MemRing_Info info;
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(reader.read(buf, sizeof buf, info, 0, false), -11);
  EXPECT_EQ(reader.read_grp(buf, sizeof buf, info, 0, false, 1), -11);
  EXPECT_LT(ringtest::msSince(t0), 50);
  // Even an empty ring with 4 buffers reports a cushion of 4.
  EXPECT_EQ(info.cushion, 4);
}

TEST_F(RingTest, GroupNumbers) {
  useKey(kSmall);
  MemRing writer(1), reader(0, 1);
  ASSERT_EQ(writeSeq(writer, 1), 8);
  uint64_t seq = 0;
  unsigned ovrwt = 0, missed = 0, newMissed = 0;
  // Group 250 is passed, yet the read goes to the reader's default group 1, as the counters below
  // show.
  EXPECT_EQ(reader.read_grp(&seq, 8, 0, false, 250), 8);  // the default group, 1
  EXPECT_EQ(groupRecord(reader, 1).idxcnt_rd_complete, 1u);
  EXPECT_EQ(groupRecord(reader, 0).idxcnt_rd_complete, 0u);
  // Group 2 does not exist in a two-group ring, and each call then gives -1.
  EXPECT_EQ(reader.read_grp(&seq, 8, 0, false, 2), -1);
  EXPECT_EQ(reader.read_grp_check(ovrwt, 2), -1);
  EXPECT_EQ(reader.read_grp_close(ovrwt, false, 2), -1);
  EXPECT_EQ(reader.get_grp_missed(missed, newMissed, 2), -1);
  EXPECT_EQ(reader.get_grp_missed(missed, newMissed, 0), 0);
  // Group 0 never read the one buffer, so its missed count went up by 1.
  EXPECT_EQ(newMissed - missed, 1u);

  MemRing unattached;
  // Unattached, the check gives -1.
  EXPECT_EQ(unattached.read_grp_check(ovrwt, 0), -1);
}

TEST_F(RingTest, InPlaceReadAndEmptyBuffers) {
  const unsigned key = useKey(kSmall);
  MemRing writer(1), reader;
  ASSERT_EQ(writer.write(nullptr, 0), 0);
  ASSERT_EQ(writer.write(nullptr, 0), 0);
  MemRing_Info info;
  unsigned ovrwt = 0, missed = 7, cushion = 0;
  // Only empty buffers are written, so nothing is read; the group is left idle and its semaphore
  // free.
  EXPECT_EQ(reader.read_grp_start(info, 0, 0), 0);
  EXPECT_EQ(groupRecord(reader, 0).idx_rd_start, groupRecord(reader, 0).idxcnt_rd_complete);
  EXPECT_EQ(ringtest::semValue(key, 0), 1);
  MemRing_BufMetadata* data = nullptr;
  // Gives -1 and sets missed from 7 to 0.
  EXPECT_EQ(reader.start_read(&data, missed, cushion, 0), -1);
  EXPECT_EQ(missed, 0u);

  ASSERT_EQ(writer.write("payload", 7), 7);
  // The pointer returned leads straight to the buffer's bytes, and the semaphore stays held until
  // the read is closed.
  ASSERT_EQ(reader.start_read(&data, missed, cushion, 1000), 7);
  EXPECT_EQ(std::memcmp(data, "payload", 7), 0);
  EXPECT_EQ(cushion, 4u);
  EXPECT_EQ(ringtest::semValue(key, 0), 0);
  EXPECT_EQ(reader.read_grp_check(ovrwt, 0), 0);
  EXPECT_EQ(reader.read_grp_close(ovrwt, false, 0), 0);
  EXPECT_EQ(ovrwt, 0u);
  EXPECT_EQ(ringtest::semValue(key, 0), 1);

  // -1 microseconds is no wait at all.
  EXPECT_EQ(reader.start_read(&data, missed, cushion, -1), -11);
  EXPECT_EQ(data, nullptr);
}

TEST_F(RingTest, KeepHoldsTheSemaphoreUntilNothingIsLeft) {
  const unsigned key = useKey(kSmall);
  MemRing writer(1), reader;
  ASSERT_EQ(writeSeq(writer, 1), 8);
  uint64_t seq = 0;
  // With keep set, the semaphore stays held after the buffer is returned.
  EXPECT_EQ(reader.read_grp(&seq, 8, 5000, true, 0), 8);
  EXPECT_EQ(ringtest::semValue(key, 0), 0);
  const auto t0 = std::chrono::steady_clock::now();
  // The next read with keep finds nothing and returns at once despite the 5000 ms time-out, giving
  // the semaphore back.
  EXPECT_EQ(reader.read_grp(&seq, 8, 5000, true, 0), -11);  // held: time-out 0
  EXPECT_LT(ringtest::msSince(t0), 100);
  EXPECT_EQ(ringtest::semValue(key, 0), 1);
}

TEST_F(RingTest, NonHolderLeavesTheReadInProgressAlone) {
  useKey(kSmall);
  MemRing writer(1), holder, other;
  ASSERT_EQ(writeSeq(writer, 1), 8);
  MemRing_Info info;
  ASSERT_EQ(holder.read_grp_start(info, 0, 0), 8);
  // A copy of the record, compared byte for byte after the other member's calls.
  const MemRing_Rdr before = groupRecord(holder, 0);

  unsigned ovrwt = 5, missed = 0, cushion = 0;
  MemRing_BufMetadata* data = nullptr;
  EXPECT_EQ(other.start_read(&data, missed, cushion, 0), -1);  // semaphore not obtained
  // A member that never got the semaphore closes nothing, yet its ovrwt is set from 5 to 0.
  EXPECT_EQ(other.read_grp_close(ovrwt, false, 0), 0);
  EXPECT_EQ(ovrwt, 0u);
  EXPECT_EQ(other.read_grp_check(ovrwt, 0), 0);
  EXPECT_EQ(std::memcmp(&before, &groupRecord(holder, 0), sizeof before), 0);

  for (uint64_t s = 2; s <= 5; ++s) ASSERT_EQ(writeSeq(writer, s), 8);  // reaches buffer 1
  // Counter 5 lands in buffer 1 (5 mod 4), the holder's buffer, so the check reports the overwrite
  // and the group counts it as missed.
  EXPECT_EQ(holder.read_grp_check(ovrwt, 0), -4);
  EXPECT_EQ(ovrwt, 1u);
  EXPECT_EQ(groupRecord(holder, 0).total_missed, 1u);
  EXPECT_EQ(holder.read_grp_close(ovrwt, false, 0), 0);
}

TEST_F(RingTest, TimeOfDayReadReportsWhatIsLeft) {
  useKey(kSmall);
  MemRing writer(1), reader;
  for (uint64_t s = 1; s <= 3; ++s) ASSERT_EQ(writeSeq(writer, s), 8);
  uint64_t seq = 0;
  struct timeval tod = {0, 0};
  unsigned missed = 9, cushion = 0, more = 0;
  // This read also returns the buffer's completion time, and sets missed from 9 to 0.
  EXPECT_EQ(reader.read(&seq, 8, tod, missed, cushion, more, 0), 8);
  EXPECT_EQ(seq, 1u);
  EXPECT_EQ(tod.tv_sec, metadata(writer, 1).wr_complete_tod.tv_sec);
  EXPECT_EQ(tod.tv_usec, metadata(writer, 1).wr_complete_tod.tv_usec);
  EXPECT_EQ(missed, 0u);
  EXPECT_EQ(cushion, 4u);
  // Buffers 2 and 3 are still unread.
  EXPECT_EQ(more, 2u);
}
