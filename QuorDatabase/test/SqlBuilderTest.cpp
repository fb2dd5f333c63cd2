// The statements of the one place that writes SQL.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "QuorDatabase/SqlBuilder.h"

using quor::database::Column;
using quor::database::Row;
using quor::database::SqlBuilder;
using quor::database::Statement;

namespace {

// Returns a nullable column holding value, used as one end of a selection range; a Column left
// unset serves as an open or NULL bound in the cases below.
Column bound(const char* name, const char* type, const std::string& value) {
  Column c(name, type, true);
  c.Set(value, true);
  return c;
}

}  // namespace

// Equal bounds collapse to "=" with one bound value. Text ranges compare with COLLATE "C", so they
// follow byte order rather than the locale. Number ranges need no collation. An unset lower bound
// drops the ">=" part, and two unset bounds give IS NULL.
TEST(SqlBuilder, EqualBoundsAreAnEqualityRangesStayByteWise) {
  struct Case {
    const char* name;
    Column lo, hi;
    const char* where;
    size_t values;
  } cases[] = {
      {"text key", bound("name", "string", "alpha"), bound("name", "string", "alpha"), " WHERE name = $1", 1},
      {"varchar key", bound("code", "varchar64", "x"), bound("code", "varchar64", "x"), " WHERE code = $1", 1},
      {"text range", bound("name", "string", "A"), bound("name", "string", "Z"),
       " WHERE name COLLATE \"C\" >= $1 AND name COLLATE \"C\" <= $2", 2},
      {"number key", bound("n", "int", "3"), bound("n", "int", "3"), " WHERE n = $1", 1},
      {"number range", bound("n", "int", "3"), bound("n", "int", "4"), " WHERE n >= $1 AND n <= $2", 2},
      {"open lower end", Column("n", "int", true), bound("n", "int", "4"), " WHERE n <= $1", 1},
      {"NULL bounds", Column("n", "int", true), Column("n", "int", true), " WHERE n IS NULL", 0},
  };
  // The selected column list is n in every case, so each expected text starts "SELECT n FROM
  // public.t", while the WHERE column comes from the bounds' own names.
  const std::vector<Column> columns{Column("n", "int", true)};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Column> lo{c.lo}, hi{c.hi};
    // Only the column list and the two bounds are filled in; the other fields stay empty, false or
    // zero, and the expected texts end at the WHERE clause.
    SqlBuilder::Selection s{&columns, &lo, &hi, "", {}, {}, false, 0, 0};
    const Statement st = SqlBuilder::Select("public.t", s);
    EXPECT_EQ(st.text, std::string("SELECT n FROM public.t") + c.where);
    // values counts the bound parameters: "text range" binds $1 and $2, while "NULL bounds" binds
    // none because IS NULL takes no parameter.
    EXPECT_EQ(st.values.size(), c.values);
  }
}

// Each refusal is std::invalid_argument: no columns to insert, no rows, an update whose row has no
// changed column, or an update without a key column.
TEST(SqlBuilder, RefusesStatementsWithNothingToWrite) {
  EXPECT_THROW(SqlBuilder::Insert("public.t", {}, false), std::invalid_argument);
  EXPECT_THROW(SqlBuilder::InsertRows("public.t", {}, false), std::invalid_argument);
  Row row({Column("id", "int", false), Column("v", "int", true)});
  EXPECT_THROW(SqlBuilder::Update("public.t", row, {"id"}, {"1"}), std::invalid_argument);  // nothing changed
  // Once v has changed, the changed columns are numbered first and the key values after them,
  // giving SET v = $1 WHERE id = $2.
  ASSERT_TRUE(row.Update("v", 5));
  EXPECT_THROW(SqlBuilder::Update("public.t", row, {}, {}), std::invalid_argument);  // no key
  EXPECT_EQ(SqlBuilder::Update("public.t", row, {"id"}, {"1"}).text, "UPDATE public.t SET v = $1 WHERE id = $2");
}

// Rows go out as one typed array per written column; a table the arrays
// cannot carry keeps the VALUES form.
TEST(SqlBuilder, InsertRowsBindsOneArrayPerColumn) {
  // Values are assigned by position, and the bool is passed to Assign; the expected arrays show
  // that true yields a NULL element.
  auto row = [](std::vector<Column> columns, std::vector<std::pair<const char*, bool>> values) {
    for (size_t i = 0; i < values.size(); ++i) columns[i].Assign(values[i].first, values[i].second);
    return Row(columns);
  };
  // id is autoincr, so it is left out of the written columns and named by RETURNING id. The blob
  // case has no autoincr column and no RETURNING clause.
  const Column id("id", "autoincr", false), n("n", "int", true), s("s", "string", true), v("v", "varchar8", true),
      t("t", "timestamp", true), blob("data", "blob", true);
  // Array literals quote every element and escape inner quotes and backslashes with a backslash.
  // Only a real NULL is written bare, so the text "NULL" stays quoted. A column type with no array
  // form falls back to VALUES with one parameter per cell. Rows with only autoincr values become
  // VALUES (DEFAULT) per row and bind nothing.
  struct Case {
    const char* name;
    std::vector<Row> rows;
    const char* text;
    std::vector<std::string> values;
  } cases[] = {
      {"mixed types",
       {row({id, n, s, v, t}, {{"", true}, {"1", false}, {"a\"b", false}, {"", false}, {"2024-01-01", false}}),
        row({id, n, s, v, t}, {{"", true}, {"", true}, {"x\\y,{}", false}, {"NULL", false}, {"", true}})},
       "INSERT INTO public.t (n, s, v, t) SELECT * FROM unnest($1::integer[], $2::text[], $3::text[], $4::timestamp "
       "without time zone[]) RETURNING id",
       {"{\"1\",NULL}", "{\"a\\\"b\",\"x\\\\y,{}\"}", "{\"\",\"NULL\"}", "{\"2024-01-01\",NULL}"}},
      {"a type without an array form",
       {row({n, blob}, {{"1", false}, {"x", false}})},
       "INSERT INTO public.t (n, data) VALUES ($1, $2)",
       {"1", "x"}},
      {"autoincr only",
       {row({id}, {{"", true}}), row({id}, {{"", true}})},
       "INSERT INTO public.t (id) VALUES (DEFAULT), (DEFAULT) RETURNING id",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<const Row*> rows;
    for (const Row& r : c.rows) rows.push_back(&r);
    // Rows are passed by pointer; the arrays come from the Row objects still held in the case.
    const Statement st = SqlBuilder::InsertRows("public.t", rows, true);
    EXPECT_EQ(st.text, c.text);
    EXPECT_EQ(st.values, c.values);
  }
}

// Changed rows go out as one array per key and changed column, each row
// found by its own stored key; a type the arrays cannot carry is refused.
TEST(SqlBuilder, UpdateRowsBindsOneArrayPerKeyAndChangedColumn) {
  const Column id("id", "autoincr", false), name("name", "string", false), n("n", "int", true),
      note("note", "string", true), blob("data", "blob", true);
  // Only the named column is updated, so it is the single changed column of the row.
  auto changed = [](std::vector<Column> columns, const char* column, const std::string& value) {
    Row row(columns);
    row.Update(column, value);
    return row;
  };
  // b's "NULL" goes through Update and reaches the array as a bare NULL element. This differs from
  // Assign with false, which kept "NULL" as quoted text in the insert test.
  const Row a = changed({id, name, n, note}, "note", "say \"hi\""), b = changed({id, name, n, note}, "note", "NULL");
  Statement st;
  // The stored keys are given apart from the rows, one vector per row in the same order. The
  // element "y,z" is quoted, so its comma does not split it.
  ASSERT_TRUE(SqlBuilder::UpdateRows("public.t", {&a, &b}, {"id", "name"}, {{"1", "x"}, {"2", "y,z"}}, st));
  // WITH ORDINALITY numbers the unnested rows, and RETURNING v.n yields the position of each input
  // row that matched on its stored keys.
  EXPECT_EQ(st.text,
            "UPDATE public.t AS t SET note = v.c1 FROM unnest($1::integer[], $2::text[], $3::text[]) WITH "
            "ORDINALITY AS v(k1, k2, c1, n) WHERE t.id = v.k1 AND t.name = v.k2 RETURNING v.n");
  EXPECT_EQ(st.values, (std::vector<std::string>{"{\"1\",\"2\"}", "{\"x\",\"y,z\"}", "{\"say \\\"hi\\\"\",NULL}"}));

  const Row withBlob = changed({id, blob}, "data", "x");
  // When a changed column (here) or a key column (below) is blob, the call returns false instead
  // of throwing.
  EXPECT_FALSE(SqlBuilder::UpdateRows("public.t", {&withBlob, &withBlob}, {"id"}, {{"1"}, {"2"}}, st));
  const Row blobKey = changed({blob, n}, "n", "1");
  EXPECT_FALSE(SqlBuilder::UpdateRows("public.t", {&blobKey}, {"data"}, {{"x"}}, st));

  const Row unchanged({id, n});
  // Throws when there are no rows, no key names, a key value vector shorter than the keys, or a
  // row with nothing changed.
  EXPECT_THROW(SqlBuilder::UpdateRows("public.t", {}, {"id"}, {}, st), std::invalid_argument);
  EXPECT_THROW(SqlBuilder::UpdateRows("public.t", {&a}, {}, {{}}, st), std::invalid_argument);
  EXPECT_THROW(SqlBuilder::UpdateRows("public.t", {&a}, {"id"}, {{}}, st), std::invalid_argument);
  EXPECT_THROW(SqlBuilder::UpdateRows("public.t", {&unchanged}, {"id"}, {{"1"}}, st), std::invalid_argument);
}
