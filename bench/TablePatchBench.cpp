// tablepatch's patch path (load the table, read and apply the modification
// file, write the table back) on 100,000 new rows and on 100,000 updates of
// loaded rows, against the server's own COPY of the same rows, side by side
// in one run. Needs the server of scripts/with-db.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "QuorDatabase/PgHandles.h"
#include "QuorDatabase/Table.h"
#include "QuorDatabase/test/DbTestSupport.h"
#include "QuorDatabase/test/TempDir.h"
#include "bench/CopyIn.h"
#include "dbtools/TablePatcher.h"

namespace {

const int kRows = 100000;
const std::string kDefinition = std::string(QUOR_BENCH_TABLES) + "/PatchBench.xml";

// Row i: key (fe<i / 64>, i % 64), then its threshold and flag.
std::string keyOf(int i) { return "fe" + std::to_string(i / 64) + ", " + std::to_string(i % 64); }

// Modification lines giving every row the threshold i + shift and the flag.
std::string patchText(int shift, const char* flag) {
  std::ostringstream out;
  for (int i = 0; i < kRows; ++i) out << keyOf(i) << ", threshold, " << i + shift << ", enabled, " << flag << "\n";
  return out.str();
}

// The same rows as COPY's CSV (the key without its blank).
std::string copyText(int shift, const char* flag) {
  std::ostringstream out;
  for (int i = 0; i < kRows; ++i) out << "fe" << i / 64 << "," << i % 64 << "," << i + shift << "," << flag << "\n";
  return out.str();
}

// What tablepatch does between reading its arguments and its exit code.
void patchPath(const std::string& file, const std::string& database) {
  quor::database::Table table(kDefinition);
  table.SetDBName(database);
  std::ifstream in(file);
  if (!table.GetConnection() || !table.LoadFromDB() || !in ||
      !quor::dbtools::TablePatcher(table).ApplyAll(in, std::cerr) || table.NRow() != kRows || !table.WriteToDB(true))
    throw std::runtime_error("patch failed");
}

void copyRows(PGconn* conn, const std::string& text) {
  std::string error;
  if (!quorbench::CopyIn(conn, "COPY patchbench (name, febid, threshold, enabled) FROM STDIN (FORMAT csv)", text,
                         error))
    throw std::runtime_error(error);
}

// updates: the table holds every row before the patch, which changes each.
void run(benchmark::State& state, bool updates) {
  const char* host = std::getenv("QUORDBHOST");
  if (!host || !*host) {
    state.SkipWithError("no database server: run through scripts/with-db");
    return;
  }
  quortest::TestDatabase db;  // a database of the benchmark's own
  db.MakeTable(kDefinition);
  quortest::TempDir dir;
  const std::string file = dir.write("patch.txt", updates ? patchText(1, "f") : patchText(0, "t"));
  const std::string loaded = copyText(0, "t");
  const std::string patched = updates ? copyText(1, "f") : loaded;
  quor::database::PGconnPtr conn = quortest::Connect(db.name());
  double patch = 0, copy = 0;
  for (auto _ : state) {
    state.PauseTiming();
    db.Query("TRUNCATE patchbench");
    if (updates) copyRows(conn.get(), loaded);
    db.Query("VACUUM ANALYZE patchbench");
    state.ResumeTiming();
    auto t0 = std::chrono::steady_clock::now();
    patchPath(file, db.name());
    patch += quorbench::Seconds(std::chrono::steady_clock::now() - t0);
    state.PauseTiming();
    db.Query("TRUNCATE patchbench");
    state.ResumeTiming();
    t0 = std::chrono::steady_clock::now();
    copyRows(conn.get(), patched);
    copy += quorbench::Seconds(std::chrono::steady_clock::now() - t0);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["patch_s"] = patch / n;
  state.counters["copy_s"] = copy / n;
  state.counters["patch_per_copy"] = patch / copy;
  state.counters["rows"] = kRows;
}

void BM_PatchNewRowsAgainstCopy(benchmark::State& state) { run(state, false); }
void BM_PatchUpdatesAgainstCopy(benchmark::State& state) { run(state, true); }

}  // namespace

// One iteration each: a row count this large cannot be brief.
BENCHMARK(BM_PatchNewRowsAgainstCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_PatchUpdatesAgainstCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
