// Reading an in-memory raw event file of simulated events: one event view
// re-pointed at each event finds trigger and tail, walks every data block
// and microblock and checks the checksums; measured against a plain pass
// summing the same words, in the same run.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "EventSimulation.h"
#include "RawRecords/RawDataBlock.h"
#include "RawRecords/RawEvent.h"
#include "RawRecords/RawMicroBlock.h"
#include "RawRecords/RawMicroSlice.h"
#include "bench/BusyEventPlan.h"

namespace {

using namespace rawrecords;

const eventsim::EventFile& eventFile() {
  static const eventsim::EventFile file = eventsim::simulate(busyEventPlan());
  return file;
}

void setBytes(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 4 *
                          static_cast<int64_t>(eventFile().words.size()));
}

// The baseline: every word of the file read once.
void BM_PlainSum(benchmark::State& state) {
  const eventsim::Words& words = eventFile().words;
  for (auto _ : state) {
    uint64_t sum = 0;
    for (uint32_t w : words) sum += w;
    benchmark::DoNotOptimize(sum);
  }
  setBytes(state);
}

// Event view over each event: trigger, tail, every block and microblock,
// the event's and each block's checksum.
void BM_EventWalk(benchmark::State& state) {
  const eventsim::Words& words = eventFile().words;
  RawEvent event(words.data(), 1);
  for (auto _ : state) {
    uint64_t found = 0;
    for (std::size_t at = 0; at < words.size(); at += event.getEventSize()) {
      event.setBufferSource(words.data() + at);
      found += (event.getTrigger() != nullptr) + (event.getTail() != nullptr);
      found += event.calculateCheckSum(0) == 0;
      for (uint32_t b = 0; event.setFloatingDataBlock(b); ++b) {
        const RawDataBlock* block = event.getFloatingDataBlock();
        found += block->calculateCheckSum(0) == 0;
        for (uint32_t m = 0; block->setFloatingMicroBlock(m); ++m)
          found += block->getFloatingMicroBlock()->sizeofdata();
      }
    }
    benchmark::DoNotOptimize(found);
  }
  setBytes(state);
}

// Down to every nanoslice; counts hits per second.
void BM_EventWalkToHits(benchmark::State& state) {
  const eventsim::Words& words = eventFile().words;
  RawEvent event(words.data(), 1);
  int64_t hits = 0;
  for (auto _ : state) {
    for (std::size_t at = 0; at < words.size(); at += event.getEventSize()) {
      event.setBufferSource(words.data() + at);
      for (uint32_t b = 0; event.setFloatingDataBlock(b); ++b) {
        const RawDataBlock* block = event.getFloatingDataBlock();
        for (uint32_t m = 0; block->setFloatingMicroBlock(m); ++m) {
          const RawMicroSlice* micro = block->getFloatingMicroBlock()->getMicroSlice();
          uint64_t sum = 0;
          for (uint32_t k = 0; micro->setFloatingNanoSlice(k); ++k, ++hits)
            sum += micro->getFloatingNanoSlice()->getPulseHeight();
          benchmark::DoNotOptimize(sum);
        }
      }
    }
  }
  state.SetItemsProcessed(hits);
}

}  // namespace

BENCHMARK(BM_PlainSum);
BENCHMARK(BM_EventWalk);
BENCHMARK(BM_EventWalkToHits);
