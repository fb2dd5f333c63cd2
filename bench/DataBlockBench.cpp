// Walking the microblocks of a data block with its one floating view and
// checking its checksum, against a plain pass summing the same words.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "RawRecords/RawDataBlock.h"
#include "RawRecords/RawMicroSlice.h"
#include "RawRecords/RawMilliSlice.h"

namespace {

const uint32_t kMicroBlocks = 64;

// A closed block of 64 microblocks built in place from simulated microslices.
std::vector<uint32_t> simulatedBlock(float probability) {
  rawrecords::RawMilliSlice milli(9, 0);
  milli.setGlobalDCMID(0x2A05);
  rawrecords::RawDataBlock block(rawrecords::DEFAULT_DATABLOCK_SIZE, 0, 2);
  for (uint32_t i = 0; i < kMicroBlocks; ++i) {
    rawrecords::RawMicroSlice micro(rawrecords::rawmicro::DEFAULT_MICROSLICE_SIZE, false, 1);
    micro.setHitProbability(probability);
    micro.generate(0);
    micro.setTime(1000 + 50 * i);
    block.addMicroBlock(milli.getBuffer(), micro.getBuffer(), 1, true);
  }
  block.close(true);
  const uint32_t* words = static_cast<const uint32_t*>(block.getBuffer());
  return std::vector<uint32_t>(words, words + block.sizeofdata());
}

float probabilityOf(const benchmark::State& state) { return static_cast<float>(state.range(0)) / 100.0f; }

// Lays a view, walks every microblock and checks the checksum.
void BM_DataBlockWalkAndCheck(benchmark::State& state) {
  const std::vector<uint32_t> words = simulatedBlock(probabilityOf(state));
  rawrecords::RawDataBlock view(words.data(), rawrecords::rawrawrecord::RAWRECORD_UNKNOWN_VERSION, 0);
  for (auto _ : state) {
    view.setBufferSource(words.data());
    uint32_t walked = 0;
    while (view.setFloatingMicroBlock(walked)) {
      benchmark::DoNotOptimize(view.getFloatingMicroBlock());
      ++walked;
    }
    if (walked != kMicroBlocks || view.calculateCheckSum(0) != 0) state.SkipWithError("walk or checksum failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 4 * words.size());
}

// The baseline: one plain pass over the same words.
void BM_DataBlockPlainSum(benchmark::State& state) {
  const std::vector<uint32_t> words = simulatedBlock(probabilityOf(state));
  for (auto _ : state) {
    uint64_t sum = 0;
    for (uint32_t w : words) sum += w;
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 4 * words.size());
}

}  // namespace

BENCHMARK(BM_DataBlockWalkAndCheck)->Arg(2)->Arg(10);
BENCHMARK(BM_DataBlockPlainSum)->Arg(2)->Arg(10);
