/*
 * Tests EnvVarCache, which remembers each looked-up variable, including an unset one, until a
 * flush, and converts values to numbers with a fallback. Most tests use a private cache so that
 * entries from other tests cannot interfere.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>

#include "DaqKit/CacheManager.h"
#include "DaqKit/EnvVarCache.h"

using quordaq::CacheManager;
using quordaq::EnvVarCache;

namespace {

// A private cache so a test sees only its own entries; it registers and
// unregisters itself like the process-wide one.
class TestEnvVarCache : public EnvVarCache {
 public:
  // A plain policy never expires, so entries change only on a flush.
  TestEnvVarCache() : EnvVarCache(quordaq::CachePolicy()) {}
  size_t entries() {
    std::lock_guard<std::mutex> lock(_cacheMutex);
    return _envVarMap.size();
  }
};

// The prefix and the process id keep these names apart from variables the process already has.
std::string uniqueName(const char* stem) { return std::string("QUOR_TEST_") + stem + "_" + std::to_string(getpid()); }

}  // namespace

TEST(EnvVarCache, UnsetValueIsRememberedUntilFlush) {
  EnvVarCache& cache = EnvVarCache::getInstance();
  const std::string name = uniqueName("LATE");
  unsetenv(name.c_str());
  EXPECT_EQ(cache.getEnvVar(name), "");
  setenv(name.c_str(), "now-set", 1);
  EXPECT_EQ(cache.getEnvVar(name), "");
  // The process-wide cache responds to CacheManager::flushCaches, so it is registered with the
  // manager.
  CacheManager::getInstance().flushCaches();
  EXPECT_EQ(cache.getEnvVar(name), "now-set");
  setenv(name.c_str(), "changed", 1);
  // A changed value also stays hidden until the cache's own flush.
  EXPECT_EQ(cache.getEnvVar(name), "now-set");
  cache.flush();
  EXPECT_EQ(cache.getEnvVar(name), "changed");
  unsetenv(name.c_str());
}

TEST(EnvVarCache, EmptyAndUnsetLookAlike) {
  TestEnvVarCache cache;
  const std::string unset = uniqueName("UNSET");
  const std::string empty = uniqueName("EMPTY");
  unsetenv(unset.c_str());
  setenv(empty.c_str(), "", 1);
  EXPECT_EQ(cache.getEnvVar(unset), cache.getEnvVar(empty));
  unsetenv(empty.c_str());
}

TEST(EnvVarCache, TypedLookups) {
  struct Case {
    const char* name;
    const char* value;  // nullptr: unset
    long asLong;
    double asDouble;
  } cases[] = {
      {"unset", nullptr, 7, 0.5},
      {"empty", "", 7, 0.5},
      {"digits then letters", "12ab", 7, 0.5},
      {"decimal fraction", "1.5", 7, 1.5},
      {"negative", "-42", -42, -42.0},
      {"above 2^32 stays whole", "4294967296", 4294967296L, 4294967296.0},
      {"exponent", "2.5e3", 7, 2500.0},
      {"letters only", "abc", 7, 0.5},
      {"surrounding blanks", " 12 ", 7, 0.5},
  };
  TestEnvVarCache cache;
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = uniqueName("TYPED") + "_" + std::to_string(i++);
    if (c.value)
      setenv(name.c_str(), c.value, 1);
    else
      unsetenv(name.c_str());
    // Long conversion needs the whole text to be an integer, so "12ab", "1.5", "2.5e3" and " 12 "
    // all give the fallback 7. Double conversion accepts "1.5" and "2.5e3" but not blanks or
    // trailing letters.
    EXPECT_EQ(cache.getEnvVarAsLong(name, 7), c.asLong);
    EXPECT_DOUBLE_EQ(cache.getEnvVarAsDouble(name, 0.5), c.asDouble);
    unsetenv(name.c_str());
  }
}

TEST(EnvVarCache, TwoThreadsOnOneUnsetNameShareOneEntry) {
  TestEnvVarCache cache;
  const std::string name = uniqueName("THREADS");
  unsetenv(name.c_str());
  std::string first = "x", second = "x";
  std::thread a([&] { first = cache.getEnvVar(name); });
  std::thread b([&] { second = cache.getEnvVar(name); });
  a.join();
  b.join();
  EXPECT_EQ(first, "");
  EXPECT_EQ(second, "");
  // Two threads looking up the same unset name still leave one map entry, not two.
  EXPECT_EQ(cache.entries(), 1u);
}

TEST(EnvVarCache, DestroyedCacheLeavesTheRegistry) {
  const std::string name = uniqueName("GONE");
  {
    TestEnvVarCache cache;
    cache.getEnvVar(name);
  }
  // Would touch freed memory (ASan) if the cache were still registered.
  CacheManager::getInstance().flushCaches();
  SUCCEED();
}
