#ifndef DBACCESS_DAQAPPMGR_CONFIGUREDAPPLICATIONTYPES_H
#define DBACCESS_DAQAPPMGR_CONFIGUREDAPPLICATIONTYPES_H

#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "DbAccess/DAQAppMgr/ApplicationType.h"

namespace dbutils {
namespace daqappmgr {

// The application types of a detector. Nothing is loaded: a new list has no data.
class ConfiguredApplicationTypes {
 public:
  ConfiguredApplicationTypes(const std::string& detectorName, int partitionNumber, const bool& useDBData);

  bool hasValidData() const { return _hasValidData; }
  // The first type of that name; null without data or when none matches.
  boost::shared_ptr<ApplicationType> getTypeByName(const std::string& name) const;

 protected:
  // Ignores a null pointer; otherwise appends it and marks the list valid.
  void _addApplicationType(const boost::shared_ptr<ApplicationType>& typePtr);

 private:
  bool _hasValidData = false;
  std::vector<boost::shared_ptr<ApplicationType>> _typeList;
};

}  // namespace daqappmgr
}  // namespace dbutils

#endif
