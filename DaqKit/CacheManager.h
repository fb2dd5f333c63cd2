#ifndef DAQKIT_CACHEMANAGER_H
#define DAQKIT_CACHEMANAGER_H

#include <mutex>
#include <vector>

namespace quordaq {

class Cache;

// Process-wide registry of caches (not owned) that can flush them all.
// Lock order: the registry mutex before any cache's mutex.
class CacheManager {
 public:
  static CacheManager& getInstance();

  CacheManager(const CacheManager&) = delete;
  CacheManager& operator=(const CacheManager&) = delete;

  void registerCache(Cache* cache);
  void removeCache(Cache* cache);
  void flushCaches();

 private:
  CacheManager() = default;

  std::vector<Cache*> _registry;
  std::mutex _registryMutex;
};

}  // namespace quordaq

#endif
