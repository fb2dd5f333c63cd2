#ifndef DAQKIT_PROCESSUTILS_H
#define DAQKIT_PROCESSUTILS_H

#include <cstdint>
#include <mutex>
#include <vector>

namespace quordaq {

// Lists the children of processes with the ps program. Every operation
// appends to the caller's list, never clears it, and returns 0 on success,
// the raw wait status of a failed ps run, or -5 when ps cannot be started
// or its output cannot be read.
class ProcessUtils {
 public:
  static int32_t getChildProcessIds(int32_t parentPid, std::vector<int32_t>& childPidList);
  // Stops at the first non-zero status and returns it.
  static int32_t getChildProcessIds(const std::vector<int32_t>& parentPidList, std::vector<int32_t>& childPidList);
  static int32_t getDescendantProcessIds(int32_t parentPid, std::vector<int32_t>& descendantPidList);
  // Children first, then grandchildren, and so on, level by level.
  static int32_t getDescendantProcessIds(const std::vector<int32_t>& parentPidList,
                                         std::vector<int32_t>& descendantPidList);

 private:
  // Serialises every ps run of the process.
  static std::mutex _childPidMutex;
};

}  // namespace quordaq

#endif
