// Walking the hits of a microslice with one re-pointed nanoslice view.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "RawRecords/RawNanoSlice.h"

namespace {

// 64 boards x 32 pixels of hits of one version, packed end to end.
void BM_NanoSliceWalk(benchmark::State& state) {
  const rawrecords::version_t version = static_cast<rawrecords::version_t>(state.range(0));
  const rawrecords::RawNanoSlice prototype(version);
  const uint32_t size = prototype.sizeofdata();
  const uint32_t hits = 64 * 32;
  std::vector<uint32_t> words(static_cast<std::size_t>(hits) * size);
  for (uint32_t i = 0; i < hits; ++i) prototype.writeData(&words[static_cast<std::size_t>(i) * size]);

  rawrecords::RawNanoSlice view(words.data(), rawrecords::rawrawrecord::RAWRECORD_UNKNOWN_VERSION);
  for (auto _ : state) {
    uint64_t sum = 0;
    for (uint32_t i = 0; i < hits; ++i) {
      view.setBufferSource(&words[static_cast<std::size_t>(i) * size]);
      sum += view.getPulseHeight() + view.getTimeStamp();
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * hits);
}

}  // namespace

BENCHMARK(BM_NanoSliceWalk)->Arg(0)->Arg(4);
