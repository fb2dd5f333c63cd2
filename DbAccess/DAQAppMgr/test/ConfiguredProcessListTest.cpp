// The process list read from the application maps, on the server. The maps
// are test copies of the shipped definitions with "enabled" as a string, so
// the texts of the column reach the list as stored; they are found first,
// in the working directory, which the fixture moves to a directory of its own.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "DaqKit/CacheManager.h"
#include "DbAccess/DAQAppMgr/ConfiguredProcessList.h"
#include "QuorDatabase/test/DbTestSupport.h"
#include "QuorDatabase/test/TempDir.h"

using dbutils::daqappmgr::ApplicationInstance;
using dbutils::daqappmgr::ApplicationType;
using dbutils::daqappmgr::ConfiguredProcessList;

namespace quortest {
namespace {

typedef std::vector<std::string> Texts;
const char kMaps[] = "QuorDatabase/tables/DAQAppMgr/";
const char kNow[] = "2000-01-01 00:00:00";
const char kLater[] = "9000-01-01 00:00:00";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

class ProcessListTest : public testing::Test {
 protected:
  void SetUp() override {
    savedDir = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    db = std::make_unique<TestDatabase>();
    for (const char* map : {"BNEVB", "Control", "DataLogger", "DCM"}) Map(map);
    env = std::make_unique<ScopedDbEnvironment>(db->name(), "Kovra");
  }
  void TearDown() override {
    env.reset();
    db.reset();
    std::filesystem::current_path(savedDir);
    quordaq::CacheManager::getInstance().flushCaches();
  }

  // Writes the test copy of one map (with a further edit) and creates its table.
  void Map(const std::string& map, const std::string& from = "", const std::string& to = "") {
    const std::string file = map + "ApplicationMap.xml";
    std::string text = Replaced(ReadFile(SourcePath(kMaps + file)), "name=\"enabled\" type=\"bool\"",
                                "name=\"enabled\" type=\"string\"");
    if (!from.empty()) text = Replaced(text, from, to);
    const std::string path = dir.write(std::string(kMaps) + file, text);
    db->Query("DROP TABLE IF EXISTS " + Lower(map) + "applicationmap");
    db->MakeTable(path);
    quordaq::CacheManager::getInstance().flushCaches();  // definitions read afresh
  }
  static std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  }
  // Rows {appname, host, enabled}, valid now on Kovra, port 7.
  void Rows(const std::string& map, const std::vector<Texts>& rows, const std::string& apptype = "") const {
    for (const Texts& r : rows) {
      Texts columns{"detectorname", "tstart", "tstop", "appname", "host", "enabled", "port"};
      Texts values{"Kovra", kNow, kLater, r[0], r[1], r[2], "7"};
      if (!apptype.empty()) {
        columns.push_back("apptype");
        values.push_back(apptype);
      }
      db->Seed(Lower(map) + "applicationmap", columns, {values});
    }
  }
  static Texts Names(const std::vector<ApplicationInstance>& list) {
    Texts names;
    for (const ApplicationInstance& i : list) names.push_back(i.getAppName());
    return names;
  }

  TempDir dir;
  std::filesystem::path savedDir;
  std::unique_ptr<TestDatabase> db;
  std::unique_ptr<ScopedDbEnvironment> env;
};

TEST_F(ProcessListTest, EnabledTexts) {
  struct Case {
    const char* text;
    bool enabled;
  };
  const Case cases[] = {{"true", true},   {"t", true},  {"TRUE", true}, {"1", true},   {"T", true},
                        {"false", false}, {"f", false}, {"0", false},   {"no", false}, {"yes", false}};
  std::vector<Texts> rows;
  for (const Case& c : cases) rows.push_back({c.text, "h1", c.text});
  Rows("DCM", rows);
  const ConfiguredProcessList list("Kovra", 0, true);
  ASSERT_TRUE(list.hasValidData());
  for (const Case& c : cases) {
    const auto instance = list.getProcess(ApplicationType::DCMAPP_APPTYPE, c.text);
    ASSERT_TRUE(instance) << c.text;
    EXPECT_EQ(instance->isEnabled(), c.enabled) << c.text;
    EXPECT_EQ(instance->getMonitorMSec(), 10000);
    EXPECT_FALSE(instance->getTypePtr());
    EXPECT_FALSE(instance->getHostPtr());
  }
  // Every column but the infrastructure ones, under its lower-case name.
  const auto first = list.getProcess(ApplicationType::DCMAPP_APPTYPE, "true");
  EXPECT_EQ(first->getParameterSet()->keys(),
            (Texts{"appname", "detectorname", "enabled", "host", "port", "tstart", "tstop"}));
  std::string port;
  EXPECT_TRUE(first->getParameterSet()->get("port", port));
  EXPECT_EQ(port, "7");
}

TEST_F(ProcessListTest, RowsValidNowInMapOrder) {
  Rows("DCM", {{"dcm-1", "h3", "t"}});
  Rows("BNEVB", {{"bn-1", "h1", "t"}, {"bn-2", "h1", "f"}});
  Rows("Control", {{"gt", "h2", "t"}}, ApplicationType::GT_APPTYPE);
  Rows("DataLogger", {{"dl", "h1", "t"}});
  // Another detector, a row not yet started and a row already stopped.
  db->Seed("dcmapplicationmap", {"detectorname", "tstart", "tstop", "appname", "host", "enabled", "port"},
           {{"Belmik", kNow, kLater, "other", "h9", "t", "1"},
            {"Kovra", kLater, kLater, "future", "h9", "t", "1"},
            {"Kovra", kNow, kNow, "past", "h9", "t", "1"}});

  const ConfiguredProcessList list("Kovra", 0, true);
  ASSERT_TRUE(list.hasValidData());
  EXPECT_EQ(list.getUniqueAppTypes(), (Texts{ApplicationType::BNEVB_APPTYPE, ApplicationType::GT_APPTYPE,
                                             ApplicationType::DL_APPTYPE, ApplicationType::DCMAPP_APPTYPE}));
  EXPECT_EQ(list.getUniqueHosts(), (Texts{"h1", "h2", "h3"}));

  std::vector<ApplicationInstance> found{ApplicationInstance("kept", "", "", {}, {}, false, 0)};
  EXPECT_TRUE(list.getProcessListByType(ApplicationType::BNEVB_APPTYPE, found));
  EXPECT_EQ(Names(found), (Texts{"kept", "bn-1", "bn-2"}));
  found.clear();
  EXPECT_TRUE(list.getProcessListByExcludedType({ApplicationType::BNEVB_APPTYPE, ApplicationType::DL_APPTYPE}, found));
  EXPECT_EQ(Names(found), (Texts{"gt", "dcm-1"}));
  EXPECT_FALSE(list.getProcess(ApplicationType::DCMAPP_APPTYPE, "bn-1"));

  // Equal lists, and lists that differ.
  EXPECT_TRUE(list == ConfiguredProcessList("Kovra", 0, true));
  EXPECT_TRUE(list != ConfiguredProcessList("Belmik", 0, true));
  EXPECT_TRUE(list != ConfiguredProcessList("Kovra", 0, false));
  EXPECT_TRUE(ConfiguredProcessList("Kovra", 0, false) == ConfiguredProcessList("Belmik", 0, false));
}

TEST_F(ProcessListTest, MissingColumns) {
  // A control map without "apptype" gives the empty type name; a map
  // without "enabled" enables nothing.
  Map("Control", "  <column name=\"apptype\" type=\"string\" null=\"false\"/>\n", "");
  Map("DataLogger", "  <column name=\"enabled\" type=\"string\" null=\"false\"/>\n", "");
  Rows("Control", {{"ctl", "h1", "t"}});
  db->Seed("dataloggerapplicationmap", {"detectorname", "tstart", "tstop", "appname", "host", "port"},
           {{"Kovra", kNow, kLater, "dl", "h1", "7"}});
  const ConfiguredProcessList list("Kovra", 0, true);
  ASSERT_TRUE(list.hasValidData());
  const auto ctl = list.getProcess("", "ctl");
  ASSERT_TRUE(ctl);
  EXPECT_TRUE(ctl->isEnabled());
  const auto dl = list.getProcess(ApplicationType::DL_APPTYPE, "dl");
  ASSERT_TRUE(dl);
  EXPECT_FALSE(dl->isEnabled());
}

TEST_F(ProcessListTest, NullEndsTheFetch) {
  for (const char* table : {"bnevbapplicationmap", "dcmapplicationmap"})
    db->Query(std::string("ALTER TABLE ") + table + " ALTER COLUMN host DROP NOT NULL");

  // A NULL in a later map: the instances before it stay, the list is not valid.
  Rows("BNEVB", {{"bn-1", "h1", "t"}});
  Rows("DCM", {{"dcm-1", "h3", "t"}, {"dcm-2", "NULL", "t"}, {"dcm-3", "h4", "t"}});
  const ConfiguredProcessList later("Kovra", 0, true);
  EXPECT_FALSE(later.hasValidData());
  EXPECT_EQ(later.getUniqueHosts(), (Texts{"h1", "h3"}));
  std::vector<ApplicationInstance> found;
  EXPECT_FALSE(later.getProcessListByType(ApplicationType::BNEVB_APPTYPE, found));
  EXPECT_FALSE(later.getProcess(ApplicationType::BNEVB_APPTYPE, "bn-1"));

  // A NULL in the first row of the first map: nothing read, later maps skipped.
  db->Query("UPDATE bnevbapplicationmap SET host = NULL");
  const ConfiguredProcessList first("Kovra", 0, true);
  EXPECT_FALSE(first.hasValidData());
  EXPECT_TRUE(first.getUniqueHosts().empty());
  EXPECT_TRUE(first.getUniqueAppTypes().empty());
}

TEST_F(ProcessListTest, FailedLoadIsNotValid) {
  Rows("BNEVB", {{"bn-1", "h1", "t"}});
  db->Query("DROP TABLE dataloggerapplicationmap");
  const ConfiguredProcessList list("Kovra", 0, true);
  EXPECT_FALSE(list.hasValidData());
  EXPECT_EQ(list.getUniqueHosts(), Texts{"h1"});
}

}  // namespace
}  // namespace quortest
