/*
 * flush() empties the data under the mutex; _reloadIfNeeded() refills an empty or expired cache
 * and tells the policy it was updated.
 */
#include "DaqKit/Cache.h"

namespace quordaq {

Cache::Cache(const CachePolicy& policy) : _policy(policy.clone()) {}

Cache::~Cache() = default;

void Cache::flush() {
  std::lock_guard<std::mutex> lock(_cacheMutex);
  _clearCachedData();
  _cacheIsEmpty = true;
}

void Cache::_reloadIfNeeded() {
  if (!_cacheIsEmpty && !_policy->isExpired()) return;
  _clearCachedData();
  _loadDataIntoCache();
  _cacheIsEmpty = false;
  _policy->cacheUpdated();
}

}  // namespace quordaq
