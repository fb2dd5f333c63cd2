// tablepatch's modification files of any content, applied to a table of
// (name, febid) keys held in memory (no database): every line is applied or
// skipped with a reason, and afterwards each held row with a whole key is
// found by it: the first row held with that key.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "QuorDatabase/Table.h"
#include "dbtools/TablePatcher.h"
#include "examples/NullStream.h"
#include "examples/StreamRedirect.h"

using quor::database::Row;
using quor::database::Table;

namespace {

// The key texts of a row; false when a key column is NULL.
bool keyOf(Table& table, const Row& row, std::vector<std::string>& key) {
  for (int k = 0; k < table.GetNPKeyCol(); ++k) {
    const quor::database::Column* c = row.Col(table.GetPKeyCol(k)->Name());
    if (!c || c->IsNull()) return false;
    key.push_back(c->Text());
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Table table(QUOR_FUZZ_PATCH_DEFINITION);
  table.Clear();
  NullStream quiet;
  // Refused values print a line each: keep them off the fuzzer's output.
  const StreamRedirect redirect(std::cerr, quiet.rdbuf());
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  quor::dbtools::TablePatcher(table).ApplyAll(in, quiet);
  std::map<std::vector<std::string>, const Row*> first;
  for (int r = 0; r < table.NRow(); ++r) {
    std::vector<std::string> key;
    if (keyOf(table, *table.GetRow(r), key)) first.emplace(key, table.GetRow(r));
  }
  for (const auto& held : first)
    if (table.GetRowByPKey(held.first) != held.second) std::abort();
  return 0;
}
