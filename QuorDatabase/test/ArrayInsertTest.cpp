// Rows inserted as one array per column store exactly what one row of bound
// values stores, and are refused with the same reason.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "QuorDatabase/PgHandles.h"
#include "QuorDatabase/SqlBuilder.h"
#include "DaqKit/CacheManager.h"
#include "QuorDatabase/Table.h"
#include "QuorDatabase/test/DbTestSupport.h"

using quor::database::PGresultPtr;
using quor::database::Row;
using quor::database::SqlBuilder;
using quor::database::Statement;
using quor::database::Table;

namespace {

// storedText puts this text in place of a stored NULL, so that a null can be compared as a string.
const char kNull[] = "<NULL>";

// One value for one column of alltypes, and what column::text shows afterward; kRefused in stored
// means both insert forms must fail.
struct Case {
  const char* column;
  std::string value;  // as a file or the server gives it
  bool null;
  const char* stored;  // column::text as the server prints it, kNull; null: refused
};
const char* const kRefused = nullptr;

// The cases cover array-literal hazards (commas, braces, quotes, backslashes, NULL as text),
// padding and trimming, integer and float range limits, and timestamp parsing; all three tests use
// this same list.
const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      {"str", "plain", false, "plain"},
      {"str", "", false, ""},
      {"str", "NULL", false, "NULL"},
      {"str", "", true, kNull},
      {"str", "a, b", false, "a, b"},
      {"str", "say \"hi\"", false, "say \"hi\""},
      {"str", "{braces}", false, "{braces}"},
      {"str", "}{,\"\\", false, "}{,\"\\"},
      {"str", "back\\slash\\", false, "back\\slash\\"},
      {"str", "\\\"", false, "\\\""},
      {"str", "  blanks  ", false, "  blanks  "},
      {"str", "two\nlines\r\n\ttab", false, "two\nlines\r\n\ttab"},
      {"str", "caf\xc3\xa9 \xe2\x82\xac", false, "caf\xc3\xa9 \xe2\x82\xac"},
      {"str", "'); DROP TABLE alltypes; --", false, "'); DROP TABLE alltypes; --"},
      {"txt", "{\"a\",NULL}", false, "{\"a\",NULL}"},
      {"v", "12345678", false, "12345678"},
      {"v", "1234   ", false, "1234   "},
      {"v", "12345678  ", false, "12345678"},
      {"v", "123456789", false, kRefused},
      {"i", "42", false, "42"},
      {"i", " -7 ", false, "-7"},
      {"i", "", true, kNull},
      {"i", "2147483648", false, kRefused},
      {"i", "abc", false, kRefused},
      {"i", "", false, kRefused},
      {"l", "9000000000", false, "9000000000"},
      {"b", "-9223372036854775808", false, "-9223372036854775808"},
      {"s", "-32768", false, "-32768"},
      {"s", "32768", false, kRefused},
      {"f", "0.1", false, "0.1"},
      {"f", "1e40", false, kRefused},
      {"d", "1e-300", false, "1e-300"},
      {"d", "NaN", false, "NaN"},
      {"d", "-Infinity", false, "-Infinity"},
      {"flag", "1", false, "true"},
      {"flag", "0", false, "false"},
      {"flag", "", true, kNull},
      {"ts", "2024-02-29 12:34:56.789", false, "2024-02-29 12:34:56.789"},
      {"ts", "2010-07-22T14:01:00", false, "2010-07-22 14:01:00"},
      {"ts", "2021-02-30 00:00:00", false, kRefused},
      {"day", "2000-02-29", false, "2000-02-29"},
  };
  return all;
}

class ArrayInsert : public testing::Test {
 protected:
  void SetUp() override {
    quordaq::CacheManager::getInstance().flushCaches();
    db = std::make_unique<quortest::TestDatabase>();
    db->MakeTable("AllTypes.xml");
    types = db->Open("AllTypes.xml");
    conn = quortest::Connect(db->name());
    // Fixes the date style and zone, so the expected timestamp texts do not depend on the server's
    // settings.
    PGresultPtr set(PQexec(conn.get(), "SET DateStyle = ISO; SET TimeZone = 'UTC'"));
    ASSERT_EQ(PQresultStatus(set.get()), PGRES_COMMAND_OK);
  }

  // Only the case's column is assigned; the other columns keep whatever NewRow gave them.
  Row rowOf(const Case& c) const {
    std::unique_ptr<Row> row(types->NewRow());
    row->Col(c.column)->Assign(c.value, c.null);
    return *row;
  }

  // Runs the statement; the new row's id, or "" with the server's reason.
  std::string run(const Statement& st, std::string& reason) const {
    std::vector<const char*> values;
    // An isNull entry is bound as a null pointer, which libpq sends as SQL NULL, so an empty text
    // and a null stay distinct.
    for (size_t i = 0; i < st.values.size(); ++i) values.push_back(st.isNull[i] ? nullptr : st.values[i].c_str());
    PGresultPtr r(PQexecParams(conn.get(), st.text.c_str(), static_cast<int>(values.size()), nullptr, values.data(),
                               nullptr, nullptr, 0));
    if (PQresultStatus(r.get()) != PGRES_TUPLES_OK) {
      // Only the primary message is kept, so both insert forms must fail with the same wording.
      reason = PQresultErrorField(r.get(), PG_DIAG_MESSAGE_PRIMARY);
      return "";
    }
    return PQgetvalue(r.get(), 0, 0);
  }

  std::string storedText(const std::string& column, const std::string& id) const {
    // coalesce turns a stored null into kNull; the column name and id pasted here come from the
    // cases and from the server.
    return db->Query("SELECT coalesce(" + column + "::text, '" + kNull + "') FROM alltypes WHERE id = " + id);
  }

  std::unique_ptr<quortest::TestDatabase> db;
  std::unique_ptr<Table> types;  // closed before the database goes
  // The test's own connection, apart from the table's, for the statements SqlBuilder builds.
  quor::database::PGconnPtr conn;
};

}  // namespace

// Each case is inserted once through the unnest array form and once through bound values; the two
// must agree on success, on the stored text and on the error message.
TEST_F(ArrayInsert, StoresWhatOneRowOfBoundValuesStores) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(std::string(c.column) + " = [" + c.value + "]" + (c.null ? " NULL" : ""));
    const Row row = rowOf(c);
    const Statement arrays = SqlBuilder::InsertRows("public.alltypes", {&row}, true);
    // Checks that InsertRows really took the array path even for one row; otherwise the test would
    // compare the values form with itself.
    ASSERT_NE(arrays.text.find("unnest("), std::string::npos) << arrays.text;
    std::string arrayReason, valuesReason;
    const std::string arrayId = run(arrays, arrayReason);
    const std::string valuesId = run(SqlBuilder::Insert("public.alltypes", {&row}, true), valuesReason);
    // The reasons are compared before branching, so for an accepted case both must also stay
    // empty.
    EXPECT_EQ(arrayReason, valuesReason);
    if (!c.stored) {
      EXPECT_EQ(arrayId, "");
      EXPECT_EQ(valuesId, "");
      EXPECT_NE(arrayReason, "");
      continue;
    }
    ASSERT_NE(arrayId, "") << arrayReason;
    ASSERT_NE(valuesId, "") << valuesReason;
    EXPECT_EQ(storedText(c.column, arrayId), c.stored);
    EXPECT_EQ(storedText(c.column, valuesId), c.stored);
  }
}

// Many rows in one statement through the table's writes: each row stores its
// own value, in the order of the rows.
TEST_F(ArrayInsert, TableWritesKeepEachRowsValue) {
  std::vector<const Case*> accepted;
  for (const Case& c : cases())
    if (c.stored) accepted.push_back(&c);
  // One pass runs through WriteToDB and one through BulkInsertInDB with batch size 1000, which is
  // more than the accepted cases.
  for (const bool bulk : {false, true}) {
    SCOPED_TRACE(bulk ? "BulkInsertInDB" : "WriteToDB");
    types->Clear();
    for (const Case* c : accepted) {
      const Row row = rowOf(*c);
      ASSERT_TRUE(types->AddRow(&row));
    }
    types->SetVerbosity(1);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(bulk ? types->BulkInsertInDB(1000) : types->WriteToDB(true));
    const std::string printed = testing::internal::GetCapturedStdout();
    types->SetVerbosity(0);
    // Equal first and last positions of "INSERT INTO" mean the printed text holds exactly one
    // statement.
    EXPECT_EQ(printed.find("INSERT INTO"), printed.rfind("INSERT INTO"));  // one statement
    for (size_t k = 0; k < accepted.size(); ++k) {
      const Case& c = *accepted[k];
      SCOPED_TRACE(std::string(c.column) + " = [" + c.value + "]");
      std::string id;
      // In the bulk pass ids come from the table, counting down from the highest: with 34 accepted
      // cases, k = 0 is OFFSET 33. This keeps the rows of the earlier pass out of reach. The other
      // pass reads the id that WriteToDB left in row k.
      if (bulk)
        id = db->Query("SELECT id FROM alltypes ORDER BY id DESC OFFSET " + std::to_string(accepted.size() - 1 - k) +
                       " LIMIT 1");
      else
        ASSERT_TRUE(types->GetRow(static_cast<int>(k))->Col("id")->Get(id));
      EXPECT_EQ(storedText(c.column, id), c.stored);
    }
  }
}

// Changed rows updated together (one array per key and changed column)
// store what each row updated alone stores, and are refused with the same
// reason.
TEST_F(ArrayInsert, BatchedUpdatesStoreWhatSingleUpdatesStore) {
  // The server's reason: its ERROR line.
  auto reason = [](const std::string& error) {
    // Keeps only the line that starts at "ERROR:", so text around it that differs between a
    // batched and a single statement stays out of the comparison; with no "ERROR:" the whole text
    // is kept.
    const size_t at = error.find("ERROR:");
    return at == std::string::npos ? error : error.substr(at, error.find('\n', at) - at);
  };
  for (const Case& c : cases()) {
    // Update takes no empty text and reads "NULL" as NULL (as false on a bool column).
    if (!c.null && (c.value.empty() || c.value == "NULL")) continue;
    if (c.null && std::string(c.column) == "flag") continue;
    SCOPED_TRACE(std::string(c.column) + " = [" + c.value + "]" + (c.null ? " NULL" : ""));
    // Each case starts from three rows loaded back from the server, so every row has an id and
    // only this case's changes are pending.
    db->Query("TRUNCATE alltypes");
    db->Query("INSERT INTO alltypes (i) SELECT 1 FROM generate_series(1, 3)");
    types->Clear();
    ASSERT_TRUE(types->LoadFromDB());
    const std::string value = c.null ? "NULL" : c.value;
    for (int r = 0; r < 3; ++r) ASSERT_TRUE(types->GetRow(r)->Update(c.column, value));
    // Rows 0 and 1 in one statement, then row 2 alone.
    ASSERT_TRUE(types->GetRow(2)->Update(std::string(c.column) == "l" ? "b" : "l", 2));
    // stderr is captured only to keep the write's messages out of the test output; its text is not
    // checked.
    testing::internal::CaptureStderr();
    const bool written = types->WriteToDB(true);
    testing::internal::GetCapturedStderr();
    if (!c.stored) {
      EXPECT_FALSE(written);
      // The refused batch is compared with row 0 updated alone after a reload: the ERROR line must
      // match, and all three rows must still have i = 1.
      const std::string together = reason(types->LastError());
      types->Clear();
      ASSERT_TRUE(types->LoadFromDB());
      ASSERT_TRUE(types->GetRow(0)->Update(c.column, value));
      testing::internal::CaptureStderr();
      EXPECT_FALSE(types->WriteToDB(true));
      testing::internal::GetCapturedStderr();
      EXPECT_EQ(together, reason(types->LastError()));
      EXPECT_EQ(db->Query("SELECT count(*) FROM alltypes WHERE i = 1"), "3");
      continue;
    }
    ASSERT_TRUE(written) << types->LastError();
    // Rows 0 and 1, written together, and row 2, written alone, must all store the case's text.
    for (int r = 0; r < 3; ++r) {
      std::string id;
      ASSERT_TRUE(types->GetRow(r)->Col("id")->Get(id));
      EXPECT_EQ(storedText(c.column, id), c.stored);
    }
  }
}
