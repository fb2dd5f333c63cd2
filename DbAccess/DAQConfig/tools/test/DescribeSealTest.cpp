// cfgdescribe and cfgseal as child processes against the sample configuration.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DbAccess/DAQConfig/tools/test/ToolsFixture.h"

namespace quortest {
namespace {

// Both program paths come from build-time macros, so each test runs the built binaries as child
// processes.
const std::string kDescribe = CFGDESCRIBE_PATH;
const std::string kSeal = CFGSEAL_PATH;

// Each test starts from the sample database that SampleDb provides.
class DescribeTest : public SampleDb {};

// The listing of global 2: its ancestor 1 one blank further in; each pair
// only under the nearest entry that introduces it; subsystem ancestors one
// more blank per step.
std::vector<std::string> ChildListing(const std::string& database) {
  return {"*** You are currently using the " + database + " database. ***",
          "* child, id = 2, time = '2015-01-02 00:00:00' (UTC), flags = 001",
          "      description = 'the base with new connections', usage count = 0",
          "  - DCMApplication connections connchild, id = 12, time = '2015-01-12 00:00:00' (UTC)",
          "        description = 'dcm-a changed', usage count = 0",
          "   - DCMApplication connections connbase, id = 11, time = '2015-01-11 00:00:00' (UTC)",
          "         description = 'default and two DCMs', usage count = 0",
          " * base, id = 1, time = '2015-01-01 00:00:00' (UTC), flags = 001",
          "       description = 'the base configuration', usage count = 0",
          "   - DataLogger run dlchild, id = 13, time = '2015-01-13 00:00:00' (UTC)",
          "         description = 'no rows of its own', usage count = 0",
          "    - DataLogger run dlbase, id = 14, time = '2015-01-14 00:00:00' (UTC)",
          "          description = 'the output path', usage count = 0"};
}

// Every argument form must give exactly this listing, print nothing on standard error, and leave
// the database unchanged.
TEST_F(DescribeTest, ListsAncestryAndTheSubsystemsEachIntroduces) {
  const std::string before = Snapshot();
  struct Case {
    const char* what;
    std::vector<std::string> args;
  } cases[] = {
      {"by id", {"DAQ", "2"}},
      {"by name", {"DAQ", "child", "DCS", "Kovra"}},
      {"a -t of 13 characters is ignored", {"-t", "2015-01-01 00", "DAQ", "child", "DCS", "Kovra"}},
      {"-t and -i are not used with an id", {"-t", "2015-01-01 00:00:00", "-i", "DAQ", "2"}},
      {"options after the arguments", {"DAQ", "2", "-i"}},
      {"extra arguments ignored", {"DAQ", "2", "more", "words"}},
  };
  // SCOPED_TRACE labels any failure inside the loop with the case name.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ProgramResult r = Run(kDescribe, c.args);
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_EQ(ChildListing(db->name()), Lines(r.out));
    EXPECT_EQ("", r.err);
  }
  // A single snapshot taken after all six runs shows that describing never writes.
  EXPECT_EQ(before, Snapshot());
}

TEST_F(DescribeTest, TimeAndStateSelectInTheNameForm) {
  // At noon on 1 January only "base" existed, so "child" is not found.
  ProgramResult r = Run(kDescribe, {"-t", "2015-01-01 12:00:00", "DAQ", "child", "DCS", "Kovra"});
  // Exit status 2 is the tools' database-failure status.
  EXPECT_EQ(2, r.status);
  EXPECT_NE(std::string::npos, r.err.find("Line = 209)"));
  // With a time after child's insert time, the same name is found.
  r = Run(kDescribe, {"-t", "2015-01-02 12:00:00", "DAQ", "child", "DCS", "Kovra"});
  EXPECT_EQ(0, r.status);
  // A changing configuration is found only with -i.
  r = Run(kDescribe, {"DAQ", "interrupted", "DCS", "Kovra"});
  EXPECT_EQ(2, r.status);
  r = Run(kDescribe, {"-i", "DAQ", "interrupted", "DCS", "Kovra"});
  EXPECT_EQ(0, r.status);
  // The guard makes sure index 1 below exists before it is read. Index 0 is the database line and
  // index 1 is the global line; the "010" flags mark interrupted as changing.
  ASSERT_GE(Lines(r.out).size(), 2u);
  EXPECT_EQ("* interrupted, id = 4, time = '2015-01-04 00:00:00' (UTC), flags = 010", Lines(r.out)[1]);
}

// Describe prints the whole listing first and only then reports the failing sub-listing, so all of
// global 3's entries appear before the exit 2.
TEST_F(DescribeTest, AFailingSubListingEndsWithTwoAfterTheWholeListing) {
  // Subsystem 16's parent does not exist, so its ancestry cannot be read.
  db->Query(
      "INSERT INTO namedsubsystemconfigurations (id, name, dcmopmode, detectorname, subsystemname, configtype,"
      " globalcfgid, parentid, isobsolete, ischanging, iscomplete, inserttime) VALUES (16, 'orphan', 'DCS',"
      " 'Kovra', 'DaqMonitor', 'run', 3, 77, false, false, true, '2015-01-16 00:00:00')");
  // Global 3 owns both dlbase (14) and the orphan (16). The orphan prints with an empty
  // description and no ancestor lines under it.
  const ProgramResult r = Run(kDescribe, {"DAQ", "3"});
  EXPECT_EQ(2, r.status);
  const std::vector<std::string> lines = Lines(r.out);
  EXPECT_EQ(std::vector<std::string>({"*** You are currently using the " + db->name() + " database. ***",
                                      "* other, id = 3, time = '2015-01-03 00:00:00' (UTC), flags = 001",
                                      "      description = 'another root', usage count = 0",
                                      "  - DataLogger run dlbase, id = 14, time = '2015-01-14 00:00:00' (UTC)",
                                      "        description = 'the output path', usage count = 0",
                                      "  - DaqMonitor run orphan, id = 16, time = '2015-01-16 00:00:00' (UTC)",
                                      "        description = '', usage count = 0"}),
            lines);
}

TEST_F(DescribeTest, AMissingNamesTableIsReportedWithLine140) {
  // Only the global names table is created, so the subsystem table named in the error is absent.
  // Standard output stays empty, meaning the check fails before even the database line is printed.
  MakeDb({"QuorDatabase/tables/DAQConfig/NamedGlobalConfigurations.xml"}, false);
  const ProgramResult r = Run(kDescribe, {"DAQ", "2"});
  EXPECT_EQ(2, r.status);
  EXPECT_EQ("", r.out);
  EXPECT_EQ(
      "*** ERROR: The table described by QuorDatabase/tables/DAQConfig/NamedSubsystemConfigurations.xml does "
      "not exist in the database! (File = " CFGDESCRIBE_SOURCE ", Line = 140)\n",
      r.err);
}

class SealTest : public SampleDb {};

// Configuration 4 and its subsystem 15 are the sample's changing pair. The input answers both
// questions; the prompts appear as lines of their own because later output starts with a newline.
TEST_F(SealTest, MarksTheChangingConfigurationsDoneNotComplete) {
  const ProgramResult r = Run(kSeal, {"DAQ", "4"}, "yes\nyes\n");
  EXPECT_EQ(0, r.status) << r.err;
  EXPECT_EQ(
      std::vector<std::string>({"*** You are currently using the " + db->name() + " database. ***",
                                "* interrupted, id = 4, time = '2015-01-04 00:00:00' (UTC)",
                                "      *** Configuration 4 is currently marked as having a change in progress. ***",
                                "  - DataLogger run dlint, id = 15, time = '2015-01-15 00:00:00' (UTC)",
                                "      *** Configuration 15 is currently marked as having a change in progress. ***",
                                "", "Do you want to mark the configurations listed above as done (yes/no): ",
                                "Have you verified that the timestamps are far enough in the past ",
                                "  to ensure that you won't disturb a change in progress (yes/no): "}),
      Lines(r.out));
  // After marking, both configurations read "00", that is, done but not complete.
  EXPECT_EQ("00", Flags("namedglobalconfigurations", 4));
  EXPECT_EQ("00", Flags("namedsubsystemconfigurations", 15));
  // The id list covers both tables. In each table only one of 4 and 15 exists, so a single
  // "tester" means the row was stamped with user and time.
  for (const char* table : {"namedglobalconfigurations", "namedsubsystemconfigurations"})
    EXPECT_EQ("tester", db->Query(std::string("SELECT updateuser FROM ") + table +
                                  " WHERE id IN (4, 15) AND updatetime IS NOT NULL"));
  // Others untouched.
  EXPECT_EQ("01", Flags("namedglobalconfigurations", 1));
}

// Global 2 itself and its subsystems are not changing, so the run ends at the "already done"
// message.
TEST_F(SealTest, NothingChangingAsksNothing) {
  // Only the configuration and its own subsystem configurations count: ancestor 1 changing is not looked at.
  db->Query("UPDATE namedglobalconfigurations SET ischanging = true WHERE id = 1");
  const std::string before = Snapshot();
  const ProgramResult r = Run(kSeal, {"DAQ", "2"}, "yes\nyes\n");
  EXPECT_EQ(0, r.status);
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ("Exiting: All of the configurations that were found are already marked as done.", lines.back());
  // No "(yes/no)" in the output shows that no question was asked.
  EXPECT_EQ(std::string::npos, r.out.find("(yes/no)"));
  EXPECT_EQ(before, Snapshot());
}

TEST_F(SealTest, ARefusalAtEitherQuestionChangesNothing) {
  const std::string before = Snapshot();
  // Each input must end with exit 1 and no change: an empty input, a single "no", "ok" or "yes"
  // followed by end of input, "yes" then "no", and "Yes" followed by a blank line.
  for (const char* input : {"", "no\n", "ok\n", "yes\n", "yes\nno\n", "Yes\n\n"}) {
    SCOPED_TRACE(input);
    const ProgramResult r = Run(kSeal, {"DAQ", "4"}, input);
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(before, Snapshot());
  }
}

TEST_F(SealTest, TheNameFormFindsAChangingConfiguration) {
  // The short answers "y" and "Y" are accepted for both questions.
  const ProgramResult r = Run(kSeal, {"DAQ", "interrupted", "DCS", "Kovra"}, "y\nY\n");
  EXPECT_EQ(0, r.status) << r.err;
  EXPECT_EQ("00", Flags("namedglobalconfigurations", 4));
  EXPECT_EQ("00", Flags("namedsubsystemconfigurations", 15));
}

TEST_F(SealTest, AFailedMarkingStopsAndKeepsTheEarlierOnes) {
  // The trigger rejects every update on the subsystem table, so the global is marked and then
  // marking its subsystem fails.
  db->Query(
      "CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$;"
      "CREATE TRIGGER refuse BEFORE UPDATE ON namedsubsystemconfigurations FOR EACH ROW EXECUTE FUNCTION refuse()");
  const ProgramResult r = Run(kSeal, {"DAQ", "4"}, "yes\nyes\n");
  EXPECT_EQ(2, r.status);
  EXPECT_NE(
      std::string::npos,
      r.err.find("*** ERROR: Unable to mark subsystem configuration 15 done. (File = " CFGSEAL_SOURCE ", Line = 354)"));
  // The global marked first stays "00" while subsystem 15 keeps "10", because the run stops at the
  // first failure without undoing earlier marks.
  EXPECT_EQ("00", Flags("namedglobalconfigurations", 4));
  EXPECT_EQ("10", Flags("namedsubsystemconfigurations", 15));
}

// The subsystem names table unreadable (renamed, as a missing privilege or a
// lost connection would make it): the lookup's failure is no "none", so
// nothing is asked or marked and the run ends with 2 and the reason.
TEST_F(SealTest, AFailedSubsystemLookupMarksNothing) {
  const std::string before = Snapshot();
  db->Query("ALTER TABLE namedsubsystemconfigurations RENAME TO hiddensubsystems");
  const ProgramResult r = Run(kSeal, {"DAQ", "4"}, "yes\nyes\n");
  // The table is renamed back before any expectation, so the snapshot below compares the restored
  // database.
  db->Query("ALTER TABLE hiddensubsystems RENAME TO namedsubsystemconfigurations");
  EXPECT_EQ(2, r.status) << r.out;
  EXPECT_NE(std::string::npos, r.err.find("*** ERROR: Unable to fetch the subsystem configurations of global "
                                          "configuration 4. (File = " CFGSEAL_SOURCE ", Line = 210)"))
      << r.err;
  EXPECT_EQ(std::string::npos, r.out.find("(yes/no)"));
  EXPECT_EQ(before, Snapshot());
}

// Bad input over both programs: the exit code, the line expected on
// standard output or error, and nothing changed.
TEST_F(SampleDb, BadInputWritesNothing) {
  const std::string before = Snapshot();
  // Only the start of each usage line is compared, since the rest differs between the two tools.
  const std::string describeUsage = "Usage: " + kDescribe + " [-t '<timestamp>'] [-i] ";
  const std::string sealUsage = "Usage: " + kSeal + " [-t '<timestamp>'] <";
  const std::string noIds = "Unable to fetch the database IDs for the specified input parameters! ";
  const std::string noTable = "does not exist in the database! (File = ";
  // A socket directory that does not exist makes every connection attempt fail.
  const std::string noServer = "/nonexistent-quor-socket-dir";
  // A nullptr value removes the variable from the child's environment, so no database is named.
  const EnvChanges noDatabase{{"QUORDBNAME", nullptr}, {"QUORDAQ_ENVIRONMENT", nullptr}};
  const EnvChanges noServerEnv{{"QUORDBHOST", noServer.c_str()}};
  struct Case {
    const char* what;
    std::string program;
    std::vector<std::string> args;
    EnvChanges env;
    int status;
    std::string out, err;  // expected parts; empty checks nothing
  } cases[] = {
      {"describe unknown id",
       kDescribe,
       {"DAQ", "999"},
       {},
       2,
       "",
       noIds + "(File = " CFGDESCRIBE_SOURCE ", Line = 209)"},
      {"describe unknown name", kDescribe, {"DAQ", "nosuch", "DCS", "Kovra"}, {}, 2, "", "Line = 209)"},
      {"describe -h", kDescribe, {"-h", "DAQ", "2"}, noServerEnv, 255, describeUsage, ""},
      {"describe unknown option", kDescribe, {"-x", "DAQ", "2"}, noServerEnv, 255, describeUsage, "invalid option"},
      {"describe lower-case table set", kDescribe, {"daq", "2"}, noServerEnv, 255, describeUsage, ""},
      {"describe one argument", kDescribe, {"DAQ"}, noServerEnv, 255, describeUsage, ""},
      {"describe 12abc is a name", kDescribe, {"DAQ", "12abc", "DCS"}, noServerEnv, 255, describeUsage, ""},
      {"describe no database",
       kDescribe,
       {"DAQ", "2"},
       noDatabase,
       2,
       "",
       "cfgdescribe: cannot connect to the database (none named): "},
      {"describe no server", kDescribe, {"DAQ", "2"}, noServerEnv, 2, "", noTable},
      {"seal unknown id", kSeal, {"DAQ", "999"}, {}, 2, "", noIds + "(File = " CFGSEAL_SOURCE ", Line = 142)"},
      {"seal unknown name", kSeal, {"DAQ", "nosuch", "DCS", "Kovra"}, {}, 2, "", "Line = 142)"},
      {"seal -h", kSeal, {"-h"}, noServerEnv, 255, sealUsage, ""},
      {"seal -i is no option", kSeal, {"-i", "DAQ", "4"}, noServerEnv, 255, sealUsage, ""},
      {"seal wrong table set", kSeal, {"Daq", "4"}, noServerEnv, 255, sealUsage, ""},
      {"seal name form short", kSeal, {"DAQ", "interrupted", "DCS"}, noServerEnv, 255, sealUsage, ""},
      {"seal no database",
       kSeal,
       {"DAQ", "4"},
       noDatabase,
       2,
       "",
       "cfgseal: cannot connect to the database (none named): "},
      {"seal no server", kSeal, {"DAQ", "4"}, noServerEnv, 2, "", "Line = 142)"},
  };
  // Every case gets answers to both questions, so a seal run that wrongly reached the questions
  // would mark something and change the snapshot.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ProgramResult r = Run(c.program, c.args, "yes\nyes\n", c.env);
    EXPECT_EQ(c.status, r.status) << r.out << r.err;
    EXPECT_NE(std::string::npos, r.out.find(c.out)) << r.out;
    EXPECT_NE(std::string::npos, r.err.find(c.err)) << r.err;
    // Usage errors must end before any connection is tried, so "cannot connect" must not appear at
    // all.
    if (c.status == 255) {
      EXPECT_EQ(std::string::npos, r.err.find("cannot connect"));  // no database access
    }
    // Without a server the one connection line names the database.
    if (c.status == 2 && c.env.size() == 1) {
      EXPECT_NE(std::string::npos, r.err.find("cannot connect to the database \"" + db->name() + "\": ")) << r.err;
    }
    EXPECT_EQ(before, Snapshot());
  }
}

}  // namespace
}  // namespace quortest
