// Which connection settings win, and when the environment is read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "DaqKit/CacheManager.h"
#include "DaqKit/EnvVarCache.h"
#include "QuorDatabase/PgHandles.h"
#include "QuorDatabase/test/DbTestSupport.h"
#include "QuorDatabase/test/TestDefinitions.h"

using quor::database::PGresultPtr;
using quor::database::Table;
using quortest::TestDatabase;

namespace {

// An unset variable reads as the empty string.
std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// One text the table's own connection reports.
std::string ask(Table& t, const char* sql) {
  // A failed query yields "<failed>", and PGresultPtr frees whatever result came back either way.
  PGresult* raw = nullptr;
  const bool ok = t.ExecuteSQL(sql, raw);
  PGresultPtr result(raw);
  return ok ? PQgetvalue(raw, 0, 0) : "<failed>";
}

// The engine reads the environment through a process-wide cache, so a change made with setenv is
// seen only after this.
void flush() { quordaq::CacheManager::getInstance().flushCaches(); }

// Restores the server variables of scripts/with-db whatever a test changed.
class Settings : public testing::Test {
 protected:
  void SetUp() override {
    // SetUp saves the four connection variables, which every case may overwrite, and TearDown
    // writes them back.
    for (const char* v : kVars) saved.emplace_back(v, env(v));
    flush();
  }
  void TearDown() override {
    for (const auto& s : saved) setenv(s.first.c_str(), s.second.c_str(), 1);
    // CFGMGR_DB_USER is removed rather than restored, and the flush then makes the next test read
    // the environment afresh.
    unsetenv("CFGMGR_DB_USER");
    flush();
  }
  static constexpr const char* kVars[] = {"QUORDBNAME", "QUORDBHOST", "QUORDBPORT", "QUORDBUSER"};
  std::vector<std::pair<std::string, std::string>> saved;
};

}  // namespace

TEST_F(Settings, OrderOfTheDatabaseName) {
  // Two databases, so that the setter's choice and the variable's choice can be told apart by
  // current_database().
  TestDatabase a, b;
  const std::string host = env("QUORDBHOST"), port = env("QUORDBPORT"), user = env("QUORDBUSER");
  struct Case {
    const char* name;
    const char* setter;    // SetDBName, or none
    const char* variable;  // QUORDBNAME, or unset
    bool ignoreEnv;
    const char* detector;  // SetDetector, or none
    std::string expected;  // current_database(), or "<failed>"
  } cases[] = {
      {"setter over variable", "A", "B", false, "Kovra", a.name()},
      {"variable over detector", nullptr, "B", false, "Kovra", b.name()},
      {"detector default without variable", nullptr, nullptr, false, "Kovra", "quor_kovra"},
      {"ignored variable falls to detector", nullptr, "B", true, "Kovra", "quor_kovra"},
      {"setter with variable ignored", "A", "B", true, "Kovra", a.name()},
      {"DudOdo's default database does not exist", nullptr, nullptr, false, "DudOdo", "<failed>"},
      {"no detector: libpq's default", nullptr, "B", true, nullptr, "<failed>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.variable)
      setenv("QUORDBNAME", std::string(c.variable) == "B" ? b.name().c_str() : c.variable, 1);
    else
      unsetenv("QUORDBNAME");
    // Without this flush the new Table would still see the previous case's QUORDBNAME.
    flush();
    Table t(quortest::TestDefinition("Sample.xml"));
    if (c.detector) {
      ASSERT_TRUE(t.SetDetector(std::string(c.detector)));
    }
    if (c.setter) t.SetDBName(a.name());
    // Once the environment is ignored, host, port and user must come from setters, or libpq's
    // defaults apply.
    if (c.ignoreEnv) {
      t.SetIgnoreEnvVar(true);
      t.SetDBHost(host);
      t.SetDBPort(port);
      t.SetUser(user);
    }
    EXPECT_EQ(ask(t, "SELECT current_database()"), c.expected);
  }
}

TEST_F(Settings, OrderOfTheUser) {
  struct Case {
    const char* name;
    const char* setter;
    bool ignoreEnv;
    const char* expected;
  } cases[] = {
      {"variable", nullptr, false, "quor_daq"},
      {"setter over variable", "quor_reader", false, "quor_reader"},
      {"SetDBInfo with the variable ignored", "quor_reader", true, "quor_reader"},
  };
  const std::string user = env("QUORDBUSER");
  // The cases assume the suite connects as quor_daq; anything else stops the test here.
  ASSERT_EQ(user, "quor_daq");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Table t(quortest::TestDefinition("Sample.xml"));
    if (c.ignoreEnv) {
      // SetDBInfo sets the name, host, port and user in one call, with the user taken from the
      // case.
      t.SetDBInfo(env("QUORDBNAME"), env("QUORDBHOST"), env("QUORDBPORT"), c.setter);
      t.SetIgnoreEnvVar(true);
    } else if (c.setter) {
      t.SetUser(c.setter);
    }
    EXPECT_EQ(ask(t, "SELECT current_user"), c.expected);
  }
}

TEST_F(Settings, SetDetectorAcceptsTheSixDetectors) {
  Table t(quortest::TestDefinition("Sample.xml"));
  // Detector names must match in letter case exactly: "kovra" below is refused.
  for (const char* ok : {"DuvoRer", "DudOdo", "Kovra", "Belmik", "TestBeam", "Torvan"})
    EXPECT_TRUE(t.SetDetector(std::string(ok))) << ok;
  for (const char* bad : {"kovra", "", "Unknown", "Nova"}) EXPECT_FALSE(t.SetDetector(std::string(bad))) << bad;
  // Numeric detectors are accepted for 1 to 5 and 7, while 6 is refused.
  for (int id : {1, 2, 3, 4, 5, 7}) EXPECT_TRUE(t.SetDetector(id)) << id;
  for (int id : {0, 6, 8, -1}) EXPECT_FALSE(t.SetDetector(id)) << id;
}

// The environment is read through the process cache: a change is seen by
// new tables only after a flush, and never by a table already connected.
TEST_F(Settings, DatabaseNameChangeNeedsAFlush) {
  TestDatabase a, b;
  setenv("QUORDBNAME", a.name().c_str(), 1);
  flush();
  Table first(quortest::TestDefinition("Sample.xml"));
  ASSERT_EQ(ask(first, "SELECT current_database()"), a.name());
  setenv("QUORDBNAME", b.name().c_str(), 1);
  Table second(quortest::TestDefinition("Sample.xml"));
  // No flush has happened, so the cache still gives a's name even though QUORDBNAME now names b.
  EXPECT_EQ(ask(second, "SELECT current_database()"), a.name());
  flush();
  Table third(quortest::TestDefinition("Sample.xml"));
  EXPECT_EQ(ask(third, "SELECT current_database()"), b.name());
  // A table already connected keeps its database after the flush.
  EXPECT_EQ(ask(first, "SELECT current_database()"), a.name());
}

TEST_F(Settings, ConfigUserChangeNeedsAFlush) {
  // The preparation of a names table: CFGMGR_DB_USER, when not empty, is the user.
  auto prepared = [] {
    auto t = std::make_unique<Table>(quortest::TestDefinition("Sample.xml"));
    quordaq::EnvVarCache& cache = quordaq::EnvVarCache::getInstance();
    t->SetDetector(cache.getEnvVar("QUORDAQ_ENVIRONMENT"));
    t->SetTableType(quor::database::kDAQTable);
    const std::string user = cache.getEnvVar("CFGMGR_DB_USER");
    if (!user.empty()) t->SetUser(user);
    // Connecting here fixes the user when the table is prepared, not when it is first queried.
    t->GetConnection();
    return t;
  };
  setenv("CFGMGR_DB_USER", "quor_reader", 1);
  flush();
  auto first = prepared();
  EXPECT_EQ(ask(*first, "SELECT current_user"), "quor_reader");
  setenv("CFGMGR_DB_USER", "quor_daq", 1);
  // Without a flush the cached CFGMGR_DB_USER is still quor_reader.
  EXPECT_EQ(ask(*prepared(), "SELECT current_user"), "quor_reader");
  flush();
  EXPECT_EQ(ask(*prepared(), "SELECT current_user"), "quor_daq");
  EXPECT_EQ(ask(*first, "SELECT current_user"), "quor_reader");
}
