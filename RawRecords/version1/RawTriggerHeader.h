#ifndef RAWRECORDS_VERSION1_RAWTRIGGERHEADER_H
#define RAWRECORDS_VERSION1_RAWTRIGGERHEADER_H

#include "RawRecords/version0/RawTriggerHeader.h"

namespace rawrecords {
namespace version1 {

/// Version 1 of the trigger header: the words and operations of version 0.
class RawTriggerHeader : public version0::RawTriggerHeader {
 public:
  ~RawTriggerHeader() {}

 protected:
  explicit RawTriggerHeader(version_t version) : version0::RawTriggerHeader(version) {}
  RawTriggerHeader(const RawTriggerHeader& other) = default;
  RawTriggerHeader& operator=(const RawTriggerHeader& other) = default;
};

}  // namespace version1
}  // namespace rawrecords

#endif
