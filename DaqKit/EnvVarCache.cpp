/*
 * A singleton cache of environment variables. Each getter takes _cacheMutex and goes through
 * _doGetEnvVar, which answers from the map or reads getenv once and stores the text, an unset
 * variable as "". Loading adds nothing, so a flush from CacheManager only empties the map and the
 * next reads go back to getenv.
 */
#include "DaqKit/EnvVarCache.h"

#include <cstdlib>

#include <boost/lexical_cast.hpp>

#include "DaqKit/CacheManager.h"
#include "DaqKit/TimedCachePolicy.h"

namespace quordaq {

namespace {
// The whole text must convert: "12abc" or "" gives the default, so an unset variable asked for
// with default 5 yields 5.
template <class T>
T convertOr(const std::string& text, T defaultValue) {
  try {
    return boost::lexical_cast<T>(text);
  } catch (const boost::bad_lexical_cast&) {
    return defaultValue;
  }
}
}  // namespace

EnvVarCache& EnvVarCache::getInstance() {
  // Built before the cache, so it is destroyed after it; the cache keeps its own clone anyway.
  static TimedCachePolicy policy(100000);
  static EnvVarCache cache(policy);
  return cache;
}

EnvVarCache::EnvVarCache(const CachePolicy& policy) : Cache(policy) { CacheManager::getInstance().registerCache(this); }

// Leaves the registry so that a flush late in process exit never reaches a
// destroyed cache. The manager was built first, so it is still alive here.
EnvVarCache::~EnvVarCache() { CacheManager::getInstance().removeCache(this); }

std::string EnvVarCache::getEnvVar(const std::string& name) {
  std::lock_guard<std::mutex> lock(_cacheMutex);
  return _doGetEnvVar(name);
}

long EnvVarCache::getEnvVarAsLong(const std::string& name, long defaultValue) {
  std::lock_guard<std::mutex> lock(_cacheMutex);
  return convertOr<long>(_doGetEnvVar(name), defaultValue);
}

double EnvVarCache::getEnvVarAsDouble(const std::string& name, double defaultValue) {
  std::lock_guard<std::mutex> lock(_cacheMutex);
  return convertOr<double>(_doGetEnvVar(name), defaultValue);
}

void EnvVarCache::_loadDataIntoCache() {}

void EnvVarCache::_clearCachedData() { _envVarMap.clear(); }

std::string EnvVarCache::_doGetEnvVar(const std::string& name) {
  auto found = _envVarMap.find(name);
  if (found != _envVarMap.end()) return found->second;
  const char* value = std::getenv(name.c_str());
  std::string text = value ? value : "";
  // The empty text of an unset variable is stored too, so later reads skip getenv until a flush.
  _envVarMap.emplace(name, text);
  return text;
}

}  // namespace quordaq
