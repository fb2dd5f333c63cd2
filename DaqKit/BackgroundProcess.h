#ifndef DAQKIT_BACKGROUNDPROCESS_H
#define DAQKIT_BACKGROUNDPROCESS_H

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <sys/types.h>

#include "DaqKit/Runnable.h"

namespace boost {
class thread;
}

namespace quordaq {

// Runs one shell command in the background on a worker thread started by the
// constructor, and keeps its standard output, standard error and raw wait
// status. The command text goes to /bin/sh as written: callers pass trusted
// text only. stop() and the destructor kill the shell and every process below
// it.
class BackgroundProcess : public Runnable {
 public:
  BackgroundProcess(std::string commandString, std::string description);
  // Stops, then waits for the worker thread.
  ~BackgroundProcess() override;

  void run() override;
  void stop() override;

  void waitForDone();
  // True when the process is done within about the given time.
  bool timedWaitForDone(uint32_t microseconds);

  // The following may be read once isDone() is true or waitForDone() returned.
  // The shell's raw wait status (768 for "exit 3"); -99 when stop() killed it
  // or it never ran.
  int32_t exitStatus() const;
  std::string getStdoutText() const;
  std::string getStderrText() const;
  std::string getFormattedSummary() const;

  std::string getCommandString() const;
  std::string getDescription() const;

 private:
  // Kills the child and, when they could be listed, its descendants.
  void _killChildTree();
  // Waits for the child without reaping it, then reaps it under _killMutex so
  // that no kill reaches a process id the system may have handed out again.
  int _waitAndReapChild(pid_t child);
  void _complete();

  std::string _commandString;
  std::string _description;
  // -1 before the fork, 0 once stop() has killed the child.
  std::atomic<pid_t> _childProcessId;
  std::unique_ptr<boost::thread> _workerThread;
  std::string _stdoutOutput;
  std::string _stderrOutput;
  int32_t _exitStatus;

  std::mutex _killMutex;       // guards the kill against the reap
  bool _childReaped = false;   // under _killMutex
  bool _killedByStop = false;  // under _killMutex
  std::mutex _joinMutex;       // one join of the worker thread at a time
};

}  // namespace quordaq

#endif
