#ifndef EXAMPLES_IPCNAMESPACE_H
#define EXAMPLES_IPCNAMESPACE_H

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <string>

// Moves the calling process into a fresh System V IPC namespace: the
// segments and semaphore sets it makes then vanish with it and no other
// process sees them. As root only the IPC namespace is new; otherwise a user
// namespace comes with it, mapping the account onto itself. False, with errno
// telling why, where the system refuses (or the process has threads).
inline bool enterPrivateIpcNamespace() {
  if (::geteuid() == 0) return ::unshare(CLONE_NEWIPC) == 0;
  auto writeFile = [](const char* path, const std::string& text) {
    const int fd = ::open(path, O_WRONLY);
    if (fd < 0) return false;
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return ok;
  };
  const uid_t uid = ::geteuid();
  const gid_t gid = ::getegid();
  return ::unshare(CLONE_NEWUSER | CLONE_NEWIPC) == 0 && writeFile("/proc/self/setgroups", "deny") &&
         writeFile("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") &&
         writeFile("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1");
}

#endif  // EXAMPLES_IPCNAMESPACE_H
