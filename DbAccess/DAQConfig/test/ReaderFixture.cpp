/*
 * Implements the reader fixture's setup: a fresh database with the names tables and the case's
 * reader tables, global configurations 1 and 2, and one root and one child subsystem configuration
 * per reader pair. SetUp seeds each root with its complete default rows from a fixed table, kept
 * only for the tables this fixture created, so a test adds only the rows it checks. Rows and Row
 * prefix every data row with the id of the subsystem configuration that owns it. ScopedTablePath
 * swaps the working directory and the table search path for one scope, and flushes the cache
 * manager on entry and on exit.
 */
#include "ReaderFixture.h"

#include <cstdlib>
#include <filesystem>
#include <utility>

#include <boost/algorithm/string/case_conv.hpp>

#include "DaqKit/CacheManager.h"

#include "DbAccess/DAQConfig/NamedConfigUtils.h"

namespace quortest {

namespace {

// One default row of a reader table: column names and their values as text, in matching order.
struct RootRows {
  const char* table;
  Texts columns;
  Texts values;
};

// The complete "default" rows of every root configuration.
const std::vector<std::pair<int64_t, RootRows>>& rootRows() {
  // Keyed by root id and built once, on the first call; rows use dcmname "default" and, where the
  // table has them, febid or pixelid -1, the rows the readers fall back to.
  static const std::vector<std::pair<int64_t, RootRows>> rows = {
      {100, {"dcmsystemparameters", {"fpgaMode", "microSliceDT"}, {"fpga-root", "500"}}},
      {100, {"dcmfpgafirmwarelocations", {"dcmname", "location", "forceProgramming"}, {"default", "/fw/dcm", "0"}}},
      {100, {"febfpgafirmwarelocations", {"dcmname", "location", "forceProgramming"}, {"default", "/fw/feb", "1"}}},
      {100, {"febenablemasks", {"dcmname", "mask"}, {"default", "3"}}},
      {100, {"dcmdatadevparameters", {"dcmname", "readTimeout", "useMemoryMappedBuffer"}, {"default", "10", "1"}}},
      {100,
       {"timingsystemsettings",
        {"dcmname", "enable", "port", "tduFirmwareVersion", "historyEnable"},
        {"default", "1", "2", "3", "4"}}},
      {100,
       {"dcmfpgaparameters", {"dcmname", "linkTimeout", "doReset", "nanoSliceVersion"}, {"default", "5", "6", "7"}}},
      {100, {"dcmapplicationparameters", {"dcmname", "numberOfHwConfigAttempts"}, {"default", "3"}}},
      {100, {"pixelenablemasks", {"dcmname", "febid", "mask"}, {"default", "-1", "15"}}},
      {100,
       {"asicregistersettings",
        {"dcmname", "febid", "spare", "vtsel", "refsel", "isel", "bwsel", "gsel", "tfsel", "mux2to1", "mux8to1",
         "qInjPixelMask"},
        {"default", "-1", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}}},
      {100, {"dsodataregulatorsettings", {"dcmname", "febid", "pointsPerPixel"}, {"default", "-1", "8"}}},
      {100,
       {"febpulserparameters",
        {"dcmname", "febid", "pulserEnable", "pulserPeriod", "pulserWidth"},
        {"default", "-1", "0", "100", "20"}}},
      {100, {"pixeloffsets", {"dcmname", "febid", "pixelid", "offsetValue"}, {"default", "-1", "-1", "5"}}},
      {100, {"pixelthresholds", {"dcmname", "febid", "pixelid", "threshold"}, {"default", "-1", "-1", "300"}}},
      {200, {"dcmsystemrunparameters", {"milliSliceDT"}, {"5000"}}},
      {200, {"dcmdatadevrunparameters", {"dcmname", "numberOfReadAttempts"}, {"default", "3"}}},
      {200,
       {"dcmapplicationrunparameters",
        {"dcmname", "milliSliceMode", "milliSliceCalculateCheckSum", "corruptMessageLimit", "corruptMessageResetCount",
         "monitorMetricSendTimeInterval", "monitorCtrlRegGeneralStatus", "maxAllowedDelayInMilliSec",
         "monitorFEBStatusTimeInterval", "monitorFEBStatusLimit"},
        {"default", "mode-root", "1", "2", "3", "4", "5", "6", "7", "8"}}},
      {300,
       {"dcmapplicationconnectparameters",
        {"dcmname", "sendTimeoutInMilliSec", "sendNumAttempt", "sendSocketBufferSize"},
        {"default", "100", "3", "65536"}}},
      {400,
       {"ddtmanagerconnectparameters",
        {"hostname", "configPath", "nProcesses", "version", "qualifier"},
        {"default", "/cfg", "4", "v1", "prof"}}},
      {500, {"supernovatrigger", {"triggerid", "prescale"}, {"40", "1"}}},
      {500, {"triggeroffsets", {"triggeroffset"}, {"-12"}}},
      {500, {"globalthrottle", {"maxtriggers", "intervalms"}, {"100", "1000"}}},
      {500, {"ddtthrottle", {"maxtriggers", "intervalms"}, {"10", "500"}}},
      {500, {"gtqueue", {"queuesize"}, {"64"}}},
      {500, {"snewspipe", {"pipepath"}, {"/tmp/snews"}}},
      {500, {"gtgeneral", {"readoutwindow"}, {"550"}}},
      {600, {"dataloggerstreams", {"streamname", "triggerid"}, {"all", "1"}}},
      {600, {"dataloggersystemparameters", {"outputPath"}, {"/data"}}},
      {700, {"bnevbrunparameters", {"poolSizeSeconds"}, {"2.5"}}},
      {800, {"daqmonitorrunparameters", {"rrdRootDir", "thresholdDir"}, {"/rrd", "/thr"}}},
  };
  return rows;
}

// Points at the static name strings of SubsystemNameSpec rather than copying them.
struct Pair {
  int64_t root;
  const std::string* subsystem;
  const std::string* type;
};

}  // namespace

void ReaderDb::SetUp() {
  typedef dbutils::daqconfig::SubsystemNameSpec S;
  db = std::make_unique<TestDatabase>();
  // The names tables are appended to the case's own list, so one loop creates all tables.
  _tables.push_back("NamedGlobalConfigurations");
  _tables.push_back("NamedSubsystemConfigurations");
  // Each name maps to a shipped definition file, for example "FEBEnableMasks" to
  // QuorDatabase/tables/DAQConfig/FEBEnableMasks.xml.
  for (const std::string& table : _tables) db->MakeShippedTable("QuorDatabase/tables/DAQConfig/" + table + ".xml");
  // The environment is set only after every table exists.
  env = std::make_unique<ScopedDbEnvironment>(db->name(), "Kovra", nullptr, "tester");

  const Texts globalColumns = {"id",         "name",       "dcmopmode",  "detectorname", "parentid",
                               "isobsolete", "ischanging", "iscomplete", "inserttime"};
  // Global 1 "base" is a root and global 2 "derived" names 1 as its parent; both rows are valid
  // and complete.
  db->Seed("namedglobalconfigurations", globalColumns,
           {{"1", "base", "normal", "Kovra", "NULL", "f", "f", "t", "2020-01-01 00:00:00"},
            {"2", "derived", "normal", "Kovra", "1", "f", "f", "t", "2020-01-01 00:00:00"}});
  // Each reader pair takes its root id from the Root enum, so root and child ids are fixed per
  // pair.
  const Pair pairs[] = {
      {kHardware, &S::DCM_SUBSYSTEM_NAME, &S::HARDWARE_CONFIG_TYPE},
      {kRun, &S::DCM_SUBSYSTEM_NAME, &S::RUN_CONFIG_TYPE},
      {kConnect, &S::DCM_SUBSYSTEM_NAME, &S::CONNECT_CONFIG_TYPE},
      {kDdt, &S::DDT_SUBSYSTEM_NAME, &S::CONNECT_CONFIG_TYPE},
      {kGt, &S::GT_SUBSYSTEM_NAME, &S::RUN_CONFIG_TYPE},
      {kDl, &S::DL_SUBSYSTEM_NAME, &S::RUN_CONFIG_TYPE},
      {kBnevb, &S::BNEVB_SUBSYSTEM_NAME, &S::RUN_CONFIG_TYPE},
      {kNdm, &S::DAQMONITOR_SUBSYSTEM_NAME, &S::RUN_CONFIG_TYPE},
  };
  for (const Pair& pair : pairs) {
    // Names take the subsystem-type form that SubsystemName in the header rebuilds, with "-root"
    // or "-child" added.
    const std::string name = *pair.subsystem + "-" + *pair.type;
    Subsystem(pair.root, kBaseGlobal, *pair.subsystem, *pair.type, "NULL", name + "-root");
    // For kHardware this gives root 100 owned by global 1, and child 101 owned by global 2 with
    // parent "100".
    Subsystem(pair.root + 1, kDerivedGlobal, *pair.subsystem, *pair.type, std::to_string(pair.root), name + "-child");
  }
  // Seeded after all names rows exist, each root under its own id; the cast turns the stored
  // int64_t back into a Root.
  for (const Pair& pair : pairs) SeedRoot(static_cast<Root>(pair.root), pair.root);
}

void ReaderDb::SeedRoot(Root root, int64_t asId, const Texts& except) const {
  // Lowercases each listed name before comparing, because _tables holds file names such as
  // "FEBEnableMasks" while rootRows uses lowercase table names.
  const auto holds = [](const Texts& tables, const std::string& table) {
    for (const std::string& t : tables)
      if (boost::algorithm::to_lower_copy(t) == table) return true;
    return false;
  };
  // Only rows of the given root are stored, under asId, and only when this fixture created their
  // table and the caller did not except it.
  for (const auto& entry : rootRows())
    if (entry.first == root && holds(_tables, entry.second.table) && !holds(except, entry.second.table))
      Row(entry.second.table, asId, entry.second.columns, entry.second.values);
}

ScopedTablePath::ScopedTablePath(const std::string& directory)
    : _workingDirectory(std::filesystem::current_path().string()) {
  std::filesystem::current_path(directory);
  const char* old = std::getenv("QUORDB_TABLE_PATH");
  if (old) _saved = std::make_unique<std::string>(old);
  // Prepends the directory to any existing value with a colon, giving "directory:old"; with no old
  // value the path is just the directory.
  setenv("QUORDB_TABLE_PATH", (directory + (old ? ":" + std::string(old) : "")).c_str(), 1);
  // Flushes cached definitions so lookups after the switch read through the new path.
  quordaq::CacheManager::getInstance().flushCaches();
}

ScopedTablePath::~ScopedTablePath() {
  std::error_code ignored;
  // The error_code overload keeps the destructor from throwing if the saved directory is gone.
  std::filesystem::current_path(_workingDirectory, ignored);
  // Restores the saved path, or removes the variable when none was set before.
  if (_saved)
    setenv("QUORDB_TABLE_PATH", _saved->c_str(), 1);
  else
    unsetenv("QUORDB_TABLE_PATH");
  // Flushes again so nothing loaded through the test directory outlives the scope.
  quordaq::CacheManager::getInstance().flushCaches();
}

void ReaderDb::Rows(const std::string& table, int64_t cfg, const Texts& columns, const std::vector<Texts>& rows) const {
  Texts allColumns = columns;
  // Prepends the owner column: for example, Row("febenablemasks", 100, {"dcmname", "mask"},
  // {"dcm-a", "5"}) seeds subsyscfgid 100, dcmname dcm-a and mask 5.
  allColumns.insert(allColumns.begin(), "subsyscfgid");
  std::vector<Texts> allRows;
  // Each row is taken by value, so the insert leaves the caller's rows unchanged.
  for (Texts row : rows) {
    row.insert(row.begin(), std::to_string(cfg));
    allRows.push_back(row);
  }
  db->Seed(table, allColumns, allRows);
}

void ReaderDb::Subsystem(int64_t id, int64_t globalId, const std::string& subsystem, const std::string& type,
                         const std::string& parent, const std::string& name) const {
  // The state is always valid (not obsolete, not changing, complete), with mode "normal", detector
  // "Kovra" and a fixed insert time.
  db->Seed("namedsubsystemconfigurations",
           {"id", "name", "dcmopmode", "detectorname", "subsystemname", "configtype", "globalcfgid", "parentid",
            "isobsolete", "ischanging", "iscomplete", "inserttime"},
           {{std::to_string(id), name, "normal", "Kovra", subsystem, type, std::to_string(globalId), parent, "f", "f",
             "t", "2020-01-01 00:00:00"}});
}

}  // namespace quortest
