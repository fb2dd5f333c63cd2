// Ring throughput and hand-off latency, beside memcpy of the same size.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/sem.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "MemRing/MemRing.h"
#include "bench/RingKeyForRun.h"

namespace {

const size_t kMiB = 1048576;
// 4 buffers of 1 MiB, one group, a slot of its own in bits 28-31.
const unsigned kKey = 0xB0010003;

const RingKeyForRun ringKey(kKey);

int64_t monotonicNs() {
  struct timespec ts;
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t{ts.tv_sec} * 1000000000 + ts.tv_nsec;
}

// Ends a forked child on every way out.
struct ChildGuard {
  pid_t pid;
  ~ChildGuard() {
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }
};

void BM_Memcpy1MiB(benchmark::State& state) {
  std::vector<char> src(kMiB, 'a'), dst(kMiB);
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), kMiB);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kMiB));
}
BENCHMARK(BM_Memcpy1MiB);

// Write, then use the buffer in place: one pass over its words.
void BM_RingInPlace1MiB(benchmark::State& state) {
  MemRing writer(1), reader;
  std::vector<uint64_t> src(kMiB / 8, 7);
  for (auto _ : state) {
    writer.write(src.data(), kMiB);
    MemRing_Info info;
    const long n = reader.read_grp_start(info, 0, 0);
    const uint64_t* words = reinterpret_cast<const uint64_t*>(info.data_ptr);
    uint64_t a = 0, b = 0, c = 0, d = 0;  // four sums keep the loads in flight
    for (long i = 0; i + 4 <= n / 8; i += 4) {
      a += words[i];
      b += words[i + 1];
      c += words[i + 2];
      d += words[i + 3];
    }
    benchmark::DoNotOptimize(a + b + c + d);
    unsigned ovrwt = 0;
    reader.read_grp_check(ovrwt, 0);
    reader.read_grp_close(ovrwt, false, 0);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kMiB));
}
BENCHMARK(BM_RingInPlace1MiB);

// Write, then copy out: two copies.
void BM_RingCopyOut1MiB(benchmark::State& state) {
  MemRing writer(1), reader;
  std::vector<char> src(kMiB, 'b'), dst(kMiB);
  for (auto _ : state) {
    writer.write(src.data(), kMiB);
    benchmark::DoNotOptimize(reader.read_grp(dst.data(), kMiB, 0, false, 0));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kMiB));
}
BENCHMARK(BM_RingCopyOut1MiB);

// A child writes 1 MiB buffers as fast as it can; the parent reads in a group.
void BM_TwoProcesses1MiB(benchmark::State& state) {
  MemRing reader;
  if (reader.attach() != 0) {
    state.SkipWithError("attach failed");
    return;
  }
  unsigned missedBefore = 0, unused = 0;
  reader.get_grp_missed(missedBefore, unused, 0);
  ChildGuard child{::fork()};
  if (child.pid == 0) {
    ::alarm(60);
    MemRing writer(1);
    std::vector<char> src(kMiB, 'c');
    for (;;) writer.write(src.data(), kMiB);
  }
  std::vector<char> dst(kMiB);
  int64_t delivered = 0;
  for (auto _ : state) {
    const long n = reader.read_grp(dst.data(), kMiB, 1000, false, 0);
    if (n > 0) delivered += n;
  }
  unsigned missed = 0;
  reader.get_grp_missed(missed, unused, 0);
  const double lost = missed - missedBefore;
  const double taken = static_cast<double>(delivered) / kMiB;
  state.SetBytesProcessed(delivered);
  state.counters["lost_share"] = lost + taken > 0 ? lost / (lost + taken) : 0;
}
BENCHMARK(BM_TwoProcesses1MiB)->UseRealTime();

// Write 64 bytes, read them back in the same process.
void BM_HandOff64(benchmark::State& state) {
  MemRing writer(1), reader;
  char src[64] = {}, dst[64];
  for (auto _ : state) {
    writer.write(src, sizeof src);
    benchmark::DoNotOptimize(reader.read_grp(dst, sizeof dst, 0, false, 0));
  }
}
BENCHMARK(BM_HandOff64);

// From write in this process to read_grp returning in a child: the readers'
// 5 ms poll dominates.
void BM_HandOffAcrossProcesses64(benchmark::State& state) {
  int fds[2];
  if (::pipe(fds) != 0) {
    state.SkipWithError("pipe failed");
    return;
  }
  MemRing writer(1);
  writer.attach();
  ChildGuard child{::fork()};
  if (child.pid == 0) {
    ::alarm(60);
    ::close(fds[0]);
    MemRing reader;
    std::vector<char> dst(kMiB);  // takes whatever an earlier run left
    for (;;) {
      if (reader.read_grp(dst.data(), dst.size(), -1, false, 0) != sizeof(int64_t)) continue;
      int64_t sent = 0;
      std::memcpy(&sent, dst.data(), sizeof sent);
      const int64_t latency = monotonicNs() - sent;
      if (::write(fds[1], &latency, sizeof latency) != sizeof latency) ::_exit(1);
    }
  }
  ::close(fds[1]);
  std::vector<double> us;
  for (auto _ : state) {
    const int64_t now = monotonicNs();
    writer.write(&now, sizeof now);
    int64_t latency = 0;
    if (::read(fds[0], &latency, sizeof latency) != sizeof latency) {
      state.SkipWithError("reader ended");
      break;
    }
    us.push_back(latency / 1000.0);
  }
  ::close(fds[0]);
  if (us.empty()) return;
  std::sort(us.begin(), us.end());
  state.counters["median_us"] = us[us.size() / 2];
  state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
}
BENCHMARK(BM_HandOffAcrossProcesses64)->Iterations(100)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
