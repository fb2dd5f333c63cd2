/*
 * Test helper that swaps the TZ variable for its lifetime; tzset runs after each change so that
 * later local-time conversions use the new zone.
 */
#ifndef QUORTIMINGUTILITIES_TEST_ZONEGUARD_H
#define QUORTIMINGUTILITIES_TEST_ZONEGUARD_H

#include <cstdlib>
#include <ctime>
#include <string>

// Sets TZ while it lives and restores the previous value.
class ZoneGuard {
 public:
  explicit ZoneGuard(const char* zone) {
    const char* old = std::getenv("TZ");
    had_ = old != nullptr;
    // Copied here, since setenv may invalidate what getenv returned.
    if (had_) old_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ZoneGuard() {
    if (had_)
      setenv("TZ", old_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  ZoneGuard(const ZoneGuard&) = delete;
  ZoneGuard& operator=(const ZoneGuard&) = delete;

 private:
  bool had_ = false;
  std::string old_;
};

#endif  // QUORTIMINGUTILITIES_TEST_ZONEGUARD_H
