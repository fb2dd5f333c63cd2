#ifndef RAWRECORDS_VERSION1_RAWCONFIGURATIONBLOCK_H
#define RAWRECORDS_VERSION1_RAWCONFIGURATIONBLOCK_H

#include "RawRecords/version0/RawConfigurationBlock.h"

namespace rawrecords {
namespace version1 {

/// Version 1 of the configuration block: version 0's layout and operations,
/// with 1 in the header's version.
class RawConfigurationBlock : public version0::RawConfigurationBlock {
 public:
  ~RawConfigurationBlock();

 protected:
  explicit RawConfigurationBlock(version_t version);
  RawConfigurationBlock(const RawConfigurationBlock& other);
  RawConfigurationBlock& operator=(const RawConfigurationBlock& other) = default;
};

}  // namespace version1
}  // namespace rawrecords

#endif
