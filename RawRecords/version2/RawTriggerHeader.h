#ifndef RAWRECORDS_VERSION2_RAWTRIGGERHEADER_H
#define RAWRECORDS_VERSION2_RAWTRIGGERHEADER_H

#include "RawRecords/version1/RawTriggerHeader.h"

namespace rawrecords {
namespace version2 {

/// Version 2 of the trigger header: the words and operations of version 0.
class RawTriggerHeader : public version1::RawTriggerHeader {
 public:
  ~RawTriggerHeader() {}

 protected:
  explicit RawTriggerHeader(version_t version) : version1::RawTriggerHeader(version) {}
  RawTriggerHeader(const RawTriggerHeader& other) = default;
  RawTriggerHeader& operator=(const RawTriggerHeader& other) = default;
};

}  // namespace version2
}  // namespace rawrecords

#endif
