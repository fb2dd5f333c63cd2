#include "DaqKit/ProcessUtils.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace quordaq {

std::mutex ProcessUtils::_childPidMutex;

namespace {

const int32_t kCannotRun = -5;

// Closes a descriptor once, on every path.
class Fd {
 public:
  explicit Fd(int fd = -1) : _fd(fd) {}
  ~Fd() { close(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return _fd; }
  void reset(int fd) {
    close();
    _fd = fd;
  }
  void close() {
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
  }

 private:
  int _fd;
};

int waitForChild(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return kCannotRun;
  }
  return status;
}

// Reads to the end of the pipe; false on a read error.
bool readAll(int fd, std::string& text) {
  char buffer[4096];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      text.append(buffer, static_cast<size_t>(n));
    } else if (n == 0) {
      return true;
    } else if (errno != EINTR) {
      return false;
    }
  }
}

// Runs "ps h -o pid --ppid <parent>" without a shell: standard output on a
// pipe, standard error on /dev/null. Returns its raw wait status and the id
// ps ran under.
int32_t runPs(int32_t parentPid, std::string& output, pid_t& psPid) {
  const std::string pidText = std::to_string(parentPid);
  const char* argv[] = {"ps", "h", "-o", "pid", "--ppid", pidText.c_str(), nullptr};

  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return kCannotRun;
  Fd readEnd(fds[0]);
  Fd writeEnd(fds[1]);
  Fd devNull(open("/dev/null", O_WRONLY | O_CLOEXEC));
  if (devNull.get() < 0) return kCannotRun;

  pid_t pid = fork();
  if (pid < 0) return kCannotRun;
  if (pid == 0) {
    // Only async-signal-safe calls until exec. A ps whose reader is gone
    // must end on the broken pipe even if the owner ignores SIGPIPE.
    signal(SIGPIPE, SIG_DFL);
    if (dup2(writeEnd.get(), STDOUT_FILENO) < 0 || dup2(devNull.get(), STDERR_FILENO) < 0) _exit(127);
    execvp(argv[0], const_cast<char* const*>(argv));
    _exit(127);
  }
  psPid = pid;
  writeEnd.close();
  devNull.close();
  bool readOk = readAll(readEnd.get(), output);
  readEnd.close();
  int status = waitForChild(pid);
  if (!readOk) return kCannotRun;
  return status;
}

}  // namespace

int32_t ProcessUtils::getChildProcessIds(int32_t parentPid, std::vector<int32_t>& childPidList) {
  std::lock_guard<std::mutex> lock(_childPidMutex);
  std::string output;
  pid_t psPid = -1;
  int32_t status = runPs(parentPid, output, psPid);
  // ps exits 1 when it selects no process: that is an empty listing.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 1 && output.empty()) return 0;
  if (status != 0) return status;
  std::istringstream in(output);
  int32_t pid;
  while (in >> pid) {
    // A listing of the own process shows the ps itself, already reaped.
    if (pid != psPid) childPidList.push_back(pid);
  }
  return 0;
}

int32_t ProcessUtils::getChildProcessIds(const std::vector<int32_t>& parentPidList,
                                         std::vector<int32_t>& childPidList) {
  for (int32_t parent : parentPidList) {
    int32_t status = getChildProcessIds(parent, childPidList);
    if (status != 0) return status;
  }
  return 0;
}

int32_t ProcessUtils::getDescendantProcessIds(int32_t parentPid, std::vector<int32_t>& descendantPidList) {
  return getDescendantProcessIds(std::vector<int32_t>{parentPid}, descendantPidList);
}

int32_t ProcessUtils::getDescendantProcessIds(const std::vector<int32_t>& parentPidList,
                                              std::vector<int32_t>& descendantPidList) {
  int32_t status = getChildProcessIds(parentPidList, descendantPidList);
  if (status != 0) return status;
  if (descendantPidList.empty()) return 0;
  std::vector<int32_t> deeper;
  status = getDescendantProcessIds(descendantPidList, deeper);
  if (status != 0) return status;
  descendantPidList.insert(descendantPidList.end(), deeper.begin(), deeper.end());
  return 0;
}

}  // namespace quordaq
