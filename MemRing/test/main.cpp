// Enters a private IPC namespace before the cases run: CTest starts each case
// as a process of its own, so each begins with no segment or set.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "RingFixture.h"

namespace ringtest {

bool& privateNamespace() {
  static bool entered = false;
  return entered;
}

namespace {

bool writeFile(const char* path, const std::string& text) {
  const int fd = ::open(path, O_WRONLY);
  if (fd < 0) return false;
  const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  return ok;
}

}  // namespace

void enterPrivateNamespace() {
  if (::geteuid() == 0) {
    privateNamespace() = ::unshare(CLONE_NEWIPC) == 0;
  } else {
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    privateNamespace() = ::unshare(CLONE_NEWUSER | CLONE_NEWIPC) == 0 && writeFile("/proc/self/setgroups", "deny") &&
                         writeFile("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") &&
                         writeFile("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1");
  }
  if (!privateNamespace())
    std::fprintf(stderr, "ring tests: no private IPC namespace (%s); cases use keys of their own\n",
                 std::strerror(errno));
}

}  // namespace ringtest

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ringtest::enterPrivateNamespace();
  return RUN_ALL_TESTS();
}
