/*
 * Checks the three configuration identifier types on their own, with no database: IDSpec's level
 * and system flags, the name specs' defaults, their toString layout, and the operator< ordering
 * that sorts them. IDSpec flags come in pairs, so each getter is the negation of its partner, and
 * setting one side moves both. GlobalNameSpec and SubsystemNameSpec share the timestamp, usage
 * count, sort index and skip flags exercised here, while SubsystemNameSpec adds a subsystem name
 * and a configuration type to both its text and its ordering.
 */
#include <gtest/gtest.h>

#include <string>

#include "DbAccess/DAQConfig/GlobalNameSpec.h"
#include "DbAccess/DAQConfig/IDSpec.h"
#include "DbAccess/DAQConfig/SubsystemNameSpec.h"

using dbutils::daqconfig::GlobalNameSpec;
using dbutils::daqconfig::IDSpec;
using dbutils::daqconfig::SubsystemNameSpec;

// Only level 1 counts as a subsystem configuration and only system 1 as slow controls. Every other
// raw value, such as 7 or -1 cast into the enums, falls back to global and DAQ.
TEST(IDSpecTest, LevelAndSystemFromTheirValues) {
  struct Case {
    int level, system;
    bool subsystem, slowControls;
  } cases[] = {{0, 0, false, false}, {1, 1, true, true},   {1, 0, true, false},
               {0, 1, false, true},  {7, 0, false, false}, {-1, 5, false, false}};
  for (const Case& c : cases) {
    const IDSpec id(5, static_cast<IDSpec::CONFIG_LEVEL>(c.level), static_cast<IDSpec::MAJOR_SYSTEM_TYPE>(c.system));
    SCOPED_TRACE(std::to_string(c.level) + "/" + std::to_string(c.system));
    EXPECT_EQ(id.getConfigId(), 5);
    EXPECT_EQ(id.isSubsystemConfiguration(), c.subsystem);
    EXPECT_EQ(id.isGlobalConfiguration(), !c.subsystem);
    EXPECT_EQ(id.isSlowControlsConfiguration(), c.slowControls);
    EXPECT_EQ(id.isDAQConfiguration(), !c.slowControls);
  }
}

// Clearing one flag of a pair turns on its partner: clearing global makes the spec a subsystem
// one, and clearing subsystem makes it global again.
TEST(IDSpecTest, SettersStoreTheFlagBehindTheGetter) {
  IDSpec id(1, IDSpec::GLOBAL, IDSpec::DAQ);
  id.isGlobalConfiguration(false);
  id.isDAQConfiguration(false);
  EXPECT_TRUE(id.isSubsystemConfiguration());
  EXPECT_TRUE(id.isSlowControlsConfiguration());
  id.isSubsystemConfiguration(false);
  id.isSlowControlsConfiguration(false);
  EXPECT_TRUE(id.isGlobalConfiguration());
  EXPECT_TRUE(id.isDAQConfiguration());
}

// The defaults are no timestamp, an empty timestamp text, usage count 0 and sort index -1. Passing
// an empty string as the timestamp still counts as having one, so presence is tracked apart from
// the text.
TEST(NameSpecTest, ConstructorsAndDefaults) {
  const GlobalNameSpec plain("cfg", "mode", "Kovra");
  EXPECT_FALSE(plain.hasTimestamp());
  EXPECT_EQ(plain.getTimestamp(), "");
  EXPECT_FALSE(plain.skipInvalidStateTest());
  EXPECT_TRUE(plain.isDAQConfiguration());
  EXPECT_EQ(plain.getUsageCount(), 0);
  EXPECT_EQ(plain.getSortIndex(), -1);
  const GlobalNameSpec emptyTime("cfg", "mode", "Kovra", "");
  EXPECT_TRUE(emptyTime.hasTimestamp());

  const SubsystemNameSpec sub("cfg", "mode", "Kovra", "DCMApplication", "run", "2020-01-01 00:00:00");
  EXPECT_TRUE(sub.hasTimestamp());
  EXPECT_EQ(sub.getTimestamp(), "2020-01-01 00:00:00");
  EXPECT_EQ(sub.getSubsystemName(), "DCMApplication");
  EXPECT_EQ(sub.getConfigType(), "run");
  EXPECT_EQ(sub.getSortIndex(), -1);
}

TEST(NameSpecTest, SubsystemConstants) {
  const std::pair<std::string, const char*> constants[] = {{SubsystemNameSpec::DAQMONITOR_SUBSYSTEM_NAME, "DaqMonitor"},
                                                           {SubsystemNameSpec::DCM_SUBSYSTEM_NAME, "DCMApplication"},
                                                           {SubsystemNameSpec::DL_SUBSYSTEM_NAME, "DataLogger"},
                                                           {SubsystemNameSpec::GT_SUBSYSTEM_NAME, "GlobalTrigger"},
                                                           {SubsystemNameSpec::SM_SUBSYSTEM_NAME, "SimulationManager"},
                                                           {SubsystemNameSpec::DDT_SUBSYSTEM_NAME, "DDTManager"},
                                                           {SubsystemNameSpec::TDUMANAGER_SUBSYSTEM_NAME, "TDUManager"},
                                                           {SubsystemNameSpec::BNEVB_SUBSYSTEM_NAME, "BufferNodeEVB"},
                                                           {SubsystemNameSpec::CONNECT_CONFIG_TYPE, "connections"},
                                                           {SubsystemNameSpec::HARDWARE_CONFIG_TYPE, "hardware"},
                                                           {SubsystemNameSpec::RUN_CONFIG_TYPE, "run"}};
  for (const auto& c : constants) EXPECT_EQ(c.first, c.second);
}

// toString(n) puts n spaces before every line, and a negative indent prints like 0. An empty
// timestamp still prints its label followed by a trailing space. The text ends without a newline,
// and the skip line appears only when the skip flag is set.
TEST(NameSpecTest, GlobalToString) {
  GlobalNameSpec timed("cfg", "mode", "Kovra", "");
  timed.setUsageCount(-3);
  const std::string lines =
      "Named Global Configuration:\n"
      "  configuration name: cfg\n"
      "  DCM operating mode: mode\n"
      "  detector name: Kovra\n"
      "  timestamp: \n"
      "  usage count: -3\n"
      "  DAQ or Slow Controls: DAQ";
  EXPECT_EQ(timed.toString(0), lines);
  EXPECT_EQ(timed.toString(-2), lines);

  GlobalNameSpec skipping("cfg", "mode", "Kovra");
  skipping.skipInvalidStateTest(true);
  skipping.isSlowControlsConfiguration(true);
  EXPECT_EQ(skipping.toString(3),
            "   Named Global Configuration:\n"
            "     configuration name: cfg\n"
            "     DCM operating mode: mode\n"
            "     detector name: Kovra\n"
            "     no timestamp\n"
            "     usage count: 0\n"
            "     DAQ or Slow Controls: Slow Controls\n"
            "     Skipping the Invalid State tests");
}

// A subsystem spec adds its subsystem name and configuration type between the detector line and
// the timestamp line.
TEST(NameSpecTest, SubsystemToString) {
  SubsystemNameSpec sub("cfg", "mode", "Kovra", "DataLogger", "run", "2020-01-01 00:00:00");
  sub.setUsageCount(7);
  EXPECT_EQ(sub.toString(1),
            " Named Subsystem Configuration:\n"
            "   configuration name: cfg\n"
            "   DCM operating mode: mode\n"
            "   detector name: Kovra\n"
            "   subsystem name: DataLogger\n"
            "   configuration type: run\n"
            "   timestamp: 2020-01-01 00:00:00\n"
            "   usage count: 7\n"
            "   DAQ or Slow Controls: DAQ");
}

namespace {

// Builds a global spec that differs only in usage count, sort index and name, which are the fields
// the ordering cases vary.
GlobalNameSpec global(int usage, int sortIndex, const std::string& name = "cfg") {
  GlobalNameSpec g(name, "mode", "Kovra");
  g.setUsageCount(usage);
  g.setSortIndex(sortIndex);
  return g;
}

}  // namespace

// Sort indexes decide only when both are set, so (10,2) sorts before (3,5) even though its usage
// is higher. With either index at -1, the lower usage comes first, then the texts compare
// byte-wise, so "B" sorts before "a". The slow-controls flag, the skip flag and having a timestamp
// play no part: such specs compare as equal both ways.
TEST(NameSpecTest, GlobalOrdering) {
  struct Case {
    const char* what;
    GlobalNameSpec a, b;
    bool aLess, bLess;
  } cases[] = {
      {"both sort indexes decide", global(10, 2), global(3, 5), true, false},
      {"one sort index missing: usage decides", global(3, -1), global(10, 5), true, false},
      {"usage first, then texts", global(3, -1, "zz"), global(4, -1, "aa"), true, false},
      {"texts byte-wise", global(3, -1, "B"), global(3, -1, "a"), true, false},
      {"equal", global(3, -1), global(3, -1), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.a < c.b, c.aLess);
    EXPECT_EQ(c.b < c.a, c.bLess);
  }
  GlobalNameSpec dcs = global(3, -1), daq = global(3, -1);
  dcs.isSlowControlsConfiguration(true);
  dcs.skipInvalidStateTest(true);
  EXPECT_FALSE(dcs < daq);
  EXPECT_FALSE(daq < dcs);
  EXPECT_FALSE(GlobalNameSpec("a", "m", "K", "") < GlobalNameSpec("a", "m", "K"));
}

// a sorts before b because subsystem names compare before configuration names, and c sorts before
// a because "hardware" sorts before "run". Raising a's usage to 1 moves it after b, but once both
// sort indexes are set they override usage. Copying c and then changing only the slow-controls
// flag leaves the two equal.
TEST(NameSpecTest, SubsystemOrdering) {
  // Usage, detector, subsystem, type, name, mode, timestamp.
  SubsystemNameSpec a("zz", "m", "Kovra", "DataLogger", "run"), b("aa", "m", "Kovra", "GlobalTrigger", "run");
  EXPECT_TRUE(a < b);
  SubsystemNameSpec c("aa", "m", "Kovra", "DataLogger", "hardware");
  EXPECT_TRUE(c < a);
  a.setUsageCount(1);
  EXPECT_TRUE(b < a);
  a.setSortIndex(0);
  b.setSortIndex(1);
  EXPECT_TRUE(a < b);
  SubsystemNameSpec d = c;
  d.isSlowControlsConfiguration(true);
  EXPECT_FALSE(c < d);
  EXPECT_FALSE(d < c);
}
