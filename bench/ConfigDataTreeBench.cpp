// Building a configuration data tree over a full pixel-threshold table
// against a plain load of the same rows, then the exact 3-key lookups of
// every key. Runs through scripts/with-db; skipped without a server.
#include <benchmark/benchmark.h>

#include <iostream>

#include "DbAccess/DAQConfig/ConfigDataTree.h"
#include "QuorDatabase/Table.h"
#include "bench/PixelThresholdsFixture.h"

namespace {

using dbutils::daqconfig::ConfigDataTree;

bool Ready(benchmark::State& state) {
  const std::string& failure = quorbench::PreparePixelThresholds();
  if (failure.empty()) return true;
  std::cerr << "configdatatree_bench skipped: " << failure << std::endl;
  state.SkipWithError(failure.c_str());
  return false;
}

// Baseline: a table of the definition, connected, loading the parent's rows.
void BM_PlainTableLoad(benchmark::State& state) {
  if (!Ready(state)) return;
  for (auto _ : state) {
    quor::database::Table table(quorbench::kPixelThresholdsDefinition);
    table.SetDetector("Kovra");
    table.SetValidityRange<long>("subsyscfgid", quorbench::kParentId);
    if (!table.LoadFromDB() || table.NRow() != quorbench::kPixelRows) {
      state.SkipWithError("plain load failed");
      return;
    }
    benchmark::DoNotOptimize(table.NRow());
  }
  state.SetItemsProcessed(state.iterations() * quorbench::kPixelRows);
}
BENCHMARK(BM_PlainTableLoad)->Unit(benchmark::kMillisecond);

// The tree over child (no rows) and parent, with automatic selectors.
void BM_TreeConstruction(benchmark::State& state) {
  if (!Ready(state)) return;
  for (auto _ : state) {
    ConfigDataTree tree(quorbench::kPixelThresholdsDefinition, {quorbench::kChildId, quorbench::kParentId});
    if (!tree.hasValidData()) {
      state.SkipWithError("tree invalid");
      return;
    }
    benchmark::DoNotOptimize(tree.getTableName());
  }
  state.SetItemsProcessed(state.iterations() * quorbench::kPixelRows);
}
BENCHMARK(BM_TreeConstruction)->Unit(benchmark::kMillisecond);

void BM_Exact3KeyLookups(benchmark::State& state) {
  if (!Ready(state)) return;
  const ConfigDataTree tree(quorbench::kPixelThresholdsDefinition, {quorbench::kChildId, quorbench::kParentId});
  std::vector<std::string> dcms;
  for (int d = 0; d < quorbench::kDcms; ++d) dcms.push_back(quorbench::DcmName(d));
  for (auto _ : state) {
    for (int d = 0; d < quorbench::kDcms; ++d)
      for (int f = 0; f < quorbench::kFebs; ++f)
        for (int p = 0; p < quorbench::kPixels; ++p) {
          std::string value;
          if (!tree.getTrueValueFor3Keys<std::string, std::string, int, int>(dcms[d], f, p, "threshold", value)) {
            state.SkipWithError("lookup missed");
            return;
          }
          benchmark::DoNotOptimize(value);
        }
  }
  state.SetItemsProcessed(state.iterations() * quorbench::kPixelRows);
}
BENCHMARK(BM_Exact3KeyLookups)->Unit(benchmark::kMillisecond);

}  // namespace
