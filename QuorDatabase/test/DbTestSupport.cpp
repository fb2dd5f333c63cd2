#include "QuorDatabase/test/DbTestSupport.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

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

PGconnPtr connect(const std::string& database) {
  if (env("QUORDBHOST").empty()) throw std::runtime_error(std::string("QUORDBHOST is not set: ") + kNoServer);
  const std::string host = env("QUORDBHOST"), port = env("QUORDBPORT"), user = env("QUORDBUSER");
  const char* keys[] = {"host", "port", "user", "dbname", nullptr};
  const char* values[] = {host.c_str(), port.c_str(), user.c_str(), database.c_str(), nullptr};
  PGconnPtr conn(PQconnectdbParams(keys, values, 0));
  if (!conn || PQstatus(conn.get()) != CONNECTION_OK)
    throw std::runtime_error(std::string("cannot connect to ") + database + ": " +
                             (conn ? PQerrorMessage(conn.get()) : "") + kNoServer);
  return conn;
}

std::string readAll(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace

const char* TablemakePath() { return QUOR_TABLEMAKE; }

std::string QueryIn(const std::string& database, const std::string& sql) {
  PGconnPtr conn = connect(database);
  PGresultPtr result(PQexec(conn.get(), sql.c_str()));
  const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
    throw std::runtime_error("test SQL failed: " + sql + ": " + PQerrorMessage(conn.get()));
  if (status == PGRES_TUPLES_OK && PQntuples(result.get()) > 0 && PQnfields(result.get()) > 0)
    return PQgetvalue(result.get(), 0, 0);
  return "";
}

ProgramResult RunProgram(const std::vector<std::string>& args,
                         const std::vector<std::pair<std::string, const char*>>& envChanges) {
  TempDir dir;
  const std::string outPath = dir.path() + "/out", errPath = dir.path() + "/err";
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    for (const auto& e : envChanges) {
      if (e.second) setenv(e.first.c_str(), e.second, 1);
      else unsetenv(e.first.c_str());
    }
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readAll(outPath), readAll(errPath)};
}

TestDatabase::TestDatabase() {
  static std::atomic<int> counter{0};
  fName = "qt_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
  QueryIn(env("QUORDBNAME"), "CREATE DATABASE " + fName + " TEMPLATE template1");
}

TestDatabase::~TestDatabase() {
  try {
    QueryIn(env("QUORDBNAME"), "DROP DATABASE IF EXISTS " + fName + " WITH (FORCE)");
  } catch (const std::exception&) {
    // the server is gone with everything in it
  }
}

std::string TestDatabase::Query(const std::string& sql) const { return QueryIn(fName, sql); }

void TestDatabase::MakeTable(const std::string& definition) const {
  ProgramResult r = RunProgram({TablemakePath(), "-d", "Kovra", "-n", fName, "-f", TestDefinition(definition)});
  if (r.status != 0) throw std::runtime_error("tablemake " + definition + " failed: " + r.err);
}

std::unique_ptr<quor::database::Table> TestDatabase::Open(const std::string& definition) const {
  auto table = std::make_unique<quor::database::Table>(TestDefinition(definition));
  table->SetDBName(fName);
  return table;
}

}  // namespace quortest
