#ifndef DAQKIT_PARTITIONNUMBER_H
#define DAQKIT_PARTITIONNUMBER_H

#include <atomic>
#include <cstdint>

namespace quordaq {

// The process-wide DAQ partition number; INT_MAX until one is set.
class PartitionNumber {
 public:
  static PartitionNumber& instance();
  void set(int32_t value);
  int32_t get() const;

  PartitionNumber(const PartitionNumber&) = delete;
  PartitionNumber& operator=(const PartitionNumber&) = delete;

 private:
  PartitionNumber();
  std::atomic<int32_t> _value;
};

}  // namespace quordaq

#endif
