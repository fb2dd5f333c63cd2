/*
 * Tests NCU::_copyConfig, which copies one names row into a new row. Bookkeeping columns are
 * reset, overrides come through an OverrideLookup callback, the source is optionally linked as
 * parent, and a status code with a message is returned. The cases cover the column values written,
 * the refusals when another row of the same key is later or still changing, failures before and
 * after the insert, and two copies queued behind a table lock. Each copy leaves its new row
 * changing, so a later copy of the same key is blocked until ischanging is cleared or
 * markConfigDone is called. This is why many steps reset that flag before copying again.
 */
#include <chrono>
#include <future>
#include <map>
#include <thread>

#include "DbAccess/DAQConfig/test/NamesFixture.h"

using dbutils::daqconfig::IDSpec;
using quor::database::PGconnPtr;
using quor::database::PGresultPtr;

namespace quortest {
namespace {

typedef std::map<std::string, std::string> Overrides;

// The lambda captures the map by value, so the callback stays usable after the caller's map is
// gone. A column not in the map returns false and leaves value untouched.
NCU::OverrideLookup lookup(const Overrides& overrides) {
  return [overrides](const std::string& column, std::string& value) {
    const auto it = overrides.find(column);
    if (it == overrides.end()) return false;
    value = it->second;
    return true;
  };
}

// Sources: 10 "src" (described, usage 7), 20 "quoted" with a key text holding
// a quote, a semicolon and a backslash; 30 "blank" with a NULL isobsolete;
// subsystem 40 owned by 10.
class CopyTest : public NamesDb {
 protected:
  // The three global rows make Rows() equal "3". Any test that expects no new row checks that
  // number.
  void SetUp() override {
    NamesDb::SetUp();
    Global(10, "src", "NULL", kValid, "2020-01-01 10:00:00");
    db->Query(
        "UPDATE namedglobalconfigurations SET description = 'desc', usagecount = 7, "
        "updateuser = 'old' WHERE id = 10");
    Global(20, "it's; a \\ name", "NULL");
    Global(30, "blank", "NULL");
    db->Query("UPDATE namedglobalconfigurations SET isobsolete = NULL WHERE id = 30");
    Subsystem(40, 10, "DataLogger", "run");
  }
  // Chooses the level and the default names file from the subsystem flag and writes the new id
  // into resultId. resultId starts at -1 and stays -1 on every refusal the tests check.
  quordaq::Status Copy(long source, const Overrides& overrides = {}, const std::string& baseline = "",
                       bool force = false, bool link = true, bool subsystem = false) {
    return NCU::_copyConfig(subsystem, IDSpec(source, subsystem ? IDSpec::SUBSYSTEM : IDSpec::GLOBAL, IDSpec::DAQ),
                            link, lookup(overrides), baseline, force, resultId,
                            subsystem ? NCU::DEFAULT_SUBSYSTEM_NAMES_TABLE_FILE : NCU::DEFAULT_GLOBAL_NAMES_TABLE_FILE);
  }
  std::string Value(const std::string& sql) const { return db->Query(sql); }
  std::string Rows() const { return Value("SELECT count(*) FROM namedglobalconfigurations"); }
  int64_t resultId = -1;
};

// concat_ws skips NULLs, so the nine values map to name, mode, detector, description, parent 10,
// then isobsolete f, ischanging t, iscomplete f and insertuser tester. The source's usagecount of
// 7, its updatetime and its updateuser 'old' are not copied. The new row starts changing and
// incomplete.
TEST_F(CopyTest, NewRowColumnByColumn) {
  const quordaq::Status s = Copy(10);
  ASSERT_EQ(s.code, NCU::COPY_SUCCEEDED) << s.message;
  EXPECT_EQ(s.message, "Success");
  EXPECT_EQ(resultId, 31);  // the sequence was moved past the fixture ids
  EXPECT_EQ(Value("SELECT concat_ws('|', name, dcmopmode, detectorname, description, parentid, usagecount, "
                  "isobsolete, ischanging, iscomplete, insertuser, updatetime, updateuser) "
                  "FROM namedglobalconfigurations WHERE id = 31"),
            "src|normal|Kovra|desc|10|f|t|f|tester");
  // inserttime is set to the current UTC time rather than copied from the source row.
  EXPECT_EQ(Value("SELECT abs(extract(epoch FROM inserttime - (now() AT TIME ZONE 'UTC'))) < 120 "
                  "FROM namedglobalconfigurations WHERE id = 31"),
            "t");

  // No link: parentid takes the table's default. Bookkeeping overrides are
  // ignored; a bool column takes integers as false (0) or true.
  db->Query("UPDATE namedglobalconfigurations SET ischanging = false WHERE id = 31");
  // The result "t|t|f|tester|t" means parentid and usagecount are NULL. isobsolete is true,
  // because -5 is nonzero. The ischanging, iscomplete, inserttime and user overrides are ignored,
  // and the unknown column is skipped without error.
  const Overrides overrides{{"id", "999"},        {"usagecount", "5"}, {"parentid", "3"},
                            {"ischanging", "0"},  {"iscomplete", "1"}, {"inserttime", "2001-01-01 00:00:00"},
                            {"insertuser", "x"},  {"updateuser", "x"}, {"isobsolete", "-5"},
                            {"nosuchcolumn", "x"}};
  ASSERT_EQ(Copy(10, overrides, "", true, false).code, NCU::COPY_SUCCEEDED);
  EXPECT_EQ(resultId, 32);
  EXPECT_EQ(Value("SELECT concat_ws('|', parentid, usagecount, isobsolete, ischanging, iscomplete, insertuser, "
                  "updateuser, inserttime > '2010-01-01') FROM namedglobalconfigurations WHERE id = 32"),
            "t|t|f|tester|t");
  db->Query("UPDATE namedglobalconfigurations SET ischanging = false WHERE id = 32");
  // "0" stores false, and with link left at its default the parent is 10 again.
  ASSERT_EQ(Copy(10, {{"isobsolete", "0"}}, "", true).code, NCU::COPY_SUCCEEDED);
  EXPECT_EQ(Value("SELECT isobsolete FROM namedglobalconfigurations WHERE id = 33"), "f");

  // Neither CFGMGR_DB_USER nor USER: the copy runs and records the empty user.
  db->Query("UPDATE namedglobalconfigurations SET ischanging = false WHERE id = 33");
  // Both user variables are unset for this scope, and the copy records an empty insertuser. The
  // text "true" is also accepted for a bool column.
  ScopedDbEnvironment nobody(db->name(), "Kovra", nullptr, nullptr);
  ASSERT_EQ(Copy(10, {{"isobsolete", "true"}}, "", true).code, NCU::COPY_SUCCEEDED);
  EXPECT_EQ(Value("SELECT insertuser = '' AND isobsolete FROM namedglobalconfigurations WHERE id = 34"), "t");
}

// Each refusal leaves resultId at -1 and the row count at 3. Renaming the key to "blank" makes row
// 30 count as an intermediate change. A NULL isobsolete in the source makes the write fail, and a
// baseline that cannot be read as a time stops the check before any write.
TEST_F(CopyTest, Refusals) {
  struct Case {
    const char* what;
    long source;
    Overrides overrides;
    std::string baseline;
    bool force;
    int code;
    std::string message;
  } cases[] = {
      {"no source row", 999, {}, "", false, 12, "The lookup of the input global configuration ID failed."},
      {"changed key with any row of it",
       10,
       {{"name", "blank"}},
       "",
       false,
       14,
       "Found intermediate changes in the target configuration (e.g. globalConfigId = 30)."},
      {"a source NULL in a bool column",
       30,
       {},
       "",
       false,
       12,
       "The writing of the new global configuration into the database failed."},
      {"a baseline that is no time",
       10,
       {},
       "never",
       false,
       12,
       "Unable to check if there are intermediate changes in the target configuration."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const quordaq::Status s = Copy(c.source, c.overrides, c.baseline, c.force);
    EXPECT_EQ(s.code, c.code);
    EXPECT_EQ(s.message, c.message);
    EXPECT_EQ(resultId, -1);
    EXPECT_EQ(Rows(), "3");
  }
}

// The two test definitions each lack a key column, dcmopmode or the timestamp, and the copy names
// the one it could not determine. A role that may read but not lock the table fails the copy at
// the lock, and markConfigDone is refused under the same role.
TEST_F(CopyTest, SourceKeyAndLockFailures) {
  const std::string dir = std::string(QUOR_CFG_TEST_TABLES) + "/";
  const struct {
    const char *file, *row, *message;
  } definitions[] = {
      {"ModelessNames.xml", "INSERT INTO modelessnames (id, name, detectorname) VALUES (1, 'n', 'Kovra')",
       "Unable to determine the DCM operating mode for the source configuration."},
      {"TimelessNames.xml",
       "INSERT INTO timelessnames (id, name, dcmopmode, detectorname) VALUES (1, 'n', 'normal', 'Kovra')",
       "Unable to determine the timestamp for the source configuration."}};
  for (const auto& d : definitions) {
    SCOPED_TRACE(d.file);
    db->MakeTable(dir + d.file);
    db->Query(d.row);
    const quordaq::Status s = NCU::_copyConfig(false, IDSpec(1, IDSpec::GLOBAL, IDSpec::DAQ), true, lookup({}), "",
                                               false, resultId, dir + d.file);
    EXPECT_EQ(s.code, NCU::COPY_FAILED);
    EXPECT_EQ(s.message, d.message);
  }
  // A user that may read but not lock the names table.
  ScopedDbEnvironment reader(db->name(), "Kovra", "quor_reader", "tester");
  const quordaq::Status s = Copy(10);
  EXPECT_EQ(s.code, NCU::COPY_FAILED);
  EXPECT_EQ(s.message, "Unable to lock DB table public.namedglobalconfigurations.");
  EXPECT_FALSE(NCU::markConfigDone(IDSpec(10, IDSpec::GLOBAL, IDSpec::DAQ), true));
  EXPECT_EQ(resultId, -1);
}

// Rows 35 and 36 share the source's key but are newer. With an empty baseline they count as
// intermediate changes, and the message names 36. A baseline of 11:00, trimmed of its whitespace,
// still finds 36 at 12:00. A baseline of exactly 12:00 passes, so only strictly later rows count.
TEST_F(CopyTest, BaselineAndProgress) {
  // Same key, empty baseline: later rows of the key are intermediate changes.
  Global(35, "src", "NULL", kObsolete, "2020-01-01 11:00:00");
  Global(36, "src", "NULL", kValid, "2020-01-01 12:00:00");
  const quordaq::Status later = Copy(10);
  EXPECT_EQ(later.code, NCU::COPY_FOUND_INTERMEDIATE_UPDATE);
  EXPECT_EQ(later.message, "Found intermediate changes in the target configuration (e.g. globalConfigId = 36).");
  EXPECT_EQ(Copy(10, {}, " \t2020-01-01 11:00:00 ").code, NCU::COPY_FOUND_INTERMEDIATE_UPDATE);
  EXPECT_EQ(Copy(10, {}, "2020-01-01 12:00:00").code, NCU::COPY_SUCCEEDED);  // equal is not later
  const int64_t first = resultId;
  // The newest row of the key is changing now: refused even when forced.
  const quordaq::Status busy = Copy(10, {}, "", true);
  EXPECT_EQ(busy.code, NCU::COPY_FOUND_UPDATE_IN_PROGRESS);
  EXPECT_EQ(busy.message, "Concurrent changes are in progress (globalConfigId = " + std::to_string(first) + ").");
  // Only the newest row counts: an older changing row does not block.
  ASSERT_TRUE(NCU::markConfigDone(IDSpec(first, IDSpec::GLOBAL, IDSpec::DAQ), true));
  db->Query("UPDATE namedglobalconfigurations SET ischanging = true WHERE id = 36");
  EXPECT_EQ(Copy(10, {}, "", true).code, NCU::COPY_SUCCEEDED);
}

// The quote, semicolon and backslash come back verbatim. The second copy is refused only because
// the first new row is still changing.
TEST_F(CopyTest, KeyTextIsPlainText) {
  ASSERT_EQ(Copy(20).code, NCU::COPY_SUCCEEDED);
  EXPECT_EQ(Value("SELECT name FROM namedglobalconfigurations WHERE id = " + std::to_string(resultId)),
            "it's; a \\ name");
  EXPECT_EQ(Copy(20).code, NCU::COPY_FOUND_UPDATE_IN_PROGRESS);
}

// For a subsystem copy, the globalcfgid override is applied and the source 40 becomes the parent.
// The in-progress message names subsystemConfigId instead.
TEST_F(CopyTest, SubsystemCopy) {
  const quordaq::Status missing = Copy(999, {}, "", false, true, true);
  EXPECT_EQ(missing.message, "The lookup of the input subsystem configuration ID failed.");
  const quordaq::Status s = Copy(40, {{"globalcfgid", "77"}}, "", false, true, true);
  ASSERT_EQ(s.code, NCU::COPY_SUCCEEDED) << s.message;
  EXPECT_EQ(Value("SELECT concat_ws('|', subsystemname, configtype, globalcfgid, parentid) "
                  "FROM namedsubsystemconfigurations WHERE id = " +
                  std::to_string(resultId)),
            "DataLogger|run|77|40");
  const quordaq::Status busy = Copy(40, {}, "", true, true, true);
  EXPECT_EQ(busy.message, "Concurrent changes are in progress (subsystemConfigId = " + std::to_string(resultId) + ").");
}

// A copy whose new id cannot be read, or whose commit fails, keeps no row and
// leaves resultId alone; the key is not blocked afterwards.
TEST_F(CopyTest, FailuresAfterTheInsertKeepNoRow) {
  // Detaching the sequence from the id column makes the new id impossible to read. The row count
  // stays 3 and the repeated copy fails the same way instead of reporting an update in progress,
  // so no changing row is left behind.
  db->Query("ALTER SEQUENCE namedglobalconfigurations_id_seq OWNED BY NONE");
  quordaq::Status s = Copy(10);
  EXPECT_EQ(s.code, NCU::COPY_FAILED);
  EXPECT_EQ(s.message, "The lookup of the new global configuration ID failed.");
  EXPECT_EQ(resultId, -1);
  EXPECT_EQ(Rows(), "3");
  EXPECT_EQ(Copy(10).message, "The lookup of the new global configuration ID failed.");  // not 13
  db->Query("ALTER SEQUENCE namedglobalconfigurations_id_seq OWNED BY namedglobalconfigurations.id");

  // The deferred unique key fails only at commit, because the copy keeps row 10's name, mode and
  // detector. Dropping it lets the next copy succeed, which shows the key was not left blocked.
  db->Query(
      "ALTER TABLE namedglobalconfigurations ADD CONSTRAINT onekey UNIQUE (name, dcmopmode, detectorname) "
      "DEFERRABLE INITIALLY DEFERRED");
  s = Copy(10);
  EXPECT_EQ(s.code, NCU::COPY_FAILED);
  EXPECT_EQ(s.message, "The writing of the new global configuration into the database failed.");
  EXPECT_EQ(resultId, -1);
  EXPECT_EQ(Rows(), "3");
  db->Query("ALTER TABLE namedglobalconfigurations DROP CONSTRAINT onekey");
  EXPECT_EQ(Copy(10).code, NCU::COPY_SUCCEEDED);
}

// Copies started while the table is locked wait, then run one after the other.
TEST_F(CopyTest, ConcurrentCopiesAreSerialised) {
  // Both copies are forced. With one key, the second copy to run sees the first copy's changing
  // row. With two keys, the copies do not see each other's rows at all.
  struct Case {
    const char* what;
    Overrides first, second;
    bool sameKey;
  } cases[] = {{"one key", {}, {}, true}, {"two keys", {{"name", "k1"}}, {{"name", "k2"}}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A second connection holds an access-exclusive lock inside an open transaction until the
    // COMMIT below. Each copy must queue behind it.
    PGconnPtr holder = Connect(db->name());
    // The result of BEGIN is wrapped in a temporary PGresultPtr, so it is freed at once.
    PGresultPtr(PQexec(holder.get(), "BEGIN"));
    PGresultPtr locked(PQexec(holder.get(), "LOCK TABLE public.namedglobalconfigurations IN ACCESS EXCLUSIVE MODE"));
    ASSERT_EQ(PQresultStatus(locked.get()), PGRES_COMMAND_OK);
    auto copy = [](const Overrides& o) {
      int64_t id = -1;
      const quordaq::Status s = NCU::_copyConfig(false, IDSpec(10, IDSpec::GLOBAL, IDSpec::DAQ), true, lookup(o), "",
                                                 true, id, NCU::DEFAULT_GLOBAL_NAMES_TABLE_FILE);
      return std::make_pair(s.code, id);
    };
    auto a = std::async(std::launch::async, copy, c.first);
    auto b = std::async(std::launch::async, copy, c.second);
    const std::string waiting =
        "SELECT count(*) FROM pg_locks l JOIN pg_class r ON r.oid = l.relation "
        "WHERE r.relname = 'namedglobalconfigurations' AND NOT l.granted";
    // The loop polls pg_locks for up to 1000 rounds of 10 ms, until both copies show an ungranted
    // lock on the table. This makes sure both copies are waiting before the lock is released.
    int seen = 0;
    for (int i = 0; i < 1000 && seen < 2; ++i) {
      seen = std::stoi(db->Query(waiting));
      if (seen < 2) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(seen, 2);
    PGresultPtr(PQexec(holder.get(), "COMMIT"));
    const auto ra = a.get(), rb = b.get();
    // Either copy may run first. The min/max form accepts both orders, given that COPY_SUCCEEDED
    // is numerically below COPY_FOUND_UPDATE_IN_PROGRESS.
    if (c.sameKey) {
      EXPECT_EQ(std::min(ra.first, rb.first), NCU::COPY_SUCCEEDED);
      EXPECT_EQ(std::max(ra.first, rb.first), NCU::COPY_FOUND_UPDATE_IN_PROGRESS);
    } else {
      EXPECT_EQ(ra.first, NCU::COPY_SUCCEEDED);
      EXPECT_EQ(rb.first, NCU::COPY_SUCCEEDED);
      EXPECT_NE(ra.second, rb.second);
      EXPECT_EQ(
          Value("SELECT name || description FROM namedglobalconfigurations WHERE id = " + std::to_string(ra.second)),
          "k1desc");
      EXPECT_EQ(
          Value("SELECT name || description FROM namedglobalconfigurations WHERE id = " + std::to_string(rb.second)),
          "k2desc");
    }
    // Clearing every changing flag keeps the next case's copies of source 10 from being blocked by
    // this case's rows.
    db->Query("UPDATE namedglobalconfigurations SET ischanging = false");
  }
}

}  // namespace
}  // namespace quortest
