#ifndef RAWRECORDS_VERSION1_RAWTRIGGER_H
#define RAWRECORDS_VERSION1_RAWTRIGGER_H

#include "RawRecords/version0/RawTrigger.h"

namespace rawrecords {
namespace version1 {

/// Version 1 of the trigger record: the words and operations of version 0.
class RawTrigger : public version0::RawTrigger {
 public:
  ~RawTrigger() {}

 protected:
  explicit RawTrigger(version_t version) : version0::RawTrigger(version) {}
  RawTrigger(const RawTrigger& other) = default;
  RawTrigger& operator=(const RawTrigger& other) = default;
};

}  // namespace version1
}  // namespace rawrecords

#endif
