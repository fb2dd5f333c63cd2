// The tablemake program against the server.
#include <gtest/gtest.h>

#include "QuorDatabase/test/DbTestSupport.h"
#include "QuorDatabase/test/TestDefinitions.h"

using quortest::ProgramResult;
using quortest::RunProgram;
using quortest::TablemakePath;
using quortest::TestDatabase;
using quortest::TestDefinition;

namespace {

// The exact usage text. It appears on stdout both when no argument is given (status 0) and when an
// argument is left over (status 1).
const char kUsage[] =
    "Usage: tablemake [options]\noptions:\n\t -h (--host) [dB host]\n\t -n (--name) [dB name]\n"
    "\t -p (--port) [dB port]\n\t -u (--user) [dB user]\n\t -d (--detector) [detector name, REQUIRED]\n"
    "\t -f (--file) [XML table def. file, REQUIRED]\n";

// Runs tablemake for detector Kovra on the test database with a test-only definition; env pairs go
// to RunProgram, where a nullptr value leaves the variable unset, as the missing-host case relies
// on.
ProgramResult make(const TestDatabase& db, const char* def, std::vector<std::pair<std::string, const char*>> env = {}) {
  return RunProgram({TablemakePath(), "-d", "Kovra", "-n", db.name(), "-f", TestDefinition(def)}, env);
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

// The cases share one database and run in order. "unknown option ignored" creates Sample, which is
// why "second run" then finds it already there.
TEST(Tablemake, ExitCodesAndMessages) {
  TestDatabase db;
  const std::string sample = TestDefinition("Sample.xml");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::pair<std::string, const char*>> env;
    int status;
    const char* out;  // exact standard output
    const char* err;  // part of standard error
  } cases[] = {
      {"no argument: usage", {}, {}, 0, kUsage, ""},
      {"argument left over", {"-d", "Kovra", "-f", sample, "extra"}, {}, 1, kUsage, "Unrecognized argument.\n"},
      {"missing host",
       {"-d", "Kovra", "-f", sample},
       {{"QUORDBHOST", nullptr}},
       1,
       "",
       "No value set for QUORDBHOST.  Aborting.\n"},
      {"missing user",
       {"-d", "Kovra", "-f", sample},
       {{"QUORDBUSER", nullptr}},
       1,
       "",
       "No value set for QUORDBUSER.  Aborting.\n"},
      {"unreadable definition",
       {"-d", "Kovra", "-n", db.name(), "-f", "/nonexistent/x.xml"},
       {},
       1,
       "",
       "/nonexistent/x.xml"},
      {"refused detector", {"-d", "kovra", "-n", db.name(), "-f", sample}, {}, 1, "", ""},
      {"no connection",
       {"-d", "Kovra", "-n", db.name(), "-h", "/nonexistent", "-f", sample},
       {},
       1,
       "",
       "Could not connect to the database.  Exiting...\nTable::GetConnection: connection to server on socket "
       "\"/nonexistent/"},
      {"unknown option ignored",
       {"-x", "-d", "Kovra", "-n", db.name(), "-f", sample},
       {},
       0,
       "",
       "Creating dB table Sample in  database.\n"},
      {"second run",
       {"-d", "Kovra", "-n", db.name(), "-f", sample},
       {},
       0,
       "",
       "Sample already exists in the database.\n"},
      {"blob",
       {"-d", "Kovra", "-n", db.name(), "-f", TestDefinition("Blob.xml")},
       {},
       2,
       "",
       "tablemake: Unknown column type \"blob\".  Aborting...\n"},
      {"bare varchar",
       {"-d", "Kovra", "-n", db.name(), "-f", TestDefinition("BareVarchar.xml")},
       {},
       1,
       "",
       "varchar()"},
  };
  // The program path is put first as argv[0]. stderr is matched by substring, so an empty
  // expectation matches anything; the refused detector therefore also checks that stderr is
  // exactly empty.
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.args.insert(c.args.begin(), TablemakePath());
    ProgramResult r = RunProgram(c.args, c.env);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
    EXPECT_TRUE(contains(r.err, c.err)) << r.err;
    if (std::string(c.name) == "refused detector") {
      EXPECT_EQ(r.err, "");
    }
  }
  // Neither failing definition, blob or bare varchar, left a table behind.
  EXPECT_EQ(db.Query("SELECT count(*) FROM pg_class WHERE relname IN ('blobby', 'barevarchar')"), "0");
}

// A check text is part of one CREATE statement and can never run a second one.
TEST(Tablemake, CheckTextRunsNoSecondStatement) {
  // The check text of Injected.xml carries a second statement. The server refuses a string of
  // several commands as a whole, so neither table exists afterwards.
  TestDatabase db;
  ProgramResult r = make(db, "Injected.xml");
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(contains(r.err, "multiple commands")) << r.err;
  EXPECT_EQ(db.Query("SELECT count(*) FROM pg_class WHERE relname IN ('injected', 'smuggled')"), "0");
}

TEST(Tablemake, ExactStatementOfASmallTable) {
  TestDatabase db;
  // The schema s owned by quor_admin must exist before st.xml can create s.t. The expected text
  // shows int mapped to integer, string mapped to text, and no spaces after commas.
  db.Query("CREATE SCHEMA s AUTHORIZATION quor_admin");
  ProgramResult r = make(db, "st.xml");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err,
            "Creating dB table t in  database.\n"
            "Table::tablemake: Executing PGSQL command: \n"
            "\tCREATE TABLE s.t(a integer,b text) \n");
}

TEST(Tablemake, KeysReferencesChecksAndPrivileges) {
  TestDatabase db;
  // Sample must exist first, because Ref references public.sample (id).
  ASSERT_EQ(make(db, "Sample.xml").status, 0);
  ProgramResult r = make(db, "Ref.xml");
  ASSERT_EQ(r.status, 0) << r.err;
  // The column clauses come first, then PRIMARY KEY, UNIQUE and CHECK in that order. The query
  // below confirms the varchar length 64 is really stored.
  EXPECT_TRUE(contains(r.err,
                       "\tCREATE TABLE public.ref(id serial NOT NULL ,sampleid integer REFERENCES public.sample (id)"
                       " ON DELETE RESTRICT ON UPDATE RESTRICT NOT NULL ,code varchar(64) NOT NULL ,qty smallint"
                       ",PRIMARY KEY (id), UNIQUE (sampleid,code), CHECK (qty >= 0)) \n"))
      << r.err;
  EXPECT_EQ(db.Query("SELECT character_maximum_length FROM information_schema.columns"
                     " WHERE table_name = 'ref' AND column_name = 'code'"),
            "64");
  // The admin owns the table. The reader may only select, the writer may also insert and delete,
  // and public may select.
  EXPECT_EQ(db.Query("SELECT tableowner FROM pg_tables WHERE tablename = 'ref'"), "quor_admin");
  struct Case {
    const char* role;
    const char* privilege;
    const char* has;
  } cases[] = {{"quor_reader", "SELECT", "t"},
               {"quor_reader", "INSERT", "f"},
               {"quor_writer", "INSERT", "t"},
               {"quor_writer", "DELETE", "t"},
               {"public", "SELECT", "t"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.role) + " " + c.privilege);
    EXPECT_EQ(
        db.Query(std::string("SELECT has_table_privilege('") + c.role + "', 'public.ref', '" + c.privilege + "')"),
        c.has);
  }
  // The writer role may draw from the serial sequences of the admin's tables.
  EXPECT_EQ(db.Query("SELECT has_sequence_privilege('quor_writer', 'public.ref_id_seq', 'USAGE')"), "t");
  // A second run on an existing table still exits 0.
  EXPECT_EQ(make(db, "Ref.xml").status, 0);
}
