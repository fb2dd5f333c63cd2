#ifndef RAWRECORDS_VERSION1_RAWCONFIGURATIONHEADER_H
#define RAWRECORDS_VERSION1_RAWCONFIGURATIONHEADER_H

#include "RawRecords/version0/RawConfigurationHeader.h"

namespace rawrecords {
namespace version1 {

/// Version 1 of the configuration block header: version 0's layout and
/// operations, with 1 in ConfigurationHeaderVersion.
class RawConfigurationHeader : public version0::RawConfigurationHeader {
 public:
  ~RawConfigurationHeader();

 protected:
  explicit RawConfigurationHeader(version_t version);
  RawConfigurationHeader(const RawConfigurationHeader& other);
  RawConfigurationHeader& operator=(const RawConfigurationHeader& other) = default;
};

}  // namespace version1
}  // namespace rawrecords

#endif
