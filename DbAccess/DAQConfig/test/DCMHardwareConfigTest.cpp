// DCMHardwareConfig against the server: the fourteen steps over an ancestry,
// the fallbacks, partial loads, reloads, the count and the lock.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include <boost/lexical_cast.hpp>
#include <libpq-fe.h>

#include "DbAccess/DAQConfig/DCMHardwareConfig.h"
#include "ReaderFixture.h"

namespace quortest {
namespace {

using dbutils::daqconfig::DCMHardwareConfig;

// Reads the protected members.
struct HardwareView : DCMHardwareConfig {
  using DCMHardwareConfig::_asicRegisterValueList;
  using DCMHardwareConfig::_dataMutex;
  using DCMHardwareConfig::_dcmFirmwareLocation;
  using DCMHardwareConfig::_dcmFPGAMode;
  using DCMHardwareConfig::_dsoPointsPerPixelList;
  using DCMHardwareConfig::_febEnableMask;
  using DCMHardwareConfig::_microsliceTimeLength;
  using DCMHardwareConfig::_numberOfHwConfigAttempts;
  using DCMHardwareConfig::_pixelEnableList;
  using DCMHardwareConfig::_pixelOffsetArray;
  using DCMHardwareConfig::_pixelThresholdArray;
  using DCMHardwareConfig::_pulserParameterList;
  using DCMHardwareConfig::_subsystemConfigIdList;
  using DCMHardwareConfig::_timingSystemPort;
  using DCMHardwareConfig::DCMHardwareConfig;
};

// The fourteen definitions are the tables that the tests below seed, alter or reassign by their
// lower-cased names.
class HardwareConfig : public ReaderDb {
 protected:
  HardwareConfig()
      : ReaderDb({"DCMSystemParameters", "DCMFPGAFirmwareLocations", "FEBFPGAFirmwareLocations", "FEBEnableMasks",
                  "DCMDataDevParameters", "TimingSystemSettings", "DCMFPGAParameters", "DCMApplicationParameters",
                  "PixelEnableMasks", "ASICRegisterSettings", "DSODataRegulatorSettings", "FEBPulserParameters",
                  "PixelOffsets", "PixelThresholds"}) {}

  // One DCM name is used for every load in this fixture.
  static constexpr const char* kDcm = "dcm-2-03-01";
  // The third argument true loads during construction. DeferredLoadAndReloadKeep64Entries passes
  // false and must call loadData itself.
  HardwareView Load(const Lineage& lineage = Chain(kHardware)) const { return HardwareView(lineage, kDcm, true); }
};

TEST_F(HardwareConfig, RootDefaultsFillEveryMember) {
  const HardwareView config = Load();
  ASSERT_TRUE(config.hasValidData());
  // The primary id is kHardware + 1, the configuration nearest in the chain, not the root.
  EXPECT_EQ(config.getPrimarySubsystemConfigId(), kHardware + 1);
  EXPECT_EQ(config._dcmFPGAMode, "fpga-root");
  EXPECT_EQ(config._microsliceTimeLength, 500);
  EXPECT_EQ(config._dcmFirmwareLocation, "/fw/dcm");
  EXPECT_EQ(config._timingSystemPort, 2);
  EXPECT_EQ(config._numberOfHwConfigAttempts, 3);
  // Per-FEB lists hold 64 entries, one for each FEB.
  ASSERT_EQ(config._pixelEnableList.size(), 64u);
  ASSERT_EQ(config._asicRegisterValueList.size(), 64u);
  EXPECT_EQ(config._asicRegisterValueList[63], dbutils::daqconfig::ASICRegisterValueSet(1, 2, 3, 4, 5, 6, 7, 8, 9, 10));
  EXPECT_EQ(config._dsoPointsPerPixelList.size(), 64u);
  EXPECT_EQ(config._pulserParameterList.size(), 64u);
  ASSERT_EQ(config._pixelOffsetArray.size(), 64u);
  ASSERT_EQ(config._pixelThresholdArray.size(), 64u);
  // Each FEB's threshold list holds 32 pixels.
  for (const auto& list : config._pixelThresholdArray) ASSERT_EQ(list->size(), 32u);
  EXPECT_EQ((*config._pixelThresholdArray[5])[31], 300);
  EXPECT_EQ(config.getEnabledPixelCount(), 8);  // FEBs 0 and 1, four pixels each
}

// The per-DCM, per-FEB and per-pixel fallbacks along the ancestry.
TEST_F(HardwareConfig, NearestDefinitionAndDefaultsWin) {
  const int64_t child = kHardware + 1;
  // A DCM without a row of its own takes the nearest "default" row.
  Row("dcmfpgaparameters", child, {"dcmname", "linkTimeout", "doReset", "nanoSliceVersion"},
      {"default", "50", "60", "70"});
  // FEB 17 has no row: the DCM's FEB -1 row; DCM "default"'s FEB 17 row is never consulted.
  Rows("pixelenablemasks", child, {"dcmname", "febid", "mask"},
       {{kDcm, "3", "255"}, {kDcm, "-1", "1"}, {"default", "17", "65535"}});
  // Per pixel: DCM/FEB/pixel, then DCM/FEB/-1, then DCM/-1/-1.
  Rows("pixelthresholds", child, {"dcmname", "febid", "pixelid", "threshold"},
       {{kDcm, "2", "7", "700"}, {kDcm, "2", "-1", "200"}, {kDcm, "-1", "-1", "100"}});
  const HardwareView config = Load();
  ASSERT_TRUE(config.hasValidData());
  // Traces: FEB 3 has its own row (255). FEBs 17 and 0 have none and take the DCM's FEB -1 row
  // (1), never DCM "default"'s 65535.
  EXPECT_EQ(config._pixelEnableList[3], 255);
  EXPECT_EQ(config._pixelEnableList[17], 1);
  EXPECT_EQ(config._pixelEnableList[0], 1);
  // Pixel 7 of FEB 2 has its own row (700). Pixel 8 falls back to FEB 2's -1 row (200). FEB 3
  // pixel 0 falls back to the DCM's -1/-1 row (100).
  EXPECT_EQ((*config._pixelThresholdArray[2])[7], 700);
  EXPECT_EQ((*config._pixelThresholdArray[2])[8], 200);
  EXPECT_EQ((*config._pixelThresholdArray[3])[0], 100);
}

TEST_F(HardwareConfig, DefaultRowOfTheConfigurationHidesItsParentsRows) {
  const int64_t child = kHardware + 1;
  Row("febenablemasks", kHardware, {"dcmname", "mask"}, {kDcm, "255"});
  Row("febenablemasks", child, {"dcmname", "mask"}, {"default", "1"});
  // The child's default row (1) is nearer than the root's row for this very DCM (255), so 1 wins.
  EXPECT_EQ(Load()._febEnableMask, 1);
}

// Edge cases of one load, as a table. Each case reads {child, root} of a
// root of its own, which lacks the default rows of the tables in `except`.
TEST_F(HardwareConfig, EdgeCases) {
  struct Case {
    const char* name;
    Texts except;
    std::function<void(int64_t child)> arrange;
    std::function<void(const HardwareView&)> check;
  };
  const std::vector<Case> cases = {
      {"bit 63 of the FEB mask counts FEB 63",
       {},
       [&](int64_t child) {
         // This value is the int64 with only bit 63 set, so FEB 63 alone is enabled; its pixel
         // mask 7 gives 3 pixels.
         Row("febenablemasks", child, {"dcmname", "mask"}, {"default", "-9223372036854775808"});
         Row("pixelenablemasks", child, {"dcmname", "febid", "mask"}, {kDcm, "63", "7"});
       },
       [](const HardwareView& c) { EXPECT_EQ(c.getEnabledPixelCount(), 3); }},
      {"a mask of all ones counts 32, bit 31 included",
       {},
       [&](int64_t child) {
         // Pixel mask -1 sets all 32 bits. The FEBs enabled by the root default (0 and 1, as in
         // RootDefaultsFillEveryMember) give 2 × 32 = 64.
         Row("pixelenablemasks", child, {"dcmname", "febid", "mask"}, {"default", "-1", "-1"});
       },
       [](const HardwareView& c) { EXPECT_EQ(c.getEnabledPixelCount(), 64); }},
      {"FEB 17 without a mask: 17 entries, later lists empty",
       {"pixelenablemasks"},
       [&](int64_t child) {
         // Without a root default, this DCM has rows for every FEB except 17, so the load stops
         // there. The lists of the steps after pixel masks stay empty, and validity is false.
         std::vector<Texts> rows;
         for (int feb = 0; feb < 64; ++feb)
           if (feb != 17) rows.push_back({kDcm, std::to_string(feb), "1"});
         rows.push_back({"default", "17", "1"});  // never consulted for this DCM
         Rows("pixelenablemasks", child, {"dcmname", "febid", "mask"}, rows);
       },
       [](const HardwareView& c) {
         EXPECT_FALSE(c.hasValidData());
         EXPECT_EQ(c._pixelEnableList.size(), 17u);
         EXPECT_TRUE(c._asicRegisterValueList.empty());
         EXPECT_TRUE(c._dsoPointsPerPixelList.empty());
         EXPECT_TRUE(c._pulserParameterList.empty());
         EXPECT_TRUE(c._pixelOffsetArray.empty());
         EXPECT_TRUE(c._pixelThresholdArray.empty());
       }},
      {"pixel 9 of FEB 4 without an offset drops FEB 4's partial list",
       {"pixeloffsets"},
       [&](int64_t child) {
         // FEBs 0–3 are covered by FEB-level -1 rows, but FEB 4 has only pixels 0–8. Pixel 9
         // fails, FEB 4's list is dropped and the threshold step never runs, while the pulser
         // list, filled before, keeps 64 entries.
         std::vector<Texts> rows;
         for (int feb = 0; feb < 4; ++feb) rows.push_back({kDcm, std::to_string(feb), "-1", "1"});
         for (int pixel = 0; pixel < 9; ++pixel) rows.push_back({kDcm, "4", std::to_string(pixel), "2"});
         Rows("pixeloffsets", child, {"dcmname", "febid", "pixelid", "offsetValue"}, rows);
       },
       [](const HardwareView& c) {
         EXPECT_FALSE(c.hasValidData());
         EXPECT_EQ(c._pixelOffsetArray.size(), 4u);
         EXPECT_TRUE(c._pixelThresholdArray.empty());
         EXPECT_EQ(c._pulserParameterList.size(), 64u);
       }},
      {"a NULL location is empty and the load goes on",
       {},
       [&](int64_t child) {
         // The location is NULL, yet the load goes on and the member becomes an empty string.
         Row("dcmfpgafirmwarelocations", child, {"dcmname", "location", "forceProgramming"}, {"default", "NULL", "1"});
       },
       [](const HardwareView& c) {
         EXPECT_TRUE(c.hasValidData());
         EXPECT_EQ(c._dcmFirmwareLocation, "");
       }},
      {"an enabled FEB beyond the pixel list counts 0",
       {"pixelenablemasks"},
       [&](int64_t child) {
         // Mask -1 enables all 64 FEBs, but only FEBs 0 and 1 have pixel masks: 3 has two bits and
         // 1 has one, so the count is 3. FEBs past the list add 0.
         Row("febenablemasks", child, {"dcmname", "mask"}, {"default", "-1"});
         Rows("pixelenablemasks", child, {"dcmname", "febid", "mask"}, {{kDcm, "0", "3"}, {kDcm, "1", "1"}});
       },
       [](const HardwareView& c) {
         EXPECT_EQ(c._pixelEnableList.size(), 2u);
         EXPECT_EQ(c.getEnabledPixelCount(), 3);
       }},
  };
  // Each case gets its own root, spaced 10 apart, so seeded rows never mix. The child is root + 1,
  // and the load reads child then root.
  int64_t root = 1000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    root += 10;
    SeedRoot(kHardware, root, c.except);
    c.arrange(root + 1);
    c.check(Load({root + 1, root}));
  }
}

TEST_F(HardwareConfig, EmptyAncestryReadsNothing) {
  const HardwareView config(Lineage{}, kDcm, true);
  EXPECT_FALSE(config.hasValidData());
  // With nothing read, the primary id stays -1.
  EXPECT_EQ(config.getPrimarySubsystemConfigId(), -1);
  EXPECT_EQ(config.getEnabledPixelCount(), 0);
  EXPECT_TRUE(config._pixelEnableList.empty());
}

TEST_F(HardwareConfig, DeferredLoadAndReloadKeep64Entries) {
  HardwareView config(Chain(kHardware), kDcm, false);
  EXPECT_FALSE(config.hasValidData());
  EXPECT_EQ(config.getPrimarySubsystemConfigId(), -1);
  EXPECT_EQ(config.getEnabledPixelCount(), 0);  // nothing loaded: the mask starts at 0
  config.loadData();
  EXPECT_TRUE(config.hasValidData());
  // A second load must replace the lists, not append to them; the sizes below stay at 64.
  config.loadData();
  EXPECT_TRUE(config.hasValidData());
  EXPECT_EQ(config._pixelEnableList.size(), 64u);
  EXPECT_EQ(config._asicRegisterValueList.size(), 64u);
  EXPECT_EQ(config._pixelThresholdArray.size(), 64u);
  // After the load, the root defaults enable 8 pixels, as in RootDefaultsFillEveryMember.
  EXPECT_EQ(config.getEnabledPixelCount(), 8);
}

// A configuration whose parent row is missing is not found: its own rows are
// not passed off as a complete configuration.
TEST_F(HardwareConfig, DanglingParentGivesNoData) {
  db->Seed(
      "namedglobalconfigurations",
      {"id", "name", "dcmopmode", "detectorname", "parentid", "isobsolete", "ischanging", "iscomplete", "inserttime"},
      {{"3", "dangling", "normal", "Kovra", "NULL", "f", "f", "t", "2020-01-01 00:00:00"}});
  Subsystem(150, 3, "DCMApplication", "hardware", "999", "dangling");
  // Every row of the fourteen tables is moved to configuration 150, so 150 alone holds a complete
  // set.
  for (const char* table : {"dcmsystemparameters", "dcmfpgafirmwarelocations", "febfpgafirmwarelocations",
                            "febenablemasks", "dcmdatadevparameters", "timingsystemsettings", "dcmfpgaparameters",
                            "dcmapplicationparameters", "pixelenablemasks", "asicregistersettings",
                            "dsodataregulatorsettings", "febpulserparameters", "pixeloffsets", "pixelthresholds"})
    db->Query(std::string("UPDATE ") + table + " SET subsyscfgid = 150");
  EXPECT_TRUE(Load({150}).hasValidData());  // its own rows are complete
  // The int64_t argument picks the constructor that looks up the ancestry from configuration 3
  // itself. The lookup finds no list, so nothing is read, now or on reload.
  HardwareView config(int64_t(3), kDcm, true);
  EXPECT_TRUE(config._subsystemConfigIdList.empty());
  EXPECT_FALSE(config.hasValidData());
  EXPECT_EQ(config.getPrimarySubsystemConfigId(), -1);
  config.loadData();
  EXPECT_FALSE(config.hasValidData());
}

TEST_F(HardwareConfig, ConversionFailureLeavesWithValidityUnchanged) {
  HardwareView config(Chain(kHardware), kDcm, true);
  ASSERT_TRUE(config.hasValidData());
  // Changing the column to integer lets 70000 be stored; converting it to the member, as the row's
  // comment notes, is what fails.
  db->Query("ALTER TABLE timingsystemsettings ALTER COLUMN port TYPE integer");
  Row("timingsystemsettings", kHardware + 1, {"dcmname", "enable", "port", "tduFirmwareVersion", "historyEnable"},
      {kDcm, "1", "70000", "3", "4"});  // beyond 16 bits
  // The failed conversion propagates from loadData, and the earlier valid state is kept.
  EXPECT_THROW(config.loadData(), boost::bad_lexical_cast);
  EXPECT_TRUE(config.hasValidData());  // the mutex was released too
  // A fresh load during construction throws the same way.
  EXPECT_THROW(Load(), boost::bad_lexical_cast);
}

// hasValidData() waits for a load held up by a table lock of another session.
TEST_F(HardwareConfig, HasValidDataWaitsForTheLoad) {
  HardwareView config(Chain(kHardware), kDcm, false);
  // A second session holds the lock, so the load's session must wait on pixelthresholds.
  quor::database::PGconnPtr locker = Connect(db->name());
  ASSERT_EQ(PQresultStatus(quor::database::PGresultPtr(PQexec(locker.get(), "BEGIN")).get()), PGRES_COMMAND_OK);
  ASSERT_EQ(PQresultStatus(
                quor::database::PGresultPtr(PQexec(locker.get(), "LOCK TABLE pixelthresholds IN ACCESS EXCLUSIVE MODE"))
                    .get()),
            PGRES_COMMAND_OK);
  std::thread loader([&] { config.loadData(); });
  // Wait until the load's session waits for the lock.
  const std::string waiting =
      "SELECT count(*) FROM pg_locks WHERE NOT granted AND relation = 'pixelthresholds'::regclass";
  while (db->Query(waiting) == "0") std::this_thread::yield();
  std::atomic<bool> answered{false};
  bool answer = false;
  std::thread asker([&] {
    answer = config.hasValidData();
    answered = true;
  });
  // The load holds the mutex for as long as it waits, so the asker cannot answer.
  EXPECT_FALSE(config._dataMutex.try_lock());
  // The asker is still blocked on the mutex the loader holds.
  EXPECT_FALSE(answered);
  // Committing releases the table lock, the load finishes, and the asker then gets true.
  EXPECT_EQ(PQresultStatus(quor::database::PGresultPtr(PQexec(locker.get(), "COMMIT")).get()), PGRES_COMMAND_OK);
  loader.join();
  asker.join();
  EXPECT_TRUE(answered);
  EXPECT_TRUE(answer);
}

}  // namespace
}  // namespace quortest
