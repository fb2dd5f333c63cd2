// Throughput of the two checksum engines over 1 KiB, 64 KiB and 4 MiB.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "RawRecords/QuorCheckSum.h"

namespace {

// Fills `bytes / 4` words from a generator seeded with 7, so every run checksums the same data.
// Every size used is a multiple of 4.
std::vector<uint32_t> randomWords(std::size_t bytes) {
  std::vector<uint32_t> words(bytes / 4);
  std::mt19937 gen(7);
  for (auto& w : words) w = gen();
  return words;
}

// The engine is a template argument, so each benchmark calls its checksum function directly.
template <uint32_t (*Engine)(const void*, std::size_t)>
void crcThroughput(benchmark::State& state) {
  const std::size_t bytes = static_cast<std::size_t>(state.range(0));
  const std::vector<uint32_t> data = randomWords(bytes);
  for (auto _ : state) benchmark::DoNotOptimize(Engine(data.data(), bytes));
  // Reporting iterations × bytes lets the framework print the throughput in bytes per second.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

void BM_CRC_Boost(benchmark::State& state) { crcThroughput<&rawrecords::QuorCheckSum::crcPortable>(state); }

void BM_CRC_Hardware(benchmark::State& state) {
  // Skips, rather than runs, when the processor lacks the hardware CRC instruction.
  if (!rawrecords::QuorCheckSum::hasHardwareCRC()) {
    state.SkipWithError("no SSE4.2 crc32 instruction on this processor");
    return;
  }
  crcThroughput<&rawrecords::QuorCheckSum::crcHardware>(state);
}

}  // namespace

// Each engine is run at 1 KiB, 64 KiB and 4 MiB.
BENCHMARK(BM_CRC_Boost)->Arg(1 << 10)->Arg(64 << 10)->Arg(4 << 20);
BENCHMARK(BM_CRC_Hardware)->Arg(1 << 10)->Arg(64 << 10)->Arg(4 << 20);
