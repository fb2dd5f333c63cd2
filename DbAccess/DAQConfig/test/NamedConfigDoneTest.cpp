/*
 * Exercises markConfigDone and incrementUsageCount against a scratch database from the NamesDb
 * fixture. Each test starts from row 10, seeded as changing in both the DAQ and DCS global tables.
 * Results are read back with plain SQL, and Flags joins the two booleans so "truefalse" means
 * still changing and not complete. Other tests make the server refuse the update through triggers,
 * or hold the table under an exclusive lock from a second connection while two calls wait on it.
 * The last test forks two processes that count the same row and checks that no increment is lost.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <thread>

#include "DbAccess/DAQConfig/test/NamesFixture.h"

using dbutils::daqconfig::IDSpec;
using quor::database::PGconnPtr;
using quor::database::PGresultPtr;

namespace quortest {
namespace {

// Table name used as the default by Flags and WaitForLockWaiters.
const char kGlobal[] = "namedglobalconfigurations";

std::string plainNames() { return std::string(QUOR_CFG_TEST_TABLES) + "/PlainNames.xml"; }

class DoneTest : public NamesDb {
 protected:
  void SetUp() override {
    NamesDb::SetUp();
    // Row 10 exists in both tables, so a test can check that marking one table leaves the other's
    // row still changing.
    Global(10, "busy", "NULL", kChanging);
    Global("dcsnamedglobalconfigurations", 10, "busy", "NULL", kChanging);
  }
  // ischanging, iscomplete of one row as "t"/"f".
  std::string Flags(long id, const std::string& table = kGlobal) const {
    // Casting each boolean to text gives "true" or "false", so a row reads "falsetrue" after a
    // successful complete marking.
    return db->Query("SELECT ischanging::text || iscomplete::text FROM " + table + " WHERE id = " + std::to_string(id));
  }
  // Waits until someone waits for a lock on the table: polls pg_locks.
  int WaitForLockWaiters(int count, const std::string& table = kGlobal) const {
    // Counts lock requests on the table that the server has not granted yet, that is, sessions
    // blocked behind another session's lock.
    const std::string sql =
        "SELECT count(*) FROM pg_locks l JOIN pg_class c ON c.oid = l.relation WHERE c.relname = '" + table +
        "' AND NOT l.granted";
    int seen = 0;
    // Polls at most 1000 times, 10 ms apart, for about ten seconds in all. It then returns the
    // last count, so the caller's expectation reports a shortfall instead of hanging.
    for (int i = 0; i < 1000 && seen < count; ++i) {
      seen = std::stoi(db->Query(sql));
      if (seen < count) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return seen;
  }
  // The seeded row 10 of the DAQ global table, used by most tests.
  const IDSpec busy{10, IDSpec::GLOBAL, IDSpec::DAQ};
};

TEST_F(DoneTest, MarksTheRow) {
  EXPECT_TRUE(NCU::markConfigDone(busy, false));
  EXPECT_EQ(Flags(10), "falsefalse");
  EXPECT_EQ(db->Query("SELECT updateuser FROM namedglobalconfigurations WHERE id = 10"), "tester");
  // Checks that updatetime lies within two minutes of the current UTC time, so the check does not
  // depend on exact timing.
  EXPECT_EQ(db->Query("SELECT abs(extract(epoch FROM updatetime - (now() AT TIME ZONE 'UTC'))) < 120 "
                      "FROM namedglobalconfigurations WHERE id = 10"),
            "t");
  // The DCS row with the same id is untouched.
  EXPECT_EQ(Flags(10, "dcsnamedglobalconfigurations"), "truefalse");

  // Again, as complete; CFGMGR_DB_USER is the recorded user when set.
  ScopedDbEnvironment asDbUser(db->name(), "Kovra", std::getenv("QUORDBUSER"), "tester");
  EXPECT_TRUE(NCU::markConfigDone(busy, true));
  EXPECT_EQ(Flags(10), "falsetrue");
  EXPECT_EQ(db->Query("SELECT updateuser FROM namedglobalconfigurations WHERE id = 10"), std::getenv("QUORDBUSER"));
}

TEST_F(DoneTest, TableChoice) {
  // The default file lets the identifier choose; any other file is used as passed.
  EXPECT_TRUE(NCU::markConfigDone(IDSpec(10, IDSpec::GLOBAL, IDSpec::SLOWCONTROLS), true));
  EXPECT_EQ(Flags(10, "dcsnamedglobalconfigurations"), "falsetrue");
  EXPECT_EQ(Flags(10), "truefalse");

  // With an explicit file, the table that file defines is updated even though the identifier is
  // slow controls and subsystem.
  db->MakeTable(plainNames());
  db->Seed("plainnames", {"id", "name", "dcmopmode", "detectorname", "ischanging", "iscomplete"},
           {{"3", "p", "normal", "Kovra", "t", "f"}});
  EXPECT_TRUE(NCU::markConfigDone(IDSpec(3, IDSpec::SUBSYSTEM, IDSpec::SLOWCONTROLS), true, plainNames()));
  EXPECT_EQ(Flags(3, "plainnames"), "falsetrue");
}

TEST_F(DoneTest, NoRowIsNoFailure) {
  // An id with no row still reports success, and the seeded row is left as it was.
  EXPECT_TRUE(NCU::markConfigDone(IDSpec(999, IDSpec::GLOBAL, IDSpec::DAQ), true));
  EXPECT_EQ(Flags(10), "truefalse");
}

// A marking the server refuses, at the UPDATE or at the commit, is false and
// leaves the row changing.
TEST_F(DoneTest, RefusedMarkingIsFalse) {
  // Trigger function that aborts any update it fires on.
  db->Query("CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN RAISE EXCEPTION 'no'; END$$");
  // The first trigger fails the UPDATE itself. The deferred constraint trigger lets the UPDATE
  // through and fails only at commit, so both refusal points are checked.
  const char* triggers[] = {
      "CREATE TRIGGER refuse BEFORE UPDATE ON namedglobalconfigurations FOR EACH ROW EXECUTE FUNCTION refuse()",
      "CREATE CONSTRAINT TRIGGER refuse AFTER UPDATE ON namedglobalconfigurations DEFERRABLE INITIALLY DEFERRED "
      "FOR EACH ROW EXECUTE FUNCTION refuse()"};
  for (const char* trigger : triggers) {
    SCOPED_TRACE(trigger);
    db->Query(trigger);
    EXPECT_FALSE(NCU::markConfigDone(busy, true));
    EXPECT_EQ(Flags(10), "truefalse");
    EXPECT_FALSE(NCU::incrementUsageCount(busy));
    EXPECT_EQ(db->Query("SELECT count(*) FROM namedglobalconfigurations WHERE usagecount IS NOT NULL"), "0");
    // Both triggers share one name, so each is dropped before the next is created; after the loop
    // the marking succeeds again.
    db->Query("DROP TRIGGER refuse ON namedglobalconfigurations");
  }
  EXPECT_TRUE(NCU::markConfigDone(busy, true));
}

TEST_F(DoneTest, WaitsForTheTableLock) {
  PGconnPtr holder = Connect(db->name());
  // The result is wrapped only so it is freed at once; the lock stays held until COMMIT on this
  // connection.
  PGresultPtr(PQexec(holder.get(), "BEGIN"));
  PGresultPtr locked(PQexec(holder.get(), "LOCK TABLE public.namedglobalconfigurations IN ACCESS EXCLUSIVE MODE"));
  ASSERT_EQ(PQresultStatus(locked.get()), PGRES_COMMAND_OK);

  std::future<bool> marking = std::async(std::launch::async, [this] { return NCU::markConfigDone(busy, true); });
  std::future<bool> counting = std::async(std::launch::async, [this] { return NCU::incrementUsageCount(busy); });
  // Both wait at their lock statement (the table cannot be read meanwhile).
  EXPECT_EQ(WaitForLockWaiters(2), 2);
  PGresultPtr(PQexec(holder.get(), "COMMIT"));
  EXPECT_TRUE(marking.get());
  EXPECT_TRUE(counting.get());
  EXPECT_EQ(Flags(10), "falsetrue");
  // A NULL usage count plus one gives 1.
  EXPECT_EQ(db->Query("SELECT usagecount FROM namedglobalconfigurations WHERE id = 10"), "1");
}

TEST_F(DoneTest, IncrementUsageCount) {
  db->Query("UPDATE namedglobalconfigurations SET usagecount = 4 WHERE id = 10");
  Global(11, "counted", "NULL");
  EXPECT_TRUE(NCU::incrementUsageCount(busy));
  EXPECT_TRUE(NCU::incrementUsageCount(IDSpec(11, IDSpec::GLOBAL, IDSpec::DAQ)));  // NULL counts as 0
  EXPECT_FALSE(NCU::incrementUsageCount(IDSpec(999, IDSpec::GLOBAL, IDSpec::DAQ)));
  EXPECT_EQ(db->Query("SELECT string_agg(usagecount::text, ',' ORDER BY id) FROM namedglobalconfigurations"), "5,1");
  // This is the largest 32-bit integer; the test expects the next increment to be refused and the
  // stored value to stay unchanged.
  db->Query("UPDATE namedglobalconfigurations SET usagecount = 2147483647 WHERE id = 11");
  EXPECT_FALSE(NCU::incrementUsageCount(IDSpec(11, IDSpec::GLOBAL, IDSpec::DAQ)));
  EXPECT_EQ(db->Query("SELECT usagecount FROM namedglobalconfigurations WHERE id = 11"), "2147483647");
}

// Two processes counting the same row both count every time.
TEST_F(DoneTest, ConcurrentIncrementsAllCount) {
  const int kTimes = 25;
  pid_t children[2];
  for (pid_t& child : children) {
    // Separate processes use separate connections, so the count reaches 50 only if no increment
    // overwrites another.
    child = fork();
    if (child == 0) {
      bool ok = true;
      for (int i = 0; i < kTimes; ++i) ok = NCU::incrementUsageCount(busy) && ok;
      // _exit ends the child without running exit handlers or static destructors that belong to
      // the parent's test run. The exit status carries whether every call succeeded.
      _exit(ok ? 0 : 1);
    }
    ASSERT_GT(child, 0);
  }
  for (pid_t child : children) {
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  // 2 processes times 25 increments on a row starting at NULL, counted as 0, gives 50.
  EXPECT_EQ(db->Query("SELECT usagecount FROM namedglobalconfigurations WHERE id = 10"), std::to_string(2 * kTimes));
}

}  // namespace
}  // namespace quortest
