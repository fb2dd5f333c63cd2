#ifndef DAQKIT_ENVVARCACHE_H
#define DAQKIT_ENVVARCACHE_H

#include <map>
#include <string>

#include "DaqKit/Cache.h"

namespace quordaq {

// The process's environment variables, each read once and remembered (an
// unset variable as the empty text) until the cache is flushed.
class EnvVarCache : public Cache {
 public:
  static EnvVarCache& getInstance();

  ~EnvVarCache() override;

  std::string getEnvVar(const std::string& name);
  long getEnvVarAsLong(const std::string& name, long defaultValue);
  double getEnvVarAsDouble(const std::string& name, double defaultValue);

 protected:
  explicit EnvVarCache(const CachePolicy& policy);

  void _loadDataIntoCache() override;
  void _clearCachedData() override;

  // The caller holds _cacheMutex.
  std::string _doGetEnvVar(const std::string& name);

  std::map<std::string, std::string> _envVarMap;
};

}  // namespace quordaq

#endif
