/*
 * Checks the NamedConfigUtils lookups that go from a global configuration to its subsystem
 * configurations, against a small tree seeded into both the DAQ and the DCS names tables. The
 * fixture builds that tree for each test. A test may then change rows or table definitions with
 * raw SQL before calling the lookups, so the expected ids follow from the seed plus that case's
 * edits. Across the tests, a global's own rows come before its parents' rows, and a (subsystem,
 * type) pair already found hides the same pair further up. The forms differ in how they treat
 * state flags, duplicate pairs and failed loads.
 */
#include "DbAccess/DAQConfig/test/NamesFixture.h"

using dbutils::daqconfig::GlobalNameSpec;
using dbutils::daqconfig::IDSpec;
using dbutils::daqconfig::SubsystemNameSpec;

namespace quortest {
namespace {

typedef std::vector<int64_t> Ids;
// The DAQ subsystem names table; SetUp prefixes it with "dcs" to reach the slow controls copy.
const char kSub[] = "namedsubsystemconfigurations";

// Global 100 with parent 90, a root. Subsystem rows: 610 (DCMApplication,
// run) owned by 100; 501 (DCMApplication, hardware) and 502 (DCMApplication,
// run) owned by 90; 501 has parent 480, a root. The same in the DCS tables.
class SubsystemsTest : public NamesDb {
 protected:
  void SetUp() override {
    NamesDb::SetUp();
    // Seeds the same rows into the DAQ tables and, through the "dcs" prefix, into the DCS tables,
    // so slow controls lookups can expect the same ids.
    for (const char* prefix : {"", "dcs"}) {
      const std::string global = std::string(prefix) + "namedglobalconfigurations";
      const std::string sub = std::string(prefix) + kSub;
      Global(global, 90, "base", "NULL");
      Global(global, 100, "top", "90");
      // Root 480 is owned by global 1, which is never seeded, so it is reached only as the parent
      // of 501 and never through its own global.
      Subsystem(sub, 480, 1, "DCMApplication", "hardware");
      Subsystem(sub, 501, 90, "DCMApplication", "hardware", "480", kValid, "hw");
      Subsystem(sub, 502, 90, "DCMApplication", "run", "NULL", kValid, "run90");
      // 610 and 502 share the (DCMApplication, run) pair, so 610 under global 100 shadows 502
      // under its parent 90.
      Subsystem(sub, 610, 100, "DCMApplication", "run", "NULL", kValid, "run100");
    }
  }
  const IDSpec top{100, IDSpec::GLOBAL, IDSpec::DAQ};
  // Matches the seeded global 100, since the Global helper writes mode "normal" and detector
  // "Kovra" for every row.
  const GlobalNameSpec topName{"top", "normal", "Kovra"};
};

TEST_F(SubsystemsTest, IdsFromGlobalId) {
  // The leading 1 shows that the lookup appends to the caller's list rather than replacing it.
  Ids ids{1};
  std::vector<SubsystemNameSpec> specs;
  EXPECT_TRUE(NCU::getSubsystemConfigIdsFromGlobalId(top, ids, specs));
  EXPECT_EQ(ids, (Ids{1, 610, 501}));  // 502 hidden by 610
  // specs follows the order of the appended ids, one spec per row found.
  ASSERT_EQ(specs.size(), 2u);
  EXPECT_EQ(specs[0].getConfigName(), "run100");
  EXPECT_EQ(specs[0].getConfigType(), "run");
  EXPECT_EQ(specs[1].getConfigName(), "hw");
  EXPECT_EQ(specs[1].getSubsystemName(), "DCMApplication");
  EXPECT_EQ(specs[1].getDCMOpMode(), "normal");
  EXPECT_EQ(specs[1].getDetectorId(), "Kovra");
  EXPECT_FALSE(specs[1].hasTimestamp());
  EXPECT_EQ(specs[1].getSortIndex(), -1);

  // A pair the caller's list already holds counts as known.
  ids.clear();
  // A spec for the (DCMApplication, hardware) pair marks 501's pair as already known, so only 610
  // is appended and specs grows from one entry to two.
  specs.assign(1, SubsystemNameSpec("x", "y", "z", "DCMApplication", "hardware"));
  EXPECT_TRUE(NCU::getSubsystemConfigIdsFromGlobalId(top, ids, specs));
  EXPECT_EQ(ids, (Ids{610}));
  EXPECT_EQ(specs.size(), 2u);

  // A NULL in a column read stops at once; what was appended stays.
  db->Query("UPDATE namedsubsystemconfigurations SET name = 'x' WHERE id = 501");
  // The column must accept NULL before the next update can store one in row 501.
  db->Query("ALTER TABLE namedsubsystemconfigurations ALTER COLUMN dcmopmode DROP NOT NULL");
  db->Query("UPDATE namedsubsystemconfigurations SET dcmopmode = NULL WHERE id = 501");
  ids.clear();
  specs.clear();
  // specs is cleared, so 501's pair is no longer known and its row is read; 610, read before it,
  // stays in ids.
  EXPECT_FALSE(NCU::getSubsystemConfigIdsFromGlobalId(top, ids, specs));
  EXPECT_EQ(ids, (Ids{610}));
}

TEST_F(SubsystemsTest, RowsFromGlobalId) {
  // Each row is a column-to-text map, in the same order as the id lookup: own row first.
  std::vector<NCU::NamedConfigDetailsPtr> rows = NCU::getSubsystemConfigsFromGlobalId(top);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ((*rows[0])["id"], "610");
  EXPECT_EQ((*rows[1])["id"], "501");
  EXPECT_EQ((*rows[1])["parentid"], "480");
  // A column the seed never sets reads back as an empty string.
  EXPECT_EQ((*rows[1])["description"], "");
  // An unknown global gives an empty list.
  EXPECT_TRUE(NCU::getSubsystemConfigsFromGlobalId(IDSpec(12345, IDSpec::GLOBAL, IDSpec::DAQ)).empty());
}

TEST_F(SubsystemsTest, OneSubsystemConfiguration) {
  struct Case {
    const char* what;
    std::string subsystem, type;
    bool ok;
    int64_t fromId;    // by global id (0 on a miss)
    Ids ancestry;      // by global id
    int64_t fromName;  // by global name (-1 untouched)
  } cases[] = {
      {"own row", "DCMApplication", "run", true, 610, {610}, 610},
      {"inherited row", "DCMApplication", "hardware", true, 501, {501, 480}, 501},
      {"nobody owns the pair", "DataLogger", "run", false, 0, {}, -1},
  };
  // For "inherited row" the ancestry follows 501's parentid to 480, giving {501, 480}; the own row
  // 610 has no parent and stays alone.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int64_t id = -1;
    EXPECT_EQ(NCU::getSubsystemConfigIdFromGlobalId(top, c.subsystem, c.type, id), c.ok);
    EXPECT_EQ(id, c.fromId);
    Ids ids;
    EXPECT_EQ(NCU::getSubsystemConfigIdAncestryFromGlobalId(top, c.subsystem, c.type, ids), c.ok);
    EXPECT_EQ(ids, c.ancestry);
    id = -1;
    EXPECT_EQ(NCU::getSubsystemConfigIdFromGlobalName(topName, c.subsystem, c.type, id), c.ok);
    EXPECT_EQ(id, c.fromName);
  }
}

TEST_F(SubsystemsTest, StateRuleOnlyByName) {
  // Marking 610 as changing affects only the by-name lookup below; the by-id forms still return
  // 610.
  db->Query("UPDATE namedsubsystemconfigurations SET ischanging = true WHERE id = 610");
  int64_t id = -1;
  EXPECT_TRUE(NCU::getSubsystemConfigIdFromGlobalId(top, "DCMApplication", "run", id));
  EXPECT_EQ(id, 610);
  Ids ids;
  std::vector<SubsystemNameSpec> specs;
  EXPECT_TRUE(NCU::getSubsystemConfigIdsFromGlobalId(top, ids, specs));
  EXPECT_EQ(ids, (Ids{610, 501}));
  EXPECT_EQ(NCU::getSubsystemConfigsFromGlobalId(top).size(), 2u);
  EXPECT_TRUE(NCU::getSubsystemConfigIdFromGlobalName(topName, "DCMApplication", "run", id));
  // The by-name form passes over the changing 610 and takes 502 from the parent global 90.
  EXPECT_EQ(id, 502);
}

TEST_F(SubsystemsTest, TwoRowsOfOnePairLookFurtherUp) {
  // A second valid row for the (DCMApplication, run) pair under global 100.
  Subsystem(611, 100, "DCMApplication", "run", "NULL", kValid, "run100b");
  int64_t id = -1;
  EXPECT_TRUE(NCU::getSubsystemConfigIdFromGlobalName(topName, "DCMApplication", "run", id));
  // With two rows for the pair at global 100, neither is taken, and the single lookups go on to
  // 502 under 90.
  EXPECT_EQ(id, 502);
  EXPECT_TRUE(NCU::getSubsystemConfigIdFromGlobalId(top, "DCMApplication", "run", id));
  EXPECT_EQ(id, 502);
  // The complete sets take the first row in database order.
  EXPECT_EQ(NCU::getSubsystemConfigsFromGlobalId(top).size(), 2u);
}

TEST_F(SubsystemsTest, BrokenGlobalAncestryFailsEverything) {
  // Global 12 does not exist, so walking up from 100 through 90 breaks.
  db->Query("UPDATE namedglobalconfigurations SET parentid = 12 WHERE id = 90");
  int64_t id = -1;
  EXPECT_FALSE(NCU::getSubsystemConfigIdFromGlobalId(top, "DCMApplication", "run", id));
  // On that failure id keeps its caller value.
  EXPECT_EQ(id, -1);
  Ids ids;
  std::vector<SubsystemNameSpec> specs;
  EXPECT_FALSE(NCU::getSubsystemConfigIdsFromGlobalId(top, ids, specs));
  EXPECT_TRUE(ids.empty());
  EXPECT_TRUE(NCU::getSubsystemConfigsFromGlobalId(top).empty());
}

// The complete sets when a load fails: the forms with LoadFailure FAIL_LOOKUP
// or an out-list say so, where the forms without take it as "none".
TEST_F(SubsystemsTest, FailingFormsTellAFailureFromNone) {
  // Global 200 owns no subsystem rows, which gives the empty but successful case.
  Global(200, "bare", "NULL");
  // Renaming the table makes it unreadable for one case; unhide puts the name back.
  const std::string hide = "ALTER TABLE namedsubsystemconfigurations RENAME TO hiddensubsystems";
  const std::string unhide = "ALTER TABLE hiddensubsystems RENAME TO namedsubsystemconfigurations";
  struct Case {
    const char* what;
    int64_t global;
    std::string before, after;  // SQL around the lookups
    bool ok;                    // the failing forms
    bool skippingOk;            // the id lists with SKIP_ANCESTOR
    Ids ids;
  } cases[] = {
      {"own and inherited rows", 100, "", "", true, true, {610, 501}},
      {"a configuration that owns none", 200, "", "", true, true, {}},
      {"no such global configuration", 12345, "", "", false, false, {}},
      {"the subsystem table unreadable", 100, hide, unhide, false, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.before.empty()) db->Query(c.before);
    const IDSpec global(c.global, IDSpec::GLOBAL, IDSpec::DAQ);
    Ids ids;
    std::vector<SubsystemNameSpec> specs;
    // FAIL_LOOKUP reports the unreadable table as a failure; SKIP_ANCESTOR, on the next call,
    // returns true there but still fails an unknown global.
    EXPECT_EQ(NCU::getSubsystemConfigIdsFromGlobalId(global, ids, specs, NCU::FAIL_LOOKUP), c.ok);
    EXPECT_EQ(ids, c.ids);
    ids.clear();
    specs.clear();
    EXPECT_EQ(NCU::getSubsystemConfigIdsFromGlobalId(global, ids, specs, NCU::SKIP_ANCESTOR), c.skippingOk);
    EXPECT_EQ(ids, c.ids);
    // The caller's entry stays; on a failure nothing is appended.
    std::vector<NCU::NamedConfigDetailsPtr> rows{NCU::NamedConfigDetailsPtr()};
    EXPECT_EQ(NCU::getSubsystemConfigsFromGlobalId(global, rows), c.ok);
    ASSERT_FALSE(rows.empty());
    EXPECT_FALSE(rows.front());
    Ids rowIds;
    // Skips the caller's entry at index 0 and collects the appended ids.
    for (size_t i = 1; i < rows.size(); ++i) rowIds.push_back(std::stoll((*rows[i])["id"]));
    EXPECT_EQ(rowIds, c.ids);
    // The form without an out-list returns only rows, so a failure and "none" both show as size 0.
    EXPECT_EQ(NCU::getSubsystemConfigsFromGlobalId(global).size(), c.ids.size());
    // Restores the table name so the database is whole again after the case.
    if (!c.after.empty()) db->Query(c.after);
  }
}

TEST_F(SubsystemsTest, SlowControlsUseTheDcsTables) {
  // With the DAQ subsystem rows gone, every id below can only come from the DCS tables.
  db->Query("DELETE FROM namedsubsystemconfigurations");
  const IDSpec dcsTop(100, IDSpec::GLOBAL, IDSpec::SLOWCONTROLS);
  Ids ids;
  std::vector<SubsystemNameSpec> specs;
  EXPECT_TRUE(NCU::getSubsystemConfigIdsFromGlobalId(dcsTop, ids, specs));
  EXPECT_EQ(ids, (Ids{610, 501}));
  ASSERT_EQ(specs.size(), 2u);
  EXPECT_TRUE(specs[0].isDAQConfiguration());
  ids.clear();
  EXPECT_TRUE(NCU::getSubsystemConfigIdAncestryFromGlobalId(dcsTop, "DCMApplication", "hardware", ids));
  EXPECT_EQ(ids, (Ids{501, 480}));
  GlobalNameSpec dcsName("top", "normal", "Kovra");
  // The slow controls flag on the name sends the by-name lookup to the DCS tables.
  dcsName.isSlowControlsConfiguration(true);
  int64_t id = -1;
  EXPECT_TRUE(NCU::getSubsystemConfigIdFromGlobalName(dcsName, "DCMApplication", "hardware", id));
  EXPECT_EQ(id, 501);
}

}  // namespace
}  // namespace quortest
