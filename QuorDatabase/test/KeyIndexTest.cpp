// Lookups by primary key: the index of held rows stays true across added
// rows, key changes through every setter, copies, moves and Clear.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "QuorDatabase/Table.h"
#include "QuorDatabase/test/TempDir.h"
#include "QuorDatabase/test/TestDefinitions.h"

using quor::database::Column;
using quor::database::Row;
using quor::database::Table;

namespace {

// A table keyed by (name, n), held rows added by hand.
class PairKeyTable : public testing::Test {
 protected:
  // A fresh table for every test, read from PairKey.xml, whose primary key is (name, n) in that
  // order.
  PairKeyTable() : table(quortest::TestDefinition("PairKey.xml")) {}

  // Builds a row that is not in the table. An empty argument leaves that column unset, which is
  // how tests make a null key column.
  std::unique_ptr<Row> row(const std::string& name, const std::string& n) {
    std::unique_ptr<Row> r(table.NewRow());
    if (!name.empty()) r->Set("name", name);
    if (!n.empty()) r->Set("n", n);
    return r;
  }
  Row* add(const std::string& name, const std::string& n) {
    // The row handed to AddRow is freed at the end of this statement, so the pointer returned is
    // the table's own row, fetched as the last one held.
    EXPECT_TRUE(table.AddRow(row(name, n).get()));
    return table.GetRow(table.NRow() - 1);
  }
  // Key values are given in key column order, name first.
  Row* find(const std::string& name, const std::string& n) { return table.GetRowByPKey({name, n}); }

  Table table;
};

// 2000 rows cover 100 names by 20 values of n; for example i = 1234 gives ("fe34", "12"). Each is
// found as its own held row. n = 20 lies past i / 100's top of 19, and keys with too few or too
// many values find nothing.
TEST_F(PairKeyTable, FindsEveryHeldRowByItsKey) {
  std::vector<Row*> held;
  for (int i = 0; i < 2000; ++i) held.push_back(add("fe" + std::to_string(i % 100), std::to_string(i / 100)));
  for (int i = 0; i < 2000; ++i) EXPECT_EQ(find("fe" + std::to_string(i % 100), std::to_string(i / 100)), held[i]);
  EXPECT_EQ(find("fe1", "20"), nullptr);
  EXPECT_EQ(find("fe", "11"), nullptr);  // "fe1", "1" in other cuts
  EXPECT_EQ(table.GetRowByPKey({"fe1"}), nullptr);
  EXPECT_EQ(table.GetRowByPKey({"fe1", "1", "x"}), nullptr);
  // Values that would run together as one text stay apart.
  Row* a1 = add("a1", "2");
  // ("a1", "2") and ("a", "12") both run together as "a12", yet each lookup finds its own row.
  Row* a = add("a", "12");
  EXPECT_EQ(find("a1", "2"), a1);
  EXPECT_EQ(find("a", "12"), a);
}

// Each way a caller can give a held row (alpha, 1) the key (omega, 9).
TEST_F(PairKeyTable, FollowsKeyChangesOfHeldRows) {
  // Each entry changes the key in its own way. The table is cleared and both rows are added again
  // for each entry, so no case sees another's rows.
  const std::vector<std::pair<const char*, std::function<void(Row&, Table&)>>> changes = {
      {"Row::Set",
       [](Row& r, Table&) {
         r.Set("name", std::string("omega"));
         // "N" in upper case reaches column n, so column names are matched without case, and an
         // int value is taken as well as text.
         r.Set("N", 9);
       }},
      {"Row::Update",
       [](Row& r, Table&) {
         r.Update("name", std::string("omega"));
         r.Update("n", std::string("9"));
       }},
      {"Column::Set through Col",
       [](Row& r, Table&) {
         r.Col("name")->Set(std::string("omega"));
         r.Col("n")->Update(9);
       }},
      {"a column assigned",
       [](Row& r, Table& t) {
         std::unique_ptr<Row> other(t.NewRow());
         other->Set("name", std::string("omega"));
         other->Set("n", 9);
         // Copy and move assignment of single columns, taken from a row outside the table, must
         // still move the held row in the index.
         r.Col(0) = other->Col(0);
         r.Col(1) = std::move(other->Col(1));
       }},
      {"the row assigned",
       [](Row& r, Table& t) {
         std::unique_ptr<Row> other(t.NewRow());
         other->Set("name", std::string("omega"));
         other->Set("n", 9);
         // Whole-row copy and move assignment carry the same duty as the setters.
         r = *other;
       }},
      {"the row move-assigned",
       [](Row& r, Table& t) {
         std::unique_ptr<Row> other(t.NewRow());
         other->Set("name", std::string("omega"));
         other->Set("n", 9);
         r = std::move(*other);
       }},
  };
  for (const auto& change : changes) {
    SCOPED_TRACE(change.first);
    table.Clear();
    Row* alpha = add("alpha", "1");
    Row* beta = add("beta", "2");
    change.second(*alpha, table);
    // The old key finds nothing, the new key finds the same pointer, and the untouched row beta is
    // still found.
    EXPECT_EQ(find("alpha", "1"), nullptr);
    EXPECT_EQ(find("omega", "9"), alpha);
    EXPECT_EQ(find("beta", "2"), beta);
    // The changed row keeps following its key.
    alpha->Set("n", 10);
    EXPECT_EQ(find("omega", "9"), nullptr);
    EXPECT_EQ(find("omega", "10"), alpha);
  }
}

// Among rows sharing a key, the one added earliest is found, and this is worked out again after
// every change. first leaves (k, 1), so second is found. third joins (k, 1) but came later, so
// second stays. When first returns it wins again. Once first and second move to n = 3, only third
// holds (k, 1).
TEST_F(PairKeyTable, FirstHeldRowOfAKeyIsFound) {
  Row* first = add("k", "1");
  Row* second = add("k", "1");
  Row* third = add("j", "1");
  EXPECT_EQ(find("k", "1"), first);
  first->Set("n", 2);
  EXPECT_EQ(find("k", "1"), second);
  third->Set("name", std::string("k"));
  EXPECT_EQ(find("k", "1"), second);
  first->Set("n", 1);  // back, and first again
  EXPECT_EQ(find("k", "1"), first);
  second->Set("n", 3);
  first->Set("n", 3);
  EXPECT_EQ(find("k", "1"), third);
  EXPECT_EQ(find("k", "3"), first);
}

// A row whose key column is unset is not found. The text "NULL" counts as null too, so neither ""
// nor "NULL" finds the row once n holds it.
TEST_F(PairKeyTable, RowsWithANullKeyColumnAreNotFound) {
  Row* r = add("k", "");
  EXPECT_EQ(find("k", ""), nullptr);
  r->Set("n", 4);
  EXPECT_EQ(find("k", "4"), r);
  r->Set("n", std::string("NULL"));
  EXPECT_EQ(find("k", "4"), nullptr);
  EXPECT_EQ(find("k", "NULL"), nullptr);
}

// A copy, and a row moved out of a held row, are outside the table: changing their keys leaves the
// index as it was. Moving from a held row leaves its columns in place, so it still reads "k".
TEST_F(PairKeyTable, CopiesAndMovesOfHeldRowsAreNotHeld) {
  Row* held = add("k", "1");
  Row copy = *held;
  copy.Set("n", 2);
  Row moved = std::move(*held);  // a held row keeps its columns
  moved.Set("n", 3);
  EXPECT_EQ(find("k", "1"), held);
  EXPECT_EQ(find("k", "2"), nullptr);
  EXPECT_EQ(find("k", "3"), nullptr);
  std::string name;
  EXPECT_TRUE(held->Col("name")->Get(name));
  EXPECT_EQ(name, "k");
  // A row that went through a held one is nobody's after the table lets go.
  table.Clear();
  // These sets run after the table has let go of the rows, and the test asks only that they
  // complete.
  copy.Set("n", 4);
  moved.Set("n", 5);
}

TEST_F(PairKeyTable, ClearForgetsEveryRow) {
  add("k", "1");
  table.Clear();
  EXPECT_EQ(find("k", "1"), nullptr);
  Row* again = add("k", "1");
  EXPECT_EQ(find("k", "1"), again);
}

// Rows from CSV and SSV files join the index. The CSV header lists columns out of order and as
// "N", and the quoted SSV value "a b" is one value. Rows are numbered in order of adding: 0 by
// hand, 1 and 2 from the CSV, 3 from the SSV. (k, 1) still finds row 0, being earlier than row 1.
TEST_F(PairKeyTable, RowsOfTableFilesAreFound) {
  quortest::TempDir dir;
  Row* added = add("k", "1");
  ASSERT_TRUE(table.LoadFromCSV(dir.write("rows.csv", "v,N,name\n5,1,k\n6,2,k\n"), false));
  ASSERT_TRUE(table.LoadFromSSV(dir.write("rows.ssv", "name n\n\"a b\" 7\n"), false));
  EXPECT_EQ(find("k", "1"), added);
  EXPECT_EQ(find("k", "2"), table.GetRow(2));
  EXPECT_EQ(find("a b", "7"), table.GetRow(3));
}

// Without a primary key no lookup finds anything, whether the key is empty or has one value.
TEST(KeyIndex, TableWithoutPrimaryKeyFindsNothing) {
  Table table(quortest::TestDefinition("NoKey.xml"));
  std::unique_ptr<Row> row(table.NewRow());
  row->Set("a", 1);
  ASSERT_TRUE(table.AddRow(row.get()));
  EXPECT_EQ(table.GetRowByPKey({}), nullptr);
  EXPECT_EQ(table.GetRowByPKey({"1"}), nullptr);
}

}  // namespace
