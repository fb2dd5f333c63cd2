// tablepatch: updates or adds rows of a keyed table from a modification file,
// one line per row: the primary-key values, then pairs of column and value.
#include <getopt.h>

#include <fstream>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

#include "QuorDatabase/Table.h"
#include "dbtools/TablePatcher.h"

using quor::database::Table;

namespace {

// Any skipped line gives kExitFailed even though the other lines were still written.
const int kExitOk = 0;
const int kExitFailed = 1;

const char kUsage[] =
    "Usage: tablepatch [table xml file] [modification file]\n"
    "options:\n"
    "\t -h (--help): Print this message\n"
    "\t NOTE: the modification table should be of the format:\n"
    "\t [primary key(s)] [columun to modify] [new value]\n"
    "\n";
const char kUnrecognized[] = "Unrecognized argument.";
const char kExiting[] = "  Exiting...";
const char kNoConnection[] = "Could not connect to the database.  Exiting...";
const char kNotInDB[] = " does not exist in the database.";  // after the table name
const char kNoKey[] = " has no primary key; tablepatch finds rows by their key.";
const char kNotLoaded[] = "Could not load the rows of ";  // + table name
const char kNoFile[] = "Could not open ";                 // + path
const char kNotWritten[] = "Could not write the changes to the database.";

// Checks run from cheapest to dearest: definition, key, connection, existence, loading the rows,
// then the file. Every row is loaded first so that the patcher finds an existing row by its key
// before adding a new one.
int patch(const std::string& definition, const std::string& path) {
  std::unique_ptr<Table> table;
  try {
    table.reset(new Table(definition));
  } catch (const std::runtime_error& e) {
    std::cerr << e.what() << kExiting << std::endl;
    return kExitFailed;
  }
  // Checked before connecting, so a keyless table is refused even when no server is reachable.
  if (!table->HasPKey()) {
    std::cerr << table->Name() << kNoKey << std::endl;
    return kExitFailed;
  }
  if (!table->GetConnection()) {
    table->PrintPQErrorMsg();
    std::cerr << kNoConnection << std::endl;
    return kExitFailed;
  }
  if (!table->ExistsInDB()) {
    std::cerr << table->Name() << kNotInDB << std::endl;
    return kExitFailed;
  }
  if (!table->LoadFromDB()) {
    std::cerr << kNotLoaded << table->Name() << std::endl;
    return kExitFailed;
  }
  std::ifstream in(path);
  if (!in || (in.peek(), in.bad())) {  // a directory opens but cannot be read
    std::cerr << kNoFile << path << std::endl;
    return kExitFailed;
  }
  // The patcher only changes the rows held in `table`; the single WriteToDB below sends every
  // accepted line at once.
  const bool all = quor::dbtools::TablePatcher(*table).ApplyAll(in, std::cerr);
  // Written even when lines were skipped, so the lines that were accepted still reach the
  // database.
  if (!table->WriteToDB(true)) {
    std::cerr << kNotWritten << std::endl;
    return kExitFailed;
  }
  return all ? kExitOk : kExitFailed;
}

int unrecognized() {
  std::cerr << kUnrecognized << std::endl;
  std::cout << kUsage;
  return kExitFailed;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cout << kUsage;
    return kExitOk;
  }
  // With exactly two arguments, "-h FILE" takes "-h" as the definition path and fails reading it.
  if (argc == 3) return patch(argv[1], argv[2]);  // taken unchanged, even "-h"
  static const struct option kOptions[] = {{"help", no_argument, nullptr, 'h'}, {nullptr, 0, nullptr, 0}};
  int c;
  while ((c = getopt_long(argc, argv, "h", kOptions, nullptr)) != -1) {
    if (c == 'h') {
      std::cout << kUsage;
      return kExitOk;
    }
  }
  // After the options (and a "--"), exactly two operands must remain: the definition and the
  // modification file.
  if (argc - optind != 2) return unrecognized();
  return patch(argv[optind], argv[optind + 1]);
}
