#ifndef RAWRECORDS_VERSION2_RAWTRIGGER_H
#define RAWRECORDS_VERSION2_RAWTRIGGER_H

#include "RawRecords/version1/RawTrigger.h"

namespace rawrecords {
namespace version2 {

/// Version 2 of the trigger record: the words and operations of version 0.
class RawTrigger : public version1::RawTrigger {
 public:
  ~RawTrigger() {}

 protected:
  explicit RawTrigger(version_t version) : version1::RawTrigger(version) {}
  RawTrigger(const RawTrigger& other) = default;
  RawTrigger& operator=(const RawTrigger& other) = default;
};

}  // namespace version2
}  // namespace rawrecords

#endif
