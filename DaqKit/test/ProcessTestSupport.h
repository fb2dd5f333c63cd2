#ifndef DAQKIT_TEST_PROCESSTESTSUPPORT_H
#define DAQKIT_TEST_PROCESSTESTSUPPORT_H

// Helpers for tests that start processes: descriptor and child counts, a
// private scratch directory, environment guards and fake programs.

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace processtest {

inline int openDescriptorCount() {
  int count = 0;
  for (auto it = std::filesystem::directory_iterator("/proc/self/fd"); it != std::filesystem::directory_iterator();
       ++it) {
    ++count;
  }
  return count;
}

// True when the process has no child left to reap, finished or not.
inline bool noChildLeft() {
  int status;
  return waitpid(-1, &status, WNOHANG) == -1 && errno == ECHILD;
}

inline bool isEmptyDirectory(const std::string& path) { return std::filesystem::is_empty(path); }

// A private directory, removed with its content.
class ScratchDir {
 public:
  ScratchDir() {
    char name[] = "/tmp/quordaq_test_XXXXXX";
    _path = mkdtemp(name) ? name : "";
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return _path; }
  std::string file(const std::string& name) const { return _path + "/" + name; }
  // A subdirectory, made on first use.
  std::string dir(const std::string& name) const {
    std::filesystem::create_directories(file(name));
    return file(name);
  }

 private:
  std::string _path;
};

// Sets (or unsets, for a null value) a variable and restores it on exit.
class EnvGuard {
 public:
  EnvGuard(const char* name, const char* value) : _name(name) {
    const char* old = std::getenv(name);
    if (old) _old = old;
    set(value);
  }
  ~EnvGuard() { set(_old ? _old->c_str() : nullptr); }
  EnvGuard(const EnvGuard&) = delete;
  EnvGuard& operator=(const EnvGuard&) = delete;

 private:
  void set(const char* value) {
    if (value) {
      setenv(_name.c_str(), value, 1);
    } else {
      unsetenv(_name.c_str());
    }
  }
  std::string _name;
  std::optional<std::string> _old;
};

inline void writeFile(const std::string& path, const std::string& content) { std::ofstream(path) << content; }

inline std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// An executable shell script.
inline void writeScript(const std::string& path, const std::string& body) {
  writeFile(path, "#!/bin/sh\n" + body + "\n");
  chmod(path.c_str(), 0755);
}

// Polls until the condition holds or the time is up.
template <class Condition>
bool eventually(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// The process id a file holds, or 0 while it holds none.
inline pid_t pidInFile(const std::string& path) {
  std::istringstream in(readFile(path));
  pid_t pid = 0;
  in >> pid;
  return pid;
}

inline std::string procField(pid_t pid, const std::string& field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.compare(0, field.size() + 1, field + ":") == 0) {
      std::istringstream rest(line.substr(field.size() + 1));
      std::string value;
      rest >> value;
      return value;
    }
  }
  return "";
}

// Gone from /proc, or a zombie that another parent has yet to reap.
inline bool goneOrZombie(pid_t pid) {
  const std::string state = procField(pid, "State");
  return state.empty() || state == "Z";
}

// Reaps one child within the time limit; kills it when the time is up.
inline std::optional<int> reapWithin(pid_t pid, std::chrono::milliseconds limit) {
  int status = 0;
  pid_t got = 0;
  bool done = eventually([&] { return (got = waitpid(pid, &status, WNOHANG)) != 0; }, limit);
  if (done && got == pid) return status;
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return std::nullopt;
}

}  // namespace processtest

#endif
