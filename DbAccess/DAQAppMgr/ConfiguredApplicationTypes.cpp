/*
 * Keeps application types in a list that the constructor never fills, since it ignores all its
 * arguments. Only the protected _addApplicationType appends entries and sets the valid flag.
 * getTypeByName scans the list in order and returns the first type whose name matches.
 */
#include "DbAccess/DAQAppMgr/ConfiguredApplicationTypes.h"

namespace dbutils {
namespace daqappmgr {

ConfiguredApplicationTypes::ConfiguredApplicationTypes(const std::string& /*detectorName*/, int /*partitionNumber*/,
                                                       const bool& /*useDBData*/) {}

boost::shared_ptr<ApplicationType> ConfiguredApplicationTypes::getTypeByName(const std::string& name) const {
  if (!_hasValidData) return {};
  for (const auto& type : _typeList)
    if (type->getTypeName() == name) return type;
  return {};
}

void ConfiguredApplicationTypes::_addApplicationType(const boost::shared_ptr<ApplicationType>& typePtr) {
  if (!typePtr) return;
  _typeList.push_back(typePtr);
  _hasValidData = true;
}

}  // namespace daqappmgr
}  // namespace dbutils
