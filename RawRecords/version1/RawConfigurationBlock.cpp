/*
 * Version 1 adds nothing to the configuration block: both constructors forward to the version-0
 * base, and the destructor is empty.
 */
#include "RawRecords/version1/RawConfigurationBlock.h"

namespace rawrecords {
namespace version1 {

RawConfigurationBlock::RawConfigurationBlock(version_t version) : version0::RawConfigurationBlock(version) {}

RawConfigurationBlock::RawConfigurationBlock(const RawConfigurationBlock& other)
    : version0::RawConfigurationBlock(other) {}

RawConfigurationBlock::~RawConfigurationBlock() {}

}  // namespace version1
}  // namespace rawrecords
