// Comma- and space-separated table files.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "QuorDatabase/Table.h"
#include "QuorDatabase/test/TempDir.h"
#include "QuorDatabase/test/TestDefinitions.h"

using quor::database::Row;
using quor::database::Table;
using quortest::TempDir;

namespace {

// A column's text, or "<NULL>".
std::string value(Table& t, int row, const char* col) {
  // Get fills v, and the comma operator then yields v. A NULL column gives the marker "<NULL>" so
  // it is told apart from empty text.
  const quor::database::Column* c = t.GetRow(row)->Col(col);
  std::string v;
  return c->IsNull() ? "<NULL>" : (c->Get(v), v);
}

}  // namespace

TEST(TableFile, CsvRoundTripKeepsNullsAndAwkwardText) {
  // The names cover what CSV must carry intact: commas, quotes, LF and CRLF line ends, the literal
  // text NULL, and leading and trailing spaces.
  const char* names[] = {"plain", "with, comma", "with \"quotes\"", "line\nend and\r\nmore", "NULL", " padded "};
  Table out(quortest::TestDefinition("Sample.xml"));
  long n = 0;
  for (const char* name : names) {
    std::unique_ptr<Row> row(out.NewRow());
    row->Set("subsysCfgId", ++n);
    row->Col("name")->Assign(name, false);  // "NULL" as text, not as NULL
    // Odd n (rows 0, 2, 4) keep note NULL and even n get empty text, so row 0 reads "<NULL>" and
    // row 1 reads "".
    if (n % 2)
      row->Set("note", std::string(""));  // refused: stays NULL
    else
      row->Col("note")->Assign("", false);  // the empty text
    row->Set("flag", n % 2 == 0);
    out.AddRow(row.get());
  }
  TempDir dir;
  const std::string path = dir.path() + "/rows.csv";
  ASSERT_TRUE(out.WriteToCSV(path, false));
  // The 38-character header lists every column, id included. The first data line starts with an
  // empty field for the unset autoincr id, followed by 1.
  EXPECT_EQ(quortest::readFile(path).substr(0, 43), "id,subsysCfgId,name,n,big,flag,t,note\n,1,pl");

  Table in(quortest::TestDefinition("Sample.xml"));
  // Every column of every row is compared as text, so NULLs, empty text and the text NULL must all
  // come back unchanged.
  ASSERT_TRUE(in.LoadFromCSV(path.c_str(), false));
  ASSERT_EQ(in.NRow(), out.NRow());
  for (int r = 0; r < in.NRow(); ++r) {
    SCOPED_TRACE(r);
    for (const std::string& col : in.GetColNames())
      EXPECT_EQ(value(in, r, col.c_str()), value(out, r, col.c_str())) << col;
  }
  EXPECT_EQ(value(in, 4, "name"), "NULL");
  EXPECT_EQ(value(in, 0, "note"), "<NULL>");
  EXPECT_EQ(value(in, 1, "note"), "");
}

TEST(TableFile, AutoincrColumnIsIgnoredOnLoad) {
  TempDir dir;
  // The header names match despite their case. The value 17 given for the autoincr id is dropped,
  // so id stays NULL.
  const std::string csv = dir.write("a.csv", "ID,subsyscfgid,name\n17,1,x\n");
  Table t(quortest::TestDefinition("Sample.xml"));
  ASSERT_TRUE(t.LoadFromCSV(csv, false));
  EXPECT_EQ(value(t, 0, "id"), "<NULL>");
  EXPECT_EQ(value(t, 0, "name"), "x");
}

TEST(TableFile, SsvFields) {
  TempDir dir;
  // Fields split on runs of spaces or tabs. The blank line is skipped and the CRLF ending is
  // accepted. \N is NULL, "" is empty text, a doubled quote inside quotes is one quote, and the
  // flag values t and 0 read back as 1 and 0.
  const std::string ssv =
      dir.write("a.ssv", "subsyscfgid name note flag\n1  \"two words\"\t\\N t\n\n2 \"say \"\"hi\"\"\" \"\" 0\r\n");
  Table t(quortest::TestDefinition("Sample.xml"));
  ASSERT_TRUE(t.LoadFromSSV(ssv, false));
  ASSERT_EQ(t.NRow(), 2);
  EXPECT_EQ(value(t, 0, "name"), "two words");
  EXPECT_EQ(value(t, 0, "note"), "<NULL>");
  EXPECT_EQ(value(t, 0, "flag"), "1");
  EXPECT_EQ(value(t, 1, "name"), "say \"hi\"");
  EXPECT_EQ(value(t, 1, "note"), "");
  EXPECT_EQ(value(t, 1, "flag"), "0");
}

// Loading is all or nothing: each bad file reports on stderr, returns false, and leaves only the
// one row added beforehand.
TEST(TableFile, BadFilesAddNothing) {
  struct Case {
    const char* name;
    bool ssv;
    const char* text;  // nullptr: no file
  } cases[] = {
      {"csv missing file", false, nullptr},
      {"csv unknown column", false, "subsyscfgid,colour\n1,red\n"},
      {"csv too few fields", false, "subsyscfgid,name\n1,a\n2\n"},
      {"csv too many fields", false, "subsyscfgid,name\n1,a\n2,b,c\n"},
      {"csv open quote", false, "subsyscfgid,name\n1,\"abc\n"},
      {"csv text after quote", false, "subsyscfgid,name\n1,\"ab\"c\n"},
      {"csv empty file", false, ""},
      {"ssv unknown column", true, "subsyscfgid colour\n1 red\n"},
      {"ssv wrong count", true, "subsyscfgid name\n1 a\n2 b c\n"},
      {"ssv open quote", true, "subsyscfgid name\n1 \"abc\n"},
      {"ssv missing file", true, nullptr},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = c.text ? dir.write(std::string(c.name) + ".txt", c.text) : dir.path() + "/none";
    Table t(quortest::TestDefinition("Sample.xml"));
    std::unique_ptr<Row> row(t.NewRow());
    t.AddRow(row.get());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(c.ssv ? t.LoadFromSSV(path, false) : t.LoadFromCSV(path, false));
    EXPECT_NE(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(t.NRow(), 1);
  }
}

TEST(TableFile, UnwritableCsvIsFalse) {
  Table t(quortest::TestDefinition("Sample.xml"));
  testing::internal::CaptureStderr();
  // A file in a directory that does not exist cannot be opened, so the write reports and returns
  // false.
  EXPECT_FALSE(t.WriteToCSV("/nonexistent-dir/x.csv", false));
  EXPECT_NE(testing::internal::GetCapturedStderr(), "");
}
