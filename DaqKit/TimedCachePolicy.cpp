#include "DaqKit/TimedCachePolicy.h"

#include <cstdint>

namespace quordaq {

namespace {
// The time-out has always been minutes times 60 wrapped to 32 bits; the
// product is formed in 64 bits so that the wrap is a defined conversion.
time_t wrappedSeconds(int minutes) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(minutes) * 60));
}
}  // namespace

TimedCachePolicy::TimedCachePolicy(int timeoutInMinutes) : _timeoutInSeconds(wrappedSeconds(timeoutInMinutes)) {}

std::unique_ptr<CachePolicy> TimedCachePolicy::clone() const { return std::make_unique<TimedCachePolicy>(*this); }

void TimedCachePolicy::_markAsUpdated() { _lastUpdateTime = time(nullptr); }

bool TimedCachePolicy::_checkIfExpired() { return (time(nullptr) - _lastUpdateTime) >= _timeoutInSeconds; }

}  // namespace quordaq
