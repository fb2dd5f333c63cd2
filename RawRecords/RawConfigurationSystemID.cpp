/*
 * Constructs one configuration-system record, either in its own reserved buffer or as a view of
 * caller memory. It learns the version from the record's version field. setFunctionPointers binds
 * the single version-0 row and then settles the version of the embedded name. Copy construction
 * and assignment finish with lastOperationsInDeepCopy, so the copy's name view follows its own
 * words or the same caller memory.
 */
#include "RawRecords/RawConfigurationSystemID.h"

namespace rawrecords {

namespace {
typedef version0::RawConfigurationSystemID Layout0;
}  // namespace

RawConfigurationSystemID::RawConfigurationSystemID(version_t version) : version0::RawConfigurationSystemID(version) {
  reserveInternalBuffer(version0::rawconfsysid::PREDEFINED_SIZE);
  // Floating size: the record is re-pointed without zeroing, then init writes the empty record.
  defaultConstructorFloatingSize();
}

RawConfigurationSystemID::RawConfigurationSystemID(const void* buffer, version_t version)
    : version0::RawConfigurationSystemID(version) {
  copy(buffer);
}

RawConfigurationSystemID::RawConfigurationSystemID(const RawConfigurationSystemID& other)
    : version0::RawConfigurationSystemID(other) {
  lastOperationsInDeepCopy(other);
}

RawConfigurationSystemID& RawConfigurationSystemID::operator=(const RawConfigurationSystemID& other) {
  // Self-assignment returns early, so the base copy and re-pointing never run against the record's
  // own state.
  if (this == &other) return *this;
  version0::RawConfigurationSystemID::operator=(other);
  // This runs after the base copy, which has left _Buffer null; re-pointing here restores the
  // buffer and the name view.
  lastOperationsInDeepCopy(other);
  return *this;
}

RawConfigurationSystemID::~RawConfigurationSystemID() {}

void RawConfigurationSystemID::init() {
  const InitSlot slot = _function_init;
  (this->*slot)();
}

version_t RawConfigurationSystemID::figureOutTheVersionStatic(const void* buffer) {
  // Static, so the version can be read from caller words before a record exists.
  return static_cast<version_t>(readField(buffer, version0::rawconfsysid::FIELD_Version));
}

version_t RawConfigurationSystemID::figureOutTheVersion(const void* buffer) const {
  return figureOutTheVersionStatic(buffer);
}

bool RawConfigurationSystemID::setFunctionPointers() {
  // A single version-0 row with the standard read and re-point forms, which take the embedded name
  // into account.
  static const BaseSlots kOps[] = {
      {slot_cast<RawDAQData>(&Layout0::init), slot_cast<RawDAQData>(&Layout0::sizeofdataStandard),
       slot_cast<RawDAQData>(&Layout0::printStandard), slot_cast<RawDAQData>(&Layout0::readDataStandard),
       slot_cast<RawDAQData>(&Layout0::setBufferSourceStandard)}};
  static_assert(sizeof(kOps) / sizeof(kOps[0]) == rawconfsysid::RAWCONFIGURATIONSYSTEMID_LATEST_VERSION + 1,
                "one row per configuration system record version");
  bindBaseSlots(RAWRECORDS_VERSION_ROW(kOps));
  // The name's version is settled after the slots are bound.
  setConfigurationNameVersion();
  return true;
}

}  // namespace rawrecords
