// Loading a CSV file of 100,000 rows into a table: the table layer's
// LoadFromCSV + WriteToDB (what csvload does) against the server's own COPY of
// the same file, side by side in one run. Needs the server of scripts/with-db.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "QuorDatabase/PgHandles.h"
#include "QuorDatabase/Table.h"
#include "QuorDatabase/test/DbTestSupport.h"
#include "QuorDatabase/test/TempDir.h"
#include "bench/CopyIn.h"

namespace {

// layerLoad compares the table's row count against this value.
const int kRows = 100000;
// Serves both as the CSV header line and as COPY's column list, so both loads fill the columns in
// the same order.
const char kColumns[] = "n,big,x,flag,t,note";
const std::string kDefinition = std::string(QUOR_BENCH_TABLES) + "/LoadBench.xml";

// Mixed types; texts with commas, quotes and line ends; some NULLs.
std::string csvText() {
  // Example for row 5: "5,9000000005,1.25,1,2024-02-15 12:15:00," followed by the doubled-quote
  // note, since 5 % 4 is 1.
  std::ostringstream out;
  out << kColumns << "\n";
  for (int i = 0; i < kRows; ++i) {
    // The big column is left empty when i is a multiple of 7 (rows 0, 7, 14 and so on), which
    // gives the NULLs.
    out << i << "," << (i % 7 ? std::to_string(9000000000LL + i) : "") << "," << i * 0.25 << "," << (i % 2) << ","
        << "2024-02-" << 10 + i % 18 << " 12:" << 10 + i % 50 << ":00,";
    switch (i % 4) {
      case 0:
        out << "\"note " << i << ", with a comma\"";
        break;
      case 1:
        out << "\"a \"\"quoted\"\" note\"";
        break;
      case 2:
        // The quoted line end makes the file longer than kRows physical lines, which is why the
        // row count is checked after the load.
        out << "\"two\nlines\"";
        break;
      default:
        out << "";
        break;
    }
    out << "\n";
  }
  return out.str();
}

void layerLoad(const std::string& file, const std::string& database) {
  quor::database::Table table(kDefinition);
  table.SetDetector("Kovra");
  table.SetDBName(database);
  // Evaluation short-circuits: the first step that fails, or a wrong row count, throws and ends
  // the benchmark run.
  if (!table.LoadFromCSV(file, false) || table.NRow() != kRows || !table.WriteToDB(true))
    throw std::runtime_error("table layer load failed");
}

void copyLoad(PGconn* conn, const std::string& text) {
  std::string error;
  // HEADER makes COPY skip the column line; the in-memory text is sent, not the file.
  if (!quorbench::CopyIn(conn, std::string("COPY loadbench (") + kColumns + ") FROM STDIN (FORMAT csv, HEADER)", text,
                         error))
    throw std::runtime_error(error);
}

void BM_TableLoadAgainstCopy(benchmark::State& state) {
  const char* host = std::getenv("QUORDBHOST");
  // An unset or empty QUORDBHOST skips the benchmark instead of failing it.
  if (!host || !*host) {
    state.SkipWithError("no database server: run through scripts/with-db");
    return;
  }
  quortest::TestDatabase db;  // a database of the benchmark's own
  db.MakeTable(kDefinition);
  quortest::TempDir dir;
  // The CSV is built once, outside the timed loop; both loads read the same bytes.
  const std::string text = csvText();
  const std::string file = dir.write("rows.csv", text);
  quor::database::PGconnPtr conn = quortest::Connect(db.name());
  double layer = 0, copy = 0;
  for (auto _ : state) {
    // This truncate runs inside the framework's timing but before t0, so layer_s excludes it.
    db.Query("TRUNCATE loadbench");
    auto t0 = std::chrono::steady_clock::now();
    layerLoad(file, db.name());
    layer += quorbench::Seconds(std::chrono::steady_clock::now() - t0);
    // Emptying the table between the two loads means COPY also starts from an empty table.
    state.PauseTiming();
    db.Query("TRUNCATE loadbench");
    state.ResumeTiming();
    t0 = std::chrono::steady_clock::now();
    copyLoad(conn.get(), text);
    copy += quorbench::Seconds(std::chrono::steady_clock::now() - t0);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["layer_s"] = layer / n;
  state.counters["copy_s"] = copy / n;
  // Example: a 3 s layer load against a 0.5 s COPY gives 6.
  state.counters["layer_per_copy"] = layer / copy;
  state.counters["rows"] = kRows;
}

}  // namespace

// Real time is reported so that the time the server spends on each load counts.
BENCHMARK(BM_TableLoadAgainstCopy)->Unit(benchmark::kMillisecond)->UseRealTime();
