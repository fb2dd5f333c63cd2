/*
 * Runs one shell command on a worker thread and keeps its results. run() forks /bin/sh with stdout
 * and stderr sent to two unnamed capture files, waits for the child, then stores the wait status
 * and the captured text and marks completion. stop() may come from any thread; _killMutex orders
 * its kill of the child tree against the reap, and _childProcessId and _childReaped tell the
 * killer whether the id still names the child. The destructor stops the child, then joins the
 * worker under _joinMutex, which waitForDone() also takes.
 */
#include "DaqKit/BackgroundProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <boost/algorithm/string/replace.hpp>
#include <boost/thread/thread.hpp>

#include "DaqKit/ProcessUtils.h"

namespace quordaq {

namespace {

// Kept as the exit status when the command never ran, when stop() killed it with SIGKILL, or when
// waitpid fails.
const int32_t kNoStatus = -99;

// TMPDIR when set and non-empty, else "/tmp"; a TMPDIR of "" also gives "/tmp".
std::string tempDirectory() {
  const char* dir = std::getenv("TMPDIR");
  return (dir && *dir) ? dir : "/tmp";
}

// A capture file without a name: made close-on-exec and mode 0600, and
// unlinked at once, so nobody can redirect it and nothing stays behind.
class CaptureFile {
 public:
  explicit CaptureFile(const std::string& suffix) {
    // With pid 4321 and ".stdout" this is "/tmp/bgprocess_4321_XXXXXX.stdout"; the suffix length
    // tells mkostemps where the six X's end.
    _name = tempDirectory() + "/bgprocess_" + std::to_string(getpid()) + "_XXXXXX" + suffix;
    // mkostemps writes the chosen name into its argument, so it gets a writable, NUL-ended copy;
    // _name keeps the template for error text.
    std::vector<char> path(_name.begin(), _name.end());
    path.push_back('\0');
    _fd = mkostemps(path.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
    if (_fd >= 0) {
      // The open descriptor still reaches the data after the name is gone.
      unlink(path.data());
    } else {
      // A stream that cannot be captured goes nowhere.
      _nullFd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    }
  }
  ~CaptureFile() {
    if (_fd >= 0) close(_fd);
    if (_nullFd >= 0) close(_nullFd);
  }
  CaptureFile(const CaptureFile&) = delete;
  CaptureFile& operator=(const CaptureFile&) = delete;

  // The descriptor the child writes to; -1 when there is none.
  int childFd() const { return _fd >= 0 ? _fd : _nullFd; }

  // The text the file holds now, every line ended by "\n".
  std::string text() const {
    // The child shares this file's offset, which sits at the end after its writes; pread reads at
    // explicit offsets from 0, so it neither depends on nor moves it.
    if (_fd < 0) return errorText();
    struct stat info;
    if (fstat(_fd, &info) != 0) return errorText();
    // Only the size seen by fstat is read; later writes are not.
    std::string content(static_cast<size_t>(info.st_size), '\0');
    size_t done = 0;
    while (done < content.size()) {
      ssize_t n = pread(_fd, &content[done], content.size() - done, static_cast<off_t>(done));
      if (n > 0) {
        done += static_cast<size_t>(n);
      } else if (n == 0 || errno != EINTR) {
        break;
      }
    }
    content.resize(done);
    // A newline is added only when missing; an empty file stays empty.
    if (!content.empty() && content.back() != '\n') content += '\n';
    return content;
  }

  std::string errorText() const { return "Error opening file " + _name; }

 private:
  std::string _name;
  int _fd = -1;
  int _nullFd = -1;
};

// In the forked child: puts a descriptor on a standard stream, clearing
// close-on-exec when it already is that stream. Async-signal-safe.
void redirect(int from, int to) {
  // No capture file and no /dev/null: the child runs with that stream closed.
  if (from < 0) {
    close(to);
  } else if (from == to) {
    // dup2 onto the same number changes nothing, close-on-exec included, so the flag is cleared
    // directly or exec would close the stream.
    fcntl(to, F_SETFD, 0);
  } else {
    dup2(from, to);
  }
}

// Each "\n" in the text starts a new prefixed line: "a\nb\n" with "  STDOUT: " gives "  STDOUT:
// a\n  STDOUT: b\n  STDOUT: \n".
void prefixLines(std::ostringstream& out, const std::string& prefix, const std::string& text) {
  std::string body = text;
  boost::algorithm::replace_all(body, "\n", "\n" + prefix);
  out << prefix << body << "\n";
}

}  // namespace

BackgroundProcess::BackgroundProcess(std::string commandString, std::string description)
    : _commandString(std::move(commandString)),
      _description(std::move(description)),
      _childProcessId(-1),
      _exitStatus(kNoStatus) {
  // The thread holds this; the destructor's join keeps the object alive until run() returns.
  _workerThread.reset(new boost::thread([this] { run(); }));
}

BackgroundProcess::~BackgroundProcess() {
  // Killing first keeps the join from waiting for a long command to end by itself.
  stop();
  // Joined even when already done: the worker may still be returning.
  std::lock_guard<std::mutex> lock(_joinMutex);
  if (_workerThread->joinable()) _workerThread->join();
}

void BackgroundProcess::run() {
  _running = true;
  // A stop before the worker began: no fork, empty outputs, status stays kNoStatus.
  if (_stopRequested) {
    _complete();
    return;
  }
  CaptureFile out(".stdout");
  CaptureFile err(".stderr");
  // The parentheses make sh run the whole text as one grouped command.
  const std::string shellCommand = "(" + _commandString + ")";
  // Taken before the fork so the child does nothing but redirect and exec.
  const int outFd = out.childFd();
  const int errFd = err.childFd();

  pid_t child = fork();
  if (child == 0) {
    // Only async-signal-safe calls between fork and exec.
    redirect(outFd, STDOUT_FILENO);
    redirect(errFd, STDERR_FILENO);
    execl("/bin/sh", "sh", "-c", shellCommand.c_str(), static_cast<char*>(nullptr));
    // _exit skips the parent's atexit handlers and stdio buffers copied into the child.
    _exit(127);
  }
  // Fork failed: each output holds its capture file's error text.
  if (child < 0) {
    _stdoutOutput = out.errorText();
    _stderrOutput = err.errorText();
    _complete();
    return;
  }
  {
    std::lock_guard<std::mutex> lock(_killMutex);
    _childProcessId = child;
  }
  // A stop that came while the child was being made did not see its id.
  if (_stopRequested) _killChildTree();

  int status = _waitAndReapChild(child);
  bool killedByStop;
  {
    std::lock_guard<std::mutex> lock(_killMutex);
    killedByStop = _killedByStop;
  }
  // A child killed by our stop keeps kNoStatus; one that exited first, or died by another signal,
  // keeps its raw status, e.g. 768 for "exit 3".
  if (!(killedByStop && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) _exitStatus = status;
  _stdoutOutput = out.text();
  _stderrOutput = err.text();
  _complete();
}

// WNOWAIT leaves the child a zombie, so its id cannot be handed out again; the reap then happens
// under _killMutex together with setting _childReaped, so a kill either reaches the zombie or sees
// the flag and does nothing.
int BackgroundProcess::_waitAndReapChild(pid_t child) {
  siginfo_t info;
  while (waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
  }
  std::lock_guard<std::mutex> lock(_killMutex);
  int status = kNoStatus;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      // Any wait error other than EINTR reports kNoStatus.
      status = kNoStatus;
      break;
    }
  }
  _childReaped = true;
  return status;
}

// Called on each of run()'s three ways out.
void BackgroundProcess::_complete() {
  _running = false;
  _hasCompleted = true;
}

void BackgroundProcess::stop() {
  if (_hasCompleted) return;
  // Raises _stopRequested for a run() that has not forked yet.
  Runnable::stop();
  _killChildTree();
}

void BackgroundProcess::_killChildTree() {
  std::lock_guard<std::mutex> lock(_killMutex);
  const pid_t child = _childProcessId;
  // Below 1 means -1 before the fork or 0 after an earlier kill.
  if (child < 1 || _childReaped) return;
  // The tree is listed before any kill, while it is still intact.
  std::vector<int32_t> descendants;
  // Killing the shell first would hand its children to another parent, and a listing by parent id
  // would no longer find them.
  const int32_t status = ProcessUtils::getDescendantProcessIds(child, descendants);
  kill(child, SIGKILL);
  _killedByStop = true;
  // When the listing failed only the shell is killed, even if some ids were listed.
  if (status == 0) {
    for (int32_t pid : descendants) kill(pid, SIGKILL);
  }
  _childProcessId = 0;
}

void BackgroundProcess::waitForDone() {
  if (_hasCompleted) return;
  // One join at a time; a later waiter finds the thread no longer joinable and returns.
  std::lock_guard<std::mutex> lock(_joinMutex);
  if (_workerThread->joinable()) _workerThread->join();
}

bool BackgroundProcess::timedWaitForDone(uint32_t microseconds) {
  if (isDone()) return true;
  // Ten polls over the given time, each at least 10 µs: 1000 gives 10 sleeps of 100, 50 gives 5 of
  // 10, 0 gives one of 10.
  uint32_t step = microseconds / 10;
  if (step < 10) step = 10;
  uint32_t count = microseconds / step;
  if (count == 0) count = 1;
  for (uint32_t i = 0; i < count; ++i) {
    usleep(step);
    if (isDone()) return true;
  }
  return false;
}

int32_t BackgroundProcess::exitStatus() const { return _exitStatus; }

std::string BackgroundProcess::getStdoutText() const { return _stdoutOutput; }

std::string BackgroundProcess::getStderrText() const { return _stderrOutput; }

std::string BackgroundProcess::getCommandString() const { return _commandString; }

std::string BackgroundProcess::getDescription() const { return _description; }

std::string BackgroundProcess::getFormattedSummary() const {
  std::ostringstream out;
  out << "*** BackgroundProcess result: *** \n"
      << "  Command: " << _commandString << "\n"
      << "  Description: " << _description << "\n"
      << "  Exit status = " << _exitStatus << "\n";
  prefixLines(out, "  STDOUT: ", _stdoutOutput);
  prefixLines(out, "  STDERR: ", _stderrOutput);
  return out.str();
}

}  // namespace quordaq
