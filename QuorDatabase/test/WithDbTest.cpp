// scripts/with-db leaves no server and no directory behind, whichever way it ends.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "QuorDatabase/test/DbTestSupport.h"
#include "QuorDatabase/test/TempDir.h"

using quortest::ProgramResult;
using quortest::RunProgram;
using quortest::TempDir;

namespace {

// status is the exit status expected of with-db.
struct Case {
  const char* name;
  const char* command;       // shell text run by with-db; $DIRFILE receives the server directory
  bool failingTablemake;     // a tablemake that records the directory and exits 3
  bool signalDuringCleanup;  // TERM reaches with-db while it stops the server (root only)
  int status;
};

// The file is made executable (0755) so with-db can run it.
std::string executable(const TempDir& dir, const std::string& relative, const std::string& text) {
  const std::string path = dir.write(relative, text);
  chmod(path.c_str(), 0755);
  return path;
}

// Processes whose command line names the directory (the server's does).
int processesNaming(const std::string& dir) {
  int n = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string cmdline = quortest::readFile(entry.path().string() + "/cmdline");
    if (cmdline.find(dir) != std::string::npos) ++n;
  }
  return n;
}

// Returns the first executable runuser among the three paths, or empty when none exists.
std::string realRunuser() {
  for (const char* p : {"/usr/sbin/runuser", "/sbin/runuser", "/usr/bin/runuser"})
    if (access(p, X_OK) == 0) return p;
  return "";
}

// Makes gtest name each case by its name field.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class WithDb : public testing::TestWithParam<Case> {};

}  // namespace

TEST_P(WithDb, LeavesNothingBehind) {
  const Case& c = GetParam();
  TempDir work;
  // The command writes $QUORDBHOST here, which lets the test learn the server directory after
  // with-db has removed it.
  const std::string dirFile = work.path() + "/dir";
  std::vector<std::string> args{std::string(QUOR_SOURCE_DIR) + "/scripts/with-db"};
  std::vector<std::pair<std::string, const char*>> env{{"DIRFILE", dirFile.c_str()}};

  if (c.failingTablemake) {
    args.push_back("-t");
    args.push_back(executable(work, "tablemake", "#!/bin/sh\necho \"$QUORDBHOST\" > \"$DIRFILE\"\nexit 3\n"));
    work.write("defs/QuorDatabase/tables/Test/A.xml", "<table name=\"a\"><column name=\"a\" type=\"int\"/></table>");
    args.push_back("-d");
    args.push_back(work.path() + "/defs");
  }
  std::string path;
  if (c.signalDuringCleanup) {
    if (geteuid() != 0 || realRunuser().empty()) GTEST_SKIP() << "the server runs under runuser only as root";
    // runuser is how with-db stops the server as root; this one signals with-db first.
    executable(work, "bin/runuser",
               "#!/bin/sh\ncase \"$*\" in *\" stop\"*) kill -TERM \"$PPID\"; sleep 0.2 ;; esac\nexec " + realRunuser() +
                   " \"$@\"\n");
    path = work.path() + "/bin:" + std::getenv("PATH");
    env.emplace_back("PATH", path.c_str());
  }
  args.insert(args.end(), {"--", "/bin/sh", "-c", std::string("echo \"$QUORDBHOST\" > \"$DIRFILE\"; ") + c.command});

  ProgramResult r = RunProgram(args, env);
  EXPECT_EQ(r.status, c.status) << r.err;
  // echo ends the recorded text with a newline, which is stripped before use.
  std::string dir = quortest::readFile(dirFile);
  while (!dir.empty() && dir.back() == '\n') dir.pop_back();
  // An empty file means the server never started, and nothing else can be checked.
  ASSERT_FALSE(dir.empty()) << "the server never came up: " << r.err;
  EXPECT_FALSE(std::filesystem::exists(dir)) << dir;
  EXPECT_EQ(processesNaming(dir), 0) << dir;
  // In "command_started_more" the background sleep names $DIRFILE on its command line, so a
  // surviving child of the command is counted here.
  EXPECT_EQ(processesNaming(dirFile), 0) << "a process the command started is still running";
}

// 143 is 128 plus TERM (15) and 130 is 128 plus INT (2). "command_ignores_term" still expects 143,
// and its sleep 600 must not outlive with-db.
INSTANTIATE_TEST_SUITE_P(
    Exits, WithDb,
    testing::Values(Case{"success", "exit 0", false, false, 0}, Case{"command_fails", "exit 7", false, false, 7},
                    Case{"bootstrap_fails", "exit 0", true, false, 3},
                    Case{"terminated", "kill -TERM $PPID; exec sleep 30", false, false, 143},
                    Case{"interrupted", "kill -INT $PPID; exec sleep 30", false, false, 130},
                    Case{"command_ignores_term", "trap '' TERM; kill -TERM $PPID; exec sleep 600", false, false, 143},
                    Case{"command_started_more", "sh -c \"sleep 600; : $DIRFILE\" & kill -TERM $PPID; wait", false,
                         false, 143},
                    Case{"signal_during_cleanup", "exit 0", false, true, 0}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// tablemake's lines stay in with-db's log unless a table cannot be made.
TEST(WithDbTablemake, OutputShownOnlyForATableThatFails) {
  struct Row {
    const char* name;
    const char* exit;
    int status;
    bool shown;
  } rows[] = {{"all tables made", "0", 0, false}, {"a table fails", "4", 4, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir work;
    const std::string tablemake = executable(
        work, "tablemake", "#!/bin/sh\necho \"CREATE TABLE of $6\"\necho \"made on stderr\" >&2\nexit $EXIT\n");
    work.write("defs/QuorDatabase/tables/Test/A.xml", "<table name=\"a\"><column name=\"a\" type=\"int\"/></table>");
    const ProgramResult r = RunProgram({std::string(QUOR_SOURCE_DIR) + "/scripts/with-db", "-t", tablemake, "-d",
                                        work.path() + "/defs", "--", "/bin/sh", "-c", "echo command ran"},
                                       {{"EXIT", row.exit}});
    EXPECT_EQ(r.status, row.status) << r.err;
    // When a table fails, the command never runs, so stdout is empty.
    EXPECT_EQ(r.out, row.shown ? "" : "command ran\n");
    const std::string definition = work.path() + "/defs/QuorDatabase/tables/Test/A.xml";
    if (row.shown) {
      // stderr names the exit code, the definition and the log, then copies the log: the stdout
      // line first, then the stderr line.
      EXPECT_NE(r.err.find("with-db: tablemake failed (exit 4) on " + definition + "; its output, from "),
                std::string::npos)
          << r.err;
      EXPECT_NE(r.err.find("tablemake.log:\nCREATE TABLE of " + definition + "\nmade on stderr\n"), std::string::npos)
          << r.err;
    } else {
      EXPECT_EQ(r.err, "with-db: 1 table definition(s) created\n");
    }
  }
}
