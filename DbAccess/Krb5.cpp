#include "DbAccess/Krb5.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <vector>

extern char** environ;

namespace dbutils {

namespace {

// Starts the program found on PATH with these arguments (argv[0] is the
// program name), inheriting streams and environment, and waits for it.
bool runProgram(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;

  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool Krb5::checkTicket(std::string /*krb5Id*/) { return runProgram({"klist", "-s"}); }

bool Krb5::getTicket(std::string keytab, std::string krb5Id, std::string krb5IdSfx) {
  if (keytab.empty() && !krb5Id.empty() && !krb5IdSfx.empty())
    return runProgram({"kinit", "-f", krb5Id + "@" + krb5IdSfx});
  return runProgram({"kinit", "-F", "-A", "-k", "-t", keytab, krb5Id + krb5IdSfx});
}

}  // namespace dbutils
