/*
 * Walks the seeded names tables through NCU: the ancestry of a configuration from its id or its
 * name up to the root, the detail row of each step, and the search for a child or parent. The
 * ancestry calls append to the caller's vector and return whether the walk reached a root. On
 * failure the ids already visited stay in the vector, while the detail calls return all rows or
 * none. The table that is read follows the IDSpec level and system, unless a names file is passed
 * in explicitly.
 */
#include "DbAccess/DAQConfig/test/NamesFixture.h"

using dbutils::daqconfig::GlobalNameSpec;
using dbutils::daqconfig::IDSpec;
using dbutils::daqconfig::SubsystemNameSpec;

namespace quortest {
namespace {

typedef std::vector<int64_t> Ids;

// Chain 42 -> 30 (obsolete) -> 7; 82 -> 81 -> 12 (no row); 5 <-> 6; 9 -> 9;
// children of 42: 50 and 55 valid, 56 changing; 70 with only a changing child 71.
class AncestryTest : public NamesDb {
 protected:
  // The DCS tables reuse id 42 with other parents (8 and 3), so the id that follows 42 shows which
  // table a case read. Global takes the id, the name, the parent as SQL text and a state, and the
  // overload with a leading table name targets the DCS tables.
  void SetUp() override {
    NamesDb::SetUp();
    Global(7, "root", "NULL", kIncomplete);
    Global(30, "middle", "7", kObsolete);
    Global(42, "chain", "30");
    Global(50, "child", "42");
    Global(55, "child", "42");
    Global(56, "child", "42", kChanging);
    Global(81, "dangling", "12");
    Global(82, "dangling", "81");
    Global(5, "loop", "6");
    Global(6, "loop", "5");
    Global(9, "self", "9");
    Global(70, "lonely", "NULL");
    Global(71, "lonely", "70", kChanging);
    Subsystem(300, 1, "DataLogger", "run");
    Subsystem(310, 1, "DataLogger", "run", "300");
    Global("dcsnamedglobalconfigurations", 42, "dcs", "8");
    Global("dcsnamedglobalconfigurations", 8, "dcs", "NULL");
    Subsystem("dcsnamedsubsystemconfigurations", 42, 1, "APDHardware", "slowcontrols", "3");
    Subsystem("dcsnamedsubsystemconfigurations", 3, 1, "APDHardware", "slowcontrols");
  }
};

// Results are appended after the caller's entries. On a failed walk the list keeps every id
// reached, such as the missing parent 12, or stops before the id that would repeat. Loops are
// detected only among ids added by this call: starting with {30}, the walk from 42 adds 30 again
// and still succeeds.
TEST_F(AncestryTest, IdAncestry) {
  struct Case {
    const char* what;
    IDSpec idSpec;
    Ids before, after;
    bool ok;
  } cases[] = {
      {"chain to the root", IDSpec(42, IDSpec::GLOBAL, IDSpec::DAQ), {}, {42, 30, 7}, true},
      {"caller's entries stay", IDSpec(42, IDSpec::GLOBAL, IDSpec::DAQ), {99}, {99, 42, 30, 7}, true},
      {"a root alone", IDSpec(7, IDSpec::GLOBAL, IDSpec::DAQ), {}, {7}, true},
      {"dangling parent stays in the list", IDSpec(82, IDSpec::GLOBAL, IDSpec::DAQ), {}, {82, 81, 12}, false},
      {"id without a row", IDSpec(1234, IDSpec::GLOBAL, IDSpec::DAQ), {}, {1234}, false},
      {"two rows naming each other", IDSpec(5, IDSpec::GLOBAL, IDSpec::DAQ), {}, {5, 6}, false},
      {"a row naming itself", IDSpec(9, IDSpec::GLOBAL, IDSpec::DAQ), {}, {9}, false},
      {"a loop among the caller's entries only is no loop",
       IDSpec(42, IDSpec::GLOBAL, IDSpec::DAQ),
       {30},
       {30, 42, 30, 7},
       true},
      {"subsystem level picks the subsystem table", IDSpec(310, IDSpec::SUBSYSTEM, IDSpec::DAQ), {}, {310, 300}, true},
      {"slow-controls global picks the DCS global table",
       IDSpec(42, IDSpec::GLOBAL, IDSpec::SLOWCONTROLS),
       {},
       {42, 8},
       true},
      {"slow-controls subsystem picks the DCS subsystem table",
       IDSpec(42, IDSpec::SUBSYSTEM, IDSpec::SLOWCONTROLS),
       {},
       {42, 3},
       true},
      {"level 7 counts as global",
       IDSpec(42, static_cast<IDSpec::CONFIG_LEVEL>(7), IDSpec::DAQ),
       {},
       {42, 30, 7},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from its own copy of the before list, so the results of one case do not
    // leak into the next.
    Ids ids = c.before;
    EXPECT_EQ(NCU::getConfigIdAncestry(c.idSpec, ids), c.ok);
    EXPECT_EQ(ids, c.after);
  }
  // A file other than the global default is used whatever the identifier says.
  Ids ids;
  // The explicit DCS global file wins over the SUBSYSTEM level in the IDSpec, so 42 leads to 8
  // rather than to 310-style subsystem rows.
  EXPECT_TRUE(NCU::getConfigIdAncestry(IDSpec(42, IDSpec::SUBSYSTEM, IDSpec::DAQ), ids,
                                       NCU::DEFAULT_DCS_GLOBAL_NAMES_TABLE_FILE));
  EXPECT_EQ(ids, (Ids{42, 8}));
}

// The walk appends after the existing 1. Only the starting row is checked for validity: 7 is
// incomplete yet still appended, and an obsolete start is accepted only when the skip flag is set.
// A dangling chain returns false but leaves 82, 81 and 12 in the list.
TEST_F(AncestryTest, AncestryByName) {
  Ids ids{1};
  EXPECT_TRUE(NCU::getGlobalConfigIdAncestry(GlobalNameSpec("chain", "normal", "Kovra"), ids));
  EXPECT_EQ(ids, (Ids{1, 42, 30, 7}));
  // The starting row must be valid (unless skipped); nothing is appended on a miss.
  EXPECT_FALSE(NCU::getGlobalConfigIdAncestry(GlobalNameSpec("middle", "normal", "Kovra"), ids));
  EXPECT_EQ(ids, (Ids{1, 42, 30, 7}));
  GlobalNameSpec skipping("middle", "normal", "Kovra");
  skipping.skipInvalidStateTest(true);
  ids.clear();
  EXPECT_TRUE(NCU::getGlobalConfigIdAncestry(skipping, ids));
  EXPECT_EQ(ids, (Ids{30, 7}));
  ids.clear();
  EXPECT_FALSE(NCU::getGlobalConfigIdAncestry(GlobalNameSpec("dangling", "normal", "Kovra"), ids));
  EXPECT_EQ(ids, (Ids{82, 81, 12}));

  ids.clear();
  EXPECT_TRUE(NCU::getSubsystemConfigIdAncestry(SubsystemNameSpec("sub", "normal", "Kovra", "DataLogger", "run"), ids));
  EXPECT_EQ(ids, (Ids{310, 300}));
}

// Each detail row maps column names to text: a NULL parentid reads as "" and a true bool reads as
// "1". Rows run from the start up to the root. A dangling walk or a looping walk returns an empty
// vector, and the slow-controls flag on a name spec picks the DCS table.
TEST_F(AncestryTest, DetailAncestry) {
  std::vector<NCU::NamedConfigDetailsPtr> rows = NCU::getConfigDetailAncestry(IDSpec(42, IDSpec::GLOBAL, IDSpec::DAQ));
  ASSERT_EQ(rows.size(), 3u);
  const char* expected[][3] = {{"42", "chain", "30"}, {"30", "middle", "7"}, {"7", "root", ""}};
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ((*rows[i])["id"], expected[i][0]);
    EXPECT_EQ((*rows[i])["name"], expected[i][1]);
    EXPECT_EQ((*rows[i])["parentid"], expected[i][2]);
  }
  EXPECT_EQ((*rows[1])["isobsolete"], "1");
  // All or nothing.
  EXPECT_TRUE(NCU::getConfigDetailAncestry(IDSpec(82, IDSpec::GLOBAL, IDSpec::DAQ)).empty());
  EXPECT_TRUE(NCU::getConfigDetailAncestry(IDSpec(5, IDSpec::GLOBAL, IDSpec::DAQ)).empty());

  rows = NCU::getGlobalConfigDetailAncestry(GlobalNameSpec("chain", "normal", "Kovra"));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ((*rows[2])["id"], "7");
  GlobalNameSpec dcs("dcs", "normal", "Kovra");
  dcs.isSlowControlsConfiguration(true);
  rows = NCU::getGlobalConfigDetailAncestry(dcs);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ((*rows[0])["id"], "42");
  EXPECT_EQ((*rows[0])["name"], "dcs");
  EXPECT_TRUE(NCU::getGlobalConfigDetailAncestry(GlobalNameSpec("none", "normal", "Kovra")).empty());
}

// From 42, one valid child is appended, either 50 or 55 (the changing 56 is never picked), and
// which one is not fixed. Configuration 70, whose only child is changing, returns true and appends
// nothing. An empty list makes both searches return false.
TEST_F(AncestryTest, NextChild) {
  NCU::TablePtr table(new quor::database::Table(NCU::DEFAULT_GLOBAL_NAMES_TABLE_FILE));
  Ids ids{42};
  EXPECT_TRUE(NCU::_findNextChild(table, ids));
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_TRUE(ids[1] == 50 || ids[1] == 55) << ids[1];
  ids = {70};
  EXPECT_TRUE(NCU::_findNextChild(table, ids));
  EXPECT_EQ(ids, (Ids{70}));
  ids.clear();
  EXPECT_FALSE(NCU::_findNextChild(table, ids));
  EXPECT_FALSE(NCU::_findNextAncestor(table, ids));
}

}  // namespace
}  // namespace quortest
