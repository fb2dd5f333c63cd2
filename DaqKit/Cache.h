#ifndef DAQKIT_CACHE_H
#define DAQKIT_CACHE_H

#include <memory>
#include <mutex>

#include "DaqKit/CachePolicy.h"

namespace quordaq {

// Base of every cache: an expiry policy of its own, an empty flag and the
// mutex that derived classes take in their public operations.
class Cache {
 public:
  explicit Cache(const CachePolicy& policy);
  virtual ~Cache();
  Cache(const Cache&) = delete;
  Cache& operator=(const Cache&) = delete;

  void flush();

 protected:
  virtual void _loadDataIntoCache() = 0;
  virtual void _clearCachedData() = 0;

  // The caller holds _cacheMutex.
  void _reloadIfNeeded();

  std::unique_ptr<CachePolicy> _policy;
  bool _cacheIsEmpty = true;
  std::mutex _cacheMutex;
};

}  // namespace quordaq

#endif
