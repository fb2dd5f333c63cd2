#ifndef DBACCESS_DAQAPPMGR_CONFIGUREDHOSTS_H
#define DBACCESS_DAQAPPMGR_CONFIGUREDHOSTS_H

#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "DbAccess/DAQAppMgr/Host.h"

namespace dbutils {
namespace daqappmgr {

// The hosts of a detector. Nothing is loaded: a new list has no data.
class ConfiguredHosts {
 public:
  ConfiguredHosts(const std::string& detectorName, int partitionNumber, const bool& useDBData);

  bool hasValidData() const { return _hasValidData; }
  // The first host of that name; null without data or when none matches.
  boost::shared_ptr<Host> getHostByName(const std::string& name) const;

 protected:
  // Ignores a null pointer; otherwise appends it and marks the list valid.
  void _addHost(const boost::shared_ptr<Host>& hostPtr);

 private:
  bool _hasValidData = false;
  std::vector<boost::shared_ptr<Host>> _hostList;
};

}  // namespace daqappmgr
}  // namespace dbutils

#endif
