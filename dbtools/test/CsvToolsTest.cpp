// csvload, ssvload and csvdump run as programs against tables of the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "QuorDatabase/test/DbTestSupport.h"
#include "QuorDatabase/test/TempDir.h"

using quortest::ProgramResult;
using quortest::RunProgram;
using quortest::TempDir;
using quortest::TestDatabase;

namespace {

// DBTOOLS_TEST_TABLES is set when building and names the directory of the XML definitions these
// tests use.
const std::string kTables = DBTOOLS_TEST_TABLES;
const std::string kMixed = kTables + "/Mixed.xml";

// Every row but the id, in a fixed order, NULL shown as "null".
std::string rows(const TestDatabase& db) {
  // Ordering by n and note and leaving out id makes a reload with new ids compare equal.
  // quote_literal shows an empty note as '' and a NULL note as null, and the outer coalesce gives
  // "" for an empty table.
  return db.Query(
      "SELECT coalesce(string_agg(concat_ws('|', n, coalesce(big::text, 'null'), coalesce(x::text, 'null'), "
      "coalesce(flag::text, 'null'), coalesce(t::text, 'null'), coalesce(quote_literal(note), 'null')), ';' "
      "ORDER BY n, note), '') FROM mixed");
}

// The program's path becomes argv[0]. QUORDBNAME points the tool at this database, and a `host` of
// "/nonexistent" names a socket directory that libpq cannot reach, so connecting fails.
ProgramResult run(const char* program, const TestDatabase& db, const std::vector<std::string>& args,
                  const char* host = nullptr) {
  std::vector<std::string> all{program};
  all.insert(all.end(), args.begin(), args.end());
  // The c_str pointer stays valid because `db` outlives the RunProgram call.
  std::vector<std::pair<std::string, const char*>> env{{"QUORDBNAME", db.name().c_str()}};
  if (host) env.emplace_back("QUORDBHOST", host);
  return RunProgram(all, env);
}

// Covers a quoted comma, an empty unquoted field against "", a doubled quote and a line end inside
// quotes. The expected rows show empty unquoted fields loading as NULL and "" as an empty string.
const char kGoodCsv[] =
    "n,big,x,flag,t,note\n"
    "1,9000000000,2.5,1,2024-02-29 12:00:00,\"with, comma\"\n"
    "2,,,0,,\"\"\n"
    "3,-1,0.125,,2010-07-22 14:01:00,\"quote \"\" and\nline end\"\n";

}  // namespace

// A wrong argument count prints the program's usage on standard output with status 1, and an
// unreadable definition gives status 2. A refused detector gives each program's own status, 2 for
// csvload and 1 for the others, with nothing printed on standard error.
TEST(CsvTools, ArgumentsDefinitionAndDetector) {
  TestDatabase db;
  TempDir dir;
  const std::string file = dir.write("f.csv", kGoodCsv);
  struct Case {
    const char* program;
    std::vector<std::string> args;
    int status;
    const char* out;  // start of standard output
    const char* err;  // found on standard error; "" for none at all
  } cases[] = {
      {CSVLOAD,
       {"Kovra", kMixed},
       1,
       "Usage: csvload [Kovra|DudOdo|DuvoRer] [XML table definition file] [CSV data file]\n",
       ""},
      {SSVLOAD,
       {"Kovra", kMixed, file, "more"},
       1,
       "Usage: ssvload [Kovra|DudOdo|DuvoRer] [XML table definition file] [data file]\n",
       ""},
      {CSVDUMP, {}, 1, "Usage: csvdump [Kovra|DudOdo|DuvoRer] [XML table definition file] [CSV data file]\n", ""},
      {CSVLOAD, {"Kovra", "/nonexistent.xml", file}, 2, "", "  Exiting...\n"},
      {SSVLOAD, {"Kovra", "/nonexistent.xml", file}, 2, "", "  Exiting...\n"},
      {CSVDUMP, {"Kovra", "/nonexistent.xml", file}, 2, "", "  Exiting...\n"},
      {CSVLOAD, {"Nowhere", kMixed, file}, 2, "", ""},
      {SSVLOAD, {"Nowhere", kMixed, file}, 1, "", ""},
      {CSVDUMP, {"Nowhere", kMixed, file}, 1, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + std::to_string(c.args.size()));
    const ProgramResult r = run(c.program, db, c.args);
    EXPECT_EQ(r.status, c.status);
    // rfind with position 0 is a starts-with test, so an empty expected output matches any output.
    EXPECT_EQ(r.out.rfind(c.out, 0), 0u) << r.out;
    if (*c.err) {
      EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    } else {
      EXPECT_EQ(r.err, "");
    }
  }
}

// Every failing load exits 3 and leaves the one row inserted beforehand. File errors stop before
// the server is asked, and in the NOT NULL case the valid first row is not written either.
TEST(CsvTools, FailedLoadsChangeNothingAndSaySo) {
  TestDatabase db;
  db.MakeTable(kMixed);
  db.Query("INSERT INTO mixed (n, note) VALUES (7, 'kept')");
  const std::string before = rows(db);
  TempDir dir;
  struct Case {
    const char* name;
    const char* program;
    std::string definition;
    std::string text;
    const char* host;
    const char* error;
  } cases[] = {
      {"a CSV record with a field too many", CSVLOAD, kMixed, "n,note\n1,a\n2,b,c\n", nullptr,
       "csvload: could not read "},
      {"a CSV column the table lacks", CSVLOAD, kMixed, "n,colour\n1,red\n", nullptr, "csvload: could not read "},
      {"a CSV quote left open", CSVLOAD, kMixed, "n,note\n1,\"open\n", nullptr, "csvload: could not read "},
      {"an SSV record with a field too few", SSVLOAD, kMixed, "n note\n1 a\n2\n", nullptr, "ssvload: could not read "},
      {"an SSV column the table lacks", SSVLOAD, kMixed, "n colour\n1 red\n", nullptr, "ssvload: could not read "},
      {"an SSV quote left open", SSVLOAD, kMixed, "n note\n1 \"open\n", nullptr, "ssvload: could not read "},
      {"a table missing in the database", CSVLOAD, kTables + "/Thresholds.xml", "name,febid\na,1\n", nullptr,
       "csvload: table thresholds does not exist in the database\n"},
      {"a NOT NULL column left empty", CSVLOAD, kMixed, "n,note\n1,fine\n,refused\n", nullptr,
       "csvload: could not write the rows; nothing was written to mixed\n"},
      {"no server", SSVLOAD, kMixed, "n note\n1 a\n", "/nonexistent", "ssvload: could not connect to the database\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The file is rewritten for each case under the same name.
    const std::string file = dir.write("bad.txt", c.text);
    const ProgramResult r = run(c.program, db, {"Kovra", c.definition, file}, c.host);
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    EXPECT_EQ(rows(db), before);
  }
}

// Loads, dumps and reloads into a second database. Since rows() leaves out id, the copies compare
// equal while the reload takes new ids from the sequence.
TEST(CsvTools, DumpThenLoadReproducesTheRows) {
  TestDatabase db;
  db.MakeTable(kMixed);
  TempDir dir;
  const ProgramResult load = run(CSVLOAD, db, {"Kovra", kMixed, dir.write("in.csv", kGoodCsv)});
  ASSERT_EQ(load.status, 0) << load.err;
  EXPECT_EQ(load.err, "");  // small loads stay silent
  const std::string loaded = rows(db);
  EXPECT_EQ(loaded,
            "1|9000000000|2.5|true|2024-02-29 12:00:00|'with, comma';"
            "2|null|null|false|null|'';"
            "3|-1|0.125|null|2010-07-22 14:01:00|'quote \" and\nline end'");
  const std::string dumped = dir.path() + "/out.csv";
  const ProgramResult dump = run(CSVDUMP, db, {"Kovra", kMixed, dumped});
  ASSERT_EQ(dump.status, 0) << dump.err;
  EXPECT_EQ(rows(db), loaded);  // the dump writes nothing

  TestDatabase copy;
  copy.MakeTable(kMixed);
  // After setval to 500 the next value drawn is 501, which is what the last check expects as the
  // smallest id.
  copy.Query("SELECT setval('mixed_id_seq', 500)");
  const ProgramResult reload = run(CSVLOAD, copy, {"Kovra", kMixed, dumped});
  ASSERT_EQ(reload.status, 0) << reload.err;
  EXPECT_EQ(rows(copy), loaded);
  EXPECT_EQ(copy.Query("SELECT min(id) FROM mixed"), "501");  // new ids
}

// No table is made in this database, so the load fails. Because no file stood, it is written
// anyway, holding only the header of the definition's columns, id included.
TEST(CsvTools, DumpWritesTheFileAlsoWhenTheTableCannotBeLoaded) {
  TestDatabase db;
  TempDir dir;
  const std::string file = dir.path() + "/out.csv";
  const ProgramResult r = run(CSVDUMP, db, {"Kovra", kMixed, file});
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.err.find("csvdump: table mixed does not exist in the database\n"), std::string::npos) << r.err;
  EXPECT_EQ(quortest::readFile(file), "id,n,big,x,flag,t,note\n");
}

// For both failures a file written beforehand keeps its exact content, and standard error says it
// was kept.
TEST(CsvTools, FailedDumpKeepsTheFileThatStood) {
  TestDatabase db;
  TempDir dir;
  const std::string runs = quortest::SourcePath("QuorDatabase/tables/RunHistory/Runs.xml");
  const char kEarlier[] = "run,detector\n1,Kovra\n";
  struct Case {
    const char* name;
    std::string definition;
    const char* host;
    const char* error;
  } cases[] = {
      {"no server", runs, "/nonexistent", "csvdump: could not connect to the database\n"},
      {"a table missing in the database", kMixed, nullptr, "csvdump: table mixed does not exist in the database\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = dir.write("d.csv", kEarlier);
    const ProgramResult r = run(CSVDUMP, db, {"Kovra", c.definition, file}, c.host);
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("csvdump: " + file + " kept as it was\n"), std::string::npos) << r.err;
    EXPECT_EQ(quortest::readFile(file), kEarlier);
  }
}

// A successful dump replaces the earlier content whole, and afterwards the directory holds only
// d.csv.
TEST(CsvTools, DumpReplacesTheFileThatStoodWhole) {
  TestDatabase db;
  db.MakeTable(kMixed);
  db.Query("INSERT INTO mixed (n, note) VALUES (7, 'new')");
  TempDir dir;
  const std::string file = dir.write("d.csv", "run,detector\n1,Kovra\n");
  const ProgramResult r = run(CSVDUMP, db, {"Kovra", kMixed, file});
  ASSERT_EQ(r.status, 0) << r.err;
  // The 23-character header, then "1", the id of the only row in a freshly made table.
  EXPECT_EQ(quortest::readFile(file).substr(0, 24), "id,n,big,x,flag,t,note\n1");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"d.csv"});  // no temporary file left
}

// Exactly 100000 rows reach the threshold, since progress is printed when the count is equal to it
// or above.
TEST(CsvTools, LargeLoadsSayWhatTheyReadAndWrote) {
  TestDatabase db;
  db.MakeTable(kMixed);
  TempDir dir;
  std::string text = "n,note\n";
  for (int i = 0; i < 100000; ++i) text += std::to_string(i) + ",r\n";
  const std::string file = dir.write("big.csv", text);
  const ProgramResult r = run(CSVLOAD, db, {"Kovra", kMixed, file});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "csvload: read 100000 rows from " + file + "\ncsvload: wrote 100000 rows to mixed\n");
  EXPECT_EQ(db.Query("SELECT count(*) FROM mixed"), "100000");
}
