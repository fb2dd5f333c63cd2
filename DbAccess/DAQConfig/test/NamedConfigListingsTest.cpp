/*
 * Tests the listing queries in four areas: walking from a configuration to its newest valid
 * descendant, finding the configuration behind a detector's latest run, paging through recent
 * globals, and grouping available configurations by name. Each fixture seeds a scratch database
 * through NamesDb before the test runs. ListingsTest builds a parent chain, a cycle and a runs
 * table; RecentTest seeds five dated valid globals and one changing one; AvailableTest seeds named
 * groups with usage counts. Results are flattened to strings (an id, "name/mode/detector at
 * 'time'", or a ranking line), so one EXPECT_EQ compares a whole result.
 */
#include "DbAccess/DAQConfig/test/NamesFixture.h"

using dbutils::daqconfig::GlobalNameSpec;
using dbutils::daqconfig::IDSpec;
using dbutils::daqconfig::SubsystemNameSpec;

namespace quortest {
namespace {

// Globals: 10 -> 12 -> 15 (changing); 20 <-> 21 both valid; "used" 30 (2020)
// and its newer instance 31 (2021). Subsystems: 300 obsolete of 10, 301 with
// no global, 400 valid of 15 and a newer obsolete 401 of 10.
class ListingsTest : public NamesDb {
 protected:
  void SetUp() override {
    NamesDb::SetUp();
    // The runs table maps each run number to the configuration id it used, per partition and
    // detector.
    db->MakeShippedTable("QuorDatabase/tables/RunHistory/Runs.xml");
    Global(10, "ten", "NULL");
    Global(12, "twelve", "10");
    Global(15, "fifteen", "12", kChanging);
    Global(20, "loop", "21");
    Global(21, "loop", "20");
    Global(30, "used", "NULL", kValid, "2020-05-01 00:00:00");
    Global(31, "used", "NULL", kValid, "2021-05-01 00:00:00");
    Subsystem(300, 10, "DataLogger", "run", "NULL", kObsolete);
    // Seeded directly because the Subsystem helper takes a global id, and this row has globalcfgid
    // NULL.
    db->Seed("namedsubsystemconfigurations",
             {"id", "name", "dcmopmode", "detectorname", "subsystemname", "configtype", "globalcfgid", "isobsolete",
              "ischanging", "iscomplete", "inserttime"},
             {{"301", "orphan", "normal", "Kovra", "DataLogger", "run", "NULL", "f", "f", "t", kTime}});
    Subsystem(400, 15, "DCM", "hardware");
    Subsystem(401, 10, "DCM", "hardware", "NULL", kObsolete);
    // Partition 1 of Kovra last ran configuration 30 (run 1001). Run 999 belongs to DudOdo and
    // uses 31, so it must not count for Kovra.
    db->Query(
        "INSERT INTO runs (run, partition, detector, configid) VALUES "
        "(1000, 1, 'Kovra', 12), (1001, 1, 'Kovra', 30), (1002, 2, 'Kovra', 10), (999, 1, 'DudOdo', 31)");
  }

  // Returns the row's id, or "null" when the pointer is empty or has no id field, so not-found
  // cases compare as a string.
  static std::string idOf(const NCU::NamedConfigDetailsPtr& details) {
    std::string id;
    return NCU::getFieldValue(details, "id", id) ? id : "null";
  }
};

TEST_F(ListingsTest, NewestGlobalConfigurations) {
  // Each call runs while the array is initialised, before the loop checks anything. With the chain
  // 10 -> 12 -> 15, 12 is the newest valid descendant of 10 because 15 is changing. For
  // DCM/hardware, 400 of global 15 is the only valid row, and 15 has no valid child, so 15 is
  // returned.
  struct Case {
    const char* what;
    NCU::NamedConfigDetailsPtr result;
    const char* id;
  } cases[] = {
      {"a valid child, not its changing one",
       NCU::getNewestGlobalConfigFromGlobalId(IDSpec(10, IDSpec::GLOBAL, IDSpec::DAQ)), "12"},
      {"no valid child: itself", NCU::getNewestGlobalConfigFromGlobalId(IDSpec(15, IDSpec::GLOBAL, IDSpec::DAQ)), "15"},
      {"parent links in a cycle end at the last new id",
       NCU::getNewestGlobalConfigFromGlobalId(IDSpec(20, IDSpec::GLOBAL, IDSpec::DAQ)), "21"},
      {"no such configuration", NCU::getNewestGlobalConfigFromGlobalId(IDSpec(77, IDSpec::GLOBAL, IDSpec::DAQ)),
       "null"},
      {"an obsolete subsystem row still leads to its global",
       NCU::getNewestGlobalConfigFromSubsystemId(IDSpec(300, IDSpec::SUBSYSTEM, IDSpec::DAQ)), "12"},
      {"a subsystem row without a global",
       NCU::getNewestGlobalConfigFromSubsystemId(IDSpec(301, IDSpec::SUBSYSTEM, IDSpec::DAQ)), "null"},
      {"by name: the newest valid subsystem row",
       NCU::getNewestGlobalConfigFromSubsystemName(SubsystemNameSpec("sub", "normal", "Kovra", "DCM", "hardware")),
       "15"},
      {"by name: only invalid rows",
       NCU::getNewestGlobalConfigFromSubsystemName(SubsystemNameSpec("sub", "normal", "Kovra", "DataLogger", "run")),
       "null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(idOf(c.result), c.id);
  }
}

TEST_F(ListingsTest, NewestInstanceOfTheLatestUsedConfiguration) {
  // A valid global with NULL inserttime, used by run 1003 in partition 3.
  Global(32, "undated", "NULL", kValid, "NULL");
  db->Query("INSERT INTO runs (run, partition, detector, configid) VALUES (1003, 3, 'Kovra', 32)");
  // Partition 1 traces as follows: the latest Kovra run, 1001, used 30 "used", and its newer
  // instance 31 from 2021 is returned. Partition 2's run used 10, which has no newer instance, so
  // 10 itself comes back with its seeded time.
  struct Case {
    const char* what;
    std::string detector;
    int32_t partition;
    const char* expected;  // name/mode/detector and the time, or "null"
  } cases[] = {
      {"the newer instance of the latest run's configuration", "Kovra", 1,
       "used/normal/Kovra at '2021-05-01 00:00:00'"},
      {"a configuration without newer instances", "Kovra", 2, "ten/normal/Kovra at '2020-01-01 00:00:00'"},
      {"a NULL insertion time reads as the empty time", "Kovra", 3, "undated/normal/Kovra at ''"},
      {"no run of the partition", "Kovra", 7, "null"},
      {"the detector is a value, not SQL", "Kovra' OR 'a' = 'a", 1, "null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const NCU::GlobalNameSpecPtr used = NCU::getNewestInstanceOfLatestUsedDAQGlobalConfig(c.detector, c.partition);
    // Renders a result as name/mode/detector plus the timestamp when one is set, or "null" for an
    // empty pointer.
    const std::string text = !used ? "null"
                                   : used->getConfigName() + "/" + used->getDCMOpMode() + "/" + used->getDetectorId() +
                                         (used->hasTimestamp() ? " at '" + used->getTimestamp() + "'" : "");
    EXPECT_EQ(text, c.expected);
  }
}

class RecentTest : public NamesDb {
 protected:
  void SetUp() override {
    NamesDb::SetUp();
    // cfg1 to cfg5 are dated 2020-01-01 to 2020-01-05, so newest-first order runs from cfg5 down
    // to cfg1.
    for (int i = 1; i <= 5; ++i)
      Global(i, "cfg" + std::to_string(i), "NULL", kValid, "2020-01-0" + std::to_string(i) + " 00:00:00");
    // Newest of all but changing, so it never appears in the listing.
    Global(6, "changing", "NULL", kChanging, "2020-01-09 00:00:00");
  }
  // Joins name/detector pairs, each followed by a space.
  static std::string names(const NCU::GlobalNameSpecList& list) {
    std::string text;
    for (const GlobalNameSpec& s : list) text += s.getConfigName() + "/" + s.getDetectorId() + " ";
    return text;
  }
};

TEST_F(RecentTest, NewestValidFirstByOffsetAndLimit) {
  // The prefilled entry shows that results are appended to the list rather than replacing it.
  NCU::GlobalNameSpecList list{GlobalNameSpec("kept", "m", "Kovra")};
  // Offset 0 with limit 3 gives cfg5, cfg4 and cfg3 after the kept entry; offset 3 then gives the
  // remaining two.
  ASSERT_TRUE(NCU::getRecentGlobalConfigs(IDSpec::DAQ, "Kovra", 0, 3, list));
  EXPECT_EQ(names(list), "kept/Kovra cfg5/Kovra cfg4/Kovra cfg3/Kovra ");
  // Index 1 is cfg5, the first appended row, carrying its insertion time.
  EXPECT_EQ(list[1].getTimestamp(), "2020-01-05 00:00:00");
  NCU::GlobalNameSpecList rest;
  ASSERT_TRUE(NCU::getRecentGlobalConfigs(IDSpec::DAQ, "Kovra", 3, 3, rest));
  EXPECT_EQ(names(rest), "cfg2/Kovra cfg1/Kovra ");
  // A detector name the conventions refuse: the environment's database, the name kept.
  NCU::GlobalNameSpecList other;
  ASSERT_TRUE(NCU::getRecentGlobalConfigs(IDSpec::DAQ, "Nowhere", 0, 1, other));
  EXPECT_EQ(names(other), "cfg5/Nowhere ");
}

// Groups: "a" sum 10 latest 2020-03; "b" sum 10 latest 2020-04; "c" sum 10
// latest 2020-04; "d" sum 5; "e" every count NULL; "x" only invalid rows.
class AvailableTest : public NamesDb {
 protected:
  // Seeds one row with the given usage count and state. A non-empty subsystem adds the subsystem
  // columns with configtype "run" and global id 1, so the same rows fit either table.
  void Row(const std::string& table, long id, const std::string& name, const std::string& count,
           const std::string& time, const std::string& detector = "Kovra", const std::string& subsystem = "",
           const char* const state[3] = kValid) {
    std::vector<std::string> columns{"id",         "name",       "dcmopmode",  "detectorname", "usagecount",
                                     "inserttime", "isobsolete", "ischanging", "iscomplete"};
    std::vector<std::string> values{std::to_string(id), name,     "normal", detector, count, time,
                                    state[0],           state[1], state[2]};
    if (!subsystem.empty()) {
      columns.insert(columns.end(), {"subsystemname", "configtype", "globalcfgid"});
      values.insert(values.end(), {subsystem, "run", "1"});
    }
    db->Seed(table, columns, {values});
  }
  // Seeds groups a to e, all for detector Kovra except c (DudOdo), plus x, whose only row is
  // changing.
  void Groups(const std::string& table, const std::string& subsystem) {
    Row(table, 1, "a", "4", "2020-01-01 00:00:00", "Kovra", subsystem);
    Row(table, 2, "a", "6", "2020-03-01 00:00:00", "Kovra", subsystem);
    Row(table, 3, "b", "10", "2020-04-01 00:00:00", "Kovra", subsystem);
    Row(table, 4, "c", "10", "2020-04-01 00:00:00", "DudOdo", subsystem);
    Row(table, 5, "d", "5", "2020-06-01 00:00:00", "Kovra", subsystem);
    Row(table, 6, "e", "NULL", "2020-02-01 00:00:00", "Kovra", subsystem);
    Row(table, 7, "x", "99", "2020-02-01 00:00:00", "Kovra", subsystem, kChanging);
  }
};

template <class Map>
std::string ranking(const Map& map) {
  std::string text;
  for (const auto& entry : map) {
    text += entry.first.getConfigName() + ":" + std::to_string(entry.first.getUsageCount()) + "@" +
            std::to_string(entry.first.getSortIndex()) + "[";
    for (const auto& d : entry.second) text += std::to_string(d.getUsageCount()) + " " + d.getTimestamp() + ",";
    text += "] ";
  }
  return text;
}

TEST_F(AvailableTest, GlobalGroupsRankedByUsageThenLatestThenName) {
  Groups("namedglobalconfigurations", "");
  NCU::GlobalNameSpecMap map;
  // The last argument caps the detail rows per group: with 1, group a lists only its newest row,
  // from 2020-03.
  ASSERT_TRUE(NCU::getAvailableGlobalConfigs(IDSpec::DAQ, "Kovra", map, 1));
  // Sums are a 4+6=10, b 10, c 10 and d 5. b and c tie on sum and latest time and follow in name
  // order, and a follows them because its latest row is older. e sits at index 0, and x is absent.
  EXPECT_EQ(ranking(map),
            "e:0@0[0 2020-02-01 00:00:00,] b:10@1[10 2020-04-01 00:00:00,] c:10@2[10 2020-04-01 00:00:00,] "
            "a:10@3[6 2020-03-01 00:00:00,] d:5@4[5 2020-06-01 00:00:00,] ");
  // Calling again on the same map with a cap of 5 makes group a, the fourth entry, list both of
  // its rows.
  ASSERT_TRUE(NCU::getAvailableGlobalConfigs(IDSpec::DAQ, "Kovra", map, 5));
  EXPECT_EQ(map.begin()->second.size(), 1u);
  EXPECT_EQ(std::next(map.begin(), 3)->second.size(), 2u);  // both rows of "a"
}

TEST_F(AvailableTest, SubsystemGroupsOfOneSubsystemAndTypeWithDetailsOfOneDetector) {
  Groups("namedsubsystemconfigurations", "DataLogger");
  // A DCM row with the highest count, which must not appear when DataLogger is requested.
  Row("namedsubsystemconfigurations", 8, "f", "50", "2020-01-01 00:00:00", "Kovra", "DCM");
  NCU::SubsystemNameSpecMap map;
  ASSERT_TRUE(NCU::getAvailableSubsystemConfigs(IDSpec::DAQ, "Kovra", "DataLogger", "run", map, 3));
  // Group c is still ranked by its sum but lists no details, because its only row belongs to
  // DudOdo. With a cap of 3, group a lists both its rows, newest first.
  EXPECT_EQ(ranking(map),
            "e:0@0[0 2020-02-01 00:00:00,] b:10@1[10 2020-04-01 00:00:00,] c:10@2[] "
            "a:10@3[6 2020-03-01 00:00:00,4 2020-01-01 00:00:00,] d:5@4[5 2020-06-01 00:00:00,] ");
  NCU::SubsystemNameSpecMap none;
  // A subsystem name containing a quote and a comment marker matches nothing and yields an empty
  // map, showing that it is passed as a value.
  ASSERT_TRUE(NCU::getAvailableSubsystemConfigs(IDSpec::DAQ, "Kovra", "DataLogger'; --", "run", none, 3));
  EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace quortest
