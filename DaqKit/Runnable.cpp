/*
 * Holds the running, stop-requested and completed flags of a task that a derived class runs and
 * marks; stop() only raises the request unless already done, and watchfulSleep() sleeps in slices
 * that end early on a stop.
 */
#include "DaqKit/Runnable.h"

#include <unistd.h>

namespace quordaq {

Runnable::Runnable() : _running(false), _stopRequested(false), _hasCompleted(false) {}

Runnable::~Runnable() = default;

void Runnable::stop() {
  if (_hasCompleted) return;
  _stopRequested = true;
}

bool Runnable::isRunning() const { return _running; }

bool Runnable::isDone() const { return _hasCompleted; }

void Runnable::watchfulSleep(int32_t microseconds, int32_t numberOfIntervals) {
  if (numberOfIntervals < 1) numberOfIntervals = 1;
  // 1000000 µs in 10 intervals sleeps 100000 each; 5 µs in 10 intervals rounds up to 1 µs each, 10
  // µs in all. A stop is seen before each slice, so it waits at most one interval.
  int32_t interval = microseconds / numberOfIntervals;
  if (interval < 1) interval = 1;
  for (int32_t i = 0; i < numberOfIntervals; ++i) {
    if (_stopRequested) return;
    usleep(static_cast<useconds_t>(interval));
  }
}

}  // namespace quordaq
