#ifndef QUORDATABASE_TEST_DBTESTSUPPORT_H
#define QUORDATABASE_TEST_DBTESTSUPPORT_H

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "QuorDatabase/Table.h"

namespace quortest {

struct ProgramResult {
  int status;  // exit code, or -1 when the program did not exit normally
  std::string out, err;
};

// Runs a program with an argument list (no shell). Each env entry sets a
// variable, or unsets it when the value is null.
ProgramResult RunProgram(const std::vector<std::string>& args,
                         const std::vector<std::pair<std::string, const char*>>& env = {});

// A database of the test's own on the server that scripts/with-db started,
// cloned from template1 and dropped on destruction, so tests can run in
// parallel. Throws std::runtime_error saying so when there is no server.
class TestDatabase {
public:
  TestDatabase();
  ~TestDatabase();
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;

  const std::string& name() const { return fName; }
  // Runs SQL here as the suite's role; the first value of the first row
  // ("" when none). Throws on an error.
  std::string Query(const std::string& sql) const;
  // Creates a test definition's table with the tablemake of this build.
  void MakeTable(const std::string& definition) const;
  // A table of a test definition, connected to this database.
  std::unique_ptr<quor::database::Table> Open(const std::string& definition) const;

private:
  std::string fName;
};

// Runs SQL in the named database; the first value, as above.
std::string QueryIn(const std::string& database, const std::string& sql);

const char* TablemakePath();

}  // namespace quortest

#endif
