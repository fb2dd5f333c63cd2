/*
 * Tests the id lookups by name and time, the generic row reader and field accessor, and how every
 * lookup behaves when the table definition is missing or the server is unreachable. LookupTest
 * seeds pairs of same-named rows in different states, so each case shows which row wins. The
 * winner is the newest valid row, the newest row at or before a given time, or a changing or
 * obsolete row when the skip flag is set. DCS rows carry distinct ids, which reveal whether a
 * slow-controls spec or an explicit file sent the query to the DCS table.
 */
#include <stdexcept>

#include "DbAccess/DAQConfig/test/NamesFixture.h"

using dbutils::daqconfig::GlobalNameSpec;
using dbutils::daqconfig::IDSpec;
using dbutils::daqconfig::SubsystemNameSpec;

namespace quortest {
namespace {

const char kGlobal[] = "namedglobalconfigurations";

class LookupTest : public NamesDb {
 protected:
  void SetUp() override {
    NamesDb::SetUp();
    // Two valid rows are named pair; the higher id, 23, is expected back as the newer.
    Global(17, "pair", "NULL");
    Global(23, "pair", "NULL");
    Global(5, "timed", "NULL", kValid, "2020-01-01 10:00:00");
    Global(9, "timed", "NULL", kValid, "2020-01-01 12:00:00");
    Global(30, "busy", "NULL");
    Global(31, "busy", "NULL", kChanging);
    Global(40, "old", "NULL", kObsolete);
    Global(41, "half", "NULL", kIncomplete);
    // A name with a quote, semicolon and backslash, used to check that it is matched as plain
    // text.
    Global(50, "it's; a \\ name", "NULL");
    // The same name exists in the DCS table with id 700, so the returned id shows which table
    // answered.
    Global("dcsnamedglobalconfigurations", 700, "pair", "NULL");
    Subsystem(600, 23, "DataLogger", "run");
    Subsystem(601, 23, "DataLogger", "run", "NULL", kChanging);
    Subsystem("dcsnamedsubsystemconfigurations", 800, 700, "DataLogger", "run");
  }
};

// Builds a normal/Kovra spec. skip lets the lookup accept changing or obsolete rows, and
// slowControls routes the lookup to the DCS tables.
GlobalNameSpec name(const std::string& n, bool skip = false, bool slowControls = false) {
  GlobalNameSpec nameSpec(n, "normal", "Kovra");
  nameSpec.skipInvalidStateTest(skip);
  nameSpec.isSlowControlsConfiguration(slowControls);
  return nameSpec;
}

TEST_F(LookupTest, GlobalConfigId) {
  // Times trace as follows: 11:00 lies between 10:00 (id 5) and 12:00 (id 9), giving 5, the newest
  // row not after it. 12:00 equals row 9 and returns it. 09:00 precedes both rows, so nothing is
  // found.
  struct Case {
    const char* what;
    GlobalNameSpec nameSpec;
    std::string file;
    long expected;  // -1: not found
  } cases[] = {
      {"newest of two valid rows", name("pair"), NCU::DEFAULT_GLOBAL_NAMES_TABLE_FILE, 23},
      {"time between the rows", GlobalNameSpec("timed", "normal", "Kovra", "2020-01-01 11:00:00"),
       NCU::DEFAULT_GLOBAL_NAMES_TABLE_FILE, 5},
      {"time equal to the newer row", GlobalNameSpec("timed", "normal", "Kovra", "2020-01-01 12:00:00"),
       NCU::DEFAULT_GLOBAL_NAMES_TABLE_FILE, 9},
      {"time before every row", GlobalNameSpec("timed", "normal", "Kovra", "2020-01-01 09:00:00"),
       NCU::DEFAULT_GLOBAL_NAMES_TABLE_FILE, -1},
      {"changing newest row skipped", name("busy"), NCU::DEFAULT_GLOBAL_NAMES_TABLE_FILE, 30},
      {"skip flag takes the changing row", name("busy", true), NCU::DEFAULT_GLOBAL_NAMES_TABLE_FILE, 31},
      {"obsolete only", name("old"), NCU::DEFAULT_GLOBAL_NAMES_TABLE_FILE, -1},
      {"obsolete with the skip flag", name("old", true), NCU::DEFAULT_GLOBAL_NAMES_TABLE_FILE, 40},
      {"incomplete only", name("half"), NCU::DEFAULT_GLOBAL_NAMES_TABLE_FILE, -1},
      {"no such name", name("none"), NCU::DEFAULT_GLOBAL_NAMES_TABLE_FILE, -1},
      {"other detector", GlobalNameSpec("pair", "normal", "DuvoRer"), NCU::DEFAULT_GLOBAL_NAMES_TABLE_FILE, -1},
      {"quote, semicolon and backslash as plain text", name("it's; a \\ name"), NCU::DEFAULT_GLOBAL_NAMES_TABLE_FILE,
       50},
      {"slow controls: default turns into the DCS table", name("pair", false, true),
       NCU::DEFAULT_GLOBAL_NAMES_TABLE_FILE, 700},
      {"slow controls: any other file as passed", name("pair", false, true),
       SourcePath(NCU::DEFAULT_GLOBAL_NAMES_TABLE_FILE), 23},
      {"DAQ name on the DCS file", name("pair"), NCU::DEFAULT_DCS_GLOBAL_NAMES_TABLE_FILE, 700},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // id starts at -1, and a failed lookup must leave it so, matching the expected -1.
    int64_t id = -1;
    EXPECT_EQ(NCU::getGlobalConfigId(c.nameSpec, id, c.file), c.expected != -1);
    EXPECT_EQ(id, c.expected);
  }
}

TEST_F(LookupTest, SubsystemConfigId) {
  int64_t id = -1;
  EXPECT_TRUE(NCU::getSubsystemConfigId(SubsystemNameSpec("sub", "normal", "Kovra", "DataLogger", "run"), id));
  EXPECT_EQ(id, 600);  // 601 is changing
  SubsystemNameSpec dcs("sub", "normal", "Kovra", "DataLogger", "run");
  dcs.isSlowControlsConfiguration(true);
  // The slow-controls spec reads the DCS table and finds 800.
  EXPECT_TRUE(NCU::getSubsystemConfigId(dcs, id));
  EXPECT_EQ(id, 800);
  // Reset so the two failing lookups below can be shown to leave id untouched.
  id = -1;
  EXPECT_FALSE(NCU::getSubsystemConfigId(SubsystemNameSpec("sub", "normal", "Kovra", "DataLogger", "hardware"), id));
  // A time before every row finds nothing.
  EXPECT_FALSE(NCU::getSubsystemConfigId(
      SubsystemNameSpec("sub", "normal", "Kovra", "DataLogger", "run", "2019-01-01 00:00:00"), id));
  EXPECT_EQ(id, -1);
}

TEST_F(LookupTest, RowReaderAndFieldValue) {
  // Table built from the default definition file; its column count fixes the row size.
  NCU::TablePtr table(new quor::database::Table(NCU::DEFAULT_GLOBAL_NAMES_TABLE_FILE));
  // Two non-changing rows named pair exist, and the reader is expected to return 23.
  NCU::NamedConfigDetailsPtr row = NCU::_getDetails(table, {{"name", "pair"}, {"ischanging", "false"}});
  ASSERT_TRUE(row);
  EXPECT_EQ(row->size(), static_cast<size_t>(table->NCol()));
  std::string value = "before";
  EXPECT_TRUE(NCU::getFieldValue(row, "id", value));
  EXPECT_EQ(value, "23");
  EXPECT_TRUE(NCU::getFieldValue(row, "description", value));  // NULL
  EXPECT_EQ(value, "");
  // Booleans read back as "1".
  EXPECT_TRUE(NCU::getFieldValue(row, "iscomplete", value));
  EXPECT_EQ(value, "1");
  value = "kept";
  EXPECT_FALSE(NCU::getFieldValue(row, "nosuchcolumn", value));
  // An empty row pointer fails without touching value.
  EXPECT_FALSE(NCU::getFieldValue(NCU::NamedConfigDetailsPtr(), "id", value));
  EXPECT_EQ(value, "kept");

  EXPECT_FALSE(NCU::_getDetails(table, {{"nosuchcolumn", "x"}}));
  EXPECT_FALSE(NCU::_getDetails(table, {{"name", "none"}}));
  int64_t id = -1;
  // Conditions can select the changing row directly, which name lookups skip.
  EXPECT_TRUE(NCU::_getId(table, {{"name", "busy"}, {"ischanging", "true"}}, id));
  EXPECT_EQ(id, 31);
}

TEST_F(LookupTest, MissingDefinitionThrows) {
  int64_t id = 0;
  // A definition file that does not exist throws rather than returning false.
  EXPECT_THROW(NCU::getGlobalConfigId(name("pair"), id, "QuorDatabase/tables/DAQConfig/NoSuchTable.xml"),
               std::runtime_error);
  std::vector<int64_t> ids;
  EXPECT_THROW(NCU::getConfigIdAncestry(IDSpec(1, IDSpec::GLOBAL, IDSpec::DAQ), ids, "NoSuchTable.xml"),
               std::runtime_error);
}

// Without a server connection every operation reports that it found nothing.
TEST_F(LookupTest, WithoutConnection) {
  // Points the environment at a database name that does not exist, for the rest of this test.
  ScopedDbEnvironment nowhere("qt_no_such_database");
  const IDSpec global(23, IDSpec::GLOBAL, IDSpec::DAQ);
  int64_t id = -1;
  EXPECT_FALSE(NCU::getGlobalConfigId(name("pair"), id));
  EXPECT_FALSE(NCU::getSubsystemConfigId(SubsystemNameSpec("sub", "normal", "Kovra", "DataLogger", "run"), id));
  EXPECT_FALSE(NCU::getSubsystemConfigIdFromGlobalName(name("pair"), "DataLogger", "run", id));
  EXPECT_FALSE(NCU::getSubsystemConfigIdFromGlobalId(global, "DataLogger", "run", id));
  EXPECT_EQ(id, -1);

  std::vector<int64_t> ids{99};
  EXPECT_FALSE(NCU::getConfigIdAncestry(global, ids));
  EXPECT_EQ(ids, (std::vector<int64_t>{99, 23}));  // the start id is appended before anything is read
  // The later ancestry calls fail before appending anything, so ids still holds 99 and 23.
  EXPECT_FALSE(NCU::getGlobalConfigIdAncestry(name("pair"), ids));
  EXPECT_FALSE(NCU::getSubsystemConfigIdAncestryFromGlobalId(global, "DataLogger", "run", ids));
  std::vector<SubsystemNameSpec> specs;
  EXPECT_FALSE(NCU::getSubsystemConfigIdsFromGlobalId(global, ids, specs));
  EXPECT_EQ(ids, (std::vector<int64_t>{99, 23}));
  EXPECT_TRUE(specs.empty());
  // Calls that return collections give an empty result instead of throwing.
  EXPECT_TRUE(NCU::getConfigDetailAncestry(global).empty());
  EXPECT_TRUE(NCU::getGlobalConfigDetailAncestry(name("pair")).empty());
  EXPECT_TRUE(NCU::getSubsystemConfigsFromGlobalId(global).empty());
  EXPECT_FALSE(NCU::markConfigDone(global, true));
  EXPECT_FALSE(NCU::incrementUsageCount(global));
}

}  // namespace
}  // namespace quortest
