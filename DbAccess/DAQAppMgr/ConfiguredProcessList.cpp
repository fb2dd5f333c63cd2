/*
 * Builds a detector's DAQ application instances by reading each application map table in turn,
 * keeping only rows whose validity window covers the current time. Each row becomes an
 * ApplicationInstance. Its parameter set holds every non-infrastructure column under its
 * lower-case name, and its type comes from the row's apptype column or else from the map's
 * default. _addApplicationInstance keeps the full list plus first-seen lists of distinct types and
 * hosts. The queries answer only when construction got through every map; a failed load or a NULL
 * value stops reading, keeps the earlier instances and leaves the list invalid.
 */
#include "DbAccess/DAQAppMgr/ConfiguredProcessList.h"

#include <algorithm>

#include <boost/algorithm/string/case_conv.hpp>

#include "DaqKit/EnvVarCache.h"
#include "DbAccess/DAQConfig/DBColumnUtils.h"
#include "QuorDatabase/Table.h"
#include "QuorDatabase/Util.h"

namespace dbutils {
namespace daqappmgr {

namespace {

// Passed as the monitor argument of every instance built from a row, whatever the map.
const int32_t kMonitorMSec = 10000;

// The application maps in reading order, each with the type name of rows
// that have no "apptype" column.
struct MapRow {
  const char* definition;
  const std::string* defaultType;
};
// Default-constructed name used as the type of control rows that have no apptype column.
const std::string kNoType;
// This order sets the order of _fullProcessList and of the unique type and host lists, and a
// failure in one map skips every map after it.
const MapRow kMaps[] = {
    {"QuorDatabase/tables/DAQAppMgr/BNEVBApplicationMap.xml", &ApplicationType::BNEVB_APPTYPE},
    {"QuorDatabase/tables/DAQAppMgr/ControlApplicationMap.xml", &kNoType},
    {"QuorDatabase/tables/DAQAppMgr/DataLoggerApplicationMap.xml", &ApplicationType::DL_APPTYPE},
    {"QuorDatabase/tables/DAQAppMgr/DCMApplicationMap.xml", &ApplicationType::DCMAPP_APPTYPE},
};

// Any 't', 'T' or '1' anywhere enables: "TRUE" finds 'T' at 0 and is true, while "yes", "no" and
// "false" contain none of them and are false.
bool enabledText(const std::string& text) { return text.find_first_of("tT1") != std::string::npos; }

// Linear search that keeps only the first occurrence, so the order follows first appearance.
void appendUnique(std::vector<std::string>& list, const std::string& name) {
  if (std::find(list.begin(), list.end(), name) == list.end()) list.push_back(name);
}

}  // namespace

ConfiguredProcessList::ConfiguredProcessList(const std::string& detectorName, int /*partitionNumber*/,
                                             const bool& useDBData) {
  // Without DB data _complete stays false, so hasValidData is false and every query returns false
  // or null.
  if (!useDBData) return;
  // Stops at the first map whose fetch fails; instances added from earlier maps stay, but
  // _complete remains false.
  for (const MapRow& map : kMaps)
    if (!_fetchProcessData(map.definition, detectorName, *map.defaultType)) return;
  _complete = true;
}

bool ConfiguredProcessList::_fetchProcessData(const std::string& tableDefinitionFilename,
                                              const std::string& detectorName, const std::string& inputAppType) {
  quordaq::EnvVarCache& env = quordaq::EnvVarCache::getInstance();
  quor::database::Table table(tableDefinitionFilename);
  table.SetDetector(env.getEnvVar("QUORDAQ_ENVIRONMENT"));
  const std::string user = env.getEnvVar("CFGMGR_DB_USER");
  // The table's user is changed only when CFGMGR_DB_USER is set and non-empty.
  if (!user.empty()) table.SetUser(user);
  table.Clear();

  // The rows valid at this moment.
  const std::string now = quor::database::Util::GetCurrentTimeAsString();
  // Three ranges together: the detector must match, tstart must lie between the far past and now,
  // and tstop between now and the far future, so a row that has not started or has already stopped
  // is skipped.
  table.SetValidityRange("detectorName", detectorName);
  table.SetValidityRange("tstart", quor::database::Util::GetFarPastTimeAsString(), now);
  table.SetValidityRange("tstop", now, quor::database::Util::GetFarFutureTimeAsString());
  // A failed load, such as for a dropped table, ends this map and everything after it.
  if (!table.LoadFromDB()) return false;

  const std::vector<std::string> columnNames = table.GetColNames();
  for (int r = 0; r < table.NRow(); ++r) {
    quor::database::Row& row = *table.GetRow(r);
    // typeName keeps the map's default unless the row has an apptype column.
    std::string appName, typeName = inputAppType, hostName;
    bool enabled = false;  // a map without "enabled" enables nothing
    boost::shared_ptr<SimpleParameterSet> params(new SimpleParameterSet());
    for (size_t c = 0; c < columnNames.size(); ++c) {
      // Names are lowered before matching, so a column stored as "AppName" still sets appName.
      const std::string name = boost::algorithm::to_lower_copy(columnNames[c]);
      if (daqconfig::DBColumnUtils::isInfrastructureColumn(name)) continue;
      std::string value;
      // Returning here leaves the instances of earlier rows in the list but skips the rest of this
      // map and all later maps.
      if (!row.Col(static_cast<int>(c)).Get(value)) return false;  // NULL ends the fetch
      if (name == "appname")
        appName = value;
      else if (name == "apptype")
        typeName = value;
      else if (name == "host")
        hostName = value;
      else if (name == "enabled")
        enabled = enabledText(value);
      // Recognised columns are stored too, so appname, host and enabled also appear in the
      // parameter set.
      params->put(name, value);
    }
    // Type and host pointers are left empty; only the names are kept.
    ApplicationInstance instance(appName, typeName, hostName, {}, {}, enabled, kMonitorMSec);
    instance.setParameterSet(params);
    _addApplicationInstance(instance);
  }
  return true;
}

void ConfiguredProcessList::_addApplicationInstance(const ApplicationInstance& instance) {
  // This flag alone does not make the list valid; hasValidData also needs _complete.
  _hasValidData = true;
  _fullProcessList.push_back(instance);
  appendUnique(_uniqueAppTypes, instance.getTypeName());
  appendUnique(_uniqueHosts, instance.getHostName());
}

bool ConfiguredProcessList::getProcessListByType(const std::string& appType,
                                                 std::vector<ApplicationInstance>& list) const {
  if (!hasValidData()) return false;
  for (const ApplicationInstance& instance : _fullProcessList)
    if (instance.getTypeName() == appType) list.push_back(instance);
  return true;
}

bool ConfiguredProcessList::getProcessListByExcludedType(const std::vector<std::string>& appTypeList,
                                                         std::vector<ApplicationInstance>& list) const {
  if (!hasValidData()) return false;
  // Each instance is checked against the whole exclusion list, so an empty exclusion list returns
  // every instance.
  for (const ApplicationInstance& instance : _fullProcessList)
    if (std::find(appTypeList.begin(), appTypeList.end(), instance.getTypeName()) == appTypeList.end())
      list.push_back(instance);
  return true;
}

boost::shared_ptr<ApplicationInstance> ConfiguredProcessList::getProcess(const std::string& appType,
                                                                         const std::string& appName) const {
  if (!hasValidData()) return {};
  for (const ApplicationInstance& instance : _fullProcessList)
    if (instance.getTypeName() == appType && instance.getAppName() == appName)
      return boost::shared_ptr<ApplicationInstance>(new ApplicationInstance(instance));
  return {};
}

bool ConfiguredProcessList::operator==(const ConfiguredProcessList& other) const {
  // The unique type and host lists are not compared; they are derived only from _fullProcessList,
  // and two invalid lists with different partial contents still compare unequal.
  return hasValidData() == other.hasValidData() && _fullProcessList == other._fullProcessList;
}

}  // namespace daqappmgr
}  // namespace dbutils
