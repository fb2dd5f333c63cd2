/*
 * A registry built on first use; flushCaches() flushes each cache while holding the registry
 * mutex, so a removal waits for a flush in progress.
 */
#include "DaqKit/CacheManager.h"

#include <algorithm>

#include "DaqKit/Cache.h"

namespace quordaq {

CacheManager& CacheManager::getInstance() {
  static CacheManager manager;
  return manager;
}

void CacheManager::registerCache(Cache* cache) {
  std::lock_guard<std::mutex> lock(_registryMutex);
  _registry.push_back(cache);
}

void CacheManager::removeCache(Cache* cache) {
  std::lock_guard<std::mutex> lock(_registryMutex);
  // Every entry of that pointer goes, so a cache registered twice leaves none.
  _registry.erase(std::remove(_registry.begin(), _registry.end(), cache), _registry.end());
}

void CacheManager::flushCaches() {
  std::lock_guard<std::mutex> lock(_registryMutex);
  for (Cache* cache : _registry) cache->flush();
}

}  // namespace quordaq
