#ifndef DBACCESS_DAQAPPMGR_CONFIGUREDPROCESSLIST_H
#define DBACCESS_DAQAPPMGR_CONFIGUREDPROCESSLIST_H

#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "DbAccess/DAQAppMgr/ApplicationInstance.h"

namespace dbutils {
namespace daqappmgr {

// The DAQ applications configured now for a detector, read from the four
// application maps (BNEVB, control, data logger, DCM) in that order.
class ConfiguredProcessList {
 public:
  ConfiguredProcessList(const std::string& detectorName, int partitionNumber, const bool& useDBData);

  // True when every map was read without a failed load or a NULL and at
  // least one instance was added.
  bool hasValidData() const { return _hasValidData && _complete; }
  std::vector<std::string> getUniqueAppTypes() const { return _uniqueAppTypes; }
  std::vector<std::string> getUniqueHosts() const { return _uniqueHosts; }

  // Append (never clear) the matching instances in list order; false without data.
  bool getProcessListByType(const std::string& appType, std::vector<ApplicationInstance>& list) const;
  bool getProcessListByExcludedType(const std::vector<std::string>& appTypeList,
                                    std::vector<ApplicationInstance>& list) const;
  // A copy of the first instance of that type and name; null without data or match.
  boost::shared_ptr<ApplicationInstance> getProcess(const std::string& appType, const std::string& appName) const;

  // Equal validity and equal process lists, element by element.
  bool operator==(const ConfiguredProcessList& other) const;
  bool operator!=(const ConfiguredProcessList& other) const { return !(*this == other); }

 private:
  bool _fetchProcessData(const std::string& tableDefinitionFilename, const std::string& detectorName,
                         const std::string& inputAppType);
  void _addApplicationInstance(const ApplicationInstance& instance);

  bool _hasValidData = false;
  bool _complete = false;  // every map fetched
  std::vector<std::string> _uniqueAppTypes;
  std::vector<std::string> _uniqueHosts;
  std::vector<ApplicationInstance> _fullProcessList;
};

}  // namespace daqappmgr
}  // namespace dbutils

#endif
