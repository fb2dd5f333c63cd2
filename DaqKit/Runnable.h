#ifndef DAQKIT_RUNNABLE_H
#define DAQKIT_RUNNABLE_H

#include <atomic>
#include <cstdint>

namespace quordaq {

// A task with stop and completion flags. The flags are written by the
// thread that runs the task and read by others without a lock.
class Runnable {
 public:
  Runnable();
  virtual ~Runnable();
  Runnable(const Runnable&) = delete;
  Runnable& operator=(const Runnable&) = delete;

  virtual void run() = 0;
  // Asks a task that has not completed to stop.
  virtual void stop();
  virtual bool isRunning() const;
  virtual bool isDone() const;
  // Sleeps numberOfIntervals steps of microseconds / numberOfIntervals each,
  // returning early once a stop is requested.
  virtual void watchfulSleep(int32_t microseconds, int32_t numberOfIntervals);

 protected:
  std::atomic<bool> _running;
  std::atomic<bool> _stopRequested;
  std::atomic<bool> _hasCompleted;
};

}  // namespace quordaq

#endif
