#ifndef DBACCESS_DAQCONFIG_INTERNAL_READERLOOKUP_H
#define DBACCESS_DAQCONFIG_INTERNAL_READERLOOKUP_H

#include <cstdint>
#include <string>
#include <vector>

#include "DbAccess/DAQConfig/GlobalNameSpec.h"
#include "DbAccess/DAQConfig/SubsystemNameSpec.h"

namespace dbutils {
namespace daqconfig {

// How a reader's constructor came by its ancestry.
enum class LookupOutcome {
  Found,            // the ancestry list is filled, the configuration first
  NoConfiguration,  // an empty list given, or no subsystem configuration found
  NoAncestry,       // form 3 only: the configuration was found, its ancestry not
};

// The four constructor forms of the configuration readers: each fills
// `ancestry` with the subsystem configuration of the reader's subsystem and
// configuration type and its parents, through the named-configuration
// engine with the default names tables. On any outcome but Found the list
// is left empty, never holding the ids gathered before a lookup failed.
class ReaderLookup {
 public:
  // Form 1: the list as given, unchecked.
  static LookupOutcome find(const std::vector<int64_t>& subsystemConfigIdList, const std::string& subsystemName,
                            const std::string& configType, std::vector<int64_t>& ancestry);
  // Form 2: the subsystem name and type are those of the name.
  static LookupOutcome find(const SubsystemNameSpec& nameSpec, const std::string& subsystemName,
                            const std::string& configType, std::vector<int64_t>& ancestry);
  // Form 3: the subsystem configuration of a named global configuration.
  static LookupOutcome find(const GlobalNameSpec& nameSpec, const std::string& subsystemName,
                            const std::string& configType, std::vector<int64_t>& ancestry);
  // Form 4: the subsystem configuration of a global configuration id.
  static LookupOutcome find(const int64_t& globalConfigId, const std::string& subsystemName,
                            const std::string& configType, std::vector<int64_t>& ancestry);

 private:
  ReaderLookup() = delete;
};

}  // namespace daqconfig
}  // namespace dbutils

#endif
