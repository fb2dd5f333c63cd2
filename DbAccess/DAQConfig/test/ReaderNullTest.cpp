// What each reader makes of NULL (and unconvertible) stored values.
#include <gtest/gtest.h>

#include <functional>

#include <boost/lexical_cast.hpp>

#include "DbAccess/DAQConfig/BNEVBRunConfig.h"
#include "DbAccess/DAQConfig/DCMConnectConfig.h"
#include "DbAccess/DAQConfig/DCMHardwareConfig.h"
#include "DbAccess/DAQConfig/DCMRunConfig.h"
#include "DbAccess/DAQConfig/DLRunConfig.h"
#include "DbAccess/DAQConfig/GTRunConfig.h"
#include "DbAccess/DAQConfig/NDMRunConfig.h"
#include "DbAccess/DAQConfig/PixelEnableMasks.h"
#include "DbAccess/DAQConfig/PixelThresholds.h"
#include "ReaderFixture.h"

namespace quortest {
namespace {

using namespace dbutils::daqconfig;

// Redeclares the inherited _milliSliceMode as public and takes over every DCMRunConfig
// constructor. This lets a case read that member directly.
struct RunView : DCMRunConfig {
  using DCMRunConfig::_milliSliceMode;
  using DCMRunConfig::DCMRunConfig;
};

// Lists only the tables the cases below read or alter.
class ReaderNulls : public ReaderDb {
 protected:
  ReaderNulls()
      : ReaderDb({"DCMSystemParameters", "DCMFPGAFirmwareLocations", "FEBFPGAFirmwareLocations", "FEBEnableMasks",
                  "PixelEnableMasks", "PixelThresholds", "DCMSystemRunParameters", "DCMDataDevRunParameters",
                  "DCMApplicationRunParameters", "DCMApplicationConnectParameters", "DaqMonitorRunParameters",
                  "CalibrationTriggers", "DataLoggerStreams", "DataLoggerSystemParameters", "BNEVBRunParameters"}) {}
};

// The order matters: Row pairs these names with the ten values of the first case by position, with
// dcmname first.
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

// Each case writes rows no other case reads.
TEST_F(ReaderNulls, EachReaderKeepsItsRule) {
  // A case pairs a trace name with two steps. arrange writes rows or alters a table, and check
  // constructs a reader and inspects it.
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::function<void()> check;
  };
  // The cases share one database for the whole test, so each ALTER TABLE still holds for every
  // case after it.
  const std::vector<Case> cases = {
      {"tree: a NULL text member is found and empty",
       [&] {
         // Only the milliSliceMode position holds NULL. The other nine columns hold 1, so that
         // column alone can cause any failure.
         Row("dcmapplicationrunparameters", kRun + 1, kRunColumns,
             {"dcm-n", "NULL", "1", "1", "1", "1", "1", "1", "1", "1"});
       },
       [] {
         const RunView config(Chain(kRun), "dcm-n");
         EXPECT_TRUE(config.hasValidData());
         // A NULL text member reads back as the empty string, and the data still counts as valid.
         EXPECT_EQ(config._milliSliceMode, "");
       }},
      {"NDMRunConfig: a NULL directory is found and empty",
       [&] {
         // Only rrdRootDir is NULL. thresholdDir holds "/t", which shows the row was found and
         // read.
         Row("daqmonitorrunparameters", kNdm + 1, {"rrdRootDir", "thresholdDir"}, {"NULL", "/t"});
       },
       [] {
         const NDMRunConfig config(Chain(kNdm));
         EXPECT_TRUE(config.hasValidData());
         EXPECT_EQ(config.getRRDRootDir(), "");
         EXPECT_EQ(config.getThresholdDir(), "/t");
       }},
      {"DCMHardwareConfig: a NULL mask throws",
       [&] {
         // A NULL in the numeric mask column.
         Row("febenablemasks", kHardware + 1, {"dcmname", "mask"}, {"dcm-n", "NULL"});
       },
       [] { EXPECT_THROW(DCMHardwareConfig(Chain(kHardware), "dcm-n", true), boost::bad_lexical_cast); }},
      {"DCMRunConfig: a NULL number throws", [&] { Row("dcmsystemrunparameters", 211, {"milliSliceDT"}, {"NULL"}); },
       [] {
         // 211 comes first in the list and is the only id holding the NULL row; kRun follows as
         // its ancestor.
         EXPECT_THROW(DCMRunConfig(Lineage{211, kRun}, "dcm-n"), boost::bad_lexical_cast);
       }},
      {"DCMConnectConfig: a NULL number throws",
       [&] {
         // Only sendNumAttempt is NULL; its neighbours hold 1.
         Row("dcmapplicationconnectparameters", kConnect + 1,
             {"dcmname", "sendTimeoutInMilliSec", "sendNumAttempt", "sendSocketBufferSize"},
             {"dcm-n", "1", "NULL", "1"});
       },
       [] { EXPECT_THROW(DCMConnectConfig(Chain(kConnect), "dcm-n"), boost::bad_lexical_cast); }},
      {"GTRunConfig: a NULL column is its db_exception",
       [&] {
         // The column is NOT NULL by default. Without this change the NULL row below could not be
         // stored.
         db->Query("ALTER TABLE calibrationtriggers ALTER COLUMN prescale DROP NOT NULL");
         Row("calibrationtriggers", kGt, {"triggerid", "prescale"}, {"1", "NULL"});
       },
       [] {
         testing::internal::CaptureStdout();
         // Starts with a sentinel, so an exception that never comes fails the comparison with a
         // readable message.
         std::string what = "nothing thrown";
         try {
           GTRunConfig config(Lineage{kGt});
         } catch (const GTRunConfig::db_exception& e) {
           what = e.what();
         }
         testing::internal::GetCapturedStdout();
         // The GT error message names the table definition file and the column it could not read.
         EXPECT_EQ(what,
                   "ERROR in <QuorDatabase/tables/DAQConfig/CalibrationTriggers.xml>: "
                   "Could not read column \"prescale\"!");
       }},
      {"DLRunConfig: a NULL stream column ends invalid, earlier streams kept",
       [&] {
         // Relaxes the constraint so a stream row with a NULL name can be stored next to the
         // stream seeded earlier.
         db->Query("ALTER TABLE dataloggerstreams ALTER COLUMN streamname DROP NOT NULL");
         Row("dataloggerstreams", kDl, {"streamname", "triggerid"}, {"NULL", "3"});
       },
       [] {
         const DLRunConfig config(Lineage{kDl});
         EXPECT_FALSE(config.hasValidData());
         // Reading stops at the NULL row, but the stream read before it ("all", trigger 1) stays
         // in the list.
         ASSERT_EQ(config.getStreamList().size(), 1u);
         EXPECT_EQ(config.getStreamList()[0]->toString(), "streamname=all;triggerid=1");
         EXPECT_EQ(config.getOutputPath(), "");  // never read
       }},
      {"BNEVBRunConfig: a NULL pool size ends invalid",
       [&] { Row("bnevbrunparameters", 711, {"poolSizeSeconds"}, {"NULL"}); },
       [] {
         // Configuration 711 holds nothing but the NULL row. The reader ends invalid, and the pool
         // size stays 0.0.
         const BNEVBRunConfig config(Lineage{711});
         EXPECT_FALSE(config.hasValidData());
         EXPECT_EQ(config.getPoolSizeSeconds(), 0.0);
       }},
      {"pixel masks: NULL and non-numeric answer false, nothing thrown",
       [&] {
         // Turning both mask columns into text makes room for non-numeric values such as "wide"
         // and "lots".
         db->Query("ALTER TABLE febenablemasks ALTER COLUMN mask TYPE text");
         db->Query("ALTER TABLE pixelenablemasks ALTER COLUMN mask TYPE text");
         Rows("febenablemasks", kHardware, {"dcmname", "mask"}, {{"dcm-x", "wide"}, {"dcm-y", "1"}});
         Rows("pixelenablemasks", kHardware, {"dcmname", "febid", "mask"},
              {{"dcm-y", "0", "NULL"}, {"dcm-y", "1", "lots"}});
       },
       [] {
         // Built from the global id for the two DCM names whose rows are written above.
         const PixelEnableMasks masks(kBaseGlobal, {"dcm-x", "dcm-y"});
         // 7 is a sentinel: each failed call below must leave it unchanged.
         int64_t febMask = 7;
         int mask = 7;
         EXPECT_FALSE(masks.getFEBEnableMask("dcm-x", febMask));
         EXPECT_EQ(febMask, 7);
         // An unreadable FEB mask gives "not enabled" and a pixel count of zero instead of an
         // exception.
         EXPECT_FALSE(masks.febIsEnabled("dcm-x", 0));
         EXPECT_EQ(masks.getEnabledPixelCountForDCM("dcm-x"), 0);
         // FEB 0 holds NULL and FEB 1 holds "lots". Both lookups fail, and the sentinel stays 7.
         EXPECT_FALSE(masks.getPixelEnableMask("dcm-y", 0, mask));
         EXPECT_FALSE(masks.getPixelEnableMask("dcm-y", 1, mask));
         EXPECT_EQ(mask, 7);
         EXPECT_FALSE(masks.pixelIsEnabled("dcm-y", 0, 0));
         EXPECT_EQ(masks.getEnabledPixelCountForFEB("dcm-y", 0), 0);
       }},
      {"pixel thresholds: NULL and out of range answer false, nothing thrown",
       [&] {
         // The column becomes an integer so it can store 70000. That value is larger than short,
         // whose maximum is 32767, so it cannot be read into the out-parameter.
         db->Query("ALTER TABLE pixelthresholds ALTER COLUMN threshold TYPE integer");
         Rows("pixelthresholds", kHardware, {"dcmname", "febid", "pixelid", "threshold"},
              {{"dcm-y", "0", "3", "NULL"}, {"dcm-y", "1", "0", "70000"}});
       },
       [] {
         const PixelThresholds thresholds(kBaseGlobal, {"dcm-y"});
         short threshold = 7;
         EXPECT_FALSE(thresholds.getThreshold("dcm-y", 0, 3, threshold));
         EXPECT_FALSE(thresholds.getThreshold("dcm-y", 1, 0, threshold));
         EXPECT_EQ(threshold, 7);
         std::vector<short> list;
         // The call fails for FEB 0, which holds the NULL at pixel 3, but the list still ends up
         // with three entries.
         EXPECT_FALSE(thresholds.getThresholdsForFEB("dcm-y", 0, list));
         EXPECT_EQ(list.size(), 3u);
       }},
  };
  // Runs the cases one after another, each arrange directly before its check. A later case sees
  // every row and table change made by the cases before it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    c.check();
  }
}

}  // namespace
}  // namespace quortest
