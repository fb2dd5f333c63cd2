// Milliblocks through the ring: getMilliBlock beside the copy-out read_grp of
// the same buffer, both written and read back in one process.
#include <benchmark/benchmark.h>
#include <sys/ipc.h>
#include <sys/sem.h>
#include <sys/shm.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "MemRing/MemRing.h"
#include "bench/RingKeyForRun.h"
#include "MilliRing/MilliRing.h"
#include "examples/SimulatedMilliBlock.h"
#include "examples/SimulatedMilliSlice.h"

namespace {

const size_t kMiB = 1048576;
// 4 buffers of 1 MiB, one group, a slot of its own in bits 28-31.
const unsigned kKey = 0xC0010003;

const RingKeyForRun ringKey(kKey);

// A milliblock of simulated millislices of `microSlices` microslices each,
// filling most of a 1 MiB buffer.
std::vector<uint8_t> milliBlock(uint32_t microSlices) {
  std::vector<rawrecords::RawMilliSlice> slices;
  size_t bytes = 64;
  for (uint32_t t = 0;; t += 1000) {
    rawrecords::RawMilliSlice milli(65536, 0);
    buildSimulatedMilliSlice(milli, t, microSlices);
    if (bytes + 4 * size_t{milli.sizeofdata()} > kMiB) break;
    bytes += 4 * size_t{milli.sizeofdata()};
    slices.push_back(milli);
  }
  return packMilliBlock(1, 0, 1000, 0, slices);
}

// Argument: microslices per millislice (4: about 2 KiB per millislice).
void BM_MilliRingGetMilliBlock(benchmark::State& state) {
  const std::vector<uint8_t> block = milliBlock(static_cast<uint32_t>(state.range(0)));
  MemRing writer(1, 0);
  MilliRing reader;
  rawrecords::RawMilliBlock out;
  for (auto _ : state) {
    writer.write(block.data(), block.size());
    if (!reader.getMilliBlock(1000000, out)) {
      state.SkipWithError("no milliblock");
      break;
    }
    benchmark::DoNotOptimize(out.slices.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * block.size()));
  state.counters["slices"] = static_cast<double>(out.slices.size());
}
BENCHMARK(BM_MilliRingGetMilliBlock)->Arg(4)->Arg(64);

// Baseline: the same buffer copied out with read_grp.
void BM_MilliRingReadGrpBaseline(benchmark::State& state) {
  const std::vector<uint8_t> block = milliBlock(static_cast<uint32_t>(state.range(0)));
  MemRing writer(1, 0), reader(0, 0);
  std::vector<uint8_t> dst(kMiB);
  for (auto _ : state) {
    writer.write(block.data(), block.size());
    const long n = reader.read_grp(dst.data(), dst.size(), 1000, false, 0);
    if (n != static_cast<long>(block.size())) {
      state.SkipWithError("read_grp failed");
      break;
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * block.size()));
}
BENCHMARK(BM_MilliRingReadGrpBaseline)->Arg(4)->Arg(64);

}  // namespace

BENCHMARK_MAIN();
