// GTRunConfig against the server: own rows only, exceptions and progress lines.
#include <gtest/gtest.h>

#include <stdexcept>

#include "DbAccess/DAQConfig/GTRunConfig.h"
#include "QuorDatabase/test/TempDir.h"
#include "ReaderFixture.h"

namespace quortest {
namespace {

using dbutils::daqconfig::GTRunConfig;

// Inherits every GTRunConfig constructor and lifts _ZebFilterList and _ZebTriggerParams to public
// access, so the tests can build from any constructor form and inspect those two members.
struct GtView : GTRunConfig {
  using GTRunConfig::_ZebFilterList;
  using GTRunConfig::_ZebTriggerParams;
  using GTRunConfig::GTRunConfig;
};

// The fifteen tables listed here are the same ones, in the same order, that the constructor's
// progress lines report.
class GlobalTrigger : public ReaderDb {
 protected:
  GlobalTrigger()
      : ReaderDb({"CalibrationTriggers", "ExternalTriggers", "ManualTriggers", "SpillTriggers", "DataDrivenTriggers",
                  "SNEWSTriggers", "SuperNovaFilter", "DAQStatusTriggers", "SuperNovaTrigger", "TriggerOffsets",
                  "GlobalThrottle", "DDTThrottle", "GTQueue", "SNEWSPipe", "GTGeneral"}) {}

  // The what() of the db_exception that constructing from `form` throws.
  template <typename Form>
  static std::string Thrown(const Form& form) {
    // The config is built inside the try, so the constructor's throw is caught here. Exceptions of
    // any other type still reach the test.
    try {
      GtView config(form);
    } catch (const GTRunConfig::db_exception& e) {
      return e.what();
    }
    // This sentinel makes a test that expects a message fail visibly when construction succeeds.
    return "nothing thrown";
  }
  // Every db_exception about a table starts with this prefix, followed by the problem found in
  // that table's definition.
  static std::string Where(const std::string& file) {
    return "ERROR in <QuorDatabase/tables/DAQConfig/" + file + ">: ";
  }
};

// Only rows whose sscfg matches the configuration are counted: calibrationtriggers reports 2 and
// ignores the kGt+1 row. The single-row tables that this test does not seed each report 1, so
// those rows come from the fixture. The SystemConfigId line is printed before any table line.
TEST_F(GlobalTrigger, ReadsOwnRowsWithProgressLines) {
  Rows("calibrationtriggers", kGt, {"triggerid", "prescale"}, {{"3", "10"}, {"4", "20"}});
  Row("calibrationtriggers", kGt + 1, {"triggerid", "prescale"}, {"5", "1"});  // another configuration's row
  Row("supernovafilter", kGt, {"triggerid", "prescale"}, {"41", "2"});
  // Progress lines are printed while the object is built, so capture has to start before
  // construction.
  testing::internal::CaptureStdout();
  const GtView config(Lineage{kGt});
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_TRUE(config.hasValidData());
  EXPECT_EQ(config.getPrimarySubsystemConfigId(), kGt);
  EXPECT_EQ(out,
            "SystemConfigId=500, SubSystemConfigId=500\n"
            "Table calibrationtriggers( sscfg=500) has 2 rows\n"
            "Table externaltriggers( sscfg=500) has 0 rows\n"
            "Table manualtriggers( sscfg=500) has 0 rows\n"
            "Table spilltriggers( sscfg=500) has 0 rows\n"
            "Table datadriventriggers( sscfg=500) has 0 rows\n"
            "Table snewstriggers( sscfg=500) has 0 rows\n"
            "Table supernovafilter( sscfg=500) has 1 rows\n"
            "Table daqstatustriggers( sscfg=500) has 0 rows\n"
            "Table supernovatrigger( sscfg=500) has 1 rows\n"
            "Table triggeroffsets( sscfg=500) has 1 rows\n"
            "Table globalthrottle( sscfg=500) has 1 rows\n"
            "Table ddtthrottle( sscfg=500) has 1 rows\n"
            "Table gtqueue( sscfg=500) has 1 rows\n"
            "Table snewspipe( sscfg=500) has 1 rows\n"
            "Table gtgeneral( sscfg=500) has 1 rows\n");
  const GTRunConfig::TriggerList calibration = config.getCalibrationTriggers();
  ASSERT_EQ(calibration.size(), 2u);
  // toString lists keys alphabetically and joins them with ';'. The row seeded as triggerid 3,
  // prescale 10 therefore prints prescale first.
  EXPECT_EQ(calibration[0]->toString(), "prescale=10;triggerid=3");
  // A multi-row table with no own rows gives an empty list instead of an error.
  EXPECT_TRUE(config.getExternalTriggers().empty());
  EXPECT_EQ(config._ZebFilterList.size(), 1u);
  EXPECT_EQ(config._ZebTriggerParams->toString(), "prescale=1;triggerid=40");
  EXPECT_EQ(config.getTriggerOffset()->toString(), "triggeroffset=-12");
  EXPECT_EQ(config.getGlobalThrottle()->toString(), "intervalms=1000;maxtriggers=100");
  EXPECT_EQ(config.getQueue()->toString(), "queuesize=64");
  EXPECT_EQ(config.getSNEWSPIpe()->toString(), "pipepath=/tmp/snews");
  EXPECT_EQ(config.getGeneral()->toString(), "readoutwindow=550");
}

// Tables are read in the constructor's order, and the multi-row ones accept zero rows, so the
// first complaint about child 501 comes from SuperNovaTrigger. The parent 500's rows are not used
// to fill the gap.
TEST_F(GlobalTrigger, SingleRowTablesNeedExactlyOneOwnRow) {
  // The child has no row of its own in any table.
  testing::internal::CaptureStdout();
  std::string what = Thrown(Lineage{kGt + 1, kGt});
  // Ending the capture discards the progress lines. Each CaptureStdout must be closed before the
  // next one starts.
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(what, Where("SuperNovaTrigger.xml") + "ParameterSet is empty!");
  // A second gtqueue row for 500 gives size 2. Since the error names GTQueue, every single-row
  // table read before it had exactly one row.
  Row("gtqueue", kGt, {"queuesize"}, {"128"});
  testing::internal::CaptureStdout();
  what = Thrown(Lineage{kGt});
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(what, Where("GTQueue.xml") + "ParameterSet size = 2>1!");
}

// The error names GlobalThrottle, so every single-row table read before it found a row of 501.
// Only the deleted row is missing, and 500's row is not used in its place.
TEST_F(GlobalTrigger, ParentsAreNotConsulted) {
  SeedRoot(kGt, kGt + 1);
  db->Query("DELETE FROM globalthrottle WHERE subsyscfgid = 501");
  testing::internal::CaptureStdout();
  const std::string what = Thrown(Lineage{kGt + 1, kGt});
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(what, Where("GlobalThrottle.xml") + "ParameterSet is empty!");
}

TEST_F(GlobalTrigger, LookupFailures) {
  // An id with no row and a name with no row fail in the same way, and the message names
  // GlobalTrigger rather than a table.
  EXPECT_EQ(Thrown(int64_t(77)), "ERROR in <GlobalTrigger>: Could not get ConfigId!");
  EXPECT_EQ(Thrown(dbutils::daqconfig::GlobalNameSpec("absent", "normal", "Kovra")),
            "ERROR in <GlobalTrigger>: Could not get ConfigId!");
  // Found through the global name, but its parent row is missing.
  db->Seed(
      "namedglobalconfigurations",
      {"id", "name", "dcmopmode", "detectorname", "parentid", "isobsolete", "ischanging", "iscomplete", "inserttime"},
      {{"5", "dangling", "normal", "Kovra", "NULL", "f", "f", "t", "2020-01-01 00:00:00"}});
  Subsystem(550, 5, "GlobalTrigger", "run", "999", "gt-dangling");
  // Subsystem 550 names 999 as its parent, which has no row. The expected text has two spaces
  // after the colon, and the comparison is exact.
  EXPECT_EQ(Thrown(dbutils::daqconfig::GlobalNameSpec("dangling", "normal", "Kovra")),
            "ERROR in <getConfigIdAncestry>:  Failed!");
  // Forms 1 and 2 fail silently.
  EXPECT_FALSE(GtView(Lineage{}).hasValidData());
  EXPECT_FALSE(GtView(SubsystemName("GlobalTrigger", "run", "absent")).hasValidData());
}

TEST_F(GlobalTrigger, TableProblemsThrowWithTheDefinitionPath) {
  // With the table gone, the error carries the definition's path prefix and the table name.
  db->Query("DROP TABLE gtqueue");
  testing::internal::CaptureStdout();
  const std::string what = Thrown(Lineage{kGt});
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(what, Where("GTQueue.xml") + "Table gtqueue doesn't exist in DB!");
  // An unreadable definition is the table layer's error, not db_exception.
  TempDir dir;
  dir.write("QuorDatabase/tables/DAQConfig/ExternalTriggers.xml", "<table name=");
  // The definition is expected to be read from dir while path is alive, which lasts until the end
  // of the test.
  ScopedTablePath path(dir.path());
  std::string thrown = "nothing";
  testing::internal::CaptureStdout();
  try {
    GtView config(Lineage{kGt});
  } catch (const GTRunConfig::db_exception& e) {
    thrown = std::string("db_exception ") + e.what();
  } catch (const std::runtime_error& e) {
    thrown = "runtime_error";
  }
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(thrown, "runtime_error");
}

// Definitions with another column set: keys are lower case; a definition of
// bookkeeping columns only gives an empty set per row.
TEST_F(GlobalTrigger, KeysFollowTheDefinition) {
  TempDir dir;
  // The mixed-case ReadOutWindow column becomes the lower-case key readoutwindow in the expected
  // text.
  dir.write("QuorDatabase/tables/DAQConfig/GTGeneral.xml",
            "<table name=\"gtgeneral\"><column name=\"id\" type=\"autoincr\" null=\"false\"/>"
            "<column name=\"subsyscfgid\" type=\"long\" null=\"false\"/>"
            "<column name=\"ReadOutWindow\" type=\"int\" null=\"false\"/>"
            "<column name=\"insertTime\" type=\"timestamp\"/><pkey><col name=\"id\"/></pkey></table>");
  // This definition holds only id, subsysCfgId, insertTime and insertUser columns, so each loaded
  // row is expected to give an empty key set while the row count still matches.
  dir.write("QuorDatabase/tables/DAQConfig/ManualTriggers.xml",
            "<table name=\"manualtriggers\"><column name=\"id\" type=\"autoincr\" null=\"false\"/>"
            "<column name=\"SubsysCfgId\" type=\"long\" null=\"false\"/>"
            "<column name=\"inserttime\" type=\"timestamp\"/><column name=\"insertuser\" type=\"string\"/>"
            "<pkey><col name=\"id\"/></pkey></table>");
  Rows("manualtriggers", kGt, {"triggerid", "prescale"}, {{"1", "1"}, {"2", "2"}});
  ScopedTablePath path(dir.path());
  testing::internal::CaptureStdout();
  const GtView config(Lineage{kGt});
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(config.getGeneral()->toString(), "readoutwindow=550");
  const GTRunConfig::TriggerList manual = config.getManualTriggers();
  ASSERT_EQ(manual.size(), 2u);
  EXPECT_TRUE(manual[0]->keys().empty());
  EXPECT_TRUE(manual[1]->keys().empty());
}

}  // namespace
}  // namespace quortest
