// Loading rows: ranges, distinct, order, limits, and the rules of reading.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "QuorDatabase/PgHandles.h"
#include "QuorDatabase/SqlBuilder.h"
#include "QuorDatabase/Util.h"
#include "QuorDatabase/test/DbFixture.h"

using quor::database::PGresultPtr;
using quor::database::Row;
using quor::database::Table;
using quortest::SampleDb;
using Names = std::vector<std::string>;

TEST_F(SampleDb, SelectionCases) {
  struct Case {
    const char* name;
    std::function<void(Table&)> select;
    Names expected;
  } cases[] = {
      {"inclusive range",
       [](Table& t) {
         // Both bounds are inclusive: n from 2 to 4 keeps Bravo, charlie and delta.
         t.SetValidityRange("n", 2, 4);
         t.AddOrderColumn("id");
       },
       {"Bravo", "charlie", "delta"}},
      {"ranges are ANDed",
       [](Table& t) {
         // A single value works as both bounds; combined with n in 2..5 only the group-1 rows
         // Bravo and charlie remain.
         t.SetValidityRange("subsyscfgid", 1L);
         t.SetValidityRange("n", 2, 5);
         t.AddOrderColumn("id");
       },
       {"Bravo", "charlie"}},
      {"a range named in another case replaces the first",
       [](Table& t) {
         // Column names match whatever their letter case, so the second call replaces this bound
         // and keeps group 2: delta and Echo.
         t.SetValidityRange("subsysCfgId", 1L);
         t.SetValidityRange("subsyscfgid", 2L);
         t.AddOrderColumn("id");
       },
       {"delta", "Echo"}},
      {"text range is byte-wise",
       [](Table& t) {
         // Byte-wise, every lowercase letter sorts after 'Z', so only the names starting with a
         // capital fall within A..Z.
         t.SetValidityRange<std::string>("name", "A", "Z");
         t.AddOrderColumn("name");
       },
       {"Bravo", "Echo"}},
      {"text order is byte-wise",
       [](Table& t) { t.AddOrderColumn("name"); },
       {"Bravo", "Echo", "alpha", "charlie", "delta", "foxtrot"}},
      {"limit and offset",
       [](Table& t) {
         // Ordered by id, an offset of 1 skips alpha and a limit of 2 then keeps Bravo and
         // charlie.
         t.AddOrderColumn("id");
         t.SetSelectLimit(2);
         t.SetSelectOffset(1);
       },
       {"Bravo", "charlie"}},
      {"NULL bounds select IS NULL",
       [](Table& t) {
         // The text "NULL" as a bound selects the rows whose note is NULL: alpha, charlie and
         // Echo.
         t.SetValidityRange<std::string>("note", "NULL");
         t.AddOrderColumn("id");
       },
       {"alpha", "charlie", "Echo"}},
      {"distinct on a text column",
       [](Table& t) {
         // There is one row per distinct note (NULL, x, y, z), and each is the first of its group
         // by id.
         t.AddDistinctColumn("note");
         t.AddOrderColumn("id");
       },
       {"alpha", "Bravo", "delta", "foxtrot"}},

      {"validity SQL",
       [](Table& t) {
         t.SetValiditySQL("n > 4");
         t.AddOrderColumn("id");
       },
       {"Echo", "foxtrot"}},
      {"bool range",
       [](Table& t) {
         // Echo's NULL flag is not true, so it drops out together with the false rows.
         t.SetValidityRange("flag", true);
         t.AddOrderColumn("id");
       },
       {"alpha", "charlie", "foxtrot"}},
      {"timestamp range",
       [](Table& t) {
         t.SetValidityRange<std::string>("t", "2021-01-01 00:00:00", "2023-01-01 00:00:00");
         t.AddOrderColumn("id");
       },
       {"Bravo", "charlie", "delta"}},
      {"autoincr key range",
       [](Table& t) {
         // "ID" names the id column despite its letter case; ids 5 and 6 are Echo and foxtrot.
         t.SetValidityRange("ID", 5L, 6L);
         t.AddOrderColumn("id");
       },
       {"Echo", "foxtrot"}},
      // SetOrderDesc lasts past Clear, so these come last.
      {"descending",
       [](Table& t) {
         t.AddOrderColumn("n");
         t.SetOrderDesc();
       },
       {"foxtrot", "Echo", "delta", "charlie", "Bravo", "alpha"}},
      {"distinct keeps the first of each group, in the requested order",
       [](Table& t) {
         // The groups are subsyscfgid 3, 2 and 1; ordered by n descending, each keeps its highest
         // n: foxtrot (6), Echo (5) and charlie (3).
         t.AddDistinctColumn("subsyscfgid");
         t.AddOrderColumn("n");
         t.SetOrderDesc();
       },
       {"foxtrot", "Echo", "charlie"}},
      {"distinct on a column ordered descending",
       [](Table& t) {
         t.AddDistinctColumn("subsyscfgid");
         t.AddOrderColumn("subsyscfgid");
         t.AddOrderColumn("n");
         t.SetOrderDesc();
       },
       {"foxtrot", "Echo", "charlie"}},
      {"distinct with limit and offset",
       [](Table& t) {
         t.AddDistinctColumn("subsyscfgid");
         t.AddOrderColumn("n");
         t.SetOrderDesc();
         // Of the three group heads foxtrot, Echo and charlie, an offset of 1 and a limit of 1
         // leave only Echo.
         t.SetSelectLimit(1);
         t.SetSelectOffset(1);
       },
       {"Echo"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Table& t = *table;
    // Loading appends to the held rows, so each case starts from Clear.
    t.Clear();
    // Clear keeps the limit and the offset, so they are reset here, with 0 meaning none.
    t.SetSelectLimit(0);
    t.SetSelectOffset(0);
    c.select(t);
    ASSERT_TRUE(t.LoadFromDB());
    EXPECT_EQ(Values(t, "name"), c.expected);
  }
}

TEST_F(SampleDb, DistinctAloneComesInTheOrderOfItsColumns) {
  table->AddDistinctColumn("note");
  ASSERT_TRUE(table->LoadFromDB());
  // With no order column, the rows come sorted by the distinct column, and the server's ascending
  // order puts NULL last.
  EXPECT_EQ(Values(*table, "note"), (Names{"x", "y", "z", "<NULL>"}));
}

TEST_F(SampleDb, LoadAppendsUntilClear) {
  table->SetValidityRange("subsyscfgid", 1L);
  table->AddOrderColumn("id");
  ASSERT_TRUE(table->LoadFromDB());
  // Only the bounds change: the second load adds delta and Echo behind the three rows already
  // held, five in all.
  table->SetValidityRange("subsyscfgid", 2L);  // replaces the bounds
  ASSERT_TRUE(table->LoadFromDB());
  EXPECT_EQ(Values(*table, "name"), (Names{"alpha", "Bravo", "charlie", "delta", "Echo"}));
  table->Clear();
  EXPECT_EQ(table->NRow(), 0);
}

TEST_F(SampleDb, LimitSurvivesClear) {
  table->SetSelectLimit(2);
  table->Clear();
  ASSERT_TRUE(table->LoadFromDB());
  // Of the six rows, only two come back because the limit set before Clear still applies.
  EXPECT_EQ(table->NRow(), 2);
}

TEST_F(SampleDb, BooleansReadAsOneAndZeroButRawSqlKeepsTAndF) {
  table->AddOrderColumn("id");
  ASSERT_TRUE(table->LoadFromDB());
  // Through the Table a bool reads as "1" or "0"; Echo's NULL flag stays NULL.
  EXPECT_EQ(Values(*table, "flag"), (Names{"1", "0", "1", "0", "<NULL>", "1"}));

  PGresult* raw = nullptr;
  ASSERT_TRUE(table->ExecuteSQL("SELECT flag FROM public.sample ORDER BY id", raw));
  // PGresultPtr frees the result when the test ends, while raw is still used to read it.
  PGresultPtr result(raw);
  EXPECT_STREQ(PQgetvalue(raw, 0, 0), "t");
  EXPECT_STREQ(PQgetvalue(raw, 1, 0), "f");
}

TEST_F(SampleDb, TextRangeIsByteWiseOnAnIcuColumn) {
  // The server reports "1" only when it has that collation, so the test is skipped elsewhere.
  if (db->Query("SELECT count(*) FROM pg_collation WHERE collname = 'en-x-icu'") != "1")
    GTEST_SKIP() << "the server has no ICU collations";
  // The column now sorts by ICU rules, yet the range below must still select byte-wise.
  db->Query("ALTER TABLE sample ALTER COLUMN name TYPE text COLLATE \"en-x-icu\"");
  // Under the ICU order "Bravo" < "charlie" < "delta" < "Echo"; byte-wise only capitals lie in A..Z.
  table->SetValidityRange<std::string>("name", "A", "Z");
  table->AddOrderColumn("name");
  ASSERT_TRUE(table->LoadFromDB());
  EXPECT_EQ(Values(*table, "name"), (Names{"Bravo", "Echo"}));
}

TEST_F(SampleDb, TimeFractionSurvivesLoadAndWriteBackInAnyZone) {
  db->Query("UPDATE sample SET t = '2024-05-06 07:08:09.123456' WHERE name = 'alpha'");
  for (const char* zone : {"America/Chicago", "UTC", "Asia/Kolkata"}) {
    SCOPED_TRACE(zone);
    // A new Table is opened in every zone after tzset, so each connection and the C library see
    // that zone and date style.
    setenv("TZ", zone, 1);
    setenv("PGTZ", zone, 1);
    setenv("PGDATESTYLE", "SQL, DMY", 1);  // libpq hands it to the server
    tzset();
    auto t = db->Open("Sample.xml");
    t->SetValidityRange<std::string>("name", "alpha");
    ASSERT_TRUE(t->LoadFromDB());
    ASSERT_EQ(t->NRow(), 1);
    std::string text;
    ASSERT_TRUE(t->GetRow(0)->Col("t")->Get(text));
    EXPECT_EQ(text, "2024-05-06 07:08:09.123456");
    PGresult* raw = nullptr;
    ASSERT_TRUE(t->ExecuteSQL("SELECT current_setting('TimeZone')", raw));
    PGresultPtr zoneResult(raw);
    // Whatever PGTZ says, the table's own session runs in UTC, which is why the text matches in
    // all three zones.
    EXPECT_STREQ(PQgetvalue(raw, 0, 0), "UTC");
    time_t seconds = 0;
    EXPECT_TRUE(quor::database::Util::TimeAsStringToTime_t(text, seconds));
    // Read as UTC, 2024-05-06 07:08:09 is 1714979289 seconds after the epoch; the fraction is
    // dropped.
    EXPECT_EQ(seconds, 1714979289);

    // Write-back of an untouched time keeps it whole.
    ASSERT_TRUE(t->GetRow(0)->Update("t", text));
    // The count below finds the row only if the write kept the microseconds.
    ASSERT_TRUE(t->WriteToDB(true));
    EXPECT_EQ(db->Query("SELECT count(*) FROM sample WHERE t = '2024-05-06 07:08:09.123456'"), "1");
  }
  // These variables are removed rather than restored, and tzset then makes the C library drop the
  // test zones.
  unsetenv("TZ");
  unsetenv("PGTZ");
  unsetenv("PGDATESTYLE");
  tzset();
}

TEST_F(SampleDb, GetRowByPKey) {
  ASSERT_TRUE(table->LoadFromDB());
  // The key is given as a list of texts, one per key column; id 4 is delta, the fourth row
  // inserted.
  ASSERT_NE(table->GetRowByPKey({"4"}), nullptr);
  std::string name;
  table->GetRowByPKey({"4"})->Col("name")->Get(name);
  EXPECT_EQ(name, "delta");
  EXPECT_EQ(table->GetRowByPKey({"99"}), nullptr);
  // Two values for a one-column key match no row.
  EXPECT_EQ(table->GetRowByPKey({"4", "5"}), nullptr);

  // A second load appends the same keys: the first loaded row is found.
  Row* first = table->GetRowByPKey({"4"});
  ASSERT_TRUE(table->LoadFromDB());
  // The second load holds every row twice, 12 in all, and the lookup still returns the first copy.
  ASSERT_EQ(table->NRow(), 12);
  EXPECT_EQ(table->GetRowByPKey({"4"}), first);

  // An added row is found once the write gave it its id.
  std::unique_ptr<Row> row(table->NewRow());
  row->Set("subsyscfgid", 9L);
  row->Set("name", std::string("golf"));
  ASSERT_TRUE(table->AddRow(row.get()));
  ASSERT_TRUE(table->WriteToDB(true));
  const std::string id = db->Query("SELECT id FROM sample WHERE name = 'golf'");
  // The new row sits at index 12, after the twelve loaded rows, and it is found only after the
  // write has filled in its id.
  EXPECT_EQ(table->GetRowByPKey({id}), table->GetRow(12));
}

// A lookup by a text primary key uses the key's index, a byte-wise range still works.
TEST(KeyLookup, UsesThePrimaryKeyIndex) {
  quortest::TestDatabase db;
  db.MakeTable("TextKey.xml");
  db.Query("INSERT INTO textkey SELECT 'key' || i, i FROM generate_series(1, 5000) AS i");
  // ANALYZE gives the planner statistics for the 5000 rows, so its choice of plan reflects the
  // table's real size.
  db.Query("ANALYZE textkey");
  auto table = db.Open("TextKey.xml");
  table->SetValidityRange("name", std::string("key1234"));
  ASSERT_TRUE(table->LoadFromDB());
  ASSERT_EQ(table->NRow(), 1);

  std::vector<quor::database::Column> lo, hi;
  const std::vector<quor::database::Column> columns{*table->GetCol("name"), *table->GetCol("v")};
  lo.push_back(*table->GetCol("name"));
  lo.back().Set(std::string("key1234"));
  // Equal lower and upper bounds on name, as SetValidityRange builds from one value.
  hi = lo;
  quor::database::SqlBuilder::Selection s{&columns, &lo, &hi, "", {}, {}, false, 0, 0};
  const quor::database::Statement st = quor::database::SqlBuilder::Select("public.textkey", s);
  PGresult* raw = nullptr;
  // EXPLAIN runs the very statement text and parameter values the builder produced, so the plan
  // checked is the one a load would use.
  ASSERT_TRUE(table->ExecuteSQL("EXPLAIN " + st.text, st.values, raw));
  PGresultPtr plan(raw);
  std::string text;
  for (int r = 0; r < PQntuples(raw); ++r) text += std::string(PQgetvalue(raw, r, 0)) + "\n";
  EXPECT_NE(text.find("Index"), std::string::npos) << text;
  EXPECT_NE(text.find("textkey_pkey"), std::string::npos) << text;
  EXPECT_EQ(text.find("Seq Scan"), std::string::npos) << text;
}
