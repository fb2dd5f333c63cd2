#ifndef BENCH_RINGKEYFORRUN_H
#define BENCH_RINGKEYFORRUN_H

#include <cstdio>
#include <cstdlib>

#include "examples/RingRemoval.h"

// Sets MRING_KEY to `key` for the run and removes the key's ring before and
// after it.
class RingKeyForRun {
 public:
  explicit RingKeyForRun(unsigned key) : removal_(key) {
    RingRemoval::remove(key);
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", key);
    ::setenv("MRING_KEY", text, 1);
  }

 private:
  RingRemoval removal_;
};

#endif  // BENCH_RINGKEYFORRUN_H
