// Channel-word conversions of the far, near and Kovra maps over every valid
// channel, against a plain array index of precomputed answers; and the display grid.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "ReadoutTopology/HardwareDisplay.h"
#include "ReadoutTopology/ReadoutTopology.h"
#include "ReadoutTopology/ReadoutTopologyOLD.h"

namespace {

namespace rt = readouttopology;

const int kToDaq = 0;      // offline word to DAQ word
const int kToOffline = 1;  // DAQ word to offline word
const uint32_t kMaxCells = 384;

// Cells of a valid plane of the detector, 0 for a plane without channels.
uint32_t cellsOf(int det, uint32_t plane) {
  switch (det) {
    case 2:
      return plane < 896 ? 384 : 0;
    case 1:
      if (plane < 192) return 96;
      if (plane > 213) return 0;
      return (plane & 1) ? 96 : 64;
    default:
      return rt::ReadoutTopologyOLD::getInstance()->getNumberOfChannelsInPlane(3, plane);
  }
}

// Dense index of a word's fields: plane x cells + cell for offline words;
// diblock, DCM, port and pixel packed for DAQ words.
uint32_t offlineIndex(uint32_t lchan) {
  const uint32_t plane = (lchan & rt::MASK_OFFLINE_PLANE) >> rt::SHIFT_OFFLINE_PLANE;
  return plane * kMaxCells + (lchan & rt::MASK_OFFLINE_CELL);
}
uint32_t daqIndex(uint32_t dchan) {
  const uint32_t diblock = (dchan & rt::MASK_DIBLOCK) >> rt::SHIFT_DIBLOCK;
  const uint32_t dcm = (dchan & rt::MASK_DCMID) >> rt::SHIFT_DCMID;
  const uint32_t port = (dchan & rt::MASK_DCMPORT) >> rt::SHIFT_DCMPORT;
  return ((diblock * 16 + dcm) * 64 + port) * 32 + (dchan & 31);
}

// Every valid word of one direction, in one fixed shuffled order, and the map's answers.
struct Workload {
  std::vector<uint32_t> inputs;
  std::vector<uint32_t> answers;  // indexed by the input's dense index
  uint32_t (*index)(uint32_t);
};

Workload makeWorkload(int det, int direction) {
  const rt::ReadoutTopology* map = rt::ReadoutTopology::getInstance(det);
  Workload w;
  w.index = direction == kToDaq ? offlineIndex : daqIndex;
  for (uint32_t plane = 0; plane < 1024; ++plane)
    for (uint32_t cell = 0; cell < cellsOf(det, plane); ++cell) {
      const uint32_t lchan = map->encodeLChan(det, plane, cell);
      w.inputs.push_back(direction == kToDaq ? lchan : map->encodeDChan(lchan));
    }
  std::mt19937 random(20261214);
  std::shuffle(w.inputs.begin(), w.inputs.end(), random);
  uint32_t size = 0;
  for (uint32_t in : w.inputs) size = std::max(size, w.index(in) + 1);
  w.answers.assign(size, 0);
  for (uint32_t in : w.inputs)
    w.answers[w.index(in)] = direction == kToDaq ? map->encodeDChan(in) : map->encodeLChan(in);
  return w;
}

void BM_Map(benchmark::State& state) {
  const int det = static_cast<int>(state.range(0));
  const int direction = static_cast<int>(state.range(1));
  const Workload w = makeWorkload(det, direction);
  const rt::ReadoutTopology* map = rt::ReadoutTopology::getInstance(det);
  for (auto _ : state) {
    uint32_t sum = 0;
    if (direction == kToDaq)
      for (uint32_t in : w.inputs) sum += map->encodeDChan(in);
    else
      for (uint32_t in : w.inputs) sum += map->encodeLChan(in);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(w.inputs.size()));
}

void BM_ArrayIndex(benchmark::State& state) {
  const Workload w = makeWorkload(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const uint32_t* answers = w.answers.data();
  const auto index = w.index;
  for (auto _ : state) {
    uint32_t sum = 0;
    if (index == offlineIndex)
      for (uint32_t in : w.inputs) sum += answers[offlineIndex(in)];
    else
      for (uint32_t in : w.inputs) sum += answers[daqIndex(in)];
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(w.inputs.size()));
}

void detectorArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"det", "toOffline"});
  for (int det : {2, 1, 3})
    for (int direction : {kToDaq, kToOffline}) b->Args({det, direction});
}

// Every address of the far detector's display, placed on the grid and back.
void BM_DisplayDAQToXY(benchmark::State& state) {
  rt::HardwareDisplay display;
  display.SetupDet(2);
  for (auto _ : state) {
    uint32_t sum = 0;
    for (uint32_t db = 1; db <= 14; ++db)
      for (uint32_t dcm = 1; dcm <= 12; ++dcm)
        for (uint32_t feb = 0; feb < 64; ++feb)
          for (uint32_t pix = 0; pix < 32; ++pix) {
            uint32_t ix, iy;
            display.DAQToXY(db, dcm, feb, pix, &ix, &iy);
            sum += ix + iy;
          }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 14 * 12 * 64 * 32);
}

void BM_DisplayXYToDAQ(benchmark::State& state) {
  rt::HardwareDisplay display;
  display.SetupDet(2);
  for (auto _ : state) {
    uint32_t sum = 0;
    for (uint32_t ix = 0; ix < display.fXmax; ++ix)
      for (uint32_t iy = 0; iy < display.fYmax; ++iy) {
        uint32_t db, dcm, feb, pix;
        display.XYToDAQ(&db, &dcm, &feb, &pix, ix, iy);
        sum += db + dcm + feb + pix;
      }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * display.fXmax * display.fYmax);
}

}  // namespace

BENCHMARK(BM_Map)->Apply(detectorArgs);
BENCHMARK(BM_ArrayIndex)->Apply(detectorArgs);
BENCHMARK(BM_DisplayDAQToXY);
BENCHMARK(BM_DisplayXYToDAQ);
