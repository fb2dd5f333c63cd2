// runreport and dcmactivity: their lines from hand-made records, and the
// programs run as fresh processes against a database of the test's own.
#include <algorithm>

#include "DbAccess/RunHistory/test/RunFixture.h"
#include "DbAccess/RunHistory/tools/RunReportLines.h"
#include "QuorDatabase/test/TempDir.h"

using dbutils::RunHistory;
using dbutils::RunReportLines;

namespace quortest {
namespace {

// A DCM holding the given positions, those of `disabled` not enabled; every
// enabled FEB has `pixels` active pixels.
RunHistory::DCM Dcm(const std::string& name, const std::vector<int>& positions, const std::vector<int>& disabled,
                    int pixels = 32) {
  // Builds the record by hand: each position becomes a FEB whose loc equals its key, enabled
  // unless it is listed in disabled.
  RunHistory::DCM dcm;
  dcm.appname = name;
  for (int p : positions) {
    RunHistory::FEB feb;
    feb.loc = p;
    feb.isEnabled = std::find(disabled.begin(), disabled.end(), p) == disabled.end();
    feb.nActivePix = pixels;
    dcm.feb[p] = feb;
  }
  return dcm;
}

TEST(RunReportLinesTest, LinesFromRecords) {
  // The output comes in ascending order, "3,7", though the positions were given as 7,0,3. With
  // nothing disabled the line ends after the colon.
  EXPECT_EQ(RunReportLines::MaskedOffLine(Dcm("dcm-a", {7, 0, 3}, {7, 3})), "\tdcm-a: 3,7");
  EXPECT_EQ(RunReportLines::MaskedOffLine(Dcm("dcm-a", {0, 1}, {})), "\tdcm-a: ");
  // Ten FEBs give totchan 10*32 = 320, and only the eight enabled count toward nactivechan, 8*32 =
  // 256.
  EXPECT_EQ(RunReportLines::ActivityStatement(12, Dcm("dcm-b", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {8, 9})),
            "UPDATE daq_resources_by_run set (nactivechan,totchan)=(256,320) where run=12 and "
            "appname='dcm-b' and detector='Kovra';");
  // The quote in the name is doubled so the statement stays a valid SQL string.
  EXPECT_EQ(RunReportLines::ActivityStatement(1, Dcm("o'x", {0}, {})),
            "UPDATE daq_resources_by_run set (nactivechan,totchan)=(32,32) where run=1 and "
            "appname='o''x' and detector='Kovra';");
}

class ProgramTest : public RunDb {
 protected:
  // Runs the program in a fresh process and adds QUORDBNAME so that it reads the test's own
  // database.
  ProgramResult Exec(const char* program, const std::vector<std::string>& args,
                     std::vector<std::pair<std::string, const char*>> env = {}) const {
    std::vector<std::string> full{program};
    full.insert(full.end(), args.begin(), args.end());
    env.push_back({"QUORDBNAME", db->name().c_str()});
    return RunProgram(full, env);
  }
};

// The statement for 1008 of 2048 channels of run 1234, with the newline the program prints after
// it.
const char kStatement1234[] =
    "UPDATE daq_resources_by_run set (nactivechan,totchan)=(1008,2048) where run=1234 and appname='dcm-x' and "
    "detector='Kovra';\n";

TEST_F(ProgramTest, ReportAndStatements) {
  Run1234();
  const ProgramResult report = Exec(QUOR_RUNREPORT, {"1234"});
  EXPECT_EQ(report.status, 0) << report.err;
  EXPECT_EQ(report.out,
            "Run: 1234\n"
            "Number of subruns: 3\n"
            "tStart = 2015-01-01 00:00:00\n"
            "tStop = Unknown (the run either crashed or is in progress)\n"
            "Number of Active Channels: 1008 / 2048\n"
            "Number of Masked Off FEBs: 1 / 64\n"
            "Masked-off FEBs: \n"
            "\tdcm-x: 5\n");

  const ProgramResult activity = Exec(QUOR_DCMACTIVITY, {"1234"});
  EXPECT_EQ(activity.status, 0) << activity.err;
  EXPECT_EQ(activity.out, kStatement1234);
  // Running the printed statement must update the dcm-x row, which shows the text is SQL the table
  // accepts.
  db->Query(activity.out);
  EXPECT_EQ(db->Query("SELECT nactivechan || '/' || totchan FROM daq_resources_by_run WHERE appname = 'dcm-x'"),
            "1008/2048");

  // Run 9999 has no runs row: 1234's statement, a line for 9999, exit 1.
  const ProgramResult two = Exec(QUOR_DCMACTIVITY, {"1234", "9999"});
  // The unloaded run only sets exit 1; the statement for the loaded run 1234 is still printed.
  EXPECT_EQ(two.status, 1);
  EXPECT_EQ(two.out, kStatement1234);
  EXPECT_EQ(two.err, "dcmactivity: run 9999 not loaded: no runs row\n");
}

TEST_F(ProgramTest, ArgumentCounts) {
  for (const auto& c : std::vector<std::pair<const char*, std::vector<std::string>>>{
           {QUOR_RUNREPORT, {}}, {QUOR_RUNREPORT, {"1", "2"}}, {QUOR_DCMACTIVITY, {}}}) {
    // runreport needs exactly one run and dcmactivity at least one. Any other count gives exit 1
    // and prints nothing on either stream.
    const ProgramResult r = Exec(c.first, c.second);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
  }
}

TEST_F(ProgramTest, RunsThatDoNotLoad) {
  Config(5);
  Run({"7", "1", "2015-01-01 00:00:00", "NULL", "0", "8"});  // configuration 8 does not exist
  Resource(7, "dcm", "dcm-x");
  TempDir empty, other;
  struct Case {
    const char* name;
    std::string run;
    std::vector<std::pair<std::string, const char*>> env;
    std::string err;  // a part of the line
  };
  // "12abc" is read as run 12 because the number is parsed with atoi. A QUORDBHOST naming an empty
  // directory leaves the runs table unreadable.
  const Case cases[] = {
      {"no runs row", "12abc", {}, "run 12 not loaded: no runs row"},
      {"configuration missing", "7", {}, "run 7 not loaded: configuration 8 unreadable"},
      {"server unreachable",
       "7",
       {{"QUORDBHOST", empty.path().c_str()}},
       "run 7 not loaded: cannot read the runs table"},
  };
  for (const Case& c : cases) {
    for (const char* program : {QUOR_RUNREPORT, QUOR_DCMACTIVITY}) {
      const ProgramResult r = Exec(program, {c.run}, c.env);
      EXPECT_EQ(r.status, 1) << c.name << " " << program;
      EXPECT_EQ(r.out, "") << c.name << " " << program;
      EXPECT_NE(r.err.find(c.err), std::string::npos) << c.name << " " << program << ": " << r.err;
      // Each failure is a single line on stderr.
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.name << " " << program << ": " << r.err;
    }
  }

  // A definition that cannot be found: run from an empty directory with
  // QUORDB_TABLE_PATH naming another.
  for (const char* program : {QUOR_RUNREPORT, QUOR_DCMACTIVITY}) {
    // sh -c gets the directory as $0 and the program as $1, so the program runs from the empty
    // directory with no table definitions in reach.
    const ProgramResult r =
        RunProgram({"/bin/sh", "-c", "cd \"$0\" && exec \"$1\" 7", empty.path(), program},
                   {{"QUORDBNAME", db->name().c_str()}, {"QUORDB_TABLE_PATH", other.path().c_str()}});
    EXPECT_EQ(r.status, 1) << program;
    EXPECT_EQ(r.out, "") << program;
    const std::string prefix =
        std::string(program).find("runreport") != std::string::npos ? "runreport: " : "dcmactivity: ";
    // rfind at position 0 checks a prefix: the error must start with the program's own name.
    EXPECT_EQ(r.err.rfind(prefix, 0), 0u) << r.err;
  }
}

}  // namespace
}  // namespace quortest
