// The quality checker over the events of a simulated run held in memory, its
// lines sent to a stream that keeps nothing; measured against the walk alone
// (the same floating data-block, microblock and nanoslice moves, no tests,
// nothing printed), in the same run, as bytes of events per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <iostream>

#include "DataAudit/QualityCheck.h"
#include "RawRecords/RawDataBlock.h"
#include "RawRecords/RawEvent.h"
#include "RawRecords/RawMicroBlock.h"
#include "RawRecords/RawMicroSlice.h"
#include "bench/BusyEventPlan.h"
#include "examples/NullStream.h"
#include "examples/SimulatedRun.h"
#include "examples/StreamRedirect.h"

namespace {

using namespace rawrecords;

const simulated::RunFile& runFile() {
  static const simulated::RunFile file = simulated::simulatedRun(busyEventPlan());
  return file;
}

const uint32_t* eventAt(long at) { return runFile().words.data() + at / 4; }

// The checker's moves alone: every data block, microblock and nanoslice of
// every event; returns the nanoslices reached.
uint64_t walkRun(RawEvent& event) {
  uint64_t reached = 0;
  for (long at : runFile().events) {
    event.setBufferSource(eventAt(at));
    const uint32_t blocks = event.getDataBlockNumber();
    for (uint32_t i = 0; i < blocks && event.setFloatingDataBlock(i); ++i) {
      const RawDataBlock* block = event.getFloatingDataBlock();
      const uint32_t microblocks = block->getNumMicroBlocks();
      for (uint32_t j = 0; j < microblocks && block->setFloatingMicroBlock(j); ++j) {
        const RawMicroSlice* micro = block->getFloatingMicroBlock()->getMicroSlice();
        const uint32_t nanos = micro->getNumNanoSlices();
        for (uint32_t k = 0; k < nanos && micro->setFloatingNanoSlice(k); ++k) ++reached;
      }
    }
  }
  return reached;
}

// Bytes of events per second, and nanoslices (one printed line each in the
// check) per second.
void setRates(benchmark::State& state) {
  static const uint64_t nanoSlices = [] {
    RawEvent event(eventAt(runFile().events.front()), 1);
    return walkRun(event);
  }();
  int64_t bytes = 0;
  for (long at : runFile().events) bytes += 4 * static_cast<int64_t>(eventAt(at)[1]);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(nanoSlices));
}

// The public check of every event.
void BM_CheckEvent(benchmark::State& state) {
  daqqc::QualityCheck qc;
  RawEvent event(eventAt(runFile().events.front()), 1);
  NullStream discard;
  const StreamRedirect quiet(std::cout, discard.rdbuf());
  for (auto _ : state) {
    bool ok = true;
    for (long at : runFile().events) {
      event.setBufferSource(eventAt(at));
      ok = qc.checkEvent(event) && ok;
    }
    if (!ok) {
      state.SkipWithError("a simulated event failed the check");
      return;
    }
  }
  setRates(state);
}

void BM_WalkAlone(benchmark::State& state) {
  RawEvent event(eventAt(runFile().events.front()), 1);
  for (auto _ : state) benchmark::DoNotOptimize(walkRun(event));
  setRates(state);
}

}  // namespace

BENCHMARK(BM_CheckEvent);
BENCHMARK(BM_WalkAlone);
