// The flattening writers in-process, on small fixtures of their own.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DbAccess/DAQConfig/tools/FlattenWriters.h"
#include "QuorDatabase/test/DbTestSupport.h"

namespace quortest {
namespace {

namespace fw = dbutils::daqconfig::flatten;

// Flag table definition that belongs to the test itself, built with MakeTable instead of
// MakeShippedTable; CFGTOOLS_TEST_TABLES supplies its directory.
const std::string kFlags = std::string(CFGTOOLS_TEST_TABLES) + "/FlattenFlags.xml";
// Target id of every real write; Rows filters on it, and the print-only test counts id 900
// directly, so the two must agree.
const int64_t kNew = 900;

// Paths of table definitions shipped with the database, for DAQConfig and DCS tables.
std::string Daq(const std::string& table) { return "QuorDatabase/tables/DAQConfig/" + table + ".xml"; }
std::string Dcs(const std::string& table) { return "QuorDatabase/tables/DCS/" + table + ".xml"; }

class WritersTest : public testing::Test {
 protected:
  void SetUp() override {
    // The database comes first because the environment is given its name.
    db = std::make_unique<TestDatabase>();
    env = std::make_unique<ScopedDbEnvironment>(db->name(), "Kovra", nullptr, "tester");
  }
  void TearDown() override {
    // Released in reverse order, the environment before the database it names.
    env.reset();
    db.reset();
  }

  // Runs a writer; its standard output.
  std::string Write(fw::Writer writer, bool noUpdates, const std::string& path, const fw::IdList& ancestry,
                    bool& ok) const {
    // In print-only mode the writer gets -1 as the target id, otherwise kNew; ok carries the
    // writer's result back to the caller.
    testing::internal::CaptureStdout();
    ok = writer(noUpdates, path, ancestry, noUpdates ? -1 : kNew);
    return testing::internal::GetCapturedStdout();
  }
  std::string Rows(const std::string& table, const std::string& columns) const {
    // Joins the given column expression of every row written under kNew with ';' in sorted order;
    // coalesce turns no rows into "", for example "dcm-a 7;default 1" for two rows.
    return db->Query("SELECT coalesce(string_agg(" + columns + ", ';' ORDER BY " + columns + "), '') FROM " + table +
                     " WHERE subsyscfgid = " + std::to_string(kNew));
  }

  std::unique_ptr<TestDatabase> db;
  std::unique_ptr<ScopedDbEnvironment> env;
};

// Each builder, chosen by the table's selector columns: what it prints and the rows it writes.
TEST_F(WritersTest, TheSelectorColumnsChooseTheBuilder) {
  // One case per builder: its table, rows inserted under id 30, the expression Rows compares, the
  // writer, lines expected in the output and the expected Rows result.
  struct Case {
    const char* what;
    std::string path, table, insert, columns;
    fw::Writer writer;
    std::vector<std::string> printed;  // lines expected in the output
    std::string rows;
  } cases[] = {
      {"system-wide",
       Daq("DCMSystemParameters"),
       "dcmsystemparameters",
       "(subsyscfgid, fpgamode, microslicedt) VALUES (30, 'fast', 50)",
       "fpgamode || ' ' || microslicedt",
       fw::_updateTable,
       {"fpgamode = fast", "microslicedt = 50"},
       "fast 50"},
      {"by DCM",
       Daq("FEBEnableMasks"),
       "febenablemasks",
       "(subsyscfgid, dcmname, mask) VALUES (30, 'dcm-a', 7), (30, 'default', 1)",
       "dcmname || ' ' || mask",
       fw::_updateTable,
       {"mask = 7 (dcm=dcm-a)", "mask = 1 (dcm=default)"},
       "dcm-a 7;default 1"},
      {"by host",
       Daq("DDTManagerConnectParameters"),
       "ddtmanagerconnectparameters",
       "(subsyscfgid, hostname, nprocesses) VALUES (30, 'h1', 4)",
       "hostname || ' ' || nprocesses",
       fw::_updateTable,
       {"nprocesses = 4 (host=h1)"},
       "h1 4"},
      {"by DCM and FEB, -1 kept, 64 out of range",
       Daq("DSODataRegulatorSettings"),
       "dsodataregulatorsettings",
       "(subsyscfgid, dcmname, febid, pointsperpixel) VALUES (30, 'dcm-a', -1, 3), (30, 'dcm-a', 5, 4),"
       " (30, 'dcm-a', 64, 9)",
       "dcmname || ' ' || febid || ' ' || pointsperpixel",
       fw::_updateTable,
       {"Number of rows to be copied = 2"},
       "dcm-a -1 3;dcm-a 5 4"},
      {"by DCM, FEB and pixel",
       Daq("PixelThresholds"),
       "pixelthresholds",
       "(subsyscfgid, dcmname, febid, pixelid, threshold) VALUES (30, 'dcm-a', -1, -1, 100),"
       " (30, 'dcm-a', 2, 31, 7), (30, 'dcm-b', 3, 64, 9)",
       "dcmname || ' ' || febid || ' ' || pixelid || ' ' || threshold",
       fw::_updateTable,
       {"Number of rows to be copied = 2"},
       "dcm-a -1 -1 100;dcm-a 2 31 7"},
      {"by cooling state, DCM and FEB",
       Dcs("APDHighVoltages"),
       "apdhighvoltages",
       "(subsyscfgid, coolingstate, dcmname, febid, voltage) VALUES (30, 'on', 'dcm-a', 1, 400),"
       " (30, 'off', 'dcm-a', 1, 380)",
       "coolingstate || ' ' || dcmname || ' ' || febid || ' ' || voltage",
       fw::_updateTable,
       {"Number of rows to be copied = 2"},
       "off dcm-a 1 380;on dcm-a 1 400"},
      {"by PV name, DCM and FEB",
       Dcs("EPICSAlarmThresholds"),
       "epicsalarmthresholds",
       "(subsyscfgid, pvname, dcmname, febid, hihi) VALUES (30, 'pv1', 'dcm-a', -1, 2.5)",
       "pvname || ' ' || dcmname || ' ' || febid || ' ' || hihi",
       fw::_updateTable,
       {"Number of rows to be copied = 1"},
       "pv1 dcm-a -1 2.5"},
      {"TDU delays: a default delay type is not copied",
       Daq("TDUTimingDelaySettings"),
       "tdutimingdelaysettings",
       "(subsyscfgid, tduname, delaytype, delay) VALUES (30, 'tdu1', 'early', 5), (30, 'tdu1', 'default', 7),"
       " (30, 'tdu2', 'top', 9)",
       "tduname || ' ' || delaytype || ' ' || delay",
       fw::_updateTDUDelayTable,
       {"Number of rows to be copied = 2"},
       "tdu1 early 5;tdu2 top 9"},
  };
  // Every case inserts under id 30 and writes with ancestry {30}, so the copied rows come from
  // that configuration alone.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db->MakeShippedTable(c.path);
    db->Query("INSERT INTO " + c.table + " " + c.insert);
    bool ok = false;
    const std::string out = Write(c.writer, false, c.path, {30}, ok);
    EXPECT_TRUE(ok) << out;
    // Position 0 means the output opens with the table header and nothing comes before it.
    EXPECT_EQ(0u, out.find("\n*** Table = " + c.table + "\n")) << out;
    // Each expected line is wrapped in newlines so it must match a whole output line and not part
    // of one.
    for (const std::string& line : c.printed) EXPECT_NE(std::string::npos, out.find("\n" + line + "\n")) << out;
    EXPECT_EQ(c.rows, Rows(c.table, c.columns));
  }
}

// Ancestry is nearest first: dcm-a takes 3 from 31 over 1 from 30, dcm-b only exists in 30 and
// keeps 2, and 33 holds no rows.
TEST_F(WritersTest, ADCMStoredOnlyInAnAncestorTakesTheNearestValues) {
  db->MakeShippedTable(Daq("DCMApplicationParameters"));
  db->Query(
      "INSERT INTO dcmapplicationparameters (subsyscfgid, dcmname, numberofhwconfigattempts) VALUES"
      " (30, 'dcm-a', 1), (30, 'dcm-b', 2), (31, 'dcm-a', 3), (32, 'dcm-c', 4)");
  bool ok = false;
  // 32 lies inside the ancestry's id range but is no ancestor: its DCM adds no row.
  Write(fw::_updateTable, false, Daq("DCMApplicationParameters"), {31, 30, 33}, ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ("dcm-a 3;dcm-b 2", Rows("dcmapplicationparameters", "dcmname || ' ' || numberofhwconfigattempts"));
}

// Runs the same writer print-only and then for real; the outputs must match, and the three copied
// rows are the -1/-1 row from 30 and both rows of 31.
TEST_F(WritersTest, PrintOnlyReportsTheSameCountsAndWritesNothing) {
  db->MakeShippedTable(Daq("PixelThresholds"));
  db->Query(
      "INSERT INTO pixelthresholds (subsyscfgid, dcmname, febid, pixelid, threshold) VALUES"
      " (30, 'dcm-a', -1, -1, 100), (31, 'dcm-a', 2, 3, 7), (31, 'dcm-b', 0, 0, 1)");
  bool ok = false;
  const std::string printOnly = Write(fw::_updateTable, true, Daq("PixelThresholds"), {31, 30}, ok);
  EXPECT_TRUE(ok);
  // NOT IN (30, 31) catches a row under any id, 900 or -1 included, so a print-only run writing
  // anywhere would fail here.
  EXPECT_EQ("0", db->Query("SELECT count(*) FROM pixelthresholds WHERE subsyscfgid NOT IN (30, 31)"));
  const std::string real = Write(fw::_updateTable, false, Daq("PixelThresholds"), {31, 30}, ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(real, printOnly);
  EXPECT_NE(std::string::npos, real.find("Number of rows to be copied = 3"));
  EXPECT_EQ("3", db->Query("SELECT count(*) FROM pixelthresholds WHERE subsyscfgid = 900"));
}

// The multi-row writer copies the whole row set of the first ancestor that has rows, with no
// merging between levels.
TEST_F(WritersTest, MultiRowCopiesTheNearestConfigurationWithRows) {
  db->MakeShippedTable(Daq("DataLoggerStreams"));
  db->Query(
      "INSERT INTO dataloggerstreams (subsyscfgid, streamname, triggerid) VALUES"
      " (30, 'far1', 1), (30, 'far2', 2), (31, 'near', 3)");
  struct Case {
    const char* what;
    fw::IdList ancestry;
    std::string rows;
  } cases[] = {
      {"own rows win, even if fewer", {31, 30}, "near 3"},
      {"without own rows the parent's", {32, 30}, "far1 1;far2 2"},
      {"no rows anywhere: success, nothing written", {33, 34}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the previous case's copy so that each case is checked against an empty target.
    db->Query("DELETE FROM dataloggerstreams WHERE subsyscfgid = 900");
    bool ok = false;
    Write(fw::_updateMultiRowNoInheritanceTable, false, Daq("DataLoggerStreams"), c.ancestry, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(c.rows, Rows("dataloggerstreams", "streamname || ' ' || triggerid"));
  }
  bool ok = false;
  // Print-only: under the header, each row is printed as its column = value pairs joined by ", ".
  const std::string out = Write(fw::_updateMultiRowNoInheritanceTable, true, Daq("DataLoggerStreams"), {32, 30}, ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ("\n*** Table = dataloggerstreams\nstreamname = far1, triggerid = 1\nstreamname = far2, triggerid = 2\n",
            out);
  EXPECT_EQ("0", db->Query("SELECT count(*) FROM dataloggerstreams WHERE subsyscfgid = 900"));
}

// The two writers treat a NULL flag differently, as the expected strings show: the multi-row
// writer keeps NULL and the inheritance writer writes false.
TEST_F(WritersTest, BoolValuesAreCopied) {
  db->MakeTable(kFlags);
  db->Query(
      "INSERT INTO flattenflags (subsyscfgid, dcmname, flag) VALUES"
      " (30, 'dcm-t', true), (30, 'dcm-f', false), (30, 'dcm-n', NULL)");
  bool ok = false;
  // Multi-row: "1"/"t" is true, anything else false; a NULL column is not set.
  Write(fw::_updateMultiRowNoInheritanceTable, false, kFlags, {30}, ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ("dcm-f false;dcm-n NULL;dcm-t true",
            Rows("flattenflags", "dcmname || ' ' || coalesce(flag::text, 'NULL')"));
  // Inheritance: the tree's text is set as it stands; a NULL value becomes false.
  db->Query("DELETE FROM flattenflags WHERE subsyscfgid = 900");
  Write(fw::_updateTable, false, kFlags, {30}, ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ("dcm-f false;dcm-n false;dcm-t true",
            Rows("flattenflags", "dcmname || ' ' || coalesce(flag::text, 'NULL')"));
}

TEST_F(WritersTest, ATableMissingOrWithoutDataFailsItsWriter) {
  // No table is created in this test, so each writer runs against a missing table; ok is preset
  // true so that false can only come from the writer.
  bool ok = true;
  Write(fw::_updateTable, false, Daq("FEBEnableMasks"), {30}, ok);
  EXPECT_FALSE(ok);
  ok = true;
  Write(fw::_updateTDUDelayTable, false, Daq("TDUTimingDelaySettings"), {30}, ok);
  EXPECT_FALSE(ok);
  ok = true;
  Write(fw::_updateMultiRowNoInheritanceTable, false, Daq("DataLoggerStreams"), {30}, ok);
  EXPECT_FALSE(ok);
}

TEST(FlattenTableList, EveryPairHasItsTablesInOrder) {
  // Ten subsystem and configuration type pairs; findTableSet returns null for an unknown pair, and
  // the lookup is case-sensitive, as the lowercase name shows.
  EXPECT_EQ(10u, fw::tableList().size());
  const fw::TableSet* hardware = fw::findTableSet("DCMApplication", "hardware");
  ASSERT_NE(nullptr, hardware);
  ASSERT_EQ(15u, hardware->tables.size());
  EXPECT_EQ(Daq("DCMTimingDelaySettings"), hardware->tables[8].path);
  EXPECT_EQ(fw::_updateMultiRowNoInheritanceTable, hardware->tables[8].writer);
  EXPECT_EQ(Daq("PixelThresholds"), hardware->tables[14].path);
  const fw::TableSet* gt = fw::findTableSet("GlobalTrigger", "run");
  ASSERT_NE(nullptr, gt);
  EXPECT_EQ(15u, gt->tables.size());
  const fw::TableSet* tdu = fw::findTableSet("TDUManager", "hardware");
  ASSERT_NE(nullptr, tdu);
  EXPECT_EQ(fw::_updateTDUDelayTable, tdu->tables[0].writer);
  ASSERT_NE(nullptr, fw::findTableSet("APDHardware", "slowcontrols"));
  EXPECT_EQ(Dcs("EPICSAlarmThresholds"), fw::findTableSet("APDHardware", "slowcontrols")->tables[4].path);
  EXPECT_EQ(nullptr, fw::findTableSet("DCMApplication", "slowcontrols"));
  EXPECT_EQ(nullptr, fw::findTableSet("dcmapplication", "run"));
}

}  // namespace
}  // namespace quortest
