// tablepatch run as a program against a table of the test's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorDatabase/test/DbTestSupport.h"
#include "QuorDatabase/test/TempDir.h"

using quortest::ProgramResult;
using quortest::RunProgram;
using quortest::TempDir;
using quortest::TestDatabase;

namespace {

// kFixture is the rows() form of the two rows each case inserts, so cases that must change nothing
// compare against it.
const std::string kTables = DBTOOLS_TEST_TABLES;
const std::string kDefinition = kTables + "/Thresholds.xml";
const char kFixture[] = "alpha/5/100/false;beta/1/50/true";

// name/febid/threshold/enabled of every row, by key.
std::string rows(const TestDatabase& db) {
  // Rows ordered by the key columns name and febid, with NULL shown as "null".
  return db.Query(
      "SELECT string_agg(name || '/' || febid || '/' || coalesce(threshold::text, 'null') || '/' || "
      "coalesce(enabled::text, 'null'), ';' ORDER BY name, febid) FROM thresholds");
}

// One run of tablepatch: its arguments, the modification file's text, the expected status, text
// each expected on standard error, and the rows() result afterwards.
struct Case {
  const char* name;
  std::vector<std::string> args;  // "FILE" and "DEF" stand for the file and the definition
  std::string file;
  int status;
  std::vector<std::string> errors;  // each found on standard error
  std::string after;
};

// Skipped lines do not stop later ones: beta still changes while the status is 1. A new key given
// on two lines is added by the first line and updated by the second before the single write. When
// the server refuses the write, beta's accepted change is lost too. With "--" there are four
// arguments, so getopt handles them.
const std::vector<Case> kCases = {
    {"the example line",
     {"DEF", "FILE"},
     "alpha, 5, threshold, 120, enabled, t\n",
     0,
     {},
     "alpha/5/120/true;beta/1/50/true"},
    {"a key value is trimmed", {"DEF", "FILE"}, "alpha,  5 ,threshold,7\n", 0, {}, "alpha/5/7/false;beta/1/50/true"},
    {"a quoted field keeps its comma",
     {"DEF", "FILE"},
     "\"a, b\", 3, threshold, 1\n",
     0,
     {},
     "a, b/3/1/null;alpha/5/100/false;beta/1/50/true"},
    {"escapes", {"DEF", "FILE"}, "a\\\"q\\,r, 4\n", 0, {}, "a\"q,r/4/null/null;alpha/5/100/false;beta/1/50/true"},
    {"only key values",
     {"DEF", "FILE"},
     "alpha, 5\ngamma, 2\n",
     0,
     {},
     "alpha/5/100/false;beta/1/50/true;gamma/2/null/null"},
    {"a new key on two lines is one row",
     {"DEF", "FILE"},
     "delta, 9, threshold, 3\ndelta, 9, enabled, 1\n",
     0,
     {},
     "alpha/5/100/false;beta/1/50/true;delta/9/3/true"},
    {"NULL empties a column",
     {"DEF", "FILE"},
     "beta, 1, threshold, NULL\n",
     0,
     {},
     "alpha/5/100/false;beta/1/null/true"},
    {"options before the arguments",
     {"--", "DEF", "FILE"},
     "beta, 1, threshold, 8\n",
     0,
     {},
     "alpha/5/100/false;beta/1/8/true"},
    {"too few key values",
     {"DEF", "FILE"},
     "alpha\nbeta, 1, threshold, 2\n",
     1,
     {"Supplied 1 primary key values, table requires 2\n"},
     "alpha/5/100/false;beta/1/2/true"},
    {"a column without a value",
     {"DEF", "FILE"},
     "alpha, 5, threshold\nbeta, 1, threshold, 2\n",
     1,
     {"Line 1: column \"threshold\" has no value\n"},
     "alpha/5/100/false;beta/1/2/true"},
    {"a bad escape",
     {"DEF", "FILE"},
     "beta, 1, threshold, 2\nalpha, 5, threshold, 1\\x\n",
     1,
     {"Line 2: bad escape"},
     "alpha/5/100/false;beta/1/2/true"},
    {"an unclosed quote",
     {"DEF", "FILE"},
     "\"alpha, 5, threshold, 1\nbeta, 1, threshold, 2\n",
     1,
     {"Line 1: unclosed quote\n"},
     "alpha/5/100/false;beta/1/2/true"},
    {"a column the table lacks",
     {"DEF", "FILE"},
     "alpha, 5, threshold, 1, colour, red\nbeta, 1, threshold, 2\n",
     1,
     {"Line 1: thresholds has no column \"colour\"\n"},
     "alpha/5/100/false;beta/1/2/true"},
    {"a refused value",
     {"DEF", "FILE"},
     "alpha, 5, threshold, \nbeta, 1, threshold, 2\n",
     1,
     {"Line 1: column \"threshold\" refuses the value \"\"\n"},
     "alpha/5/100/false;beta/1/2/true"},
    {"a last line without a line end",
     {"DEF", "FILE"},
     "beta, 1, threshold, 2\nalpha, 5, threshold, 1",
     1,
     {"Line 2: no line end; the line is not used.\n"},
     "alpha/5/100/false;beta/1/2/true"},
    {"a write the server refuses",
     {"DEF", "FILE"},
     "beta, 1, threshold, 2\nalpha, 05, threshold, 1\n",
     1,
     {"Could not write the changes to the database.\n"},
     kFixture},
    {"an unreadable file",
     {"DEF", "/nonexistent/patch.txt"},
     "",
     1,
     {"Could not open /nonexistent/patch.txt\n"},
     kFixture},
    {"a definition that cannot be read", {"-h", "FILE"}, "", 1, {"  Exiting...\n"}, kFixture},
    {"one argument", {"DEF"}, "", 1, {"Unrecognized argument.\n"}, kFixture},
    {"three arguments", {"DEF", "FILE", "more"}, "", 1, {"Unrecognized argument.\n"}, kFixture},
};

}  // namespace

// Each case gets a fresh database holding the same two rows, so no case sees another's changes.
TEST(TablePatch, Cases) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TestDatabase db;
    db.MakeTable(kDefinition);
    db.Query("INSERT INTO thresholds VALUES ('alpha', 5, 100, false), ('beta', 1, 50, true)");
    TempDir dir;
    const std::string file = dir.write("patch.txt", c.file);
    std::vector<std::string> args{TABLEPATCH};
    // "FILE" and "DEF" are swapped for this case's written file and the definition; any other
    // argument passes unchanged.
    for (const std::string& a : c.args) args.push_back(a == "FILE" ? file : a == "DEF" ? kDefinition : a);
    const ProgramResult r = RunProgram(args, {{"QUORDBNAME", db.name().c_str()}});
    EXPECT_EQ(r.status, c.status) << r.err;
    for (const std::string& e : c.errors) EXPECT_NE(r.err.find(e), std::string::npos) << r.err;
    // A case that expects no errors requires standard error to be empty.
    if (c.errors.empty()) {
      EXPECT_EQ(r.err, "");
    }
    EXPECT_EQ(rows(db), c.after);
  }
}

// "--help a b" has four arguments, so getopt sees the option and prints usage before the operands
// are counted; a lone "-h" goes the same way.
TEST(TablePatch, UsageWithoutArgumentsOrWithHelp) {
  for (const std::vector<std::string>& extra :
       std::vector<std::vector<std::string>>{{}, {"-h"}, {"--help"}, {"--help", "a", "b"}}) {
    std::vector<std::string> args{TABLEPATCH};
    args.insert(args.end(), extra.begin(), extra.end());
    const ProgramResult r = RunProgram(args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("Usage: tablepatch [table xml file] [modification file]\noptions:\n", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("\t [primary key(s)] [columun to modify] [new value]\n"), std::string::npos);
  }
}

// Each refusal exits 1. No table is made in this database, which gives the missing-table case; the
// keyless definition is refused before any connection is tried.
TEST(TablePatch, RefusesWhatItCannotPatch) {
  TestDatabase db;
  TempDir dir;
  const std::string file = dir.write("patch.txt", "alpha, 5, threshold, 1\n");
  struct Case {
    const char* name;
    std::string definition;
    std::vector<std::pair<std::string, const char*>> env;
    const char* error;
  } cases[] = {
      {"a table without a primary key",
       quortest::SourcePath("QuorDatabase/test/tables/NoKey.xml"),
       {{"QUORDBNAME", db.name().c_str()}},
       " has no primary key; tablepatch finds rows by their key.\n"},
      {"a table missing in the database",
       kDefinition,
       {{"QUORDBNAME", db.name().c_str()}},
       "thresholds does not exist in the database.\n"},
      {"no server",
       kDefinition,
       {{"QUORDBNAME", db.name().c_str()}, {"QUORDBHOST", "/nonexistent"}},
       "Could not connect to the database.  Exiting...\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case uses the same valid modification file, so only the definition or the environment
    // differs.
    const ProgramResult r = RunProgram({TABLEPATCH, c.definition, file}, c.env);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
  }
}
