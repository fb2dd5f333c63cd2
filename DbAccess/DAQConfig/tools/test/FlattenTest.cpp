// cfgflatten as a child process against the sample configuration.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DbAccess/DAQConfig/tools/test/ToolsFixture.h"
#include "QuorDatabase/test/TempDir.h"

namespace quortest {
namespace {

// The flatten binary's path comes from a build-time macro.
const std::string kFlatten = CFGFLATTEN_PATH;

class FlattenTest : public SampleDb {
 protected:
  // The rows the sample made itself, to show a run left them alone.
  std::string SampleRows() const {
    // Ids below 100 are the sample's own rows, and the rows a flatten run creates get ids above
    // 100. Each table's rows are joined in id order, so any change to a sample row changes the
    // string.
    return db->Query(
        "SELECT (SELECT string_agg(g::text, '|' ORDER BY id) FROM namedglobalconfigurations g WHERE id < 100) ||"
        " (SELECT string_agg(s::text, '|' ORDER BY id) FROM namedsubsystemconfigurations s WHERE id < 100) ||"
        " (SELECT string_agg(d::text, '|' ORDER BY id) FROM dcmapplicationconnectparameters d"
        " WHERE subsyscfgid < 100) ||"
        " (SELECT string_agg(l::text, '|' ORDER BY id) FROM dataloggersystemparameters l WHERE subsyscfgid < 100)");
  }
  // Produces "dcm timeout,attempts,buffer" per row, ordered by dcm name and joined by ';', for
  // example "dcm-a 250,5,131072;dcm-b 210,4,65536;default 100,3,65536".
  std::string Connections(int subsystemId) const {
    return db->Query(
        "SELECT string_agg(dcmname || ' ' || sendtimeoutinmillisec || ',' || sendnumattempt || ',' ||"
        " sendsocketbuffersize, ';' ORDER BY dcmname) FROM dcmapplicationconnectparameters WHERE subsyscfgid = " +
        std::to_string(subsystemId));
  }
  // Produces "id:global:changing complete" for each copied subsystem row, for example
  // "101:101:01".
  std::string NewSubsystems() const {
    return db->Query(
        "SELECT string_agg(id || ':' || globalcfgid || ':' || ischanging::int || iscomplete::int, ',' ORDER BY id)"
        " FROM namedsubsystemconfigurations WHERE id > 100");
  }
  // The lines expected, in this order, among the output's lines.
  static void ExpectInOrder(const std::vector<std::string>& expected, const std::string& out) {
    const std::vector<std::string> lines = Lines(out);
    auto at = lines.begin();
    for (const std::string& e : expected) {
      at = std::find(at, lines.end(), e);
      ASSERT_NE(lines.end(), at) << "missing or out of order: " << e << "\n" << out;
    }
  }
  static int Count(const std::string& out, const std::string& prefix) {
    int n = 0;
    // The comparison yields 0 when the line starts with the prefix, and the bool adds 1 for each
    // match.
    for (const std::string& line : Lines(out)) n += line.compare(0, prefix.size(), prefix) == 0;
    return n;
  }
};

TEST_F(FlattenTest, FlattensRefusesARepeatAndForcesIt) {
  const std::string sample = SampleRows();
  // The single "yes" answers the only question. The prompt has no newline, so the source-id line
  // follows it directly on the same output line.
  ProgramResult r = Run(kFlatten, {"DAQ", "2"}, "yes\n");
  ASSERT_EQ(0, r.status) << r.out << r.err;
  EXPECT_EQ(0u, r.out.find("Are you sure that you want to flatten the inheritance hierarchy in the " + db->name() +
                           " database (yes/no): The source global configuration ID = 2\n"));
  // The global copy gets id 101, and its two subsystem copies get 101 and 102. Each subsystem's
  // ancestor ids are listed nearest first, for example "12 11".
  ExpectInOrder(
      {"The new global configuration ID = 101", "", "Subsystem: ID=12, name=DCMApplication, configType=connections",
       "  Ancestor IDs: 12 11", "  The new subsystem configuration ID = 101", "",
       "*** Table = dcmapplicationconnectparameters", "sendtimeoutinmillisec = 250 (dcm=dcm-a)",
       "sendtimeoutinmillisec = 210 (dcm=dcm-b)", "", "Subsystem: ID=13, name=DataLogger, configType=run",
       "  Ancestor IDs: 13 14", "  The new subsystem configuration ID = 102", "*** Table = dataloggerstreams",
       "*** Table = dataloggersystemparameters", "outputpath = /data/out"},
      r.out);
  EXPECT_EQ(2, Count(r.out, "Subsystem:"));
  // The copy keeps child's name, has no parent, is closed "01" (not changing, complete) and is
  // stamped with the test user.
  EXPECT_EQ("child|NULL|Result of collapsing (flattening) the ancestry tree.|01|tester",
            db->Query("SELECT name || '|' || coalesce(parentid::text, 'NULL') || '|' || description || '|' ||"
                      " ischanging::int || iscomplete::int || '|' || insertuser FROM namedglobalconfigurations"
                      " WHERE id = 101"));
  EXPECT_EQ("101:101:01,102:101:01", NewSubsystems());
  // The flattened connections combine both ancestors: dcm-a takes 250 from connchild, while dcm-b
  // and default come from connbase.
  EXPECT_EQ("dcm-a 250,5,131072;dcm-b 210,4,65536;default 100,3,65536", Connections(101));
  EXPECT_EQ("/data/out", db->Query("SELECT string_agg(outputpath, ';') FROM dataloggersystemparameters"
                                   " WHERE subsyscfgid = 102"));
  EXPECT_EQ(sample, SampleRows());

  // The same again would overwrite the change just made.
  const std::string after = Snapshot();
  // A second flatten of 2 finds copy 101 as an intermediate change, refuses with exit 2 and writes
  // nothing.
  r = Run(kFlatten, {"DAQ", "2"}, "yes\n");
  EXPECT_EQ(2, r.status);
  ExpectInOrder({"Unable to create a copy of the named global configuration with ID = 2: intermediate changes would "
                 "be overwritten by this change (Found intermediate changes in the target configuration (e.g. "
                 "globalConfigId = 101).)"},
                r.out);
  EXPECT_EQ(after, Snapshot());

  // -f overrides that refusal. The new copies take the next ids (102 for the global, 103 and 104
  // for its subsystems) and carry the same connection values.
  r = Run(kFlatten, {"-f", "DAQ", "2"}, "yes\n");
  EXPECT_EQ(0, r.status) << r.out;
  ExpectInOrder({"The new global configuration ID = 102", "  The new subsystem configuration ID = 103",
                 "  The new subsystem configuration ID = 104"},
                r.out);
  EXPECT_EQ("01", Flags("namedglobalconfigurations", 102));
  EXPECT_EQ(Connections(101), Connections(103));
}

TEST_F(FlattenTest, PrintOnlyReportsTheSameAndWritesNothing) {
  // The real run first creates flat copy 101, which then serves as a one-level source. The
  // snapshot is taken after that run.
  ProgramResult real = Run(kFlatten, {"DAQ", "2"}, "yes\n");
  ASSERT_EQ(0, real.status) << real.out;
  const std::string before = Snapshot();
  // -n given after the arguments counts too.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-n", "DAQ", "101"}, std::vector<std::string>{"DAQ", "101", "-n"}}) {
    const ProgramResult r = Run(kFlatten, args, "yes\n");
    EXPECT_EQ(0, r.status) << r.out;
    // Even with -n the question is asked and answered before the source id is printed.
    EXPECT_NE(std::string::npos, r.out.find("(yes/no): The source global configuration ID = 101\n"));
    ExpectInOrder({"  Ancestor IDs: 101", "sendtimeoutinmillisec = 250 (dcm=dcm-a)", "  Ancestor IDs: 102",
                   "outputpath = /data/out"},
                  r.out);
    EXPECT_EQ(std::string::npos, r.out.find("The new global configuration ID"));
    EXPECT_EQ(std::string::npos, r.out.find("The new subsystem configuration ID"));
    EXPECT_EQ(before, Snapshot());
  }
}

// A refusal exits 1 with output starting at the question. A usage error exits 255 with output
// starting at "\nUsage", never asks, and prints the examples block.
TEST_F(FlattenTest, RefusalsAndUsageChangeNothing) {
  const std::string before = Snapshot();
  const std::string question = "Are you sure that you want to flatten";
  const std::string usage = "\nUsage: " + kFlatten + " [-n] [-f] <\"DAQ\"|\"SlowControls\"> <globalCfgName> ";
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* input;
    int status;
    std::string outStart;
  } cases[] = {
      {"no", {"DAQ", "2"}, "no\n", 1, question},
      {"ok", {"DAQ", "2"}, "ok\n", 1, question},
      {"end of input", {"DAQ", "2"}, "", 1, question},
      {"-n asks too", {"-n", "DAQ", "2"}, "nope\n", 1, question},
      {"lower-case table set", {"daq", "2"}, "yes\n", 255, usage},
      {"-h", {"-h", "DAQ", "2"}, "yes\n", 255, usage},
      {"one argument", {"DAQ"}, "yes\n", 255, usage},
      {"unknown option", {"-x", "DAQ", "2"}, "yes\n", 255, usage},
      {"12abc needs two more words", {"DAQ", "12abc", "DCS"}, "yes\n", 255, usage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ProgramResult r = Run(kFlatten, c.args, c.input);
    EXPECT_EQ(c.status, r.status);
    EXPECT_EQ(0u, r.out.find(c.outStart)) << r.out;
    if (c.status == 255) {
      EXPECT_EQ(std::string::npos, r.out.find(question));
      EXPECT_NE(std::string::npos,
                r.out.find("\nExamples:\n   " + kFlatten + " InitialGlobalConfig DCS Kovra\n   " + kFlatten + " 62\n"));
    }
    EXPECT_EQ(before, Snapshot());
  }
}

TEST_F(FlattenTest, BadInputWritesNothing) {
  // Every case below must end with exit 2 and leave the database unchanged.
  const std::string before = Snapshot();
  const EnvChanges noDatabase{{"QUORDBNAME", nullptr}, {"QUORDAQ_ENVIRONMENT", nullptr}};
  const EnvChanges noServer{{"QUORDBHOST", "/nonexistent-quor-socket-dir"}};
  const std::string notFound = "No global configuration was found for the parameters that you specified!";
  struct Case {
    const char* what;
    std::vector<std::string> args;
    EnvChanges env;
    std::string out, err;
  } cases[] = {
      {"unknown id",
       {"DAQ", "999"},
       {},
       "Unable to create a copy of the named global configuration with ID = 999: ",
       ""},
      {"unknown name", {"DAQ", "nosuch", "DCS", "Kovra"}, {}, notFound, ""},
      {"an id of 0 is the name form", {"DAQ", "0"}, {}, notFound, ""},
      {"no database",
       {"DAQ", "child", "DCS", "Kovra"},
       noDatabase,
       notFound,
       "cfgflatten: cannot connect to the database (none named): "},
      {"no server",
       {"DAQ", "2"},
       noServer,
       "Unable to create a copy",
       "cfgflatten: cannot connect to the database \"" + db->name() + "\": "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ProgramResult r = Run(kFlatten, c.args, "yes\n", c.env);
    EXPECT_EQ(2, r.status) << r.out;
    EXPECT_NE(std::string::npos, r.out.find(c.out)) << r.out;
    EXPECT_NE(std::string::npos, r.err.find(c.err)) << r.err;
    EXPECT_EQ(before, Snapshot());
  }
}

// A global configuration 5 with the given subsystem configurations (id, subsystem, type), all roots.
void AddGlobal5(const TestDatabase& db, const std::vector<std::vector<std::string>>& subsystems) {
  db.Query(
      "INSERT INTO namedglobalconfigurations (id, name, dcmopmode, detectorname, isobsolete, ischanging,"
      " iscomplete, inserttime) VALUES (5, 'five', 'DCS', 'Kovra', false, false, true, '2015-01-05 00:00:00')");
  for (const auto& s : subsystems)
    db.Query(
        "INSERT INTO namedsubsystemconfigurations (id, name, dcmopmode, detectorname, subsystemname, configtype,"
        " globalcfgid, isobsolete, ischanging, iscomplete, inserttime) VALUES (" +
        s[0] + ", 's" + s[0] + "', 'DCS', 'Kovra', '" + s[1] + "', '" + s[2] +
        "', 5, false, false, true, '2015-01-05 00:00:00')");
}

// The unknown pair is reported after its copy was created. Both that copy and the global copy are
// left closed as "00", and the run exits 3.
TEST_F(FlattenTest, AnUnknownPairEndsWithThreeAfterItsCopyClosedIncomplete) {
  AddGlobal5(*db, {{"21", "Mystery", "run"}});
  const ProgramResult r = Run(kFlatten, {"DAQ", "5"}, "yes\n");
  EXPECT_EQ(3, r.status) << r.out;
  ExpectInOrder({"  The new subsystem configuration ID = 101",
                 "ERROR: unknown combination of subsystem and configuration type: Mystery & run"},
                r.out);
  EXPECT_EQ("00", Flags("namedsubsystemconfigurations", 101));
  EXPECT_EQ("00", Flags("namedglobalconfigurations", 101));
}

TEST_F(FlattenTest, DCMHardwareAfterADCSConfigurationIsSkipped) {
  // The sample does not define these slow-controls tables, so the test creates them from their
  // shipped definitions.
  for (const char* t :
       {"APDTemperatureSettings", "DCSFEBEnableMasks", "APDHighVoltages", "FEBDryAirChannels", "EPICSAlarmThresholds"})
    db->MakeShippedTable(std::string("QuorDatabase/tables/DCS/") + t + ".xml");
  AddGlobal5(*db, {{"21", "APDHardware", "slowcontrols"}, {"22", "DCMApplication", "hardware"}});
  db->Query(
      "INSERT INTO apdtemperaturesettings (subsyscfgid, dcmname, febid, temperature) VALUES"
      " (21, 'dcm-a', -1, 12.5)");
  // With -n nothing is written. The one apdtemperaturesettings row is counted, and the DCM
  // hardware configuration that follows the DCS one is skipped.
  const ProgramResult r = Run(kFlatten, {"-n", "DAQ", "5"}, "yes\n");
  EXPECT_EQ(0, r.status) << r.out;
  ExpectInOrder({"Subsystem: ID=21, name=APDHardware, configType=slowcontrols", "*** Table = apdtemperaturesettings",
                 "Number of rows to be copied = 1", "*** Table = epicsalarmthresholds",
                 "Subsystem: ID=22, name=DCMApplication, configType=hardware", "  Ancestor IDs: 22",
                 "Skipping DCMApplication hardware CFG associated with DCS CFG data."},
                r.out);
}

TEST_F(FlattenTest, AMissingTableFailsItsWriter) {
  // Dropping the table makes the second subsystem's writer fail.
  db->Query("DROP TABLE dataloggerstreams");
  const ProgramResult r = Run(kFlatten, {"DAQ", "2"}, "yes\n");
  EXPECT_EQ(2, r.status);
  ExpectInOrder({"  The new subsystem configuration ID = 102",
                 "Unable to update QuorDatabase/tables/DAQConfig/DataLoggerStreams.xml"},
                r.out);
  // Subsystem 101 was already closed "01" before 102 failed; both 102 and the global copy stay
  // "00".
  EXPECT_EQ("01", Flags("namedsubsystemconfigurations", 101));  // filled in its own pass
  EXPECT_EQ("00", Flags("namedsubsystemconfigurations", 102));
  EXPECT_EQ("00", Flags("namedglobalconfigurations", 101));
}

// The subsystem names table unreadable after the global copy: no flattening
// without subsystem configurations; the copy is closed incomplete.
TEST_F(FlattenTest, AFailedSubsystemLookupEndsWithTwo) {
  db->Query("ALTER TABLE namedsubsystemconfigurations RENAME TO hiddensubsystems");
  const ProgramResult r = Run(kFlatten, {"DAQ", "2"}, "yes\n");
  // The table is renamed back before the expectations so later tests and the fixture see the
  // normal table.
  db->Query("ALTER TABLE hiddensubsystems RENAME TO namedsubsystemconfigurations");
  EXPECT_EQ(2, r.status) << r.out;
  ExpectInOrder(
      {"The new global configuration ID = 101", "Unable to find the subsystem configurations for global config ID = 2"},
      r.out);
  EXPECT_EQ("00", Flags("namedglobalconfigurations", 101));
}

TEST_F(FlattenTest, AMultiRowTableWhoseSecondRowFailsKeepsNoneOfItsRows) {
  // The rows are inserted before the trigger exists, and the trigger only refuses 'bad' rows for
  // copies (subsyscfgid > 100).
  db->Query(
      "INSERT INTO dataloggerstreams (subsyscfgid, streamname, triggerid) VALUES (14, 'good', 1), (14, 'bad', 2)");
  db->Query(
      "CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
      " IF NEW.streamname = 'bad' AND NEW.subsyscfgid > 100 THEN RAISE EXCEPTION 'refused'; END IF;"
      " RETURN NEW; END $$;"
      "CREATE TRIGGER refuse BEFORE INSERT ON dataloggerstreams FOR EACH ROW EXECUTE FUNCTION refuse()");
  const ProgramResult r = Run(kFlatten, {"DAQ", "2"}, "yes\n");
  EXPECT_EQ(2, r.status);
  ExpectInOrder({"streamname = good, triggerid = 1", "streamname = bad, triggerid = 2",
                 "Unable to update QuorDatabase/tables/DAQConfig/DataLoggerStreams.xml"},
                r.out);
  // No copied rows remain, not even "good", so the table's rows are written all together or not at
  // all.
  EXPECT_EQ("0", db->Query("SELECT count(*) FROM dataloggerstreams WHERE subsyscfgid > 100"));
  EXPECT_EQ("00", Flags("namedsubsystemconfigurations", 102));
}

TEST_F(FlattenTest, ARefusedClosingEndsWithTwoAndTheErrorLine) {
  // Every update of the global table is refused, so closing the global copy fails only after its
  // subsystems were closed.
  db->Query(
      "CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$;"
      "CREATE TRIGGER refuse BEFORE UPDATE ON namedglobalconfigurations FOR EACH ROW EXECUTE FUNCTION refuse()");
  const ProgramResult r = Run(kFlatten, {"DAQ", "2"}, "yes\n");
  EXPECT_EQ(2, r.status);
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_FALSE(lines.empty());
  // The error about closing the global is the last output line, and subsystem 102 is already "01".
  EXPECT_EQ("ERROR: unable to mark the new global configuration complete in the database.", lines.back());
  EXPECT_EQ("01", Flags("namedsubsystemconfigurations", 102));
}

// A table definition that cannot be read throws inside a writer: the line,
// exit 2, and what the run made closed as incomplete.
TEST_F(FlattenTest, AnExceptionIsReportedAfterTheGuardsClose) {
  // Only the definitions of the first three tables are copied into the temporary directory, so the
  // DataLoggerStreams definition cannot be found.
  TempDir definitions;
  for (const char* t :
       {"NamedGlobalConfigurations", "NamedSubsystemConfigurations", "DCMApplicationConnectParameters"}) {
    const std::string relative = std::string("QuorDatabase/tables/DAQConfig/") + t + ".xml";
    std::ifstream in(SourcePath(relative));
    std::stringstream text;
    text << in.rdbuf();
    definitions.write(relative, text.str());
  }
  // Run from that directory, which is also the only one on the search path.
  const ProgramResult r = Run("/usr/bin/env", {"-C", definitions.path(), kFlatten, "DAQ", "2"}, "yes\n",
                              {{"QUORDB_TABLE_PATH", definitions.path().c_str()}});
  EXPECT_EQ(2, r.status) << r.out;
  ExpectInOrder({"*** Table = dcmapplicationconnectparameters", "  The new subsystem configuration ID = 102"}, r.out);
  EXPECT_NE(std::string::npos,
            r.out.find("\nERROR: Table definition QuorDatabase/tables/DAQConfig/DataLoggerStreams.xml not found"));
  // The first subsystem copy finished before the exception. The second copy and the global copy
  // are left closed as "00".
  EXPECT_EQ("01", Flags("namedsubsystemconfigurations", 101));
  EXPECT_EQ("00", Flags("namedsubsystemconfigurations", 102));
  EXPECT_EQ("00", Flags("namedglobalconfigurations", 101));
}

}  // namespace
}  // namespace quortest
