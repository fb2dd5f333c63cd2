// Shared counters that a faulty or hostile member wrote: readers return their
// error code instead of looping.
#include "RingFixture.h"

using ringtest::Children;
using ringtest::RingTest;

namespace {

// 4 buffers of 1 MiB, one reader group.
const unsigned kOneGroup = 0x00010003;
// The counter modulus for 4 buffers; valid counters stay below it.
const MemRingCnt kModulus = 0xFFFFFFFC;

MemRing_Rdr& groupRecord(MemRing& ring, int g) {
  // The group records are taken to start 12288 bytes past the header.
  return reinterpret_cast<MemRing_Rdr*>(reinterpret_cast<char*>(ring.getMemRing()) + 12288)[g];
}

// One way of corrupting the shared counters after a valid write.
struct Damage {
  const char* name;
  void (*apply)(MemRing& ring);
  bool groupOnly;  // the private reader's own record is untouched
};

// Each entry puts a counter at or past the modulus. The last two touch only group 0's record, so
// they are run only with the group operations.
const Damage kDamages[] = {
    {"writer_counters_all_ones",
     [](MemRing& r) { r.getMemRing()->idx_wr_start = r.getMemRing()->idxcnt_wr_complete = 0xFFFFFFFF; }, false},
    {"completed_at_the_modulus", [](MemRing& r) { r.getMemRing()->idxcnt_wr_complete = kModulus; }, false},
    {"claimed_past_the_modulus", [](MemRing& r) { r.getMemRing()->idx_wr_start = kModulus + 1; }, false},
    {"group_record_all_ones",
     [](MemRing& r) { groupRecord(r, 0).idx_rd_start = groupRecord(r, 0).idxcnt_rd_complete = 0xFFFFFFFF; }, true},
    {"group_read_in_progress_past_the_modulus", [](MemRing& r) { groupRecord(r, 0).idx_rd_start = kModulus + 2; },
     true},
};

// One reader call, reporting the value the call returns.
struct Operation {
  const char* name;
  int64_t (*run)(MemRing& reader);
  bool group;
};

const Operation kOperations[] = {
    {"read",
     [](MemRing& r) -> int64_t {
       char buf[64];
       unsigned ovrwt = 0;
       return r.read(buf, sizeof buf, ovrwt, 0);
     },
     false},
    {"read_without_deadline",
     [](MemRing& r) -> int64_t {
       char buf[64];
       unsigned ovrwt = 0;
       return r.read(buf, sizeof buf, ovrwt, -1);
     },
     false},
    {"read_grp",
     [](MemRing& r) -> int64_t {
       char buf[64];
       MemRing_Info info;
       return r.read_grp(buf, sizeof buf, info, 100, false, 0);
     },
     true},
    {"read_grp_start",
     [](MemRing& r) -> int64_t {
       MemRing_Info info;
       return r.read_grp_start(info, 100, 0);
     },
     true},
    {"start_read",
     [](MemRing& r) -> int64_t {
       // The pointer starts non-null so that clearing it on failure can be seen; a pointer left
       // uncleared shows as 1000 plus the result.
       MemRing_BufMetadata* data = reinterpret_cast<MemRing_BufMetadata*>(&r);
       unsigned missed = 0, cushion = 0;
       const int got = r.start_read(&data, missed, cushion, 1000);
       return data == nullptr ? got : 1000 + got;  // the pointer is cleared on failure
     },
     true},
};

}  // namespace

// Each operation runs in a child that the alarm ends should it loop.
TEST_F(RingTest, CountersPastTheirModulusAreDamage) {
  for (const Damage& d : kDamages) {
    for (const Operation& op : kOperations) {
      if (d.groupOnly && !op.group) continue;
      SCOPED_TRACE(std::string(d.name) + " " + op.name);
      const unsigned key = useKey(kOneGroup);
      MemRing writer(1);
      const uint64_t seq = 1;
      ASSERT_EQ(writer.write(&seq, sizeof seq), 8);
      d.apply(writer);
      // If a call loops, the alarm ends the child before it sends anything, and the result check
      // fails.
      ringtest::Child& c = children->spawn([&op](int out) {
        ::alarm(5);
        MemRing reader(0, 0);
        ringtest::send(out, op.run(reader));
        return 0;
      });
      // Every kind of damage must make the call return −1.
      EXPECT_EQ(Children::results(c), std::vector<int64_t>{-1});
      EXPECT_EQ(Children::wait(c), 0);
      // Semaphore 0 must be back at 1 after the failed call.
      EXPECT_EQ(ringtest::semValue(key, 0), 1);
      RingRemoval::remove(key);
    }
  }
}
