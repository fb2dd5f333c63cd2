/*
 * Tests the ProcessUtils listings of child and descendant ids against real process trees and
 * against fake ps programs placed first on PATH. The checks cover results appended after entries
 * already in the vector and descendants coming one generation after another. They also cover the
 * wait status a failing ps yields and that no child, descriptor or TMPDIR file is left after any
 * listing. The last test plants a symlink at a fixed /tmp path built from the process id and
 * checks that neither the link nor its target changes.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "DaqKit/ProcessUtils.h"
#include "DaqKit/test/ProcessTestSupport.h"

using quordaq::ProcessUtils;
using namespace processtest;

namespace {

// A child of the test process that waits until it is killed.
class PausedChild {
 public:
  PausedChild() {
    _pid = fork();
    // pause returns after any handled signal, so the loop keeps the child waiting until the
    // destructor's SIGKILL.
    if (_pid == 0) {
      for (;;) pause();
    }
  }
  ~PausedChild() {
    // A failed fork leaves _pid at -1, and then nothing is killed.
    if (_pid > 0) {
      kill(_pid, SIGKILL);
      int status;
      waitpid(_pid, &status, 0);
    }
  }
  PausedChild(const PausedChild&) = delete;
  PausedChild& operator=(const PausedChild&) = delete;
  pid_t pid() const { return _pid; }

 private:
  pid_t _pid;
};

// A shell started with fork and exec; killed and reaped with its children.
class ShellTree {
 public:
  explicit ShellTree(const char* script) {
    _pid = fork();
    if (_pid == 0) {
      execl("/bin/sh", "sh", "-c", script, static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~ShellTree() {
    std::vector<int32_t> all;
    // Descendants are listed and killed while the shell still lives; after its death they would be
    // reparented and no longer found under _pid.
    ProcessUtils::getDescendantProcessIds(_pid, all);
    for (int32_t pid : all) kill(pid, SIGKILL);
    kill(_pid, SIGKILL);
    int status;
    // Only the shell is a child of the test process, so only it is waited for.
    waitpid(_pid, &status, 0);
  }
  ShellTree(const ShellTree&) = delete;
  ShellTree& operator=(const ShellTree&) = delete;
  pid_t pid() const { return _pid; }

 private:
  pid_t _pid;
};

}  // namespace

TEST(ProcessUtils, ChildrenAreAppendedAfterEarlierEntries) {
  // Counted first, so the final comparison shows the listings close every descriptor they open.
  const int descriptors = openDescriptorCount();
  {
    PausedChild child;
    ASSERT_GT(child.pid(), 0);
    std::vector<int32_t> list{-7, 42};
    EXPECT_EQ(ProcessUtils::getChildProcessIds(getpid(), list), 0);
    // Entries already present stay in front and in their order.
    EXPECT_EQ(list, (std::vector<int32_t>{-7, 42, child.pid()}));

    std::vector<int32_t> none{5};
    // A process without children gives status 0 and leaves the vector untouched.
    EXPECT_EQ(ProcessUtils::getChildProcessIds(child.pid(), none), 0);
    EXPECT_EQ(none, std::vector<int32_t>{5});
    EXPECT_EQ(ProcessUtils::getDescendantProcessIds(child.pid(), none), 0);
    EXPECT_EQ(none, std::vector<int32_t>{5});
  }
  EXPECT_TRUE(noChildLeft());
  EXPECT_EQ(openDescriptorCount(), descriptors);
}

TEST(ProcessUtils, DescendantsComeLevelByLevel) {
  ScratchDir dir;
  const std::string ready = dir.file("ready");
  // The outer shell starts an inner shell, which starts two sleeps and only then creates the ready
  // file.
  const std::string script = "sh -c 'sleep 30 & sleep 30 & : > " + ready + "; wait' & wait";
  ShellTree tree(script.c_str());
  ASSERT_TRUE(eventually([&] { return std::filesystem::exists(ready); }));

  std::vector<int32_t> children;
  ASSERT_EQ(ProcessUtils::getChildProcessIds(tree.pid(), children), 0);
  ASSERT_EQ(children.size(), 1u);
  std::vector<int32_t> grandchildren;
  // This overload takes a vector of parents and lists the children of all of them.
  ASSERT_EQ(ProcessUtils::getChildProcessIds(children, grandchildren), 0);
  ASSERT_EQ(grandchildren.size(), 2u);

  std::vector<int32_t> descendants;
  ASSERT_EQ(ProcessUtils::getDescendantProcessIds(tree.pid(), descendants), 0);
  // One child plus two grandchildren.
  ASSERT_EQ(descendants.size(), 3u);
  EXPECT_EQ(descendants[0], children[0]);
  // Children come first, then grandchildren in the order the level listing gave them.
  EXPECT_EQ(std::vector<int32_t>(descendants.begin() + 1, descendants.end()), grandchildren);

  // Each deeper level is walked from the whole list, the caller's own
  // entries included, so they are listed again.
  const int32_t inner = children[0];
  const int32_t s1 = grandchildren[0];
  const int32_t s2 = grandchildren[1];
  std::vector<int32_t> withEntry{tree.pid()};
  ASSERT_EQ(ProcessUtils::getDescendantProcessIds(tree.pid(), withEntry), 0);
  EXPECT_EQ(withEntry, (std::vector<int32_t>{tree.pid(), inner, inner, s1, s2, s1, s2}));
}

namespace {

struct FakePsCase {
  const char* name;
  const char* body;  // null: no ps on PATH at all
  // The raw wait status of the ps run. Exit 2 gives 2 << 8 = 512, death by signal 9 gives 9, and
  // exit 127 for a ps that cannot be found gives 32512.
  int32_t status;
  // Ids expected after the leading 1.
  std::vector<int32_t> appended;
};

// Exit 1 without output counts as success (0), while the same exit after output gives 256. Parsing
// stops at the first token that is no number, so "x 8" adds nothing. A last number without a line
// end is still read, and text on stderr is never parsed.
const FakePsCase kFakePsCases[] = {
    {"exits 2", "exit 2", 512, {}},
    {"kills itself", "kill -9 $$", 9, {}},
    {"missing", nullptr, 32512, {}},
    {"selects nothing", "exit 1", 0, {}},
    {"prints and exits 1", "echo 123; exit 1", 256, {}},
    {"reads until the first text that is no number", "printf '5 6\\n7\\nx 8'", 0, {5, 6, 7}},
    {"last number without line end", "printf '9'", 0, {9}},
    {"error text goes nowhere", "echo noise >&2; echo 11", 0, {11}},
};

}  // namespace

TEST(ProcessUtils, FailedListingsLeaveNothingBehind) {
  for (const FakePsCase& c : kFakePsCases) {
    SCOPED_TRACE(c.name);
    ScratchDir bin;
    ScratchDir tmp;
    // TMPDIR points at an empty directory, so the check at the end shows the listing left no file
    // there.
    EnvGuard tmpdir("TMPDIR", tmp.path().c_str());
    if (c.body) writeScript(bin.file("ps"), c.body);
    // Without a body, PATH holds only the empty directory, so no ps can be found.
    const std::string path = c.body ? bin.path() + ":" + std::getenv("PATH") : bin.path();
    EnvGuard searchPath("PATH", path.c_str());
    // Counted after the guards and script are in place, so only the listing's own descriptors
    // matter.
    const int descriptors = openDescriptorCount();

    // The leading 1 shows that even a failing listing keeps existing entries.
    std::vector<int32_t> list{1};
    EXPECT_EQ(ProcessUtils::getChildProcessIds(getpid(), list), c.status);
    std::vector<int32_t> expected{1};
    expected.insert(expected.end(), c.appended.begin(), c.appended.end());
    EXPECT_EQ(list, expected);

    EXPECT_TRUE(noChildLeft());
    EXPECT_EQ(openDescriptorCount(), descriptors);
    EXPECT_TRUE(isEmptyDirectory(tmp.path()));
  }
}

TEST(ProcessUtils, FailedListingEndsTheWalk) {
  ScratchDir bin;
  writeScript(bin.file("ps"), "exit 2");
  const std::string path = bin.path() + ":" + std::getenv("PATH");
  EnvGuard searchPath("PATH", path.c_str());
  std::vector<int32_t> list;
  // The first level already fails, so the walk returns that status, 512, and appends nothing.
  EXPECT_EQ(ProcessUtils::getDescendantProcessIds(getpid(), list), 512);
  EXPECT_TRUE(list.empty());
}

TEST(ProcessUtils, PlantedSymlinkIsLeftUntouched) {
  ScratchDir dir;
  const std::string victim = dir.file("victim");
  writeFile(victim, "precious");
  const std::string planted = "/tmp/quordaq_processutils_" + std::to_string(getpid()) + ".tmpout";
  // Removes any leftover at that path so symlink can succeed.
  unlink(planted.c_str());
  ASSERT_EQ(symlink(victim.c_str(), planted.c_str()), 0);
  {
    PausedChild child;
    std::vector<int32_t> list;
    EXPECT_EQ(ProcessUtils::getChildProcessIds(getpid(), list), 0);
    EXPECT_EQ(list, std::vector<int32_t>{child.pid()});
  }
  struct stat info;
  // lstat looks at the link itself, not its target.
  EXPECT_EQ(lstat(planted.c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ(readFile(victim), "precious");
  unlink(planted.c_str());
}
