/*
 * Kills the owner program while the child it holds still runs and checks what stays behind. The
 * orphaned shell must be adopted by the test process, and a ps whose reader died must end on
 * SIGPIPE. In both cases nothing may stay in TMPDIR. The test process makes itself a child
 * subreaper, so orphans below the owner land with it and can be inspected and reaped.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/prctl.h>
#include <vector>

#include "DaqKit/ProcessUtils.h"
#include "DaqKit/test/ProcessTestSupport.h"

using quordaq::ProcessUtils;
using namespace processtest;

namespace {

// Makes the test process the reaper of orphans below it, for one test.
class SubreaperGuard {
 public:
  // _ok is false when prctl refuses; each test asserts it before going on.
  SubreaperGuard() { _ok = prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) == 0; }
  ~SubreaperGuard() {
    // Orphans are reaped while the process is still subreaper, before the role is given up.
    killAndReapAdopted();
    prctl(PR_SET_CHILD_SUBREAPER, 0, 0, 0, 0);
  }
  SubreaperGuard(const SubreaperGuard&) = delete;
  SubreaperGuard& operator=(const SubreaperGuard&) = delete;
  bool ok() const { return _ok; }

  // Kills and reaps every child, until no orphan comes up any more.
  static void killAndReapAdopted() {
    // Killing a child can orphan its own children, which are then adopted and show up in the next
    // round; 20 rounds bound the loop.
    for (int round = 0; round < 20; ++round) {
      std::vector<int32_t> children;
      // Stops when the listing fails or no child is left.
      if (ProcessUtils::getChildProcessIds(getpid(), children) != 0 || children.empty()) break;
      for (int32_t pid : children) {
        kill(pid, SIGKILL);
        int status;
        waitpid(pid, &status, 0);
      }
    }
  }

 private:
  bool _ok;
};

// Starts the owner program with the given TMPDIR and PATH.
pid_t startOwner(const std::vector<std::string>& args, const std::string& tmpdir, const std::string& path) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(PROCESS_OWNER_PROGRAM));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // The guards change this process's environment before fork so the child inherits it; both
  // variables are restored when startOwner returns.
  EnvGuard tmp("TMPDIR", tmpdir.c_str());
  EnvGuard search("PATH", path.c_str());
  pid_t pid = fork();
  if (pid == 0) {
    execv(PROCESS_OWNER_PROGRAM, argv.data());
    // When exec fails, _exit ends the child without running the parent's exit handlers or the test
    // framework.
    _exit(127);
  }
  return pid;
}

void killOwner(pid_t owner) {
  kill(owner, SIGKILL);
  int status;
  waitpid(owner, &status, 0);
}

}  // namespace

TEST(OwnerKilled, ShellIsAdoptedAndNoFileStays) {
  SubreaperGuard subreaper;
  ASSERT_TRUE(subreaper.ok());
  ScratchDir tmp;
  ScratchDir work;
  const std::string shellFile = work.file("shell");
  // The owner's shell writes its own process id into shellFile.
  const pid_t owner = startOwner({"sleep", shellFile}, tmp.path(), std::getenv("PATH"));
  ASSERT_GT(owner, 0);
  ASSERT_TRUE(eventually([&] { return pidInFile(shellFile) != 0; }));
  const pid_t shell = pidInFile(shellFile);
  // TMPDIR is already empty while the owner still runs.
  EXPECT_TRUE(isEmptyDirectory(tmp.path()));

  killOwner(owner);
  // Once the owner is dead, its shell is reparented to this subreaper.
  EXPECT_TRUE(eventually([&] { return procField(shell, "PPid") == std::to_string(getpid()); }));
  kill(shell, SIGKILL);
  EXPECT_TRUE(reapWithin(shell, std::chrono::seconds(10)).has_value());
  EXPECT_TRUE(isEmptyDirectory(tmp.path()));
  // The shell's sleep was orphaned too and is killed and reaped here.
  SubreaperGuard::killAndReapAdopted();
  EXPECT_TRUE(noChildLeft());
}

TEST(OwnerKilled, EndlessPsEndsOnTheBrokenPipe) {
  SubreaperGuard subreaper;
  ASSERT_TRUE(subreaper.ok());
  ScratchDir tmp;
  ScratchDir bin;
  const std::string psFile = bin.file("ps.pid");
  // The fake ps records its process id and then writes without end.
  writeScript(bin.file("ps"), "echo $$ > '" + psFile + "'\nwhile :; do echo 1; done");
  const pid_t owner = startOwner({"list"}, tmp.path(), bin.path() + ":" + std::getenv("PATH"));
  ASSERT_GT(owner, 0);
  ASSERT_TRUE(eventually([&] { return pidInFile(psFile) != 0; }));
  const pid_t ps = pidInFile(psFile);

  // Killing the owner closes the reading end of ps's output, so its next write raises SIGPIPE.
  killOwner(owner);
  std::optional<int> status = reapWithin(ps, std::chrono::seconds(10));
  ASSERT_TRUE(status.has_value()) << "the listing's ps did not end";
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGPIPE) << *status;
  EXPECT_TRUE(isEmptyDirectory(tmp.path()));
  EXPECT_TRUE(noChildLeft());
}
