// The header-inline operations: column conversions, row setters and
// updaters, validity ranges and Clear.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "QuorDatabase/Table.h"
#include "QuorDatabase/test/TestDefinitions.h"

using quor::database::Column;
using quor::database::Row;
using quor::database::Table;

namespace {
// A nullable column named c of the given type, made fresh for each case.
Column col(const char* type) { return Column("c", type, true); }
}  // namespace

TEST(Column, FreshColumnIsNullWithEmptyText) {
  Column c = col("string");
  std::string text = "untouched";
  EXPECT_TRUE(c.IsNull());
  // Get on a null column returns false and leaves its argument as it was.
  EXPECT_FALSE(c.Get(text));
  EXPECT_EQ(text, "untouched");
}

TEST(Column, SetOnStringColumn) {
  Column c = col("string");
  ASSERT_TRUE(c.Set(std::string("abc")));
  EXPECT_FALSE(c.Set(std::string("")));  // refused, nothing changes
  std::string text;
  EXPECT_TRUE(c.Get(text));
  EXPECT_EQ(text, "abc");

  testing::internal::CaptureStderr();
  // The text NULL turns a string column null instead of storing the four letters.
  EXPECT_TRUE(c.Set(std::string("NULL")));
  EXPECT_TRUE(c.IsNull());
  EXPECT_FALSE(c.Get(text));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // NULL is silent
}

TEST(Column, BoolColumnStoresOneOrZero) {
  // Only these exact spellings store 1, and the match is case-sensitive: True and YES store 0.
  // Empty or NULL text still gives a non-null 0, not a null.
  struct Case {
    const char* text;
    const char* stored;
  } cases[] = {{"TRUE", "1"}, {"t", "1"},   {"true", "1"}, {"y", "1"},     {"yes", "1"}, {"1", "1"},   {"on", "1"},
               {"True", "0"}, {"YES", "0"}, {"f", "0"},    {"false", "0"}, {"", "0"},    {"NULL", "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Column b = col("bool");
    EXPECT_TRUE(b.Set(std::string(c.text)));
    EXPECT_FALSE(b.IsNull());
    std::string v;
    EXPECT_TRUE(b.Get(v));
    EXPECT_EQ(v, c.stored);
  }
}

TEST(Column, TypedSetters) {
  struct Case {
    const char* name;
    const char* type;
    std::function<bool(Column&)> set;
    const char* stored;
  } cases[] = {
      {"long 5 on bool stores 0", "bool", [](Column& c) { return c.Set(5L); }, "0"},
      {"long 1 on bool stores 1", "bool", [](Column& c) { return c.Set(1L); }, "1"},
      {"bool true on int stores 1", "int", [](Column& c) { return c.Set(true); }, "1"},
      {"int on int", "int", [](Column& c) { return c.Set(-17); }, "-17"},
      {"autoincr waived", "autoincr", [](Column& c) { return c.Set(42L, true); }, "42"},
  };
  // On a bool column a long other than 1 stores 0, as 5 shows. The second argument of Set(42L,
  // true) waives the autoincr refusal.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Column column = col(c.type);
    EXPECT_TRUE(c.set(column));
    std::string v;
    EXPECT_TRUE(column.Get(v));
    EXPECT_EQ(v, c.stored);
  }
}

TEST(Column, AutoincrRefusesSetWithoutWaiver) {
  Column c = col("autoincr");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(c.Set(5L));
  EXPECT_FALSE(c.Update(5));
  // Each refusal prints one line, and neither one leaves a value or a modified mark.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Cannot set a column of type \"autoincr\"!\nCannot set a column of type \"autoincr\"!\n");
  EXPECT_TRUE(c.IsNull());
  EXPECT_FALSE(c.Modified());
}

TEST(Column, GetConversions) {
  struct Case {
    const char* value;
    bool asInt, asLong;
  } cases[] = {
      {"12", true, true}, {"12ab", false, false}, {"5000000000", false, true},
      {"-3", true, true}, {"1.5", false, false},
  };
  // 5000000000 is past int's range but fits a long where long is 64 bits; 1.5 and 12ab are not
  // whole numbers, so both casts fail.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Column column = col("string");
    column.Set(std::string(c.value));
    int i = -99;
    long l = -99;
    std::string s;
    testing::internal::CaptureStderr();
    EXPECT_EQ(column.Get(i), c.asInt);
    EXPECT_EQ(column.Get(l), c.asLong);
    const std::string err = testing::internal::GetCapturedStderr();
    // A failed cast leaves the target at -99 and prints the offending text to stderr.
    if (!c.asInt) {
      EXPECT_EQ(i, -99);
      EXPECT_NE(err.find(std::string("Column::Get(): Bad_lexical_cast! Value = ") + c.value), std::string::npos);
    }
    // The text form reads back unchanged whether or not the numeric casts worked.
    EXPECT_TRUE(column.Get(s));
    EXPECT_EQ(s, c.value);
  }
  // Narrow integers: a value out of their range fails like any bad cast.
  struct Narrow {
    const char* value;
    bool asShort, asUShort, asInt;
  } narrow[] = {
      {"32767", true, true, true},          {"-32768", true, false, true},
      {"32768", false, true, true},         {"-32769", false, false, true},
      {"65536", false, false, true},        {"99999999999", false, false, false},
      {"-2147483649", false, false, false}, {"99999999999999999999999", false, false, false},
  };
  // -32768 fits short but not unsigned short. 32768 is one past short's range, and 65536 one past
  // unsigned short's. Values past int's range fail all three casts.
  for (const Narrow& c : narrow) {
    SCOPED_TRACE(c.value);
    Column column = col("short");
    column.Set(std::string(c.value));
    short s = 7;
    unsigned short u = 7;
    int i = 7;
    testing::internal::CaptureStderr();
    EXPECT_EQ(column.Get(s), c.asShort);
    EXPECT_EQ(column.Get(u), c.asUShort);
    EXPECT_EQ(column.Get(i), c.asInt);
    testing::internal::GetCapturedStderr();
    // On success the short prints back as exactly the input text; on failure it keeps 7.
    EXPECT_EQ(std::to_string(s), c.asShort ? c.value : "7");
    if (!c.asUShort) {
      EXPECT_EQ(u, 7);
    }
  }

  Column d = col("double");
  d.Set(std::string("2.5"));
  double x = 0;
  EXPECT_TRUE(d.Get(x));
  EXPECT_DOUBLE_EQ(x, 2.5);
}

TEST(Column, CopyKeepsEveryMember) {
  Column c("Name", "string", false, 3, 0.5f);
  c.Update(std::string("v"));
  // The copy must keep the modified mark and the tolerance pair from the five-argument
  // constructor, not only the name and type.
  Column copy = c;
  EXPECT_EQ(copy.Name(), "Name");
  EXPECT_EQ(copy.Type(), "string");
  EXPECT_FALSE(copy.CanBeNull());
  EXPECT_TRUE(copy.Modified());
  EXPECT_EQ(copy.TolType(), 3);
  EXPECT_FLOAT_EQ(copy.Tolerance(), 0.5f);
}

class SampleTable : public testing::Test {
 protected:
  // Each test gets a Table built directly from the Sample definition.
  SampleTable() : table(quortest::TestDefinition("Sample.xml")) {}
  Table table;
};

TEST_F(SampleTable, RowColumnsMatchIgnoringCase) {
  std::unique_ptr<Row> row(table.NewRow());
  // Lookup ignores case but gives back the name as spelled in the definition.
  ASSERT_NE(row->Col("SUBSYSCFGID"), nullptr);
  EXPECT_EQ(row->Col("subsyscfgid")->Name(), "subsysCfgId");
  EXPECT_EQ(row->Col("missing"), nullptr);
  EXPECT_FALSE(row->Set("missing", 1));
  // Lookup by name and by index 2 give the same column, since name is third in definition order.
  EXPECT_EQ(table.GetCol("NAME"), table.GetCol(2));
  // Tolerance attributes reach the column templates.
  EXPECT_EQ(table.GetCol("note")->TolType(), 2);
  EXPECT_FLOAT_EQ(table.GetCol("note")->Tolerance(), 0.25f);
}

TEST_F(SampleTable, RowUpdateCountsColumnsOnce) {
  std::unique_ptr<Row> row(table.NewRow());
  // n and N name one column, so the second update changes its value without counting it again.
  EXPECT_TRUE(row->Update("n", 1));
  EXPECT_TRUE(row->Update("N", 2));
  EXPECT_EQ(row->NModified(), 1);
  // A refused update still counts a column not yet modified, which stays unmodified.
  EXPECT_FALSE(row->Update("note", std::string("")));
  EXPECT_EQ(row->NModified(), 2);
  EXPECT_FALSE(row->Col("note")->Modified());
  // An unknown column is refused and leaves the count as it was.
  EXPECT_FALSE(row->Update("absent", 3));
  EXPECT_EQ(row->NModified(), 2);
}

TEST_F(SampleTable, AutoincrRangeAcceptedButRowSetRefused) {
  // The range on the autoincr column is accepted, yet setting that column through the row is still
  // refused, with one message.
  EXPECT_TRUE(table.SetValidityRange("id", 1L, 10L));
  std::unique_ptr<Row> row(table.NewRow());
  testing::internal::CaptureStderr();
  EXPECT_FALSE(row->Set("id", 5L));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Cannot set a column of type \"autoincr\"!\n");
}

TEST_F(SampleTable, ValidityRangeCases) {
  EXPECT_FALSE(table.SetValidityRange("nosuch", 1, 2));
  // On flag the two-value form is refused, while the one-value form is accepted.
  EXPECT_FALSE(table.SetValidityRange("flag", true, false));
  EXPECT_TRUE(table.SetValidityRange("flag", true));
  EXPECT_TRUE(table.SetValidityRange("subsysCfgId", 1L, 2L));
  // Range lookup ignores case too, as subsyscfgid shows.
  EXPECT_TRUE(table.SetValidityRange("subsyscfgid", 5L));
  // The explicit template argument makes both literals std::string rather than character pointers.
  EXPECT_TRUE(table.SetValidityRange<std::string>("name", "a", "m"));
}

TEST_F(SampleTable, FreshRowIsAllNull) {
  std::unique_ptr<Row> row(table.NewRow());
  ASSERT_EQ(row->NCol(), table.NCol());
  for (int i = 0; i < row->NCol(); ++i) {
    SCOPED_TRACE(row->Col(i).Name());
    EXPECT_TRUE(row->Col(i).IsNull());
    EXPECT_FALSE(row->Col(i).Modified());
  }
}

TEST_F(SampleTable, HeldRowAddressesSurviveAddRow) {
  std::unique_ptr<Row> row(table.NewRow());
  row->Set("name", std::string("first"));
  ASSERT_TRUE(table.AddRow(row.get()));
  Row* first = table.GetRow(0);
  // A thousand more copies of the row must leave the first row's address valid while the table's
  // row storage grows.
  for (int i = 0; i < 1000; ++i) table.AddRow(row.get());
  std::string name;
  EXPECT_TRUE(first->Col("name")->Get(name));  // ASan would flag a moved row
  EXPECT_EQ(name, "first");
  // The rows sit at 0 through 1000, so 1001 is one past the end and gives nullptr.
  EXPECT_EQ(table.GetRow(1001), nullptr);
  table.Clear();
  EXPECT_EQ(table.NRow(), 0);
}

TEST_F(SampleTable, NoErrorMessageWithoutConnectionOrError) {
  testing::internal::CaptureStderr();
  // With no error recorded, printing the error writes nothing.
  table.PrintPQErrorMsg();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(SampleTable, ModelAccessors) {
  EXPECT_EQ(table.Name(), "Sample");
  EXPECT_EQ(table.Schema(), "public");
  EXPECT_TRUE(table.HasPKey());
  ASSERT_EQ(table.GetNPKeyCol(), 1);
  EXPECT_EQ(table.GetPKeyCol(0)->Name(), "id");
  EXPECT_EQ(table.GetNUnique(), 0);
  // An index past the zero unique sets gives nullptr instead of throwing.
  EXPECT_EQ(table.GetUniqueRow(0), nullptr);
  // Names come back in definition order, spelled as defined.
  EXPECT_EQ(table.GetColNames(),
            (std::vector<std::string>{"id", "subsysCfgId", "name", "n", "big", "flag", "t", "note"}));
}
