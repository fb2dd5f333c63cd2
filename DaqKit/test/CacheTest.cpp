/*
 * Tests the cache policies, Cache's reload rule and the process-wide CacheManager through small
 * subclasses that expose protected state and count how often the load and clear hooks run.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "DaqKit/Cache.h"
#include "DaqKit/CacheManager.h"
#include "DaqKit/CachePolicy.h"
#include "DaqKit/TimedCachePolicy.h"

using quordaq::Cache;
using quordaq::CacheManager;
using quordaq::CachePolicy;
using quordaq::TimedCachePolicy;

namespace {

// A timed policy whose last update the test can place in the past.
class SettableTimedPolicy : public TimedCachePolicy {
 public:
  using TimedCachePolicy::TimedCachePolicy;
  // Back-dating the last update lets expiry be tested without waiting for the clock.
  void setLastUpdate(time_t t) { _lastUpdateTime = t; }
  time_t timeout() const { return _timeoutInSeconds; }
};

// Counts loads and clears, and exposes the reload step.
class CountingCache : public Cache {
 public:
  explicit CountingCache(const CachePolicy& policy) : Cache(policy) {}
  void reload() {
    std::lock_guard<std::mutex> lock(_cacheMutex);
    _reloadIfNeeded();
  }
  bool empty() const { return _cacheIsEmpty; }
  CachePolicy& policy() { return *_policy; }
  int loads = 0;
  int clears = 0;

 protected:
  void _loadDataIntoCache() override { ++loads; }
  void _clearCachedData() override { ++clears; }
};

}  // namespace

TEST(CachePolicy, PlainPolicyNeverExpires) {
  CachePolicy policy;
  EXPECT_FALSE(policy.isExpired());
  policy.cacheUpdated();
  EXPECT_FALSE(policy.isExpired());
}

TEST(TimedCachePolicy, ExpiryAroundTheTimeout) {
  struct Case {
    const char* name;
    bool update;
    time_t secondsBack;
    bool expired;
  } cases[] = {
      {"never updated", false, 0, true},           {"just updated", true, 0, false},
      {"half the time-out back", true, 30, false}, {"exactly the time-out back", true, 60, true},
      {"past the time-out", true, 61, true},
  };
  // A fresh policy's last update is 0, so with a one-minute time-out it is expired. The check uses
  // >=, so exactly 60 seconds back is expired too, while 30 seconds back is not.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SettableTimedPolicy policy(1);
    if (c.update) policy.setLastUpdate(time(nullptr) - c.secondsBack);
    EXPECT_EQ(policy.isExpired(), c.expired);
  }
}

TEST(TimedCachePolicy, TimeoutWrapsAs32BitProduct) {
  // 100000 minutes * 60 = 6000000 seconds, well inside 32 bits, so the time-out stays unchanged.
  EXPECT_EQ(SettableTimedPolicy(100000).timeout(), 6000000);
  // 40000000 minutes * 60 = 2400000000, which wraps to a negative 32-bit value.
  EXPECT_EQ(SettableTimedPolicy(40000000).timeout(), static_cast<time_t>(2400000000LL - 4294967296LL));
}

TEST(Cache, KeepsItsOwnCopyOfTheSameKindOfPolicy) {
  CountingCache cache{TimedCachePolicy(1)};
  // A copy sliced to the plain policy would never expire.
  EXPECT_TRUE(cache.policy().isExpired());
  // The dynamic_cast confirms the stored policy kept its most derived type.
  EXPECT_NE(dynamic_cast<TimedCachePolicy*>(&cache.policy()), nullptr);
}

TEST(Cache, ReloadsWhenEmptyOrExpiredOnly) {
  CountingCache cache{CachePolicy()};
  EXPECT_TRUE(cache.empty());
  cache.reload();
  EXPECT_EQ(cache.loads, 1);
  EXPECT_FALSE(cache.empty());
  cache.reload();  // plain policy: never expires
  EXPECT_EQ(cache.loads, 1);
  // flush empties the cache, so the next reload loads again even though the plain policy never
  // expires.
  cache.flush();
  EXPECT_TRUE(cache.empty());
  EXPECT_EQ(cache.clears, 2);
  cache.reload();
  EXPECT_EQ(cache.loads, 2);

  CountingCache timed{TimedCachePolicy(0)};  // expires at once
  // With a zero time-out, now minus the last update is always at least 0, so every reload finds
  // the policy expired and loads.
  timed.reload();
  timed.reload();
  EXPECT_EQ(timed.loads, 2);
}

TEST(CacheManager, RegistryCases) {
  CacheManager& manager = CacheManager::getInstance();
  CountingCache a{CachePolicy()};
  CountingCache b{CachePolicy()};

  // The manager keeps duplicates: a is registered twice, so one flushCaches clears it twice.
  manager.registerCache(&a);
  manager.registerCache(&a);
  manager.registerCache(&b);
  manager.flushCaches();
  EXPECT_EQ(a.clears, 2);
  EXPECT_EQ(b.clears, 1);

  manager.removeCache(&a);  // removes both entries
  manager.flushCaches();
  EXPECT_EQ(a.clears, 2);
  EXPECT_EQ(b.clears, 2);

  CountingCache never{CachePolicy()};
  manager.removeCache(&never);  // not registered: no change
  manager.flushCaches();
  EXPECT_EQ(b.clears, 3);
  // With a already removed, removing b leaves the process-wide manager with no pointer to these
  // locals once they are destroyed.
  manager.removeCache(&b);
  manager.flushCaches();  // nothing of ours left registered
  EXPECT_EQ(b.clears, 3);
}
