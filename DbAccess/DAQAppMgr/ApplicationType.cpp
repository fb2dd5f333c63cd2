/*
 * Defines the names of four built-in application types and compares application types. Equality
 * needs all eight fields to match. Ordering goes by type name, then executable list length, then
 * the lists element by element, the four commands and the two flags. It agrees with equality: two
 * types are equal exactly when neither orders first.
 */
#include "DbAccess/DAQAppMgr/ApplicationType.h"

#include <tuple>

namespace dbutils {
namespace daqappmgr {

const std::string ApplicationType::BNEVB_APPTYPE = "Buffer Node EVB";
const std::string ApplicationType::DL_APPTYPE = "Data Logger";
const std::string ApplicationType::DCMAPP_APPTYPE = "DCM Application";
const std::string ApplicationType::GT_APPTYPE = "Global Trigger";

ApplicationType::ApplicationType(const std::string& typeName, const std::vector<std::string>& exeNameList,
                                 const std::string& startCommand, const std::string& rshCommandForStart,
                                 const std::string& stopCommand, const std::string& rshCommandForStop,
                                 const bool& supportsStatusRequest, const bool& hasAppNameInProcessString)
    : _typeName(typeName),
      _exeNameList(exeNameList),
      _startCommand(startCommand),
      _rshCommandForStart(rshCommandForStart),
      _stopCommand(stopCommand),
      _rshCommandForStop(rshCommandForStop),
      _supportsStatusRequest(supportsStatusRequest),
      _hasAppNameInProcessString(hasAppNameInProcessString) {}

// The field order inside the tie changes only which field is compared first, not the result.
bool ApplicationType::operator==(const ApplicationType& other) const {
  return std::tie(_supportsStatusRequest, _hasAppNameInProcessString, _exeNameList, _typeName, _startCommand,
                  _rshCommandForStart, _stopCommand, _rshCommandForStop) ==
         std::tie(other._supportsStatusRequest, other._hasAppNameInProcessString, other._exeNameList, other._typeName,
                  other._startCommand, other._rshCommandForStart, other._stopCommand, other._rshCommandForStop);
}

bool ApplicationType::operator<(const ApplicationType& other) const {
  // Example with equal names and lists {"a", "b"} and {"z"}: the sizes are 2 and 1, so {"z"}
  // orders first even though "a" < "z".
  if (_typeName != other._typeName) return _typeName < other._typeName;
  // A shorter executable list orders first; lists of one length element by element.
  if (_exeNameList.size() != other._exeNameList.size()) return _exeNameList.size() < other._exeNameList.size();
  // The sizes are equal here, so the lists compare element by element. For the flags, false orders
  // before true.
  return std::tie(_exeNameList, _startCommand, _rshCommandForStart, _stopCommand, _rshCommandForStop,
                  _supportsStatusRequest, _hasAppNameInProcessString) <
         std::tie(other._exeNameList, other._startCommand, other._rshCommandForStart, other._stopCommand,
                  other._rshCommandForStop, other._supportsStatusRequest, other._hasAppNameInProcessString);
}

}  // namespace daqappmgr
}  // namespace dbutils
