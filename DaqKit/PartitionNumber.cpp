/*
 * A singleton built on first use, holding the partition number in an atomic so set() and get() may
 * come from any thread; INT_MAX means unset.
 */
#include "DaqKit/PartitionNumber.h"

#include <climits>

namespace quordaq {

PartitionNumber::PartitionNumber() : _value(INT_MAX) {}

PartitionNumber& PartitionNumber::instance() {
  static PartitionNumber partition;
  return partition;
}

void PartitionNumber::set(int32_t value) { _value = value; }

int32_t PartitionNumber::get() const { return _value; }

}  // namespace quordaq
