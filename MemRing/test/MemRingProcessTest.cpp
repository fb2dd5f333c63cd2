// Several processes on one ring: group members, private readers, time-outs,
// killed processes and racing creators.
#include <cstring>
#include <set>
#include <vector>

#include "RingFixture.h"

using ringtest::Child;
using ringtest::Children;
using ringtest::RingTest;

namespace {

// 4 buffers of 2 MiB, 2 groups of 2 pages.
const unsigned kSmall = 0x01020103;
// 8 buffers of 1 MiB, 1 group.
const unsigned kEight = 0x00010007;

// Standard reflected CRC-32 with polynomial 0xEDB88320, computed one bit at a time.
uint32_t crc32(const uint8_t* p, size_t n) {
  uint32_t c = 0xFFFFFFFFU;
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    // 0U - (c & 1U) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // XORed in only for odd values, without a branch.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320U & (0U - (c & 1U)));
  }
  return ~c;
}

// Sequence number, a pattern of a length that varies, then the CRC of both.
std::vector<uint8_t> payload(uint64_t seq) {
  // Sizes vary with seq % 7: seq 3 gives 8 + 1000 + 999 + 4 = 2011 bytes, and seq 6 gives the
  // largest size, 3010.
  std::vector<uint8_t> p(8 + 1000 + (seq % 7) * 333 + 4);
  std::memcpy(p.data(), &seq, 8);
  for (size_t i = 8; i + 4 < p.size(); ++i) p[i] = static_cast<uint8_t>(seq * 31 + i);
  // The CRC covers the sequence number and the pattern, so any changed byte shows up.
  const uint32_t crc = crc32(p.data(), p.size() - 4);
  std::memcpy(p.data() + p.size() - 4, &crc, 4);
  return p;
}

// The sequence number of an intact payload, or -1.
int64_t check(const uint8_t* p, size_t n) {
  if (n < 12) return -1;
  uint64_t seq = 0;
  std::memcpy(&seq, p, 8);
  // The whole payload is rebuilt from its sequence number, so a wrong length, a damaged byte or a
  // bad sequence number all give -1.
  const std::vector<uint8_t> want = payload(seq);
  return want.size() == n && std::memcmp(want.data(), p, n) == 0 ? static_cast<int64_t>(seq) : -1;
}

// Offset -1 is the usual append offset; passing more = true leaves the buffer in progress.
long writeSeq(MemRing& w, uint64_t seq, bool more = false) { return w.write(&seq, sizeof seq, more, -1L); }

// A one-way signal between parent and child.
struct Signal {
  int fds[2];
  Signal() {
    if (::pipe(fds) != 0) std::abort();
  }
  ~Signal() {
    ::close(fds[0]);
    ::close(fds[1]);
  }
  void post() { (void)!::write(fds[1], "g", 1); }
  void wait() {
    char c;
    (void)!::read(fds[0], &c, 1);
  }
};

MemRing_Rdr& groupRecord(MemRing& ring, int g) {
  // Reads the group records as an array that starts 12288 bytes into the segment.
  return reinterpret_cast<MemRing_Rdr*>(reinterpret_cast<char*>(ring.getMemRing()) + 12288)[g];
}

}  // namespace

TEST_F(RingTest, GroupMembersShareTheStreamPrivateReaderSeesGaps) {
  useKey(kEight);
  const uint64_t kWrites = 3000;
  const int kMembers = 3;
  MemRing creator;
  ASSERT_EQ(creator.attach(), 0);
  Signal go;

  std::vector<Child*> members;
  for (int m = 0; m < kMembers; ++m) {
    // Each child posts again after it wakes, so the parent's single post at the end is passed
    // along to every child in turn.
    members.push_back(&children->spawn([&go](int out) {
      go.wait();
      go.post();
      MemRing reader;
      std::vector<uint8_t> buf(1 << 20);
      for (;;) {
        MemRing_Info info;
        const long n = reader.read_grp(buf.data(), buf.size(), info, 500, false, 0);
        // A time-out, 500 ms with no new buffer, means the writer has finished. -4 is a buffer
        // overwritten during the read, which is skipped. Any other negative result fails the child
        // with exit code 2.
        if (n == -11) break;
        if (n == -4) continue;
        if (n < 0) return 2;
        ringtest::send(out, check(buf.data(), static_cast<size_t>(n)));
      }
      return 0;
    }));
  }
  Child& priv = children->spawn([&go](int out) {
    go.wait();
    go.post();
    MemRing reader;
    std::vector<uint8_t> buf(1 << 20);
    int64_t last = 0, lost = 0;
    for (;;) {
      MemRing_Info info;
      const long n = reader.read(buf.data(), buf.size(), info, 500, false);
      // Lost buffers are added up before the return code is looked at, so losses reported on -4 or
      // -11 count toward the next gap.
      lost += info.ovrwt;
      if (n == -11) break;
      if (n == -4) continue;
      if (n < 0) return 2;
      const int64_t seq = check(buf.data(), static_cast<size_t>(n));
      // Gap since the last buffer seen equals the buffers reported lost.
      if (seq <= last || seq - last - 1 != lost) {
        // On a mismatch the child sends the failing sequence number, offset so it cannot be
        // mistaken for a valid one, followed by the last good number and the loss count.
        ringtest::send(out, -1000000 - seq);
        ringtest::send(out, last);
        ringtest::send(out, lost);
        return 3;
      }
      last = seq;
      lost = 0;
      ringtest::send(out, seq);
    }
    return 0;
  });
  Child& writer = children->spawn([&go](int) {
    go.wait();
    go.post();
    MemRing w(1);
    for (uint64_t s = 1; s <= kWrites; ++s) {
      const std::vector<uint8_t> p = payload(s);
      if (w.write(p.data(), p.size()) != static_cast<long>(p.size())) return 2;
      // A 1 ms pause after every 16 writes lets the readers keep up with the writer.
      if (s % 16 == 0) ::usleep(1000);
    }
    return 0;
  });
  go.post();

  EXPECT_EQ(Children::wait(writer), 0);
  std::multiset<int64_t> delivered;
  for (Child* m : members) {
    // The pipe is read to its end before waitpid so that a child blocked on a full pipe can still
    // finish.
    for (int64_t seq : Children::results(*m)) delivered.insert(seq);
    EXPECT_EQ(Children::wait(*m), 0);
  }
  const std::vector<int64_t> seen = Children::results(priv);
  EXPECT_EQ(Children::wait(priv), 0) << ::testing::PrintToString(
      std::vector<int64_t>(seen.end() - std::min<size_t>(seen.size(), 5), seen.end()));
  EXPECT_FALSE(seen.empty());

  EXPECT_EQ(delivered.count(-1), 0u) << "damaged payloads";
  // Duplicates would shrink the set, which shows the same buffer went to two members.
  EXPECT_EQ(std::set<int64_t>(delivered.begin(), delivered.end()).size(), delivered.size())
      << "a buffer went to two members";
  const MemRing_Rdr& rec = groupRecord(creator, 0);
  // Every written buffer is either delivered to one member or counted as missed by the group.
  EXPECT_EQ(delivered.size() + rec.total_missed, kWrites);
  // Equal counters mean no read is left in progress, and the completion count shows the group
  // moved past all 3000 buffers.
  EXPECT_EQ(rec.idx_rd_start, rec.idxcnt_rd_complete);
  EXPECT_EQ(rec.idxcnt_rd_complete, kWrites);
  EXPECT_EQ(ringtest::semValue(ringtest::caseKey(kEight), 0), 1);
}

TEST_F(RingTest, OverwriteDuringInPlaceReadIsReported) {
  useKey(kSmall);
  MemRing writer(1), other;
  // Sequence 1 fills buffer 1 of 4, the buffer the member then holds in place.
  ASSERT_EQ(writeSeq(writer, 1), 8);
  Signal overwritten;
  Child& member = children->spawn([&overwritten](int out) {
    MemRing reader;
    MemRing_Info info;
    ringtest::send(out, reader.read_grp_start(info, 1000, 0));
    overwritten.wait();
    unsigned ovrwt = 0;
    ringtest::send(out, reader.read_grp_check(ovrwt, 0));
    ringtest::send(out, ovrwt);
    ringtest::send(out, reader.read_grp_close(ovrwt, false, 0));
    return 0;
  });
  // The child has sent its result, so it now holds group 0's semaphore with buffer 1 in hand.
  ASSERT_EQ(Children::next(member), 8);
  // Another member's start_read while the semaphore is held closes nothing.
  MemRing_BufMetadata* data = nullptr;
  unsigned missed = 0, cushion = 0;
  EXPECT_EQ(other.start_read(&data, missed, cushion, 0), -1);
  // Counters 2 to 5 fill buffers 2, 3, 0 and then 1 again (5 mod 4), overwriting the buffer the
  // member holds.
  for (uint64_t s = 2; s <= 5; ++s) ASSERT_EQ(writeSeq(writer, s), 8);
  overwritten.post();
  // The check reports -4 with one buffer overwritten, and closing still returns 0.
  EXPECT_EQ(Children::results(member), (std::vector<int64_t>{-4, 1, 0}));
  EXPECT_EQ(Children::wait(member), 0);
  EXPECT_EQ(groupRecord(other, 0).total_missed, 1u);
}

TEST_F(RingTest, TimeOutsOnAnEmptyRing) {
  useKey(kSmall);
  MemRing reader;
  char buf[8];
  MemRing_Info info;
  auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(reader.read(buf, sizeof buf, info, 200, false), -11);
  // Each wait must last at least its 200 ms time-out, with 200 ms of slack allowed.
  EXPECT_GE(ringtest::msSince(t0), 200);
  EXPECT_LT(ringtest::msSince(t0), 400);
  t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(reader.read_grp(buf, sizeof buf, info, 200, false, 0), -11);
  EXPECT_GE(ringtest::msSince(t0), 200);
  EXPECT_LT(ringtest::msSince(t0), 400);
}

TEST_F(RingTest, SemaphoreHeldByAnotherMember) {
  useKey(kSmall);
  MemRing writer(1), reader;
  ASSERT_EQ(writeSeq(writer, 1), 8);
  ASSERT_EQ(writeSeq(writer, 2), 8);
  Signal release;
  Child& holder = children->spawn([&release](int out) {
    MemRing member;
    MemRing_Info info;
    ringtest::send(out, member.read_grp_start(info, 1000, 0));
    release.wait();
    ::usleep(300000);
    unsigned ovrwt = 0;
    member.read_grp_close(ovrwt, false, 0);
    return 0;
  });
  ASSERT_EQ(Children::next(holder), 8);

  uint64_t seq = 0;
  auto t0 = std::chrono::steady_clock::now();
  // With the semaphore held elsewhere, the read gives 0, not -11, once its 200 ms are up.
  EXPECT_EQ(reader.read_grp(&seq, 8, 200, false, 0), 0);
  EXPECT_GE(ringtest::msSince(t0), 190);
  EXPECT_LT(ringtest::msSince(t0), 1000);

  release.post();
  t0 = std::chrono::steady_clock::now();
  // The holder sleeps 300 ms before closing, so a read with no time-out finishes after 250 ms or
  // more and gets buffer 2, since buffer 1 went to the holder.
  EXPECT_EQ(reader.read_grp(&seq, 8, -1, false, 0), 8);  // waits for the holder
  EXPECT_GE(ringtest::msSince(t0), 250);
  EXPECT_EQ(seq, 2u);
  EXPECT_EQ(Children::wait(holder), 0);
}

TEST_F(RingTest, KilledMemberFreesItsSemaphore) {
  const unsigned key = useKey(kSmall);
  MemRing writer(1), reader;
  ASSERT_EQ(writeSeq(writer, 1), 8);
  Child& member = children->spawn([](int out) {
    MemRing m;
    MemRing_Info info;
    ringtest::send(out, m.read_grp_start(info, 1000, 0));
    ::pause();
    return 0;
  });
  ASSERT_EQ(Children::next(member), 8);
  // 0 while the member holds the semaphore.
  EXPECT_EQ(ringtest::semValue(key, 0), 0);
  ::kill(member.pid, SIGKILL);
  EXPECT_EQ(Children::wait(member), 128 + SIGKILL);
  // The test expects the semaphore back at 1 once the member is killed.
  EXPECT_EQ(ringtest::semValue(key, 0), 1);
  uint64_t seq = 0;
  // The killed member never closed its read, so buffer 1 is still waiting for the group.
  EXPECT_EQ(reader.read_grp(&seq, 8, 1000, false, 0), 8);  // the dead member's buffer
  EXPECT_EQ(seq, 1u);
}

TEST_F(RingTest, KilledWriterThenNewWriter) {
  useKey(kSmall);
  MemRing reader;
  ASSERT_EQ(reader.attach(), 0);
  Child& writer = children->spawn([](int out) {
    MemRing w(1);
    writeSeq(w, 1);
    writeSeq(w, 2);
    // Sequence 3 is left in progress when the writer is killed.
    ringtest::send(out, writeSeq(w, 3, true));
    ::pause();
    return 0;
  });
  ASSERT_EQ(Children::next(writer), 8);
  ::kill(writer.pid, SIGKILL);
  Children::wait(writer);

  uint64_t seq = 0;
  EXPECT_EQ(reader.read_grp(&seq, 8, 1000, false, 0), 8);
  EXPECT_EQ(reader.read_grp(&seq, 8, 1000, false, 0), 8);
  EXPECT_EQ(seq, 2u);
  const auto t0 = std::chrono::steady_clock::now();
  // The in-progress buffer of the killed writer is never handed out, so the read times out.
  EXPECT_EQ(reader.read_grp(&seq, 8, 200, false, 0), -11);
  EXPECT_LT(ringtest::msSince(t0), 1000);

  MemRing next(1);
  // A new writer can write past the abandoned buffer, and the reader receives its data next.
  ASSERT_EQ(writeSeq(next, 30), 8);
  EXPECT_EQ(reader.read_grp(&seq, 8, 1000, false, 0), 8);
  EXPECT_EQ(seq, 30u);
}

TEST_F(RingTest, RacingAttachesMakeOneCreator) {
  struct Case {
    const char* name;
    bool staleSet;
  };
  for (const Case& c : {Case{"fresh", false}, Case{"stale_set", true}}) {
    SCOPED_TRACE(c.name);
    const unsigned key = useKey(kSmall);
    if (c.staleSet) {
      // The stale_set case first puts a 2-semaphore set with both values at 1 under the key,
      // before any segment exists.
      const int stale = ::semget(static_cast<key_t>(key), 2, IPC_CREAT | 0660);
      ASSERT_GE(stale, 0);
      ASSERT_EQ(::semctl(stale, 0, SETVAL, 1), 0);
      ASSERT_EQ(::semctl(stale, 1, SETVAL, 1), 0);
    }
    Signal go;
    std::vector<Child*> racers;
    for (int i = 0; i < 8; ++i) {
      racers.push_back(&children->spawn([&go](int out) {
        go.wait();
        MemRing ring;
        ringtest::send(out, ring.attach());
        return 0;
      }));
    }
    // One post per racer, since each wait uses up one byte.
    for (int i = 0; i < 8; ++i) go.post();
    std::set<pid_t> pids;
    for (Child* r : racers) {
      pids.insert(r->pid);
      EXPECT_EQ(Children::results(*r), std::vector<int64_t>{0});
      EXPECT_EQ(Children::wait(*r), 0);
    }
    struct shmid_ds ds;
    ASSERT_EQ(::shmctl(::shmget(static_cast<key_t>(key), 0, 0), IPC_STAT, &ds), 0);
    // The segment's creator is one of the racing children.
    EXPECT_EQ(pids.count(ds.shm_cpid), 1u);
    EXPECT_EQ(ringtest::semValue(key, 0), 1);
    EXPECT_EQ(ringtest::semValue(key, 1), 1);
    MemRing look;
    ASSERT_EQ(look.attach(), 0);
    // The header records the set that is under the key now, in both cases.
    EXPECT_EQ(look.getMemRing()->semSetId, ::semget(static_cast<key_t>(key), 0, 0));
    // useKey returns the same key in both iterations, so the ring is removed here before the next
    // one begins.
    RingRemoval::remove(key);
  }
}
