// Reading table definitions: the format, its faults and the search rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

#include "DaqKit/CacheManager.h"
#include "QuorDatabase/Table.h"
#include "QuorDatabase/TableDefinitionParser.h"
#include "QuorDatabase/test/TempDir.h"
#include "QuorDatabase/test/TestDefinitions.h"

using quor::database::Table;
using quortest::TempDir;

// Loads Ref.xml and follows each part into the model: a reference from sampleid to sample.id, null
// rules per column, one unique set of two columns whose second is "code", and one check.
// GetCheckConstraint answers an empty string for an index past the end (1 when there is one check)
// or below zero (-1), rather than throwing.
TEST(Definition, FullFormatReachesTheModel) {
  Table table(quortest::TestDefinition("Ref.xml"));
  const auto& def = table.GetTableDef();
  const auto* ref = def.getColumn("sampleid");
  ASSERT_NE(ref, nullptr);
  EXPECT_TRUE(ref->hasFKeyTable());
  EXPECT_EQ(ref->getFKeyTable(), "sample");
  EXPECT_EQ(ref->getFKeyColumn(), "id");
  EXPECT_FALSE(ref->canBeNull());
  EXPECT_TRUE(def.getColumn("qty")->canBeNull());
  ASSERT_EQ(table.GetNUnique(), 1);
  ASSERT_EQ(table.GetUniqueRow(0)->getDBColCount(), 2);
  EXPECT_EQ(table.GetUniqueRow(0)->getDBCol(1).getName(), "code");
  ASSERT_EQ(table.GetNCheck(), 1);
  EXPECT_EQ(table.GetCheckConstraint(0), "qty >= 0");
  EXPECT_EQ(table.GetCheckConstraint(1), "");
  EXPECT_EQ(table.GetCheckConstraint(-1), "");
  EXPECT_EQ(def.getXMLCol().size(), 4u);
}

// Each case is written to its own file in a temporary directory, and the runtime_error must carry
// both the file's path and the case's fragment, so every fault names the file it came from. The
// cases show that duplicate columns are matched without case ("a" and "A"). Reserved words are
// refused in any case ("Order"), and in table names and fkeytable as well as column names. Any
// document type declaration is refused, whether it declares internal entities, an external entity
// or an external subset.
TEST(Definition, FaultsThrowRuntimeError) {
  struct Case {
    const char* name;
    const char* xml;  // nullptr: no file at all
    const char* expect;
  } cases[] = {
      {"missing file", nullptr, "not found"},
      {"malformed XML", "<table name=\"t\"><column name=\"a\" type=\"int\"></table>", "line 1"},
      {"not a table", "<tabel name=\"t\"/>", "not <table>"},
      {"bad table name", "<table name=\"t;drop\"><column name=\"a\" type=\"int\"/></table>", "bad name"},
      {"bad column name", "<table name=\"t\"><column name=\"a b\" type=\"int\"/></table>", "bad name"},
      {"bad schema", "<table name=\"t\" schema=\"1s\"><column name=\"a\" type=\"int\"/></table>", "bad schema"},
      {"bad type text", "<table name=\"t\"><column name=\"a\" type=\"int(4)\"/></table>", "bad type"},
      {"bad reference", "<table name=\"t\"><column name=\"a\" type=\"int\" fkeytable=\"u v\"/></table>",
       "bad fkeytable"},
      {"unknown key column",
       "<table name=\"t\"><column name=\"a\" type=\"int\"/><pkey><col name=\"b\"/></pkey></table>", "undefined"},
      {"unknown unique column",
       "<table name=\"t\"><column name=\"a\" type=\"int\"/><unique><col name=\"b\"/></unique></table>", "undefined"},
      {"duplicate column",
       "<table name=\"t\"><column name=\"a\" type=\"int\"/><column name=\"A\" type=\"int\"/></table>", "twice"},
      {"unknown element", "<table name=\"t\"><column name=\"a\" type=\"int\"/><index/></table>", "unknown"},
      {"no columns", "<table name=\"t\"/>", "no <column>"},
      {"bad null", "<table name=\"t\"><column name=\"a\" type=\"int\" null=\"maybe\"/></table>", "null"},
      {"empty file", "", "line"},
      {"reserved column name user", "<table name=\"t\"><column name=\"user\" type=\"int\"/></table>",
       "name \"user\", a reserved key word"},
      {"reserved column name order", "<table name=\"t\"><column name=\"Order\" type=\"int\"/></table>",
       "name \"Order\", a reserved key word"},
      {"reserved table name", "<table name=\"end\"><column name=\"a\" type=\"int\"/></table>",
       "name \"end\", a reserved key word"},
      {"reserved reference", "<table name=\"t\"><column name=\"a\" type=\"int\" fkeytable=\"table\"/></table>",
       "fkeytable \"table\", a reserved key word"},
      {"internal entities",
       "<!DOCTYPE t [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
       "<table name=\"t\"><column name=\"a\" type=\"int\"/><check>&b;</check></table>",
       "document type declaration"},
      {"external entity",
       "<!DOCTYPE t [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
       "<table name=\"t\"><column name=\"a\" type=\"int\"/><check>&x;</check></table>",
       "document type declaration"},
      {"external subset", "<!DOCTYPE table SYSTEM \"file:///etc/passwd\"><table name=\"t\"/>",
       "document type declaration"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A null xml gives a path in the directory that is never written, which is the missing-file
    // case. Otherwise the case name becomes the file name.
    const std::string path = c.xml ? dir.write(std::string(c.name) + ".xml", c.xml) : dir.path() + "/absent.xml";
    try {
      Table table(path);
      // Reached only when construction succeeded, which is a failure for every case.
      ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
      const std::string what = e.what();
      // The full path must appear, not only the fragment, so a message that drops the file name
      // fails here.
      EXPECT_NE(what.find(path), std::string::npos) << what;
      EXPECT_NE(what.find(c.expect), std::string::npos) << what;
    }
  }
}

// Matching ignores case ("USER", "left") but takes whole words only, so "users" passes although
// "user" is reserved. The list must stay in sorted order, which the last check holds it to.
TEST(Definition, ReservedWordsAreAnyCaseOthersPass) {
  using quor::database::TableDefinitionParser;
  EXPECT_TRUE(TableDefinitionParser::IsReservedWord("USER"));
  EXPECT_TRUE(TableDefinitionParser::IsReservedWord("left"));
  EXPECT_FALSE(TableDefinitionParser::IsReservedWord("name"));  // unreserved
  EXPECT_FALSE(TableDefinitionParser::IsReservedWord("time"));  // a column name may be one
  EXPECT_FALSE(TableDefinitionParser::IsReservedWord("users"));
  const auto& words = TableDefinitionParser::ReservedWords();
  EXPECT_TRUE(std::is_sorted(words.begin(), words.end()));
}

// DefinitionPath reports the file that was read. SetVerbosity prints at the moment it is called:
// nothing at level 0, and at level 1 one line with the table name and that path, captured here
// from stdout.
TEST(Definition, VerbosityNamesTheDefinitionFileUsed) {
  Table table(quortest::TestDefinition("Sample.xml"));
  EXPECT_EQ(table.DefinitionPath(), quortest::TestDefinition("Sample.xml"));
  testing::internal::CaptureStdout();
  table.SetVerbosity(0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  testing::internal::CaptureStdout();
  table.SetVerbosity(1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Table Sample: definition " + quortest::TestDefinition("Sample.xml") + "\n");
}

// Both definitions load without error, and Type gives the bare type text, "blob" or a "varchar"
// with no length, leaving any judgement of them to tablemake.
TEST(Definition, BlobAndVarcharParseForTablemakeToJudge) {
  EXPECT_EQ(Table(quortest::TestDefinition("Blob.xml")).GetCol("data")->Type(), "blob");
  EXPECT_EQ(Table(quortest::TestDefinition("BareVarchar.xml")).GetCol("v")->Type(), "varchar");
}

// Relative paths: the working directory, then QUORDB_TABLE_PATH in order.
TEST(Definition, SearchOrder) {
  // Three temporary directories: cwd becomes the working directory, first and second are the
  // entries of QUORDB_TABLE_PATH, joined by ':' in that order.
  TempDir cwd, first, second;
  const std::string rel = "QuorDatabase/tables/Test/Where.xml";
  auto def = [](const char* name) {
    return std::string("<table name=\"") + name + "\"><column name=\"a\" type=\"int\"/></table>";
  };
  first.write(rel, def("in_first"));
  second.write(rel, def("in_second"));
  const std::string path = first.path() + ":" + second.path();
  setenv("QUORDB_TABLE_PATH", path.c_str(), 1);
  // The search list is cached, so it is flushed after setenv, or a list from earlier tests would
  // be used.
  quordaq::CacheManager::getInstance().flushCaches();
  // The working directory is saved because chdir changes it for the whole process, and it is
  // restored at the end.
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  ASSERT_EQ(chdir(cwd.path().c_str()), 0);

  // No file yet in the working directory, so the first entry of the variable wins over the second.
  EXPECT_EQ(Table(rel).Name(), "in_first");
  // A file in the working directory now takes precedence over every entry of the variable.
  cwd.write(rel, def("in_cwd"));
  EXPECT_EQ(Table(rel).Name(), "in_cwd");

  // A change of the variable is seen only after a flush.
  setenv("QUORDB_TABLE_PATH", second.path().c_str(), 1);
  // The working directory's file is gone and the variable names only second. Without a flush the
  // cached list still begins with first, so in_first is found, while the working directory is
  // looked at anew.
  std::filesystem::remove(cwd.path() + "/" + rel);
  EXPECT_EQ(Table(rel).Name(), "in_first");
  quordaq::CacheManager::getInstance().flushCaches();
  // After the flush second is the only entry, so in_second is found.
  EXPECT_EQ(Table(rel).Name(), "in_second");

  // For a file found nowhere, the message names the relative path, the directory from the variable
  // and a share/QuorDAQ location, so a user sees every place that was searched.
  try {
    Table table("QuorDatabase/tables/Test/None.xml");
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("QuorDatabase/tables/Test/None.xml"), std::string::npos) << what;
    EXPECT_NE(what.find(second.path()), std::string::npos) << what;
    EXPECT_NE(what.find("share/QuorDAQ"), std::string::npos) << what;
  }
  // Restores the working directory, the environment and the cache, so later tests search as
  // before.
  ASSERT_EQ(chdir(here), 0);
  unsetenv("QUORDB_TABLE_PATH");
  quordaq::CacheManager::getInstance().flushCaches();
}
