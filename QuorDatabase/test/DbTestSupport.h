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
// variable, or unsets it when the value is null. The program reads `input`
// on its standard input (nothing when empty).
ProgramResult RunProgram(const std::vector<std::string>& args,
                         const std::vector<std::pair<std::string, const char*>>& env = {},
                         const std::string& input = "");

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
  // Creates a test definition's table (by its file name among the table
  // layer's test definitions, or by an absolute path) with this build's tablemake.
  void MakeTable(const std::string& definition) const;
  // Creates a shipped table by its path below the source tree, such as
  // "QuorDatabase/tables/DAQConfig/NamedGlobalConfigurations.xml".
  void MakeShippedTable(const std::string& relative) const;
  // Fixture rows with explicit values ("NULL" is NULL, any other text a
  // quoted literal); then, in a table with an "id" column, the sequence that
  // column draws from, if any, is moved past the highest id, so that later
  // inserts draw new ids.
  void Seed(const std::string& table, const std::vector<std::string>& columns,
            const std::vector<std::vector<std::string>>& rows) const;
  // A table of a test definition, connected to this database.
  std::unique_ptr<quor::database::Table> Open(const std::string& definition) const;

 private:
  std::string fName;
};

// Runs SQL in the named database; the first value, as above.
std::string QueryIn(const std::string& database, const std::string& sql);
// A connection of the test's own to the named database on that server, for
// tests that hold a transaction or a lock open while the code under test runs.
quor::database::PGconnPtr Connect(const std::string& database);

const char* TablemakePath();
// Absolute path of a file below the source tree.
std::string SourcePath(const std::string& relative);

// Points the engine's environment at a test database for one scope:
// QUORDBNAME, and QUORDAQ_ENVIRONMENT, CFGMGR_DB_USER and USER each set to
// the value given or unset when it is null. The environment cache is flushed
// on entry and on exit; every variable is restored at the end.
class ScopedDbEnvironment {
 public:
  explicit ScopedDbEnvironment(const std::string& database, const char* environment = "Kovra",
                               const char* dbUser = nullptr, const char* user = nullptr);
  ~ScopedDbEnvironment();
  ScopedDbEnvironment(const ScopedDbEnvironment&) = delete;
  ScopedDbEnvironment& operator=(const ScopedDbEnvironment&) = delete;

 private:
  void Set(const char* name, const char* value);

  std::vector<std::pair<std::string, std::unique_ptr<std::string>>> fSaved;
};

}  // namespace quortest

#endif
