// Key, geometry, counters, creating and joining, access modes, failed creators.
#include <grp.h>
#include <sys/stat.h>

#include <set>

#include "RingFixture.h"

using ringtest::Children;
using ringtest::RingTest;

namespace {

// 4 buffers of 2 MiB, 2 groups of 2 pages.
const unsigned kSmall = 0x01020103;

// One MRING_KEY setting and what it must decode to: the key, the five geometry fields and the
// segment size that paramsToSize gives for them.
struct KeyCase {
  const char* name;
  const char* value;  // null: MRING_KEY unset
  unsigned key;
  unsigned bufs, mb, grps, pages;
  // Bytes of the whole segment: bufs × mb MiB, plus grps × pages pages of 4096 bytes, plus a fixed
  // 20480.
  uint64_t size;
};

// The cases pin the decoding. The low byte plus one gives bufs, the next byte plus one gives mb,
// and the third byte is grps as it stands. The low nibble of the top byte plus one gives pages.
// For 0x01020103 that is 4 buffers, 2 MiB, 2 groups and 2 pages. Unset, the key is 94211
// (0x00017003): 4 buffers of 0x70+1=113 MiB, one group of one page. The text is read with its base
// taken from its prefix and cut to 32 bits.
const KeyCase kKeyCases[] = {
    {"unset_gives_default", nullptr, 94211, 4, 113, 1, 1, 4ULL * 113 * 1048576 + 4096 + 20480},
    {"one_buffer_no_groups", "0x0F000000", 0x0F000000, 1, 1, 0, 16, 1048576 + 20480},
    {"top_nibble_not_geometry", "0x1F000000", 0x1F000000, 1, 1, 0, 16, 1048576 + 20480},
    {"small_test_key", "0x01020103", 0x01020103, 4, 2, 2, 2, 4ULL * 2 * 1048576 + 2 * 2 * 4096 + 20480},
    {"octal_prefix", "012", 10, 11, 1, 0, 1, 11ULL * 1048576 + 20480},
    {"decimal", "513", 513, 2, 3, 0, 1, 2ULL * 3 * 1048576 + 20480},
    {"truncated_to_32_bits", "0x1FFFFFFFF", 0xFFFFFFFF, 256, 256, 255, 16,
     256ULL * 256 * 1048576 + 255ULL * 16 * 4096 + 20480},
};

}  // namespace

TEST_F(RingTest, KeyAndGeometryFromTheVariable) {
  for (const KeyCase& c : kKeyCases) {
    SCOPED_TRACE(c.name);
    // Each case sets or clears the variable afresh, so no case depends on the one before it.
    if (c.value)
      ::setenv("MRING_KEY", c.value, 1);
    else
      ::unsetenv("MRING_KEY");
    int key = 0;
    uint16_t bufs = 0, mb = 0;
    uint8_t grps = 0, pages = 0;
    // getShmKey and getShmKeyParams must agree on the key; the params call returns 0 when it
    // succeeds.
    EXPECT_EQ(MemRing::getShmKey(), c.key);
    EXPECT_EQ(MemRing::getShmKeyParams(key, bufs, mb, grps, pages), 0);
    EXPECT_EQ(static_cast<unsigned>(key), c.key);
    EXPECT_EQ(bufs, c.bufs);
    EXPECT_EQ(mb, c.mb);
    EXPECT_EQ(grps, c.grps);
    EXPECT_EQ(pages, c.pages);
    EXPECT_EQ(MemRing::paramsToSize(bufs, mb, grps, pages), c.size);
  }
  EXPECT_STREQ(MemRing::envvar(), "MRING_KEY");
}

TEST_F(RingTest, CounterArithmetic) {
  struct Case {
    const char* name;
    unsigned geometry;
    int op;  // 0 add, 1 delta
    MemRingCnt a;
    int64_t b;
    MemRingCnt expect;
  };
  // Counters run modulo the largest multiple of the buffer count that fits in 32 bits: 0xFFFFFFFC
  // for 4 buffers, 0xFFFFFFFF for one. Adding −1 to 0 gives 0xFFFFFFFB, and adding 3 to 0xFFFFFFFB
  // gives 2. delta(a, b) is a − b in that ring, so delta(1, 0xFFFFFFFB) is 2. A step that goes
  // past 32 bits must still wrap by the modulus, not by 2^32.
  const Case cases[] = {
      {"back_from_zero", 0x03, 0, 0, -1, 0xFFFFFFFC - 1},
      {"on_from_top_wraps", 0x03, 0, 0xFFFFFFFC - 1, 1, 0},
      {"delta_across_wrap", 0x03, 1, 1, 0xFFFFFFFC - 1, 2},
      {"back_by_ring_size", 0x03, 0, 2, -4, 0xFFFFFFFA},
      {"large_step_near_top", 0x03, 0, 0xFFFFFFFB, 3, 2},
      {"large_step_past_32_bits", 0x03, 0, 0xFFFFFFF0, 0x7FFFFFFF, (0xFFFFFFF0ULL + 0x7FFFFFFF) % 0xFFFFFFFC},
      {"one_buffer_wraps_at_max", 0x0F000000, 0, 0xFFFFFFFE, 1, 0},
      {"one_buffer_delta", 0x0F000000, 1, 0, 0xFFFFFFFE, 1},
      {"plain_delta", 0x03, 1, 10, 2, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each object is built after useKey so that it takes that case's geometry; it is never
    // attached.
    useKey(c.geometry);
    MemRing ring;
    if (c.op == 0)
      EXPECT_EQ(ring.bufcnt_add(c.a, static_cast<int>(c.b)), c.expect);
    else
      EXPECT_EQ(ring.bufcnt_delta(c.a, static_cast<MemRingCnt>(c.b)), c.expect);
  }
}

TEST_F(RingTest, CreatorWritesHeaderAndSemaphores) {
  const unsigned key = useKey(kSmall);
  // MemRing(1) is the writer side here; before attach, getMemRing holds the shmat failure value
  // −1.
  MemRing ring(1);
  EXPECT_EQ(ring.getMemRing(), reinterpret_cast<MemRing_Header*>(-1));
  ASSERT_EQ(ring.attach(), 0);
  const MemRing_Header* h = ring.getMemRing();
  EXPECT_EQ(h->version, 0u);
  EXPECT_EQ(h->bufs_num, 4);
  EXPECT_EQ(h->buf_sz_MB, 2);
  EXPECT_EQ(h->grpsNum, 2);
  EXPECT_EQ(h->grpsSiz_pages, 2);
  EXPECT_EQ(h->buf_sz_bytes, 2u * 1048576);
  // 0xFFFFFFFC is the counter modulus for 4 buffers, and the 4 on the next line is 2^32 minus it.
  EXPECT_EQ(h->bufs_largest_multiple, 0xFFFFFFFCu);
  EXPECT_EQ(h->largest_zero_offset, 4u);
  EXPECT_EQ(h->writer_pid, ::getpid());
  EXPECT_EQ(h->semSetId, ::semget(static_cast<key_t>(key), 0, 0));
  // Both semaphores of the new set start at 1.
  EXPECT_EQ(ringtest::semValue(key, 0), 1);
  EXPECT_EQ(ringtest::semValue(key, 1), 1);

  // Data begins after one page per group, whatever the pages per group say.
  const char byte = 'Q';
  ASSERT_EQ(ring.write(&byte, 1), 1);
  const char* base = reinterpret_cast<const char*>(h);
  // The offset traces as 20480 fixed bytes, then 2 groups × one 4096 page, then buffer index 1 × 2
  // MiB.
  EXPECT_EQ(base[20480 + 2 * 4096 + 2 * 1048576], 'Q');  // counter 1: buffer 1

  // A second object joins without waiting.
  MemRing joiner;
  const auto t0 = std::chrono::steady_clock::now();
  ASSERT_EQ(joiner.attach(), 0);
  // This is well under the 900 ms or more that an attach waits on an incomplete header.
  EXPECT_LT(ringtest::msSince(t0), 500);
  EXPECT_EQ(joiner.getMemRing()->semSetId, h->semSetId);
}

TEST_F(RingTest, WriterAttachAbandonsHalfDoneWrite) {
  useKey(kSmall);
  MemRing first(1);
  const char data[8] = {};
  // Passing true and −1L leaves the write claimed but unfinished, so the start and complete
  // counters differ.
  ASSERT_EQ(first.write(data, sizeof data, true, -1L), 8);
  ASSERT_NE(first.getMemRing()->idx_wr_start, first.getMemRing()->idxcnt_wr_complete);
  MemRing second(1);
  ASSERT_EQ(second.attach(), 0);
  // A new writer's attach drops the unfinished write, setting the start back to the completed
  // count and the offset to 0.
  EXPECT_EQ(second.getMemRing()->idx_wr_start, second.getMemRing()->idxcnt_wr_complete);
  EXPECT_EQ(second.getMemRing()->offset, 0);
}

TEST_F(RingTest, AccessModeOfNewRing) {
  struct Case {
    const char* name;
    const char* value;  // null: unset
    unsigned mode;
  };
  // The default is 0660 when MRING_MODE is unset or empty, and a value without a leading zero is
  // still read as octal. The unset case comes first, before any case has set the variable.
  const Case cases[] = {
      {"unset", nullptr, 0660},         {"empty", "", 0660}, {"open", "0666", 0666}, {"owner", "0600", 0600},
      {"no_leading_zero", "660", 0660},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const unsigned key = useKey(kSmall);
    if (c.value) ::setenv("MRING_MODE", c.value, 1);
    MemRing ring;
    ASSERT_EQ(ring.attach(), 0);
    struct shmid_ds shm;
    ASSERT_EQ(::shmctl(::shmget(static_cast<key_t>(key), 0, 0), IPC_STAT, &shm), 0);
    // The mode applies to the segment and to the semaphore set alike.
    EXPECT_EQ(shm.shm_perm.mode & 0777, c.mode);
    struct semid_ds sem;
    ASSERT_EQ(::semctl(::semget(static_cast<key_t>(key), 0, 0), 0, IPC_STAT, &sem), 0);
    EXPECT_EQ(sem.sem_perm.mode & 0777, c.mode);
    // The ring is removed so the next case creates it again under its own mode.
    RingRemoval::remove(key);
  }
}

TEST_F(RingTest, BadAccessModeRefusedBeforeCreating) {
  // Refused values: non-octal text, a trailing or leading character, a sign, a bit above 0777, and
  // also 0770 and 0066.
  const char* bad[] = {"abc", "0660x", "0770", "0066", "01666", "-0660", " 0660"};
  const unsigned key = useKey(kSmall);
  for (const char* value : bad) {
    SCOPED_TRACE(value);
    ::setenv("MRING_MODE", value, 1);
    MemRing ring;
    ::testing::internal::CaptureStderr();
    // Refusal comes before any IPC object exists: attach returns 1, prints the message, creates no
    // segment, and the object stays unattached, so write returns −1.
    EXPECT_EQ(ring.attach(), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              std::string("MRING_MODE: invalid access mode: ") + value + "\n");
    EXPECT_FALSE(ringtest::segmentExists(key));
    EXPECT_EQ(ring.getMemRing(), reinterpret_cast<MemRing_Header*>(-1));
    EXPECT_EQ(ring.write("x", 1), -1);
  }
}

TEST_F(RingTest, JoiningKeepsTheRingsMode) {
  const unsigned key = useKey(kSmall);
  ::setenv("MRING_MODE", "0600", 1);
  MemRing creator;
  ASSERT_EQ(creator.attach(), 0);
  ::setenv("MRING_MODE", "0666", 1);
  MemRing joiner;
  ASSERT_EQ(joiner.attach(), 0);
  struct shmid_ds shm;
  ASSERT_EQ(::shmctl(::shmget(static_cast<key_t>(key), 0, 0), IPC_STAT, &shm), 0);
  EXPECT_EQ(shm.shm_perm.mode & 0777, 0600u);
}

TEST_F(RingTest, OtherAccountsNeedTheMode) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to become another account";
  auto attachAs = [this] {
    ringtest::Child& c = children->spawn([](int out) {
      ::dup2(out, 2);  // messages come back over the pipe
      // The child drops its supplementary groups, then its group and user to 65534. The code 90
      // marks a failed drop, set apart from attach's own codes.
      if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) return 90;
      MemRing ring;
      return ring.attach();
    });
    const int code = Children::wait(c);
    std::string text;
    char buf[256];
    ssize_t n;
    while ((n = ::read(c.fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
    return std::make_pair(code, text);
  };
  const unsigned key = useKey(kSmall);
  {
    // The ring outlives this object, which is destroyed at the closing brace before the child
    // attaches.
    MemRing creator;
    ASSERT_EQ(creator.attach(), 0);
  }
  const auto refused = attachAs();
  EXPECT_EQ(refused.first, 1);
  // Under the default 0660, another account is refused at shmget and attach returns 1.
  EXPECT_EQ(refused.second.rfind("shmget: ", 0), 0u) << refused.second;

  // The ring is removed and made again under 0666, which lets that account attach.
  RingRemoval::remove(key);
  ::setenv("MRING_MODE", "0666", 1);
  {
    MemRing creator;
    ASSERT_EQ(creator.attach(), 0);
  }
  EXPECT_EQ(attachAs().first, 0);
}

TEST_F(RingTest, PrivateKeyLivesWithItsProcess) {
  if (!ringtest::privateNamespace()) GTEST_SKIP() << "needs a private IPC namespace";
  struct shm_info info;
  auto segments = [&info] {
    return ::shmctl(0, SHM_INFO, reinterpret_cast<struct shmid_ds*>(&info)) < 0 ? -1 : info.used_ids;
  };
  const int before = segments();  // removed but still mapped ones count too
  ASSERT_GE(before, 0);
  ::setenv("MRING_KEY", "0", 1);
  ringtest::Child& c = children->spawn([&](int out) {
    MemRing ring(1);
    ringtest::send(out, ring.attach());
    ringtest::send(out, ring.write("abc", 3));
    ringtest::send(out, segments());
    return 0;
  });
  const std::vector<int64_t> r = Children::results(c);
  EXPECT_EQ(Children::wait(c), 0);
  EXPECT_EQ(r, (std::vector<int64_t>{0, 3, before + 1}));
  EXPECT_EQ(segments(), before);
}

namespace {

// How far a creator got before it was killed.
enum class Left { kNeverAttached, kHeaderHalfWritten, kNoSemaphoreSet, kSetWithoutId };

// Writes what a creator of kSmall writes, the completing word last.
void writeHeader(MemRing_Header* h, bool complete, int semSetId) {
  h->semSetId = semSetId;
  h->bufs_num = 4;
  h->buf_sz_MB = 2;
  h->buf_sz_bytes = 2 * 1048576;
  h->grpsNum = 2;
  h->grpsSiz_pages = 2;
  h->largest_zero_offset = 4;
  // A release store, so the fields above are visible to any acquiring load that sees it set. With
  // complete false, it is never written.
  if (complete) __atomic_store_n(&h->bufs_largest_multiple, 0xFFFFFFFCU, __ATOMIC_RELEASE);
}

// A segment of kSmall under `key` as a creator leaves it at `stage`; nothing
// stays attached. Returns its id.
int leftSegment(unsigned key, Left stage) {
  // IPC_EXCL makes this fail if a segment already exists under the key. kNeverAttached stops at
  // creation, leaving the segment all zero.
  const int shm = ::shmget(static_cast<key_t>(key), MemRing::paramsToSize(4, 2, 2, 2), IPC_CREAT | IPC_EXCL | 0660);
  if (shm < 0 || stage == Left::kNeverAttached) return shm;
  void* at = ::shmat(shm, nullptr, 0);
  if (at == reinterpret_cast<void*>(-1)) return -1;
  // The header is completed for every stage past kHeaderHalfWritten, but semSetId stays −1 in all
  // of them.
  writeHeader(static_cast<MemRing_Header*>(at), stage != Left::kHeaderHalfWritten, -1);
  // kSetWithoutId also makes the two-semaphore set; its values are left at 0 and its id appears
  // nowhere in the header.
  if (stage == Left::kSetWithoutId) ::semget(static_cast<key_t>(key), 2, IPC_CREAT | 0660);  // values 0
  ::shmdt(at);
  return shm;
}

int segmentId(unsigned key) { return ::shmget(static_cast<key_t>(key), 0, 0); }

}  // namespace

// A creator killed while it made the ring leaves a header never completed and
// nothing attached: the next attach waits as for a live creator, then removes
// the segment and makes the ring afresh.
TEST_F(RingTest, SegmentLeftByADeadCreatorIsMadeAfresh) {
  struct Case {
    const char* name;
    Left stage;
  };
  const Case cases[] = {{"never_attached", Left::kNeverAttached},
                        {"header_half_written", Left::kHeaderHalfWritten},
                        {"no_semaphore_set", Left::kNoSemaphoreSet},
                        {"set_made_but_not_recorded", Left::kSetWithoutId}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const unsigned key = useKey(kSmall);
    const int left = leftSegment(key, c.stage);
    ASSERT_GE(left, 0);
    MemRing ring;
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_EQ(ring.attach(), 0);
    // The attach waits at least 900 ms before it treats the segment as left by a dead creator.
    EXPECT_GE(ringtest::msSince(t0), 900) << "a live creator would have been waited for";
    // The left segment is removed and a new one is made, under a new id.
    EXPECT_NE(segmentId(key), left);
    const MemRing_Header* h = ring.getMemRing();
    EXPECT_EQ(h->bufs_largest_multiple, 0xFFFFFFFCu);
    EXPECT_EQ(h->semSetId, ::semget(static_cast<key_t>(key), 0, 0));
    EXPECT_EQ(ringtest::semValue(key, 0), 1);
    EXPECT_EQ(ringtest::semValue(key, 1), 1);

    // A fresh writer and reader pass one value through the new ring to show that it works.
    MemRing writer(1), reader;
    const uint64_t seq = 7;
    uint64_t got = 0;
    ASSERT_EQ(writer.write(&seq, sizeof seq), 8);
    EXPECT_EQ(reader.read_grp(&got, sizeof got, 0, false, 0), 8);
    EXPECT_EQ(got, seq);
    RingRemoval::remove(key);
  }
}

// A process attached to the segment may still be completing the header: it is
// waited for as before, and the segment is never removed under it.
TEST_F(RingTest, HeaderBeingCompletedIsWaitedFor) {
  const unsigned key = useKey(kSmall);
  const int left = leftSegment(key, Left::kNeverAttached);
  ASSERT_GE(left, 0);
  // This attachment keeps the segment in use, so attach must not remove it.
  void* held = ::shmat(left, nullptr, 0);
  ASSERT_NE(held, reinterpret_cast<void*>(-1));
  {
    MemRing ring;
    const auto t0 = std::chrono::steady_clock::now();
    ::testing::internal::CaptureStderr();
    // After the wait, the attach gives up with 1 and a message, leaves the segment in place and
    // stays unattached.
    EXPECT_EQ(ring.attach(), 1);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("has no complete header"), std::string::npos);
    EXPECT_GE(ringtest::msSince(t0), 900);
    EXPECT_EQ(ring.getMemRing(), reinterpret_cast<MemRing_Header*>(-1));
    EXPECT_EQ(segmentId(key), left);
  }

  // The holder completes the header during the wait: the attach joins it.
  ringtest::Child& creator = children->spawn([key, left](int out) {
    void* at = ::shmat(left, nullptr, 0);
    if (at == reinterpret_cast<void*>(-1)) return 2;
    // The child reports once it is attached, so the parent can drop its own attachment without the
    // segment ever being unused.
    ringtest::send(out, 1);
    ::usleep(300000);
    // The header is completed about 300 ms in, inside the attach's wait.
    const int sem = ::semget(static_cast<key_t>(key), 2, IPC_CREAT | 0660);
    // Both semaphores are set to 1 before the header names the set.
    if (sem < 0 || ::semctl(sem, 0, SETVAL, 1) != 0 || ::semctl(sem, 1, SETVAL, 1) != 0) return 3;
    writeHeader(static_cast<MemRing_Header*>(at), true, sem);
    ::pause();
    return 0;
  });
  ::shmdt(held);
  ASSERT_EQ(Children::next(creator), 1);
  MemRing ring;
  const auto t0 = std::chrono::steady_clock::now();
  ASSERT_EQ(ring.attach(), 0);
  // The attach waited for the completion and joined, rather than failing or remaking the segment.
  EXPECT_GE(ringtest::msSince(t0), 250);
  EXPECT_EQ(segmentId(key), left);
  EXPECT_EQ(ring.getMemRing()->semSetId, ::semget(static_cast<key_t>(key), 0, 0));
}

// Attaches that find the same left segment at once make one ring, all of them
// joining it.
TEST_F(RingTest, RacingAttachesOnALeftSegmentMakeOneRing) {
  const unsigned key = useKey(kSmall);
  const int left = leftSegment(key, Left::kHeaderHalfWritten);
  ASSERT_GE(left, 0);
  int go[2];
  ASSERT_EQ(::pipe(go), 0);
  std::vector<ringtest::Child*> racers;
  for (int i = 0; i < 8; ++i) {
    racers.push_back(&children->spawn([&go, key](int out) {
      char c;
      if (::read(go[0], &c, 1) != 1) return 2;
      MemRing ring;
      ringtest::send(out, ring.attach());
      ringtest::send(out, segmentId(key));
      return 0;
    }));
  }
  // Eight children block on one pipe, and this single write of eight bytes releases them together.
  ASSERT_EQ(::write(go[1], "gggggggg", 8), 8);
  ::close(go[0]);
  ::close(go[1]);
  std::set<pid_t> pids;
  for (ringtest::Child* r : racers) {
    pids.insert(r->pid);
    const std::vector<int64_t> got = Children::results(*r);
    EXPECT_EQ(Children::wait(*r), 0);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], 0);
    // Each racer attached and saw the same segment id that the parent sees afterwards.
    EXPECT_EQ(got[1], segmentId(key));
  }
  EXPECT_NE(segmentId(key), left);
  struct shmid_ds ds;
  ASSERT_EQ(::shmctl(segmentId(key), IPC_STAT, &ds), 0);
  // Exactly one of the racers created the new segment.
  EXPECT_EQ(pids.count(ds.shm_cpid), 1u);
  EXPECT_EQ(ringtest::semValue(key, 0), 1);
  EXPECT_EQ(ringtest::semValue(key, 1), 1);
}

TEST_F(RingTest, StaleSetTooSmallFailsAndRemovesSegment) {
  const unsigned key = useKey(kSmall);
  // A stale set of one semaphore under the key is too small for the ring's two.
  ASSERT_GE(::semget(static_cast<key_t>(key), 1, IPC_CREAT | 0660), 0);
  MemRing ring;
  ::testing::internal::CaptureStderr();
  // Attach fails with 1 and a semget message, and it removes the segment it had created.
  EXPECT_EQ(ring.attach(), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr().rfind("semget: ", 0), 0u);
  EXPECT_FALSE(ringtest::segmentExists(key));
  EXPECT_EQ(ring.getMemRing(), reinterpret_cast<MemRing_Header*>(-1));
}

TEST_F(RingTest, StaleSetGetsRingModeAndOnes) {
  const unsigned key = useKey(kSmall);
  const int stale = ::semget(static_cast<key_t>(key), 2, IPC_CREAT | 0666);
  ASSERT_GE(stale, 0);
  ASSERT_EQ(::semctl(stale, 0, SETVAL, 1), 0);
  ASSERT_EQ(::semctl(stale, 1, SETVAL, 5), 0);
  MemRing ring;
  ASSERT_EQ(ring.attach(), 0);
  // The existing two-semaphore set is taken over by its id: both values are reset to 1 and its
  // mode becomes the ring's 0660.
  EXPECT_EQ(ring.getMemRing()->semSetId, stale);
  EXPECT_EQ(ringtest::semValue(key, 0), 1);
  EXPECT_EQ(ringtest::semValue(key, 1), 1);
  struct semid_ds sem;
  ASSERT_EQ(::semctl(stale, 0, IPC_STAT, &sem), 0);
  EXPECT_EQ(sem.sem_perm.mode & 0777, 0660u);
}
