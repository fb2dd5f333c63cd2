/*
 * Describes one kind of DAQ application: its type name and executables, its start and stop
 * commands each with a remote-shell variant, and two flags about status requests and the process
 * string. Only the four commands can change after construction; the name, executables and flags
 * stay as built. ApplicationInstance holds a shared pointer to one of these.
 */
#ifndef DBACCESS_DAQAPPMGR_APPLICATIONTYPE_H
#define DBACCESS_DAQAPPMGR_APPLICATIONTYPE_H

#include <string>
#include <vector>

namespace dbutils {
namespace daqappmgr {

// A kind of DAQ application: its executables and its start and stop commands.
class ApplicationType {
 public:
  static const std::string BNEVB_APPTYPE;   // "Buffer Node EVB"
  static const std::string DL_APPTYPE;      // "Data Logger"
  static const std::string DCMAPP_APPTYPE;  // "DCM Application"
  static const std::string GT_APPTYPE;      // "Global Trigger"

  ApplicationType(const std::string& typeName, const std::vector<std::string>& exeNameList,
                  const std::string& startCommand, const std::string& rshCommandForStart,
                  const std::string& stopCommand, const std::string& rshCommandForStop,
                  const bool& supportsStatusRequest, const bool& hasAppNameInProcessString);

  std::string getTypeName() const { return _typeName; }
  // Returns a copy of the list, so changes to the result do not reach the type.
  std::vector<std::string> getExeNameList() const { return _exeNameList; }
  std::string getStartCommand() const { return _startCommand; }
  std::string getRshCommandForStart() const { return _rshCommandForStart; }
  std::string getStopCommand() const { return _stopCommand; }
  std::string getRshCommandForStop() const { return _rshCommandForStop; }
  bool supportsStatusRequest() const { return _supportsStatusRequest; }
  bool hasAppNameInProcessString() const { return _hasAppNameInProcessString; }

  // Changing a command also changes how this type compares, since equality and ordering read all
  // four commands.
  void setStartCommand(const std::string& command) { _startCommand = command; }
  void setRshCommandForStart(const std::string& command) { _rshCommandForStart = command; }
  void setStopCommand(const std::string& command) { _stopCommand = command; }
  void setRshCommandForStop(const std::string& command) { _rshCommandForStop = command; }

  // True only when all eight fields match.
  bool operator==(const ApplicationType& other) const;
  bool operator!=(const ApplicationType& other) const { return !(*this == other); }
  // By type name, executable list (shorter first), the four commands, then the flags.
  bool operator<(const ApplicationType& other) const;

 private:
  std::string _typeName;
  std::vector<std::string> _exeNameList;
  std::string _startCommand;
  std::string _rshCommandForStart;
  std::string _stopCommand;
  std::string _rshCommandForStop;
  // Set at construction, with no setter afterwards.
  bool _supportsStatusRequest;
  bool _hasAppNameInProcessString;
};

}  // namespace daqappmgr
}  // namespace dbutils

#endif
