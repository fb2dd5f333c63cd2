// The run summary read from the run-history tables, on the server.
#include <set>
#include <stdexcept>

#include "DbAccess/RunHistory/RunHistory.h"
#include "DbAccess/RunHistory/test/RunFixture.h"
#include "QuorDatabase/Util.h"

using dbutils::RunHistory;

namespace quortest {
namespace {

// The fixture seeds run-history, mask and APD tables into a database of the test's own before each
// test.
class RunHistoryTest : public RunDb {};

TEST_F(RunHistoryTest, CountsFEBsPerDCM) {
  Run1234();
  // A Kovra DCM with excluded positions; APD data for its FEB 0 only.
  Resource(1234, "dcm", "dcm-3-04-01");
  Resource(1234, "bnevb", "bn-1");
  Resource(1234, "datalogger", "dl-1");
  // A mask of -1 has every bit set, so every FEB this DCM has is enabled. The test expects only 12
  // positions to exist for this name.
  FebMask(50, "dcm-3-04-01", -1);
  db->Seed("apdtemperaturesettings", {"subsyscfgid", "dcmname", "febid", "temperature"},
           {{"50", "dcm-3-04-01", "0", "21.5"}});
  // A DCS FEB mask of 1 sets only bit 0, so only FEB 0 is expected to have temperature control
  // enabled.
  db->Seed("dcsfebenablemasks", {"subsyscfgid", "dcmname", "mask"}, {{"50", "dcm-3-04-01", "1"}});

  const RunHistory run(1234, "Kovra");
  ASSERT_TRUE(run.IsLoaded()) << run.LoadProblem();
  ASSERT_EQ(run.NDCMs(), 2);
  EXPECT_EQ(run.NBNEVBs(), 1);  // the data logger is in no list

  const RunHistory::DCM x = run.GetDCM(0);
  EXPECT_EQ(x.appname, "dcm-x");
  // -33 equals ~32, all ones except bit 5, which is why FEB 5 alone is disabled and has no active
  // pixels.
  EXPECT_EQ(x.febMask, -33);
  EXPECT_EQ(x.feb.size(), 64u);
  EXPECT_FALSE(x.feb.at(5).isEnabled);
  EXPECT_EQ(x.feb.at(5).nActivePix, 0);
  EXPECT_TRUE(x.feb.at(4).isEnabled);
  // 0xFFFF sets 16 bits, so each enabled FEB of dcm-x counts 16 active pixels.
  EXPECT_EQ(x.feb.at(4).nActivePix, 16);
  EXPECT_EQ(x.feb.at(4).pixelMask, 0xFFFF);
  EXPECT_EQ(x.feb.at(4).dcmid, "dcm-x");
  EXPECT_EQ(x.feb.at(4).temperature, -100.0f);  // no APD data
  EXPECT_FALSE(x.feb.at(4).tempEnabled);

  const RunHistory::DCM k = run.GetDCM(1);
  std::set<int> positions;
  for (const auto& entry : k.feb) positions.insert(entry.first);
  // Positions 6 to 15 and 22 to 63 are absent for this DCM, which leaves 12 FEBs.
  EXPECT_EQ(positions, (std::set<int>{0, 1, 2, 3, 4, 5, 16, 17, 18, 19, 20, 21}));
  EXPECT_EQ(k.feb.at(0).temperature, 21.5f);
  EXPECT_TRUE(k.feb.at(0).tempEnabled);
  EXPECT_EQ(k.feb.at(1).temperature, -100.0f);
  EXPECT_FALSE(k.feb.at(1).tempEnabled);

  // FEBs count at 32 channels each whether enabled or not: 64*32 = 2048 for dcm-x plus 12*32 = 384
  // for the other DCM.
  EXPECT_EQ(run.NTotalFEBs(), 64 + 12);
  EXPECT_EQ(run.NTotalChannels(), 2048 + 384);
  // Only FEB 5 of dcm-x is masked off, and 63 enabled FEBs times 16 pixels give 1008 active
  // channels.
  EXPECT_EQ(run.NMaskedOffFEBs(), 1);
  EXPECT_EQ(run.NActiveChannels(), 63 * 16);  // dcm-3-04-01 has no pixel masks
  // This FEB is enabled but has no pixel mask, so it adds nothing to the active count.
  EXPECT_EQ(k.feb.at(0).nActivePix, 0);
  EXPECT_TRUE(k.feb.at(0).isEnabled);
  EXPECT_EQ(run.NTriggers(), 77);
  EXPECT_EQ(run.RunNumber(), 1234);
  EXPECT_EQ(run.Detector(), "Kovra");
  // The test expects all three installed counts to be zero for this run.
  EXPECT_EQ(run.NDCMInstalled() + run.NFEBInstalled() + run.NAPDInstalled(), 0);

  // Out of range: an empty record.
  for (int i : {-1, 2, 100}) {
    // An index below zero, or at or past NDCMs(), returns a default record instead of throwing.
    const RunHistory::DCM none = run.GetDCM(i);
    EXPECT_TRUE(none.appname.empty()) << i;
    EXPECT_TRUE(none.feb.empty()) << i;
    EXPECT_EQ(none.febMask, 0) << i;
  }
}

TEST_F(RunHistoryTest, DumpAndTimes) {
  Run1234();
  Resource(1234, "bnevb", "bn-1");
  // The run is built from detector id 3 instead of a name, yet the dump still lists dcm-x and
  // bn-1.
  const RunHistory run(1234, 3);
  testing::internal::CaptureStdout();
  run.Dump();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "****************************************\n"
            "Dump of run 1234\n"
            "****************************************\n\n"
            "Num Subruns        : 3\n"
            "Start time         : 2015-01-01 00:00:00\n"
            "End time           : \n"
            "Trig Tot           : 77\n"
            "Num Active Channels: 1008\n"
            "Num DCMs           : 1\n"
            "\tdcm-x\n"
            "Num BNEVBs         : 1\n"
            "\tbn-1\n");
  time_t start = 0, early = 0;
  ASSERT_TRUE(quor::database::Util::TimeAsStringToTime_t("2015-01-01 00:00:00", start));
  ASSERT_TRUE(quor::database::Util::TimeAsStringToTime_t("2000-01-01 00:00:00", early));
  EXPECT_EQ(run.TStart(), start);
  // With tstop NULL, TStop() reports 2000-01-01 00:00:00, which is before the start, yet
  // Duration() gives 0 rather than a negative span.
  EXPECT_EQ(run.TStop(), early);
  EXPECT_LT(run.TStop(), run.TStart());
  EXPECT_EQ(run.Duration(), 0);
  EXPECT_EQ(run.TStopAsString(), "");

  db->Query("UPDATE runs SET tstop = '2015-01-01 01:00:00'");
  RunHistory stopped(1234, "Kovra");
  // The stop is one hour after the start: 3600 seconds.
  EXPECT_EQ(stopped.Duration(), 3600);
}

TEST_F(RunHistoryTest, RunWithoutRunsRowKeepsDefaults) {
  Config(5);
  Resource(99, "dcm", "dcm-x");
  Resource(99, "bnevb", "bn-1");
  // Run 99 has resources but no runs row.
  const RunHistory run(99, "Kovra");
  EXPECT_FALSE(run.IsLoaded());
  EXPECT_EQ(run.LoadProblem(), "no runs row");
  // The default start time stays when no runs row is read.
  EXPECT_EQ(run.TStartAsString(), "2010-01-01 00:00:00");
  EXPECT_EQ(run.TStopAsString(), "");
  EXPECT_EQ(run.NSubruns(), 0);
  EXPECT_EQ(run.NTriggers(), 0);
  EXPECT_EQ(run.NDCMs(), 1);  // the lists come from the resources alone
  EXPECT_EQ(run.NBNEVBs(), 1);
}

TEST_F(RunHistoryTest, MissingConfigurationIsNotLoaded) {
  Run({"7", "1", "2015-01-01 00:00:00", "NULL", "0", "8"});
  Resource(7, "dcm", "dcm-x");
  const RunHistory run(7, "Kovra");
  EXPECT_FALSE(run.IsLoaded());
  // Configuration 8 was never seeded, so the DCM's masks cannot be read. The run stays unloaded
  // and reports no active channels.
  EXPECT_EQ(run.LoadProblem(), "configuration 8 unreadable");
  EXPECT_EQ(run.NActiveChannels(), 0);
  // A run without DCMs needs no configuration.
  Run({"8", "1", "2015-01-01 00:00:00", "NULL", "0", "8"});
  EXPECT_TRUE(RunHistory(8, "Kovra").IsLoaded());
}

TEST_F(RunHistoryTest, NullColumns) {
  // Each NULL runs column leaves its field at the default.
  for (const char* column : {"tstart", "tstop", "nevents", "configid", "nsubruns"}) {
    // Each pass starts from one fresh row, so only one column is NULL at a time.
    db->Query("DELETE FROM runs");
    Run({"1", "4", "2016-02-03 04:05:06", "2016-02-03 05:05:06", "9", "0"});
    db->Query(std::string("UPDATE runs SET ") + column + " = NULL");
    const RunHistory run(1, "Kovra");
    const std::string c = column;
    EXPECT_EQ(run.TStartAsString(), c == "tstart" ? "2010-01-01 00:00:00" : "2016-02-03 04:05:06") << c;
    EXPECT_EQ(run.TStopAsString(), c == "tstop" ? "" : "2016-02-03 05:05:06") << c;
    EXPECT_EQ(run.NTriggers(), c == "nevents" ? 0 : 9) << c;
    EXPECT_EQ(run.NSubruns(), c == "nsubruns" ? 0 : 4) << c;
    // A configid of NULL or 0 still loads, because run 1 has no DCMs at this point.
    EXPECT_TRUE(run.IsLoaded()) << c;
  }

  // A NULL type skips the row; a DCM or BNEVB without a name is skipped with a line.
  db->Seed("daq_resources_by_run", {"run", "resource_type", "appname"},
           {{"1", "NULL", "ghost"}, {"1", "dcm", "NULL"}, {"1", "bnevb", "NULL"}, {"1", "bnevb", "bn-1"}});
  testing::internal::CaptureStderr();
  // Stderr is captured around construction because the skipped rows are reported there.
  const RunHistory run(1, "Kovra");
  const std::string err = testing::internal::GetCapturedStderr();
  // The dcm row without a name is skipped and the ghost row with a NULL type counts in no list, so
  // only the named bnevb is kept.
  EXPECT_EQ(run.NDCMs(), 0);
  EXPECT_EQ(run.NBNEVBs(), 1);
  EXPECT_NE(err.find("run 1: a dcm resource without appname skipped"), std::string::npos) << err;
  EXPECT_NE(err.find("run 1: a bnevb resource without appname skipped"), std::string::npos) << err;
}

TEST_F(RunHistoryTest, ReloadStartsAfresh) {
  Run1234();
  RunHistory run(1234, "Kovra");
  const int active = run.NActiveChannels(), total = run.NTotalChannels(), febs = run.NTotalFEBs();
  // Load() reads the database again. Counts that match the first load show that it clears the old
  // DCMs instead of appending to them.
  run.SetDBInfo(db->name(), "", "", "");
  EXPECT_TRUE(run.Load());
  EXPECT_EQ(run.NDCMs(), 1);
  EXPECT_EQ(run.NActiveChannels(), active);
  EXPECT_EQ(run.NTotalChannels(), total);
  EXPECT_EQ(run.NTotalFEBs(), febs);
  EXPECT_EQ(run.NMaskedOffFEBs(), 1);

  // Setters store without reloading.
  run.SetRunNumber(5);
  EXPECT_EQ(run.RunNumber(), 5);
  EXPECT_EQ(run.NDCMs(), 1);
  // Detector names are matched case-sensitively, and a refused name leaves the detector unchanged.
  EXPECT_FALSE(run.SetDetector("kovra"));
  EXPECT_EQ(run.Detector(), "Kovra");
  EXPECT_TRUE(run.SetDetector("Belmik"));
  EXPECT_EQ(run.Detector(), "Belmik");
  // The failed load still empties the DCM list.
  EXPECT_FALSE(run.Load());  // run 5 has no runs row
  EXPECT_EQ(run.NDCMs(), 0);
}

TEST_F(RunHistoryTest, InvalidDetector) {
  try {
    // An unknown detector name makes the constructor throw runtime_error.
    RunHistory run(1, "fardet");
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "RunHistory::RunHistory: invalid detector name!");
  }
  try {
    // Detector id 6 is rejected in the same way.
    RunHistory run(1, 6);
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "RunHistory::RunHistory: invalid detector id!");
  }
}

TEST_F(RunHistoryTest, ConfigurationQueries) {
  Run1234();
  // A febid and pixelid of -1 give the threshold to every pixel of every FEB of dcm-x, so FEB 3
  // gets 32 thresholds of 300.
  db->Seed("pixelthresholds", {"subsyscfgid", "dcmname", "febid", "pixelid", "threshold"},
           {{"50", "dcm-x", "-1", "-1", "300"}});
  RunHistory run(1234, "Kovra");
  int64_t febMask = 0;
  EXPECT_TRUE(run.FEBEnableMask("dcm-x", febMask));
  EXPECT_EQ(febMask, -33);
  int32_t pixelMask = 0;
  // The pixel mask seeded with febid -1 is the one returned for FEB 3.
  EXPECT_TRUE(run.PixelEnableMask("dcm-x", 3, pixelMask));
  EXPECT_EQ(pixelMask, 0xFFFF);
  std::vector<short> thresholds;
  EXPECT_TRUE(run.PixelThresholdsForFEB("dcm-x", 3, thresholds));
  EXPECT_EQ(thresholds, std::vector<short>(32, 300));

  RunHistory none(99, "Kovra");  // configuration 0
  // Under configuration 0 no mask or threshold rows are found, so both queries return false.
  EXPECT_FALSE(none.FEBEnableMask("dcm-x", febMask));
  EXPECT_FALSE(none.PixelThresholdsForFEB("dcm-x", 3, thresholds));
}

}  // namespace
}  // namespace quortest
