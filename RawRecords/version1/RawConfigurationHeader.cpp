/*
 * Version 1 of the configuration header only forwards its version and copy constructors to version
 * 0; the destructor does nothing extra.
 */
#include "RawRecords/version1/RawConfigurationHeader.h"

namespace rawrecords {
namespace version1 {

RawConfigurationHeader::RawConfigurationHeader(version_t version) : version0::RawConfigurationHeader(version) {}

RawConfigurationHeader::RawConfigurationHeader(const RawConfigurationHeader& other)
    : version0::RawConfigurationHeader(other) {}

RawConfigurationHeader::~RawConfigurationHeader() {}

}  // namespace version1
}  // namespace rawrecords
