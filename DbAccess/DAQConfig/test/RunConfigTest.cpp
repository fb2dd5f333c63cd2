// DLRunConfig, BNEVBRunConfig and NDMRunConfig against the server.
#include <gtest/gtest.h>

#include "DbAccess/DAQConfig/BNEVBRunConfig.h"
#include "DbAccess/DAQConfig/DLRunConfig.h"
#include "DbAccess/DAQConfig/NDMRunConfig.h"
#include "QuorDatabase/test/TempDir.h"
#include "ReaderFixture.h"

namespace quortest {
namespace {

using dbutils::daqconfig::BNEVBRunConfig;
using dbutils::daqconfig::DLRunConfig;
using dbutils::daqconfig::NDMRunConfig;

// Lists only the four tables that the data logger, buffer node and DAQ monitor readers use.
class AppRunConfig : public ReaderDb {
 protected:
  AppRunConfig()
      : ReaderDb({"DataLoggerStreams", "DataLoggerSystemParameters", "BNEVBRunParameters", "DaqMonitorRunParameters"}) {
  }
};

TEST_F(AppRunConfig, DataLoggerStreamsAndPath) {
  // Adds a second stream next to the seeded "all" stream with trigger 1.
  Row("dataloggerstreams", kDl, {"streamname", "triggerid"}, {"cosmic", "2"});
  const DLRunConfig config(Lineage{kDl});
  ASSERT_TRUE(config.hasValidData());
  const DLRunConfig::StreamList streams = config.getStreamList();
  ASSERT_EQ(streams.size(), 2u);
  // Stream keys appear in lower case, and the seeded stream comes before the one added.
  EXPECT_EQ(streams[0]->toString(), "streamname=all;triggerid=1");
  EXPECT_EQ(streams[1]->toString(), "streamname=cosmic;triggerid=2");
  // "/data" comes from the fixture's seeded system row.
  EXPECT_EQ(config.getOutputPath(), "/data");
}

TEST_F(AppRunConfig, DataLoggerWithoutStreamsIsValid) {
  // With every stream row removed, the reader still counts as valid; streams are optional.
  db->Query("DELETE FROM dataloggerstreams");
  const DLRunConfig config(Lineage{kDl});
  EXPECT_TRUE(config.hasValidData());
  EXPECT_TRUE(config.getStreamList().empty());
}

TEST_F(AppRunConfig, DataLoggerNeedsExactlyOneSystemRow) {
  Row("dataloggersystemparameters", kDl, {"outputPath"}, {"/other"});
  // With two system rows for the same configuration, the reader is invalid and leaves the output
  // path empty. The streams are still read.
  const DLRunConfig two(Lineage{kDl});
  EXPECT_FALSE(two.hasValidData());
  EXPECT_EQ(two.getStreamList().size(), 1u);
  EXPECT_EQ(two.getOutputPath(), "");
  SeedRoot(kDl, kDl + 1, {"dataloggersystemparameters"});
  EXPECT_FALSE(DLRunConfig(Lineage{kDl + 1, kDl}).hasValidData());  // the parent's row is not consulted
}

TEST_F(AppRunConfig, StreamKeysAreLowerCase) {
  TempDir dir;
  // The replacement definition declares StreamName and TriggerID with mixed case.
  dir.write("QuorDatabase/tables/DAQConfig/DataLoggerStreams.xml",
            "<table name=\"dataloggerstreams\"><column name=\"id\" type=\"autoincr\" null=\"false\"/>"
            "<column name=\"subsyscfgid\" type=\"long\" null=\"false\"/>"
            "<column name=\"StreamName\" type=\"string\" null=\"false\"/>"
            "<column name=\"TriggerID\" type=\"int\" null=\"false\"/><pkey><col name=\"id\"/></pkey></table>");
  // The redirected table path lasts as long as this scope, so the reader below loads its
  // definition from the temporary directory.
  ScopedTablePath path(dir.path());
  const DLRunConfig config(Lineage{kDl});
  ASSERT_EQ(config.getStreamList().size(), 1u);
  // Mixed-case column names in the definition still produce lower-case keys in the stream text.
  EXPECT_EQ(config.getStreamList()[0]->toString(), "streamname=all;triggerid=1");
}

TEST_F(AppRunConfig, BufferNodeReadsOnlyItsOwnRow) {
  const BNEVBRunConfig config(Lineage{kBnevb});
  ASSERT_TRUE(config.hasValidData());
  EXPECT_DOUBLE_EQ(config.getPoolSizeSeconds(), 2.5);
  // The child has no row of its own, and the parent's row is not used in its place. The primary id
  // is the first id in the list.
  const BNEVBRunConfig child(Lineage{kBnevb + 1, kBnevb});
  EXPECT_FALSE(child.hasValidData());
  EXPECT_EQ(child.getPoolSizeSeconds(), 0.0);
  EXPECT_EQ(child.getPrimarySubsystemConfigId(), kBnevb + 1);
}

TEST_F(AppRunConfig, DaqMonitorInheritsItsDirectories) {
  // Inherited values still make the data valid and fill both directories.
  const NDMRunConfig inherited(Chain(kNdm));
  ASSERT_TRUE(inherited.hasValidData());
  EXPECT_EQ(inherited.getRRDRootDir(), "/rrd");
  EXPECT_EQ(inherited.getThresholdDir(), "/thr");
  Row("daqmonitorrunparameters", kNdm + 1, {"rrdRootDir", "thresholdDir"}, {"/own-rrd", "/own-thr"});
  // A row on kNdm + 1 takes precedence over the inherited values.
  EXPECT_EQ(NDMRunConfig(Chain(kNdm)).getRRDRootDir(), "/own-rrd");
  db->Query("DELETE FROM daqmonitorrunparameters");
  const NDMRunConfig none(Chain(kNdm));
  // With no rows anywhere in the chain, the reader is invalid and both directories are empty.
  EXPECT_FALSE(none.hasValidData());
  EXPECT_EQ(none.getRRDRootDir(), "");
  EXPECT_EQ(none.getThresholdDir(), "");
}

}  // namespace
}  // namespace quortest
