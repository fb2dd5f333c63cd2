/*
 * Holds one DCM's connection settings (send timeout, send attempts and socket buffer size) as
 * protected fields for derived classes. The public interface offers only validity and the primary
 * subsystem configuration id.
 */
#ifndef DBACCESS_DAQCONFIG_DCMCONNECTCONFIG_H
#define DBACCESS_DAQCONFIG_DCMCONNECTCONFIG_H

#include <cstdint>
#include <string>
#include <vector>

#include "DbAccess/DAQConfig/GlobalNameSpec.h"
#include "DbAccess/DAQConfig/SubsystemNameSpec.h"

namespace dbutils {
namespace daqconfig {

// The connection parameters of one DCM ("DCMApplication", "connections"),
// read in the constructor from one inheriting table. Derived classes read
// the values.
class DCMConnectConfig {
 public:
  // The four forms name the configuration by ancestry id list, subsystem name spec, global name
  // spec or global configuration id, and each form is paired with the DCM name.
  DCMConnectConfig(const std::vector<int64_t>& subsystemConfigIdList, const std::string& dcmName);
  DCMConnectConfig(const SubsystemNameSpec& nameSpec, const std::string& dcmName);
  DCMConnectConfig(const GlobalNameSpec& nameSpec, const std::string& dcmName);
  DCMConnectConfig(const int64_t& globalConfigId, const std::string& dcmName);
  virtual ~DCMConnectConfig() = default;

  virtual bool hasValidData() const { return _hasValidData; }
  int64_t getPrimarySubsystemConfigId() const { return _primarySubsystemConfigId; }

 protected:
  bool _hasValidData = false;
  // -1 is the starting value, held until a configuration id is assigned.
  int64_t _primarySubsystemConfigId = -1;
  int32_t _sendTimeoutInMilliSec = 0;
  int32_t _sendNumAttempt = 0;
  int32_t _sendSocketBufferSize = 0;

 private:
  template <typename Form>
  void _construct(const Form& form, const std::string& dcmName);
  bool _fetchAllData(const std::vector<int64_t>& subsystemConfigIdList, const std::string& dcmName);
};

}  // namespace daqconfig
}  // namespace dbutils

#endif
