#ifndef DAQKIT_TIMEDCACHEPOLICY_H
#define DAQKIT_TIMEDCACHEPOLICY_H

#include <ctime>

#include "DaqKit/CachePolicy.h"

namespace quordaq {

// Expires a fixed number of minutes after the last update; a policy that was
// never updated counts as expired.
class TimedCachePolicy : public CachePolicy {
 public:
  explicit TimedCachePolicy(int timeoutInMinutes);

  std::unique_ptr<CachePolicy> clone() const override;

 protected:
  void _markAsUpdated() override;
  bool _checkIfExpired() override;

  time_t _timeoutInSeconds;
  time_t _lastUpdateTime = 0;
};

}  // namespace quordaq

#endif
