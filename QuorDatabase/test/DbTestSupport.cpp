/*
 * Supports the database tests against the PostgreSQL server named by the QUORDB* environment
 * variables. Connect and QueryIn open a connection of their own for each use; QueryIn returns the
 * first cell and throws on failure. TestDatabase creates a uniquely named database through the
 * QUORDBNAME database, builds tables in it by running tablemake with RunProgram, and drops it
 * again in its destructor. ScopedDbEnvironment saves each variable before changing it, restores
 * them all at the end, and flushes the engine's environment cache on both sides.
 */
#include "QuorDatabase/test/DbTestSupport.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "DaqKit/CacheManager.h"
#include "QuorDatabase/PgHandles.h"
#include "QuorDatabase/test/TempDir.h"
#include "QuorDatabase/test/TestDefinitions.h"

namespace quortest {

using quor::database::PGconnPtr;
using quor::database::PGresultPtr;

namespace {

const char kNoServer[] =
    "database tests need the PostgreSQL server that scripts/with-db starts "
    "(run them as: scripts/with-db ctest -L database, or through ./test.sh)";

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

}  // namespace

PGconnPtr Connect(const std::string& database) {
  // Fails at once with the hint on how to start the server, instead of letting libpq fall back to
  // its defaults.
  if (env("QUORDBHOST").empty()) throw std::runtime_error(std::string("QUORDBHOST is not set: ") + kNoServer);
  const std::string host = env("QUORDBHOST"), port = env("QUORDBPORT"), user = env("QUORDBUSER");
  const char* keys[] = {"host", "port", "user", "dbname", nullptr};
  const char* values[] = {host.c_str(), port.c_str(), user.c_str(), database.c_str(), nullptr};
  // With expand_dbname 0, the database name is taken as a plain name and never parsed as a
  // connection string.
  PGconnPtr conn(PQconnectdbParams(keys, values, 0));
  // PQconnectdbParams yields null only when it cannot allocate, so the message is empty in that
  // case.
  if (!conn || PQstatus(conn.get()) != CONNECTION_OK)
    throw std::runtime_error(std::string("cannot connect to ") + database + ": " +
                             (conn ? PQerrorMessage(conn.get()) : "") + kNoServer);
  return conn;
}

const char* TablemakePath() { return QUOR_TABLEMAKE; }

std::string SourcePath(const std::string& relative) { return std::string(QUOR_SOURCE_DIR) + "/" + relative; }

std::string QueryIn(const std::string& database, const std::string& sql) {
  // Every call opens and closes its own connection, so no session state carries from one call to
  // the next.
  PGconnPtr conn = Connect(database);
  PGresultPtr result(PQexec(conn.get(), sql.c_str()));
  const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
    throw std::runtime_error("test SQL failed: " + sql + ": " + PQerrorMessage(conn.get()));
  // Commands and empty results give "", and any other result gives only its first cell.
  if (status == PGRES_TUPLES_OK && PQntuples(result.get()) > 0 && PQnfields(result.get()) > 0)
    return PQgetvalue(result.get(), 0, 0);
  return "";
}

ProgramResult RunProgram(const std::vector<std::string>& args,
                         const std::vector<std::pair<std::string, const char*>>& envChanges, const std::string& input) {
  TempDir dir;
  const std::string outPath = dir.path() + "/out", errPath = dir.path() + "/err";
  // Empty input reads from /dev/null, so the program sees end of file at once.
  const std::string inPath = input.empty() ? std::string("/dev/null") : dir.write("in", input);
  std::vector<char*> argv;
  // execv takes char* pointers; args outlives the call, so the pointers stay valid.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    // These environment changes happen only in the child, leaving the test process untouched.
    for (const auto& e : envChanges) {
      if (e.second)
        setenv(e.first.c_str(), e.second, 1);
      else
        unsetenv(e.first.c_str());
    }
    const int in = open(inPath.c_str(), O_RDONLY);
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The opened files replace standard input, output and error before the program starts.
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    // execv does not search PATH, so args[0] must be a path to the program.
    execv(argv[0], argv.data());
    // This is reached only when exec fails; _exit skips the parent's atexit handlers, and 127
    // marks the failure.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A program killed by a signal reports -1.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, quortest::readFile(outPath), quortest::readFile(errPath)};
}

TestDatabase::TestDatabase() {
  static std::atomic<int> counter{0};
  // The process id keeps names apart across test processes running in parallel, and the counter
  // keeps them apart within one, as in qt_4242_0, qt_4242_1.
  fName = "qt_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
  // The new database cannot be created from inside itself, so the statement runs in the QUORDBNAME
  // database.
  QueryIn(env("QUORDBNAME"), "CREATE DATABASE " + fName + " TEMPLATE template1");
}

TestDatabase::~TestDatabase() {
  try {
    // FORCE ends connections still open to the database, such as those of Tables the test kept.
    QueryIn(env("QUORDBNAME"), "DROP DATABASE IF EXISTS " + fName + " WITH (FORCE)");
  } catch (const std::exception&) {
    // the server is gone with everything in it
  }
}

std::string TestDatabase::Query(const std::string& sql) const { return QueryIn(fName, sql); }

void TestDatabase::MakeTable(const std::string& definition) const {
  // A definition starting with "/" is used as a path; any other is looked up among the test
  // definitions.
  const std::string path = definition.compare(0, 1, "/") == 0 ? definition : TestDefinition(definition);
  ProgramResult r = RunProgram({TablemakePath(), "-d", "Kovra", "-n", fName, "-f", path});
  if (r.status != 0) throw std::runtime_error("tablemake " + definition + " failed: " + r.err);
}

void TestDatabase::MakeShippedTable(const std::string& relative) const {
  ProgramResult r = RunProgram({TablemakePath(), "-d", "Kovra", "-n", fName, "-f", SourcePath(relative)});
  if (r.status != 0) throw std::runtime_error("tablemake " + relative + " failed: " + r.err);
}

void TestDatabase::Seed(const std::string& table, const std::vector<std::string>& columns,
                        const std::vector<std::vector<std::string>>& rows) const {
  std::string sql = "INSERT INTO " + table + " (";
  // Column names go into the SQL as written, without quoting.
  for (size_t i = 0; i < columns.size(); ++i) sql += (i ? ", " : "") + columns[i];
  sql += ") VALUES ";
  for (size_t r = 0; r < rows.size(); ++r) {
    sql += r ? ", (" : "(";
    for (size_t i = 0; i < rows[r].size(); ++i)
      sql += (i ? ", " : "") + (rows[r][i] == "NULL" ? rows[r][i] : quor::database::Table::QuoteLiteral(rows[r][i]));
    sql += ")";
  }
  Query(sql);
  // Tables without an "id" column (run history, hardware positions) have no sequence to move.
  if (Query("SELECT count(*) FROM information_schema.columns WHERE table_name = " +
            quor::database::Table::QuoteLiteral(table) + " AND column_name = 'id'") == "0")
    return;
  // The sequence moves to the highest seeded id, so the next default id follows it instead of
  // colliding.
  Query("SELECT setval(pg_get_serial_sequence(" + quor::database::Table::QuoteLiteral(table) +
        ", 'id'), (SELECT max(id) FROM " + table + "))");
}

std::unique_ptr<quor::database::Table> TestDatabase::Open(const std::string& definition) const {
  auto table = std::make_unique<quor::database::Table>(TestDefinition(definition));
  // Only the database name is set; host, port and user still come from the environment.
  table->SetDBName(fName);
  return table;
}

ScopedDbEnvironment::ScopedDbEnvironment(const std::string& database, const char* environment, const char* dbUser,
                                         const char* user) {
  Set("QUORDBNAME", database.c_str());
  Set("QUORDAQ_ENVIRONMENT", environment);
  Set("CFGMGR_DB_USER", dbUser);
  Set("USER", user);
  quordaq::CacheManager::getInstance().flushCaches();
}

ScopedDbEnvironment::~ScopedDbEnvironment() {
  // Restoring in reverse order means a variable saved twice ends with its oldest value.
  for (auto it = fSaved.rbegin(); it != fSaved.rend(); ++it) {
    if (it->second)
      setenv(it->first.c_str(), it->second->c_str(), 1);
    else
      unsetenv(it->first.c_str());
  }
  quordaq::CacheManager::getInstance().flushCaches();
}

void ScopedDbEnvironment::Set(const char* name, const char* value) {
  const char* old = std::getenv(name);
  // A null entry records that the variable was unset, so the destructor unsets it again.
  fSaved.emplace_back(name, old ? std::make_unique<std::string>(old) : nullptr);
  if (value)
    setenv(name, value, 1);
  else
    unsetenv(name);
}

}  // namespace quortest
