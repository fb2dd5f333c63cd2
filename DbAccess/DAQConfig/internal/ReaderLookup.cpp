/*
 * Implements the four reader lookups through the named-configuration engine. Every form ends in
 * settle, which keeps the list only on success with at least one id and otherwise clears it.
 */
#include "DbAccess/DAQConfig/internal/ReaderLookup.h"

#include "DbAccess/DAQConfig/IDSpec.h"
#include "DbAccess/DAQConfig/NamedConfigUtils.h"

namespace dbutils {
namespace daqconfig {

namespace {

// Found needs both a true result and a non-empty list. An engine call that reports success but
// returns no ids still gives the failure outcome, with the list cleared.
LookupOutcome settle(bool found, LookupOutcome failure, std::vector<int64_t>& ancestry) {
  if (found && !ancestry.empty()) return LookupOutcome::Found;
  ancestry.clear();
  return failure;
}

}  // namespace

LookupOutcome ReaderLookup::find(const std::vector<int64_t>& subsystemConfigIdList, const std::string&,
                                 const std::string&, std::vector<int64_t>& ancestry) {
  // The given list is copied unchecked. Only emptiness is tested, and an empty list gives
  // NoConfiguration.
  ancestry = subsystemConfigIdList;
  return settle(true, LookupOutcome::NoConfiguration, ancestry);
}

// The subsystem and type arguments are ignored here; the engine takes them from nameSpec.
LookupOutcome ReaderLookup::find(const SubsystemNameSpec& nameSpec, const std::string&, const std::string&,
                                 std::vector<int64_t>& ancestry) {
  // The list is cleared first so the engine starts from an empty list.
  ancestry.clear();
  const bool found = NamedConfigUtils::getSubsystemConfigIdAncestry(
      nameSpec, ancestry, NamedConfigUtils::DEFAULT_SUBSYSTEM_NAMES_TABLE_FILE);
  return settle(found, LookupOutcome::NoConfiguration, ancestry);
}

LookupOutcome ReaderLookup::find(const GlobalNameSpec& nameSpec, const std::string& subsystemName,
                                 const std::string& configType, std::vector<int64_t>& ancestry) {
  ancestry.clear();
  // The id is read only after the global-name lookup succeeds.
  int64_t subsystemConfigId = 0;
  if (!NamedConfigUtils::getSubsystemConfigIdFromGlobalName(nameSpec, subsystemName, configType, subsystemConfigId,
                                                            NamedConfigUtils::DEFAULT_GLOBAL_NAMES_TABLE_FILE,
                                                            NamedConfigUtils::DEFAULT_SUBSYSTEM_NAMES_TABLE_FILE))
    return LookupOutcome::NoConfiguration;
  // The id is tagged as a DAQ subsystem id. A miss at this point means the configuration exists
  // but its ancestry does not, which gives NoAncestry instead of NoConfiguration.
  const bool found = NamedConfigUtils::getConfigIdAncestry(IDSpec(subsystemConfigId, IDSpec::SUBSYSTEM, IDSpec::DAQ),
                                                           ancestry, NamedConfigUtils::DEFAULT_GLOBAL_NAMES_TABLE_FILE);
  return settle(found, LookupOutcome::NoAncestry, ancestry);
}

LookupOutcome ReaderLookup::find(const int64_t& globalConfigId, const std::string& subsystemName,
                                 const std::string& configType, std::vector<int64_t>& ancestry) {
  ancestry.clear();
  // Global id to subsystem id to ancestry happens in one engine call, so either kind of miss shows
  // as NoConfiguration.
  const bool found = NamedConfigUtils::getSubsystemConfigIdAncestryFromGlobalId(
      IDSpec(globalConfigId, IDSpec::GLOBAL, IDSpec::DAQ), subsystemName, configType, ancestry,
      NamedConfigUtils::DEFAULT_GLOBAL_NAMES_TABLE_FILE, NamedConfigUtils::DEFAULT_SUBSYSTEM_NAMES_TABLE_FILE);
  return settle(found, LookupOutcome::NoConfiguration, ancestry);
}

}  // namespace daqconfig
}  // namespace dbutils
