// cfgflatten's work on a full pixel-threshold table (a child configuration
// with no rows whose parent holds 49 DCMs x 64 FEBs x 32 pixels) against
// COPY ... FROM STDIN of the same rows through libpq. Runs through
// scripts/with-db; skipped without a server.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <libpq-fe.h>

#include "DbAccess/DAQConfig/ConfigDataTree.h"
#include "DbAccess/DAQConfig/tools/FlattenWriters.h"
#include "QuorDatabase/PgHandles.h"
#include "QuorDatabase/Table.h"
#include "bench/CopyIn.h"
#include "bench/PixelThresholdsFixture.h"
#include "examples/StreamRedirect.h"

namespace {

namespace fw = dbutils::daqconfig::flatten;
using Clock = std::chrono::steady_clock;

constexpr int64_t kNewId = 880101;   // the writer's new configuration
constexpr int64_t kCopyId = 880102;  // the baseline's rows

bool Ready(benchmark::State& state) {
  const std::string& failure = quorbench::PreparePixelThresholds();
  if (failure.empty()) return true;
  std::cerr << "flatten_bench skipped: " << failure << std::endl;
  state.SkipWithError(failure.c_str());
  return false;
}

bool Exec(PGconn* conn, const std::string& sql) {
  quor::database::PGresultPtr r(PQexec(conn, sql.c_str()));
  return r && PQresultStatus(r.get()) == PGRES_COMMAND_OK;
}

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// Baseline: the same rows through COPY FROM STDIN, one statement of our own.
void BM_CopyFromStdin(benchmark::State& state) {
  if (!Ready(state)) return;
  quor::database::PGconnPtr conn = quorbench::Connect();
  std::string rows;
  for (int d = 0; d < quorbench::kDcms; ++d)
    for (int f = 0; f < quorbench::kFebs; ++f)
      for (int p = 0; p < quorbench::kPixels; ++p)
        rows += std::to_string(kCopyId) + '\t' + quorbench::DcmName(d) + '\t' + std::to_string(f) + '\t' +
                std::to_string(p) + '\t' + std::to_string(quorbench::Threshold(d, f, p)) + '\n';
  for (auto _ : state) {
    if (!Exec(conn.get(), "BEGIN")) break;
    std::string error;
    if (!quorbench::CopyIn(conn.get(),
                           "COPY pixelthresholds (subsyscfgid, dcmname, febid, pixelid, threshold) FROM STDIN", rows,
                           error) ||
        !Exec(conn.get(), "COMMIT")) {
      state.SkipWithError(("COPY failed: " + error).c_str());
      return;
    }
    state.PauseTiming();
    Exec(conn.get(), "DELETE FROM pixelthresholds WHERE subsyscfgid = " + std::to_string(kCopyId));
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * quorbench::kPixelRows);
}
BENCHMARK(BM_CopyFromStdin)->Unit(benchmark::kMillisecond)->UseRealTime();

// The inheritance writer's steps for a new id, each phase timed as a counter
// (seconds per iteration): tree load, key listing, lookups with row
// building, bulk insert.
void BM_FlattenPixelThresholds(benchmark::State& state) {
  if (!Ready(state)) return;
  quor::database::PGconnPtr conn = quorbench::Connect();
  const fw::IdList ancestry{quorbench::kChildId, quorbench::kParentId};
  double tree = 0, keys = 0, build = 0, insert = 0;
  const StreamRedirect quiet(std::cout, nullptr);  // the writer's report lines
  for (auto _ : state) {
    Clock::time_point t = Clock::now();
    fw::TablePtr table = boost::make_shared<quor::database::Table>(quorbench::kPixelThresholdsDefinition);
    table->SetDetector("Kovra");
    const dbutils::daqconfig::ConfigDataTree data(quorbench::kPixelThresholdsDefinition, ancestry);
    tree += Seconds(t);
    t = Clock::now();
    fw::TextList dcms;
    const bool listed =
        table->GetConnection() && table->ExistsInDB() && fw::_getDistinctDCMNames(table, ancestry, dcms);
    table->Clear();
    keys += Seconds(t);
    t = Clock::now();
    const bool built =
        listed && fw::_populateTableByDCMFEBAndPixel(false, table, kNewId, data, data.getDataColumnNames(), dcms);
    build += Seconds(t);
    t = Clock::now();
    const bool stored = built && table->BulkInsertInDB(100);
    insert += Seconds(t);
    if (!data.hasValidData() || !stored || table->NRow() != quorbench::kPixelRows) {
      state.SkipWithError("the writer failed");
      return;
    }
    state.PauseTiming();
    table.reset();
    Exec(conn.get(), "DELETE FROM pixelthresholds WHERE subsyscfgid = " + std::to_string(kNewId));
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["tree_s"] = tree / n;
  state.counters["keys_s"] = keys / n;
  state.counters["lookups_rows_s"] = build / n;
  state.counters["insert_s"] = insert / n;
  state.SetItemsProcessed(state.iterations() * quorbench::kPixelRows);
}
BENCHMARK(BM_FlattenPixelThresholds)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
