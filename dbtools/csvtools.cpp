// csvload, ssvload and csvdump: move a table's rows between the database and a
// comma- or space-separated file. Built once per program; QUOR_CSV_TOOL picks it.
#include <sys/stat.h>

#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

#include "QuorDatabase/Table.h"

using quor::database::Table;

namespace {

struct Program {
  const char* name;
  const char* usage;
  int refusedDetectorCode;
  bool (Table::*load)(const std::string&, bool);  // null for the dump
};

const Program kPrograms[] = {
    {"csvload", "Usage: csvload [Kovra|DudOdo|DuvoRer] [XML table definition file] [CSV data file]", 2,
     &Table::LoadFromCSV},
    {"ssvload", "Usage: ssvload [Kovra|DudOdo|DuvoRer] [XML table definition file] [data file]", 1,
     &Table::LoadFromSSV},
    {"csvdump", "Usage: csvdump [Kovra|DudOdo|DuvoRer] [XML table definition file] [CSV data file]", 1, nullptr},
};

const Program& kProgram = kPrograms[QUOR_CSV_TOOL];

const int kExitOk = 0;
const int kExitUsage = 1;
const int kExitDefinition = 2;
const int kExitFailed = 3;

// Loads of this many rows or more say what they read and wrote.
const int kProgressRows = 100000;

const char kExiting[] = "  Exiting...";
const char kNotRead[] = ": could not read ";  // + file
const char kNoConnection[] = ": could not connect to the database";
const char kNotInDB[] = " does not exist in the database";                         // after the table name
const char kNotWritten[] = ": could not write the rows; nothing was written to ";  // + table
const char kNotLoaded[] = ": could not load the rows of ";                         // + table
const char kNotDumped[] = ": could not write ";                                    // + file
const char kKept[] = " kept as it was";                                            // after the file

int fail(const std::string& message) {
  std::cerr << kProgram.name << message << std::endl;
  return kExitFailed;
}

// Server-side checks shared by the loads and the dump; empty when they pass.
std::string serverProblem(Table& table) {
  if (!table.GetConnection()) {
    table.PrintPQErrorMsg();
    return kNoConnection;
  }
  if (!table.ExistsInDB()) return ": table " + table.Name() + kNotInDB;
  return "";
}

int load(Table& table, const std::string& file) {
  // The file is read and checked whole before the server is asked.
  if (!(table.*kProgram.load)(file, false)) return fail(kNotRead + file);
  const bool progress = table.NRow() >= kProgressRows;
  if (progress) std::cerr << kProgram.name << ": read " << table.NRow() << " rows from " << file << std::endl;
  const std::string problem = serverProblem(table);
  if (!problem.empty()) return fail(problem);
  if (!table.WriteToDB(true)) return fail(kNotWritten + table.Name());
  if (progress) std::cerr << kProgram.name << ": wrote " << table.NRow() << " rows to " << table.Name() << std::endl;
  return kExitOk;
}

bool fileStands(const std::string& path) {
  struct stat status;
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

int dump(Table& table, const std::string& file) {
  std::string problem = serverProblem(table);
  if (problem.empty() && !table.LoadFromDB()) problem = kNotLoaded + table.Name();
  if (problem.empty()) return table.WriteToCSV(file, false) ? kExitOk : fail(kNotDumped + file);
  // A failed load never replaces an earlier dump; where none stood, the file
  // is written with whatever the table holds.
  if (fileStands(file)) {
    fail(problem);
    return fail(std::string(": ") + file + kKept);
  }
  table.WriteToCSV(file, false);
  return fail(problem);
}

int run(const std::string& detector, const std::string& definition, const std::string& file) {
  std::unique_ptr<Table> table;
  try {
    table.reset(new Table(definition.c_str()));
  } catch (const std::runtime_error& e) {
    std::cerr << e.what() << kExiting << std::endl;
    return kExitDefinition;
  }
  if (!table->SetDetector(detector)) return kProgram.refusedDetectorCode;
  return kProgram.load ? load(*table, file) : dump(*table, file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cout << kProgram.usage << std::endl;
    return kExitUsage;
  }
  return run(argv[1], argv[2], argv[3]);
}
