// Writing rows: inserts, updates by key, bulk inserts, transactions and
// the values that travel as parameters.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "QuorDatabase/PgHandles.h"
#include "QuorDatabase/test/DbFixture.h"

using quor::database::PGresultPtr;
using quor::database::Row;
using quor::database::Table;
using quortest::SampleDb;

namespace {

void addRow(Table& t, long cfg, const std::string& name) {
  std::unique_ptr<Row> row(t.NewRow());
  row->Set("subsyscfgid", cfg);
  row->Set("name", name);
  t.AddRow(row.get());
}

int countStatements(const std::string& printed, const std::string& word) {
  int n = 0;
  for (size_t at = printed.find(word); at != std::string::npos; at = printed.find(word, at + 1)) ++n;
  return n;
}

}  // namespace

TEST_F(SampleDb, InsertOnceAndReadTheSequence) {
  addRow(*table, 9, "golf");
  ASSERT_TRUE(table->WriteToDB(true));
  ASSERT_TRUE(table->WriteToDB(true));  // never twice
  EXPECT_EQ(db->Query("SELECT count(*) FROM sample WHERE name = 'golf'"), "1");
  long id = 0;
  ASSERT_TRUE(table->GetCurrSeqVal("ID", id));
  EXPECT_EQ(std::to_string(id), db->Query("SELECT id FROM sample WHERE name = 'golf'"));
  // The row learnt its id, so it can be updated by it.
  ASSERT_TRUE(table->GetRow(0)->Update("name", std::string("hotel")));
  ASSERT_TRUE(table->WriteToDB(true));
  EXPECT_EQ(db->Query("SELECT name FROM sample WHERE id = " + std::to_string(id)), "hotel");
}

TEST_F(SampleDb, UpdateByOriginalKeyOnlyWhenChanged) {
  table->AddOrderColumn("id");
  ASSERT_TRUE(table->LoadFromDB());
  ASSERT_TRUE(table->WriteToDB(true));  // loaded rows are stored: nothing sent
  EXPECT_EQ(db->Query("SELECT count(*) FROM sample"), "6");

  ASSERT_TRUE(table->GetRow(1)->Update("n", 42));
  ASSERT_TRUE(table->GetRow(1)->Update("note", std::string("NULL")));
  EXPECT_TRUE(table->GetRow(1)->Col("n")->Modified());
  ASSERT_TRUE(table->WriteToDB(true));
  EXPECT_EQ(db->Query("SELECT n || '/' || coalesce(note, 'null') FROM sample WHERE name = 'Bravo'"), "42/null");
  EXPECT_EQ(table->GetRow(1)->NModified(), 0);
  EXPECT_FALSE(table->GetRow(1)->Col("n")->Modified());

  // Changed in the database meanwhile: the table does not send the row again.
  db->Query("UPDATE sample SET n = 7 WHERE name = 'Bravo'");
  ASSERT_TRUE(table->WriteToDB(true));
  EXPECT_EQ(db->Query("SELECT n FROM sample WHERE name = 'Bravo'"), "7");
}

TEST_F(SampleDb, WithoutPrimaryKeyInsertsButCannotUpdate) {
  db->MakeTable("NoKey.xml");
  auto t = db->Open("NoKey.xml");
  std::unique_ptr<Row> row(t->NewRow());
  row->Set("a", 1);
  row->Set("b", std::string("a"));
  t->AddRow(row.get());
  ASSERT_TRUE(t->WriteToDB(true));  // inserting needs no key
  t->Clear();
  ASSERT_TRUE(t->LoadFromDB());
  ASSERT_EQ(t->NRow(), 1);
  ASSERT_TRUE(t->GetRow(0)->Update("b", std::string("b")));
  testing::internal::CaptureStderr();
  EXPECT_FALSE(t->WriteToDB(true));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(db->Query("SELECT b FROM nokey"), "a");
}

TEST_F(SampleDb, NullAndHostileTextTravelAsValues) {
  const std::string hostile = "x'); DROP TABLE sample; --";
  std::unique_ptr<Row> row(table->NewRow());
  row->Set("subsyscfgid", 8L);
  row->Set("name", hostile);
  row->Set("note", std::string("NULL"));
  table->AddRow(row.get());
  ASSERT_TRUE(table->WriteToDB(true));
  EXPECT_EQ(db->Query("SELECT count(*) FROM sample WHERE note IS NULL AND n IS NULL AND name = " +
                      Table::QuoteLiteral(hostile)),
            "1");

  auto reader = db->Open("Sample.xml");
  reader->SetValidityRange("name", hostile);
  ASSERT_TRUE(reader->LoadFromDB());
  ASSERT_EQ(reader->NRow(), 1);
  std::string name;
  reader->GetRow(0)->Col("name")->Get(name);
  EXPECT_EQ(name, hostile);

  // Validity SQL is trusted text; caller values enter it through QuoteLiteral.
  auto quoted = db->Open("Sample.xml");
  quoted->SetValiditySQL("name = " + Table::QuoteLiteral(hostile) + " OR name = " + Table::QuoteLiteral("it's\\"));
  ASSERT_TRUE(quoted->LoadFromDB());
  EXPECT_EQ(quoted->NRow(), 1);
}

TEST_F(SampleDb, WriteSendsRunsOfNewRowsTogetherAndEachLearnsItsId) {
  // A changed stored row and 2500 new rows: one update, then inserts of at most 1000 rows.
  table->AddOrderColumn("id");
  ASSERT_TRUE(table->LoadFromDB());
  const int loaded = table->NRow();
  for (int i = 0; i < 1200; ++i) addRow(*table, 300, "run" + std::to_string(i));
  ASSERT_TRUE(table->GetRow(2)->Update("n", 78));
  for (int i = 1200; i < 2500; ++i) addRow(*table, 300, "run" + std::to_string(i));
  table->SetVerbosity(1);
  testing::internal::CaptureStdout();
  ASSERT_TRUE(table->WriteToDB(true));
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(countStatements(printed, "INSERT INTO"), 3);
  EXPECT_EQ(countStatements(printed, "UPDATE "), 1);
  EXPECT_EQ(db->Query("SELECT count(*) FROM sample WHERE subsyscfgid = 300"), "2500");
  std::string id2;
  ASSERT_TRUE(table->GetRow(2)->Col("id")->Get(id2));
  EXPECT_EQ(db->Query("SELECT n FROM sample WHERE id = " + id2), "78");
  // The ids came back in VALUES order: every new row holds the id the server gave its name.
  std::string values;
  for (int r = loaded; r < table->NRow(); ++r) {
    std::string id, name;
    ASSERT_TRUE(table->GetRow(r)->Col("id")->Get(id));
    ASSERT_TRUE(table->GetRow(r)->Col("name")->Get(name));
    values += (values.empty() ? "(" : ",(") + id + ", '" + name + "')";
  }
  EXPECT_EQ(db->Query("SELECT count(*) FROM sample s JOIN (VALUES " + values +
                      ") AS v(id, name) ON s.id = v.id WHERE s.name = v.name"),
            "2500");
  // All stored: a second write sends nothing.
  testing::internal::CaptureStdout();
  ASSERT_TRUE(table->WriteToDB(true));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// Changed rows go out as batched UPDATEs of rows that changed the same
// columns and have different stored keys, in the order held, each row with
// its own values.
TEST_F(SampleDb, WriteSendsRunsOfChangedRowsTogether) {
  for (int i = 0; i < 2500; ++i) addRow(*table, 400, "u" + std::to_string(i));
  ASSERT_TRUE(table->WriteToDB(true));
  table->Clear();
  table->AddOrderColumn("id");
  ASSERT_TRUE(table->LoadFromDB());
  ASSERT_EQ(table->NRow(), 2506);
  ASSERT_TRUE(table->LoadFromDB());  // every row held twice
  ASSERT_TRUE(table->GetRow(0)->Update("note", std::string("first")));
  ASSERT_TRUE(table->GetRow(1)->Update("note", std::string("second")));
  for (int r = 6; r < 2506; ++r) ASSERT_TRUE(table->GetRow(r)->Update("n", 1000 + r));
  ASSERT_TRUE(table->GetRow(2507)->Update("n", 7));  // Bravo again
  ASSERT_TRUE(table->GetRow(5011)->Update("n", 9));  // u2499 again, after row 2505
  table->SetVerbosity(1);
  testing::internal::CaptureStdout();
  ASSERT_TRUE(table->WriteToDB(true));
  const std::string printed = testing::internal::GetCapturedStdout();
  table->SetVerbosity(0);
  // The notes of rows 0 and 1; n of 1000, 1000 and 501 rows; the second
  // change of u2499 on its own, after the first.
  EXPECT_EQ(countStatements(printed, "UPDATE "), 5);
  EXPECT_EQ(countStatements(printed, "unnest("), 4);
  EXPECT_EQ(db->Query("SELECT count(*) FROM sample WHERE subsyscfgid = 400 AND n = 1006 + substr(name, 2)::int"),
            "2499");
  EXPECT_EQ(db->Query("SELECT n FROM sample WHERE name = 'u2499'"), "9");
  EXPECT_EQ(db->Query("SELECT n || '/' || note FROM sample WHERE name = 'alpha'"), "1/first");
  EXPECT_EQ(db->Query("SELECT n || '/' || note FROM sample WHERE name = 'Bravo'"), "7/second");
  // All stored.
  testing::internal::CaptureStdout();
  ASSERT_TRUE(table->WriteToDB(true));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(SampleDb, BulkInsertInBatches) {
  for (int i = 0; i < 250; ++i) addRow(*table, 100, "bulk" + std::to_string(i));
  table->SetVerbosity(1);
  testing::internal::CaptureStdout();
  ASSERT_TRUE(table->BulkInsertInDB(100));
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(countStatements(printed, "INSERT INTO"), 3);
  EXPECT_EQ(db->Query("SELECT count(*) FROM sample WHERE subsyscfgid = 100"), "250");
  // All stored now: neither a second bulk nor a write sends them again.
  ASSERT_TRUE(table->BulkInsertInDB(100));
  ASSERT_TRUE(table->WriteToDB(true));
  EXPECT_EQ(db->Query("SELECT count(*) FROM sample WHERE subsyscfgid = 100"), "250");
}

// Many batches go out pipelined in rounds; a row refused in a late round
// leaves none stored and the connection usable.
TEST_F(SampleDb, PipelinedBulkInsertIsAllOrNothingAcrossRounds) {
  for (int i = 0; i < 3001; ++i) addRow(*table, 8, "many" + std::to_string(i));
  std::unique_ptr<Row> bad(table->NewRow());
  bad->Set("subsyscfgid", 8L);  // name stays NULL: the server refuses it
  table->AddRow(bad.get());
  testing::internal::CaptureStderr();
  EXPECT_FALSE(table->BulkInsertInDB(5));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Table::BulkInsertInDB"), std::string::npos);
  EXPECT_EQ(db->Query("SELECT count(*) FROM sample WHERE subsyscfgid = 8"), "0");
  table->Clear();
  for (int i = 0; i < 3001; ++i) addRow(*table, 8, "many" + std::to_string(i));
  ASSERT_TRUE(table->BulkInsertInDB(5));  // 601 statements, the last one shorter
  EXPECT_EQ(db->Query("SELECT count(*) FROM sample WHERE subsyscfgid = 8"), "3001");
  EXPECT_EQ(db->Query("SELECT count(DISTINCT name) FROM sample WHERE subsyscfgid = 8"), "3001");
}

TEST_F(SampleDb, EmptyBulkInsertSendsNothing) {
  table->SetVerbosity(1);
  testing::internal::CaptureStdout();
  EXPECT_TRUE(table->BulkInsertInDB(100));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(SampleDb, OwnTransactionIsAllOrNothing) {
  addRow(*table, 7, "india");
  std::unique_ptr<Row> bad(table->NewRow());
  bad->Set("subsyscfgid", 7L);  // name stays NULL: the server refuses it
  table->AddRow(bad.get());
  testing::internal::CaptureStderr();
  EXPECT_FALSE(table->WriteToDB(true));
  EXPECT_FALSE(table->BulkInsertInDB(10));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(db->Query("SELECT count(*) FROM sample WHERE subsyscfgid = 7"), "0");
}

TEST_F(SampleDb, WritesInsideCallersTransactionLeaveItsEndToTheCaller) {
  PGresult* raw = nullptr;
  ASSERT_TRUE(table->ExecuteSQL("BEGIN", raw));
  PQclear(raw);
  addRow(*table, 6, "juliett");
  ASSERT_TRUE(table->WriteToDB(true));
  addRow(*table, 6, "kilo");
  ASSERT_TRUE(table->BulkInsertInDB(5));
  ASSERT_TRUE(table->ExecuteSQL("SELECT count(*) FROM public.sample WHERE subsyscfgid = 6", raw));
  EXPECT_STREQ(PQgetvalue(raw, 0, 0), "2");  // seen inside
  PQclear(raw);
  EXPECT_EQ(db->Query("SELECT count(*) FROM sample WHERE subsyscfgid = 6"), "0");  // not committed
  ASSERT_TRUE(table->ExecuteSQL("ROLLBACK", raw));
  PQclear(raw);
  EXPECT_EQ(db->Query("SELECT count(*) FROM sample WHERE subsyscfgid = 6"), "0");
}

TEST_F(SampleDb, ExecuteSqlReportsFailures) {
  PGresult* raw = nullptr;
  EXPECT_FALSE(table->ExecuteSQL("UPDATE public.sample SET nosuch = 1", raw));
  ASSERT_NE(raw, nullptr);  // still handed back for the caller
  EXPECT_EQ(PQresultStatus(raw), PGRES_FATAL_ERROR);
  PQclear(raw);

  ASSERT_TRUE(table->ExecuteSQL("SELECT name FROM public.sample WHERE n = $1", {"3"}, raw));
  PGresultPtr result(raw);
  EXPECT_STREQ(PQgetvalue(raw, 0, 0), "charlie");

  auto nowhere = db->Open("Sample.xml");
  nowhere->SetDBName("no_such_database");
  EXPECT_FALSE(nowhere->ExecuteSQL("SELECT 1", raw));
  EXPECT_EQ(raw, nullptr);
  EXPECT_FALSE(nowhere->LoadFromDB());
}

TEST_F(SampleDb, VerbosityPrintsStatementsAndValuesNotConnection) {
  table->SetVerbosity(1);
  table->SetValidityRange("name", std::string("alpha"));
  testing::internal::CaptureStdout();
  ASSERT_TRUE(table->LoadFromDB());
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_NE(printed.find("SELECT"), std::string::npos);
  EXPECT_NE(printed.find("'alpha'"), std::string::npos);
  EXPECT_EQ(printed.find("host"), std::string::npos);
}

TEST_F(SampleDb, HugeBatchStaysWithinTheParameterLimit) {
  // 10000 rows of 7 written columns would need 70000 parameters in one INSERT.
  for (int i = 0; i < 10000; ++i) addRow(*table, 200, "many");
  ASSERT_TRUE(table->BulkInsertInDB(20000));
  EXPECT_EQ(db->Query("SELECT count(*) FROM sample WHERE subsyscfgid = 200"), "10000");
}

TEST_F(SampleDb, BooleansAreWrittenAsOneAndZero) {
  struct Case {
    const char* name;
    std::function<bool(Row&)> set;
    const char* stored;  // as the server prints it
  } cases[] = {
      {"bool true", [](Row& r) { return r.Set("flag", true); }, "t"},
      {"bool false", [](Row& r) { return r.Set("flag", false); }, "f"},
      {"text yes", [](Row& r) { return r.Set("flag", std::string("yes")); }, "t"},
      {"text f", [](Row& r) { return r.Set("flag", std::string("f")); }, "f"},
  };
  long cfg = 300;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<Row> row(table->NewRow());
    row->Set("subsyscfgid", ++cfg);
    row->Set("name", std::string(c.name));
    ASSERT_TRUE(c.set(*row));
    table->AddRow(row.get());
    ASSERT_TRUE(table->WriteToDB(true));
    EXPECT_EQ(db->Query("SELECT flag FROM sample WHERE subsyscfgid = " + std::to_string(cfg)), c.stored);
  }
  // An update sends "1"/"0" too.
  ASSERT_TRUE(table->GetRow(0)->Update("flag", std::string("0")));
  ASSERT_TRUE(table->WriteToDB(true));
  EXPECT_EQ(db->Query("SELECT flag FROM sample WHERE subsyscfgid = 301"), "f");
}

// Another writer deleted or re-keyed the row: the update reaches no row, so it is not stored.
TEST_F(SampleDb, UpdateThatReachesNoRowIsNotStored) {
  struct Case {
    const char* name;
    const char* otherWriter;
    const char* id;
    const char* key;
    bool withOthers;
  } cases[] = {
      {"deleted", "DELETE FROM sample WHERE name = 'Bravo'", "2", "by key id = '2'", false},
      {"re-keyed", "UPDATE sample SET id = 100 WHERE name = 'charlie'", "3", "by key id = '3'", false},
      {"deleted, among others", "DELETE FROM sample WHERE name = 'delta'", "4", "by key id = '4'", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto t = db->Open("Sample.xml");
    ASSERT_TRUE(t->LoadFromDB());
    db->Query(c.otherWriter);
    Row* row = t->GetRowByPKey({c.id});
    ASSERT_NE(row, nullptr);
    // Alone, and among other changed rows of one statement.
    if (c.withOthers) {
      for (const char* other : {"1", "5"}) ASSERT_TRUE(t->GetRowByPKey({other})->Update("n", 42));
    }
    ASSERT_TRUE(row->Update("n", 42));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(t->WriteToDB(true));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(c.key), std::string::npos) << err;
    EXPECT_NE(t->LastError().find("0 rows affected instead of 1"), std::string::npos) << t->LastError();
    // Still unstored: the next write tries again.
    EXPECT_EQ(row->NModified(), 1);
    EXPECT_TRUE(row->Col("n")->Modified());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(t->WriteToDB(true));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(db->Query("SELECT count(*) FROM sample WHERE n = 42"), "0");
  }
}

// Inside the caller's transaction a failed write rolls back only itself.
TEST_F(SampleDb, FailedWriteLeavesTheCallersTransactionUsable) {
  PGresult* raw = nullptr;
  ASSERT_TRUE(table->ExecuteSQL("BEGIN", raw));
  PQclear(raw);
  addRow(*table, 8, "lima");
  ASSERT_TRUE(table->WriteToDB(true));
  addRow(*table, 8, "mike");  // rolled back with the failing row of the same write
  std::unique_ptr<Row> bad(table->NewRow());
  bad->Set("subsyscfgid", 8L);  // name stays NULL: the server refuses it
  table->AddRow(bad.get());
  testing::internal::CaptureStderr();
  EXPECT_FALSE(table->WriteToDB(true));
  EXPECT_FALSE(table->BulkInsertInDB(10));
  testing::internal::GetCapturedStderr();
  ASSERT_TRUE(table->ExecuteSQL("SELECT string_agg(name, ',') FROM public.sample WHERE subsyscfgid = 8", raw));
  EXPECT_STREQ(PQgetvalue(raw, 0, 0), "lima");
  PQclear(raw);
  ASSERT_TRUE(table->ExecuteSQL("COMMIT", raw));
  EXPECT_STREQ(PQcmdStatus(raw), "COMMIT");
  PQclear(raw);
  EXPECT_EQ(db->Query("SELECT string_agg(name, ',') FROM sample WHERE subsyscfgid = 8"), "lima");
}

// A write inside the caller's transaction is released into it; a caller
// that rolls back clears and reloads the table.
TEST_F(SampleDb, WriteInsideCallersTransactionFollowsItsEnd) {
  for (const char* end : {"COMMIT", "ROLLBACK"}) {
    SCOPED_TRACE(end);
    PGresult* raw = nullptr;
    ASSERT_TRUE(table->ExecuteSQL("BEGIN", raw));
    PQclear(raw);
    addRow(*table, 9, end);
    ASSERT_TRUE(table->WriteToDB(true));
    ASSERT_TRUE(table->ExecuteSQL(end, raw));
    PQclear(raw);
    table->Clear();
    table->SetValidityRange("subsyscfgid", 9L);
    table->AddOrderColumn("id");
    ASSERT_TRUE(table->LoadFromDB());
    EXPECT_EQ(Values(*table, "name"), std::vector<std::string>{"COMMIT"});
  }
}

TEST_F(SampleDb, ExecuteSqlRunsExactlyOneStatement) {
  PGresult* raw = nullptr;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(table->ExecuteSQL("SELECT 1; DELETE FROM public.sample", raw));
  testing::internal::GetCapturedStderr();
  PQclear(raw);
  EXPECT_NE(table->LastError().find("multiple commands"), std::string::npos) << table->LastError();
  EXPECT_EQ(db->Query("SELECT count(*) FROM sample"), "6");
}

TEST_F(SampleDb, FailedConnectionKeepsItsReason) {
  auto nowhere = db->Open("Sample.xml");
  nowhere->SetDBName("no_such_database");
  EXPECT_FALSE(nowhere->GetConnection());
  EXPECT_NE(nowhere->LastError().find("\"no_such_database\" does not exist"), std::string::npos)
      << nowhere->LastError();
  testing::internal::CaptureStderr();
  nowhere->PrintPQErrorMsg();
  EXPECT_NE(testing::internal::GetCapturedStderr().find("no_such_database"), std::string::npos);
}
