// DCMRunConfig, DCMConnectConfig and DDTConnectConfig against the server.
#include <gtest/gtest.h>

#include <boost/lexical_cast.hpp>

#include "DbAccess/DAQConfig/DCMConnectConfig.h"
#include "DbAccess/DAQConfig/DCMRunConfig.h"
#include "DbAccess/DAQConfig/DDTConnectConfig.h"
#include "ReaderFixture.h"

namespace quortest {
namespace {

using dbutils::daqconfig::DCMConnectConfig;
using dbutils::daqconfig::DCMRunConfig;
using dbutils::daqconfig::DDTConnectConfig;

// These views expose protected members so the tests can read them.
struct RunView : DCMRunConfig {
  using DCMRunConfig::_maxAllowedDelayInMilliSec;
  using DCMRunConfig::_milliSliceMode;
  using DCMRunConfig::_monitorFEBStatusLimit;
  using DCMRunConfig::_numberOfReadAttempts;
  using DCMRunConfig::DCMRunConfig;
};
struct ConnectView : DCMConnectConfig {
  using DCMConnectConfig::_sendNumAttempt;
  using DCMConnectConfig::_sendSocketBufferSize;
  using DCMConnectConfig::_sendTimeoutInMilliSec;
  using DCMConnectConfig::DCMConnectConfig;
};
struct DdtView : DDTConnectConfig {
  using DDTConnectConfig::_ddtConfigDataTree;
  using DDTConnectConfig::DDTConnectConfig;
};

const char* const kDcm = "dcm-1-01-01";
// dcmname plus the nine values of dcmapplicationrunparameters, in the order used by Row.
const Texts kRunColumns = {"dcmname",
                           "milliSliceMode",
                           "milliSliceCalculateCheckSum",
                           "corruptMessageLimit",
                           "corruptMessageResetCount",
                           "monitorMetricSendTimeInterval",
                           "monitorCtrlRegGeneralStatus",
                           "maxAllowedDelayInMilliSec",
                           "monitorFEBStatusTimeInterval",
                           "monitorFEBStatusLimit"};

class RunConfig : public ReaderDb {
 protected:
  RunConfig()
      : ReaderDb({"DCMSystemRunParameters", "DCMDataDevRunParameters", "DCMApplicationRunParameters",
                  "DCMApplicationConnectParameters", "DDTManagerConnectParameters"}) {}
};

TEST_F(RunConfig, RootDefaultsGiveEveryValue) {
  const RunView config(Chain(kRun), kDcm);
  ASSERT_TRUE(config.hasValidData());
  // As in the hardware tests, the primary id is the chain's nearest configuration.
  EXPECT_EQ(config.getPrimarySubsystemConfigId(), kRun + 1);
  EXPECT_EQ(config.getMilliSliceTimeLength(), 5000);
  EXPECT_EQ(config._numberOfReadAttempts, 3);
  EXPECT_EQ(config._milliSliceMode, "mode-root");
  EXPECT_EQ(config._monitorFEBStatusLimit, 8);
}

TEST_F(RunConfig, NearestDefaultRowGivesAllNineValues) {
  // The parent (kRun) has a row for this DCM; the child (kRun + 1) has only a default row.
  Row("dcmapplicationrunparameters", kRun, kRunColumns, {kDcm, "own", "0", "0", "0", "0", "0", "99", "0", "0"});
  Row("dcmapplicationrunparameters", kRun + 1, kRunColumns,
      {"default", "child", "1", "1", "1", "1", "1", "11", "1", "12"});
  const RunView config(Chain(kRun), kDcm);
  ASSERT_TRUE(config.hasValidData());
  // The child's default row also supplies 11 and 12 for the other values, so all nine come from
  // it.
  EXPECT_EQ(config._milliSliceMode, "child");  // the child's default hides the parent's row for this DCM
  EXPECT_EQ(config._maxAllowedDelayInMilliSec, 11);
  EXPECT_EQ(config._monitorFEBStatusLimit, 12);
  // Reading the parent alone gives its own row, "own".
  EXPECT_EQ(RunView(Lineage{kRun}, kDcm)._milliSliceMode, "own");
}

TEST_F(RunConfig, WithoutSystemRowThePerDcmTablesAreNotRead) {
  db->Query("DELETE FROM dcmsystemrunparameters");
  // Changing the column to text lets a non-numeric value be stored.
  db->Query("ALTER TABLE dcmapplicationrunparameters ALTER COLUMN monitorFEBStatusLimit TYPE text");
  Row("dcmapplicationrunparameters", kRun + 1, kRunColumns, {kDcm, "x", "1", "1", "1", "1", "1", "1", "1", "bad"});
  const RunView config(Chain(kRun), kDcm);  // the bad value is never converted
  EXPECT_FALSE(config.hasValidData());
  // Members that were never read keep their initial values: 0 and empty.
  EXPECT_EQ(config._numberOfReadAttempts, 0);
  EXPECT_EQ(config._milliSliceMode, "");
}

TEST_F(RunConfig, NonNumericValueThrows) {
  db->Query("ALTER TABLE dcmapplicationrunparameters ALTER COLUMN monitorFEBStatusLimit TYPE text");
  Row("dcmapplicationrunparameters", kRun + 1, kRunColumns, {kDcm, "x", "1", "1", "1", "1", "1", "1", "1", "many"});
  // Here the system row exists, so the per-DCM table is read and "many" fails to convert during
  // construction.
  EXPECT_THROW(RunView(Chain(kRun), kDcm), boost::bad_lexical_cast);
}

TEST_F(RunConfig, EmptyAncestryReadsNothing) {
  const RunView run(Lineage{}, kDcm);
  EXPECT_FALSE(run.hasValidData());
  EXPECT_EQ(run.getPrimarySubsystemConfigId(), -1);
  const ConnectView connect(Lineage{}, kDcm);
  EXPECT_FALSE(connect.hasValidData());
  EXPECT_EQ(connect.getPrimarySubsystemConfigId(), -1);
  const DdtView ddt(Lineage{});
  EXPECT_FALSE(ddt.hasValidData());
  EXPECT_EQ(ddt.getPrimarySubsystemConfigId(), -1);
  // With an empty ancestry no tree is built at all.
  EXPECT_FALSE(ddt._ddtConfigDataTree);
}

TEST_F(RunConfig, ConnectValuesPerDcmWithDefault) {
  Row("dcmapplicationconnectparameters", kConnect + 1,
      {"dcmname", "sendTimeoutInMilliSec", "sendNumAttempt", "sendSocketBufferSize"}, {kDcm, "250", "5", "1024"});
  const ConnectView own(Chain(kConnect), kDcm);
  ASSERT_TRUE(own.hasValidData());
  EXPECT_EQ(own._sendTimeoutInMilliSec, 250);
  EXPECT_EQ(own._sendSocketBufferSize, 1024);
  // A DCM without a row falls back to a default row, which gives 3 attempts.
  const ConnectView other(Chain(kConnect), "dcm-9-99-99");
  ASSERT_TRUE(other.hasValidData());
  EXPECT_EQ(other._sendNumAttempt, 3);
  db->Query("DELETE FROM dcmapplicationconnectparameters");
  // With no rows left, not even a default, the load is invalid.
  EXPECT_FALSE(ConnectView(Chain(kConnect), kDcm).hasValidData());
}

TEST_F(RunConfig, DdtTreeIsKeptPerHost) {
  Row("ddtmanagerconnectparameters", kDdt + 1, {"hostname", "configPath", "nProcesses", "version", "qualifier"},
      {"ddt-01", "/own", "8", "v2", "e20"});
  const DdtView config(Chain(kDdt));
  ASSERT_TRUE(config.hasValidData());
  ASSERT_TRUE(config._ddtConfigDataTree);
  std::string path;
  // ddt-01 finds its own row. ddt-02 has none, and the effective lookup falls back to the default
  // row's "/cfg".
  EXPECT_TRUE(config._ddtConfigDataTree->getEffectiveValueFor1Key("ddt-01", "configPath", path));
  EXPECT_EQ(path, "/own");
  EXPECT_TRUE(config._ddtConfigDataTree->getEffectiveValueFor1Key("ddt-02", "configPath", path));
  EXPECT_EQ(path, "/cfg");
}

TEST_F(RunConfig, DdtTreeOfAnEmptyTableIsStillBuilt) {
  db->Query("DELETE FROM ddtmanagerconnectparameters");
  const DdtView config(Chain(kDdt));
  ASSERT_TRUE(config._ddtConfigDataTree);
  // The tree is built even for an empty table, and the config's validity mirrors the tree's.
  EXPECT_EQ(config.hasValidData(), config._ddtConfigDataTree->hasValidData());
  // An invalid tree is kept too: a NULL host name.
  Row("ddtmanagerconnectparameters", kDdt + 1, {"hostname", "configPath"}, {"NULL", "/x"});
  const DdtView invalid(Chain(kDdt));
  ASSERT_TRUE(invalid._ddtConfigDataTree);
  EXPECT_FALSE(invalid.hasValidData());
}

}  // namespace
}  // namespace quortest
