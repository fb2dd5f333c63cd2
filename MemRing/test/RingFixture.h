#ifndef MEMRING_TEST_RINGFIXTURE_H
#define MEMRING_TEST_RINGFIXTURE_H

// Keys, clean-up and child processes of the ring tests.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/sem.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "MemRing/MemRing.h"
#include "examples/RingRemoval.h"

namespace ringtest {

/// True once main has entered a private IPC namespace.
bool& privateNamespace();
/// Enters a private IPC namespace, or says once why not.
void enterPrivateNamespace();

/// Key of `geometry` for the running case: in a shared namespace a slot of
/// its own in bits 28-31.
inline unsigned caseKey(unsigned geometry) {
  if (privateNamespace()) return geometry;
  const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  unsigned h = 0;
  for (char c : name) h = h * 31 + static_cast<unsigned char>(c);
  return (geometry & 0x0FFFFFFFU) | ((h % 15 + 1) << 28);
}

inline bool segmentExists(unsigned key) { return ::shmget(static_cast<key_t>(key), 0, 0) >= 0; }

inline int semValue(unsigned key, int num) {
  const int sem = ::semget(static_cast<key_t>(key), 0, 0);
  return sem < 0 ? -1 : ::semctl(sem, num, GETVAL);
}

/// A child process whose results come back over a pipe as 64-bit values.
struct Child {
  pid_t pid = -1;
  int fd = -1;
};

/// Children of one case: each arms alarm(), ends with _exit; the destructor
/// kills and reaps the survivors.
class Children {
 public:
  ~Children() {
    for (Child& c : children_) {
      if (c.pid > 0) {
        ::kill(c.pid, SIGKILL);
        ::waitpid(c.pid, nullptr, 0);
      }
      if (c.fd >= 0) ::close(c.fd);
    }
  }

  /// Runs `job(out)` in a child; `out` is the write end of its result pipe.
  Child& spawn(const std::function<int(int out)>& job) {
    int fds[2];
    if (::pipe(fds) != 0) std::abort();
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::alarm(30);
      ::close(fds[0]);
      const int code = job(fds[1]);
      ::close(fds[1]);
      ::_exit(code);
    }
    ::close(fds[1]);
    children_.push_back(Child{pid, fds[0]});
    return children_.back();
  }

  /// Every value the child sent until it closed its pipe.
  static std::vector<int64_t> results(Child& c) {
    std::vector<int64_t> out;
    int64_t v = 0;
    size_t have = 0;
    for (;;) {
      const ssize_t n = ::read(c.fd, reinterpret_cast<char*>(&v) + have, sizeof v - have);
      if (n <= 0) break;
      have += static_cast<size_t>(n);
      if (have == sizeof v) {
        out.push_back(v);
        have = 0;
      }
    }
    return out;
  }

  /// One value, or -999 when the child closed its pipe first.
  static int64_t next(Child& c) {
    int64_t v = 0;
    size_t have = 0;
    while (have < sizeof v) {
      const ssize_t n = ::read(c.fd, reinterpret_cast<char*>(&v) + have, sizeof v - have);
      if (n <= 0) return -999;
      have += static_cast<size_t>(n);
    }
    return v;
  }

  /// Exit code, or 128 + signal.
  static int wait(Child& c) {
    int status = 0;
    if (::waitpid(c.pid, &status, 0) != c.pid) return -1;
    c.pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

 private:
  std::deque<Child> children_;  // references stay valid as it grows
};

inline void send(int out, int64_t v) {
  if (::write(out, &v, sizeof v) != static_cast<ssize_t>(sizeof v)) ::_exit(99);
}

/// Sets MRING_KEY for the case and removes the key's segment and set before
/// and after it; MRING_MODE is unset.
class RingTest : public ::testing::Test {
 protected:
  void TearDown() override {
    children.reset();
    for (unsigned k : keys_) RingRemoval::remove(k);
    ::unsetenv("MRING_KEY");
    ::unsetenv("MRING_MODE");
  }

  /// Uses `geometry` (with the case's slot) from now on; returns the key.
  unsigned useKey(unsigned geometry) {
    const unsigned key = caseKey(geometry);
    RingRemoval::remove(key);
    keys_.push_back(key);
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", key);
    ::setenv("MRING_KEY", text, 1);
    ::unsetenv("MRING_MODE");
    return key;
  }

  std::unique_ptr<Children> children{new Children};

 private:
  std::vector<unsigned> keys_;
};

inline double msSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace ringtest

#endif  // MEMRING_TEST_RINGFIXTURE_H
