// The general data reader's lineage and selection ranges, through its
// test-access class.
#include "DbAccess/DAQConfig/GeneralDataReader.h"
#include "DbAccess/DAQConfig/test/NamesFixture.h"

namespace dbutils {
namespace daqconfig {

// Reads and calls private members of GeneralDataReader from the reader's own namespace. This
// compiles only because the reader grants this class access.
class GeneralDataReaderTestAccess {
 public:
  static const std::vector<int64_t>& lineage(const GeneralDataReader& r) { return r._namedConfigLineage; }
  static const std::vector<std::string>& columns(const GeneralDataReader& r) { return r._selectionColumns; }
  static bool connected(const GeneralDataReader& r) { return r._hasValidConnection; }
  static quor::database::Table& table(GeneralDataReader& r) { return *r._dbTablePtr; }
  // Clearing first makes the new lineage replace the old one rather than append to it: the list
  // {5,4} becomes {310,300}.
  static void init(GeneralDataReader& r, const std::string& path, uint64_t id) {
    r._namedConfigLineage.clear();
    r._init(path, id, nullptr);
  }
  static bool setRanges(GeneralDataReader& r, const std::vector<std::string>& values, bool fill) {
    return r._setValidityRanges(values, fill);
  }
};

}  // namespace daqconfig
}  // namespace dbutils

namespace quortest {
namespace {

using dbutils::daqconfig::GeneralDataReader;
typedef dbutils::daqconfig::GeneralDataReaderTestAccess Access;
typedef std::vector<int64_t> Ids;
typedef std::vector<std::string> Texts;

class GeneralDataReaderTest : public NamesDb {
 protected:
  // Configurations 310 and 0 both name 300 as their parent. The four treevalues rows of
  // configuration 1 differ in one key column at a time, so each range can be told apart by the
  // rows it loads.
  void SetUp() override {
    NamesDb::SetUp();
    db->MakeTable(Definition("TreeValues.xml"));
    Subsystem(300, 1, "DCM", "hardware");
    Subsystem(310, 1, "DCM", "hardware", "300");
    Subsystem(0, 1, "DCM", "hardware", "300");
    db->Seed("treevalues", {"subsyscfgid", "dcmname", "hostname", "febid"},
             {{"1", "A", "h", "-1"}, {"1", "A", "h", "5"}, {"1", "A", "x", "-1"}, {"1", "B", "h", "-1"}});
  }
  static std::string Definition(const std::string& file) { return std::string(QUOR_CFG_TEST_TABLES) + "/" + file; }

  // dcmname/hostname/febid of the rows the reader's table loads.
  static Texts Loaded(GeneralDataReader& reader) {
    quor::database::Table& table = Access::table(reader);
    Texts keys;
    if (!table.LoadFromDB()) return {"load failed"};
    for (int i = 0; i < table.NRow(); ++i) {
      std::string d, h, f;
      table.GetRow(i)->Col("dcmname")->Get(d);
      table.GetRow(i)->Col("hostname")->Get(h);
      table.GetRow(i)->Col("febid")->Get(f);
      keys.push_back(d + "/" + h + "/" + f);
    }
    // Clearing after reading leaves the table empty for the next case's load.
    table.Clear();
    return keys;
  }
};

// The last constructor argument is the names file, and nullptr picks the default. The text
// arguments before it become the selection columns. An id is expanded into its ancestry, an id
// with no row stays alone, a passed list is kept as given, and an empty list starts from
// configuration 0, which leads to {0, 300}.
TEST_F(GeneralDataReaderTest, LineageFromTheAncestryOrAsPassed) {
  const std::string path = Definition("TreeValues.xml");
  const uint64_t id = 310, noRow = 1234;
  const std::string subsystemFile = NCU::DEFAULT_SUBSYSTEM_NAMES_TABLE_FILE;
  struct Case {
    const char* name;
    std::unique_ptr<GeneralDataReader> reader;
    Ids lineage;
    Texts columns;
  };
  Case cases[] = {
      {"id, default names file picks the subsystem table",
       std::make_unique<GeneralDataReader>(path, id, nullptr),
       {310, 300},
       {}},
      {"id, names file given",
       std::make_unique<GeneralDataReader>(path, id, "dcmname", &subsystemFile),
       {310, 300},
       {"dcmname"}},
      {"id without a row keeps that id alone",
       std::make_unique<GeneralDataReader>(path, noRow, "dcmname", "febid", nullptr),
       {1234},
       {"dcmname", "febid"}},
      {"list as passed",
       std::make_unique<GeneralDataReader>(path, Ids{5, 4}, "a", "b", "c", nullptr),
       {5, 4},
       {"a", "b", "c"}},
      {"empty list looks up configuration 0", std::make_unique<GeneralDataReader>(path, Ids{}, nullptr), {0, 300}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(Access::connected(*c.reader));
    EXPECT_EQ(Access::lineage(*c.reader), c.lineage);
    EXPECT_EQ(Access::columns(*c.reader), c.columns);
  }
  // Re-initialising the list-built reader with id 310 replaces {5, 4} with the ancestry of 310.
  Access::init(*cases[3].reader, path, 310);
  EXPECT_EQ(Access::lineage(*cases[3].reader), (Ids{310, 300}));
}

// Values fill dcmname, hostname and febid in order. With fill set, a missing febid takes its
// default: {"A","h"} loads only A/h/-1. Without fill, missing columns stay unrestricted, so {"A"}
// loads all three A rows. Each call replaces the previous ranges, and with every default no seeded
// row matches.
TEST_F(GeneralDataReaderTest, ValidityRangesFromValuesAndDefaults) {
  GeneralDataReader reader(Definition("TreeValues.xml"), Ids{1}, "dcmname", "hostname", "febid", nullptr);
  struct Case {
    const char* name;
    Texts values;
    bool fill;
    Texts loaded;
  } cases[] = {
      {"missing third value filled with its default", {"A", "h"}, true, {"A/h/-1"}},
      {"extra values ignored", {"A", "h", "5", "extra"}, false, {"A/h/5"}},
      {"without filling the rest stays open", {"A"}, false, {"A/h/-1", "A/h/5", "A/x/-1"}},
      {"every default", {}, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(Access::setRanges(reader, c.values, c.fill));
    EXPECT_EQ(Loaded(reader), c.loaded);
  }
}

// coolingstate has no default, so filling it fails. The dcmname and hostname ranges set before it
// stay in force, and A/h/-1 and A/h/5 still load.
TEST_F(GeneralDataReaderTest, ColumnWithoutDefaultRefusedAfterEarlierRangesWereSet) {
  GeneralDataReader reader(Definition("TreeValues.xml"), Ids{1}, "dcmname", "hostname", "coolingstate", nullptr);
  EXPECT_FALSE(Access::setRanges(reader, {"A", "h"}, true));
  EXPECT_EQ(Loaded(reader), (Texts{"A/h/-1", "A/h/5"}));
}

// A definition the reader cannot use as a table is reported through connected() and setRanges()
// returning false, not through an exception.
TEST_F(GeneralDataReaderTest, NoTableGivesNoRangesAndThrowsNothing) {
  std::unique_ptr<GeneralDataReader> reader;
  EXPECT_NO_THROW(reader =
                      std::make_unique<GeneralDataReader>(Definition("TreePlain.xml"), Ids{1}, "dcmname", nullptr));
  EXPECT_FALSE(Access::connected(*reader));
  EXPECT_FALSE(Access::setRanges(*reader, {"A"}, true));
}

}  // namespace
}  // namespace quortest
