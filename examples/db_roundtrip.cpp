// Writes one run row through the table layer, reads it back and prints it.
// Runs against the server of scripts/with-db (QUORDB* variables) with the
// installed definitions.
#include <ctime>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

#include "QuorDatabase/Table.h"
#include "QuorDatabase/Util.h"

using quor::database::Row;
using quor::database::Table;

namespace {

const char kRunsDefinition[] = "QuorDatabase/tables/RunHistory/Runs.xml";
const int kExitOk = 0;
const int kExitFailed = 1;

// Writes through one Table and reads back through a second Table built from the same definition,
// so the values printed come from the database and not from the first table's rows. Returns
// kExitFailed on a missing connection, a failed write, or a read that does not give exactly one
// row.
int roundTrip(const std::string& definition) {
  Table runs(definition);
  // GetConnection is tried only when SetDetector succeeded.
  if (!runs.SetDetector(std::string("Kovra")) || !runs.GetConnection()) {
    std::cerr << "db_roundtrip: no connection to the database" << std::endl;
    return kExitFailed;
  }
  // The run number is 100000 plus the clock's seconds mod 100000, so it falls in 100000..199999.
  // For example, time 1234567 gives 134567. Two runs in the same second get the same number.
  const int run = 100000 + static_cast<int>(time(nullptr) % 100000);
  // row is declared after runs, so it is destroyed first.
  std::unique_ptr<Row> row(runs.NewRow());
  row->Set("run", run);
  row->Set("partition", 1);
  row->Set("detector", std::string("Kovra"));
  row->Set("tstart", quor::database::Util::GetCurrentTimeAsString());
  row->Set("nevents", 1234);
  runs.AddRow(row.get());
  if (!runs.WriteToDB(true)) {
    std::cerr << "db_roundtrip: writing run " << run << " failed" << std::endl;
    return kExitFailed;
  }

  Table back(definition);
  back.SetDetector(std::string("Kovra"));
  back.SetValidityRange("run", run);
  // Zero rows and more than one row for this run both count as failure.
  if (!back.LoadFromDB() || back.NRow() != 1) {
    std::cerr << "db_roundtrip: reading run " << run << " back failed" << std::endl;
    return kExitFailed;
  }
  std::cout << "Read back from " << back.Schema() << "." << back.Name() << ":" << std::endl;
  for (const std::string& name : back.GetColNames()) {
    // Row 0 exists because the check above required exactly one row.
    const quor::database::Column* c = back.GetRow(0)->Col(name);
    std::string value;
    // The comma expression fills value through Get and then yields it, so both branches print as
    // text.
    std::cout << "  " << name << " = " << (c->IsNull() ? "NULL" : (c->Get(value), value)) << std::endl;
  }
  return kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    // A definition path given as the first argument replaces the default. Only std::runtime_error
    // is caught here.
    return roundTrip(argc > 1 ? argv[1] : kRunsDefinition);
  } catch (const std::runtime_error& e) {
    std::cerr << "db_roundtrip: " << e.what() << std::endl;
    return kExitFailed;
  }
}
