/*
 * Builds the configuration block on the version-1 layout. A constructor either owns a reserved
 * buffer that holds an empty block or views caller memory through copy(buffer). Copies finish with
 * lastOperationsInDeepCopy, which re-points each copy's own views. setFunctionPointers binds one
 * version-0 slot row for both versions, with this class's printStandard in the print slot.
 * printStandard walks the systems through a second view over the same words.
 */
#include "RawRecords/RawConfigurationBlock.h"

#include <string>

namespace rawrecords {

namespace {
typedef version0::RawConfigurationBlock Layout0;
}  // namespace

RawConfigurationBlock::RawConfigurationBlock(version_t version) : version1::RawConfigurationBlock(version) {
  // Only capacity is reserved here; the record's size comes from the init that
  // defaultConstructorFloatingSize runs after re-pointing.
  reserveInternalBuffer(configurationblock::ConfigurationBlockMaximumSize);
  defaultConstructorFloatingSize();
}

RawConfigurationBlock::RawConfigurationBlock(const void* buffer, version_t version)
    : version1::RawConfigurationBlock(version) {
  copy(buffer);
}

RawConfigurationBlock::RawConfigurationBlock(const RawConfigurationBlock& other)
    : version1::RawConfigurationBlock(other) {
  lastOperationsInDeepCopy(other);
}

RawConfigurationBlock& RawConfigurationBlock::operator=(const RawConfigurationBlock& other) {
  // Self-assignment returns at once, so neither the base copy nor the re-pointing runs against the
  // block's own state.
  if (this == &other) return *this;
  version1::RawConfigurationBlock::operator=(other);
  lastOperationsInDeepCopy(other);
  return *this;
}

RawConfigurationBlock::~RawConfigurationBlock() {}

void RawConfigurationBlock::init() {
  // The call goes through the init slot that setFunctionPointers bound, so the version's own init
  // runs.
  const InitSlot slot = _function_init;
  (this->*slot)();
}

version_t RawConfigurationBlock::figureOutTheVersionStatic(const void* buffer) {
  // The block starts with its header, so the header's version field, read at the same address, is
  // the block's version.
  return RawConfigurationHeader::figureOutTheVersionStatic(buffer);
}

version_t RawConfigurationBlock::figureOutTheVersion(const void* buffer) const {
  return figureOutTheVersionStatic(buffer);
}

bool RawConfigurationBlock::setFunctionPointers() {
  // Version 1 differs from version 0 only in the header's version number.
  static const BaseSlots kVersion0 = {
      slot_cast<RawDAQData>(&Layout0::init), slot_cast<RawDAQData>(&Layout0::sizeofdataStandard),
      slot_cast<RawDAQData>(&RawConfigurationBlock::printStandard), slot_cast<RawDAQData>(&Layout0::readDataStandard),
      slot_cast<RawDAQData>(&Layout0::setBufferSourceStandard)};
  // The table is indexed by version and both rows are the same. The static_assert fails the build
  // if the latest version number changes without a new row.
  static const BaseSlots kOps[] = {kVersion0, kVersion0};
  static_assert(sizeof(kOps) / sizeof(kOps[0]) == configurationblock::RAWCONFIGURATIONBLOCK_LATEST_VERSION + 1,
                "one row per configuration block version");
  // Slots whose row entry is null keep what the constructor set.
  bindBaseSlots(RAWRECORDS_VERSION_ROW(kOps));
  setVersions();
  return true;
}

void RawConfigurationBlock::printStandard(std::ostream& out) const {
  // The size shown is whatever sizeofdata reports, even when the words behind it are not all held.
  out << "----------ConfigurationBlock" << std::string(40, '-') << "size=" << sizeofdata();
  _header->print(out);
  const uint32_t systems = getSystemNumber();
  out << "\nNumber of systems = " << systems << "\n";
  // Words the record does not hold (a size set by hand) are neither walked nor read.
  if (wordsInBlock() < sizeofdata()) {
    out << "Configuration Block is not closed\n";
    return;
  }
  // A view of its own walks the systems, so this block's floating view stays put.
  const RawConfigurationBlock walker(_Buffer, _version);
  // The walk stops at the first system it cannot place, so a damaged count never reads past the
  // block.
  for (uint32_t i = 0; i < systems; ++i) {
    if (!walker.setFloatingSystemID(i)) break;
    walker.getSystemIDConst()->print(out);
  }
  // The tail is printed only when the walker finds the block closed.
  if (walker.isClosed())
    walker.getTailConst()->print(out);
  else
    out << "Configuration Block is not closed\n";
}

}  // namespace rawrecords
