/*
 * Tests BackgroundProcess, which runs a command through the shell, captures both output streams
 * and keeps the raw wait status, plus Runnable's watchful sleep. The fixture tests check that no
 * child, descriptor or capture file is left behind, and several tests time the calls to show that
 * stopping does not wait out a thirty-second sleep.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "DaqKit/BackgroundProcess.h"
#include "DaqKit/test/ProcessTestSupport.h"

using quordaq::BackgroundProcess;
using namespace processtest;

namespace {

// Runs each test with a private TMPDIR and checks that nothing is left
// behind: no child to reap, no descriptor, no file.
class BackgroundProcessTest : public ::testing::Test {
 protected:
  // The descriptor count taken here is the baseline expectNothingLeft compares against, so a
  // leaked pipe or file shows as a difference.
  void SetUp() override { _descriptors = openDescriptorCount(); }
  void expectNothingLeft() {
    EXPECT_TRUE(noChildLeft());
    EXPECT_EQ(openDescriptorCount(), _descriptors);
    EXPECT_TRUE(isEmptyDirectory(_tmp.path()));
  }
  // _tmp is declared before _tmpdir, so the directory exists before TMPDIR points at it, and in
  // reverse destruction order the guard ends before the directory is removed.
  ScratchDir _tmp;
  EnvGuard _tmpdir{"TMPDIR", _tmp.path().c_str()};
  int _descriptors = 0;
};

struct CaptureCase {
  const char* name;
  const char* command;
  const char* stdoutText;
  const char* stderrText;  // null: not checked
  int32_t exitStatus;
};

// Statuses are raw wait statuses: exit 3 gives 3 << 8 = 768, a shell killed by signal 9 gives 9,
// and a command the shell cannot find gives 127 << 8 = 32512. A last line without a line end comes
// back with one added.
const CaptureCase kCaptureCases[] = {
    {"lines with line ends", "printf 'a\\nb\\n'", "a\nb\n", "", 0},
    {"last line without line end", "printf 'a\\nb'", "a\nb\n", "", 0},
    {"both streams", "echo out; echo err >&2", "out\n", "err\n", 0},
    {"empty line kept", "printf 'a\\n\\nb'", "a\n\nb\n", "", 0},
    {"no output", "true", "", "", 0},
    {"exit code is shifted", "exit 3", "", "", 768},
    {"shell killed by SIGKILL", "kill -9 $$", "", "", 9},
    {"command not found", "quordaq_no_such_command", "", nullptr, 32512},
    {"text runs through the shell as written", "x=4; echo $((x * 2)) | tr 8 9", "9\n", "", 0},
};

}  // namespace

TEST_F(BackgroundProcessTest, CapturesOutputAndRawStatus) {
  for (const CaptureCase& c : kCaptureCases) {
    SCOPED_TRACE(c.name);
    {
      BackgroundProcess process(c.command, c.name);
      process.waitForDone();
      EXPECT_TRUE(process.isDone());
      EXPECT_FALSE(process.isRunning());
      EXPECT_EQ(process.getStdoutText(), c.stdoutText);
      if (c.stderrText) {
        EXPECT_EQ(process.getStderrText(), c.stderrText);
      }
      EXPECT_EQ(process.exitStatus(), c.exitStatus);
      EXPECT_EQ(process.getCommandString(), c.command);
      EXPECT_EQ(process.getDescription(), c.name);
    }
    expectNothingLeft();
  }
}

TEST_F(BackgroundProcessTest, NoCaptureFileHasANameWhileTheCommandRuns) {
  ScratchDir elsewhere;
  const std::string flag = elsewhere.file("started");
  {
    BackgroundProcess process("echo running; touch '" + flag + "'; sleep 30", "");
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(flag); }));
    // An empty TMPDIR while the command still runs shows the capture files have no names while
    // they are in use.
    EXPECT_TRUE(isEmptyDirectory(_tmp.path()));
    EXPECT_TRUE(process.isRunning());
    EXPECT_FALSE(process.isDone());
  }
  expectNothingLeft();
}

TEST_F(BackgroundProcessTest, SummaryPrefixesEveryLine) {
  struct Case {
    const char* command;
    std::string summaryTail;
  } cases[] = {
      {"true", "  Exit status = 0\n  STDOUT: \n  STDERR: \n"},
      {"printf 'a\\nb'; echo e >&2; exit 1",
       "  Exit status = 256\n  STDOUT: a\n  STDOUT: b\n  STDOUT: \n  STDERR: e\n  STDERR: \n"},
  };
  // In the second case printf leaves b without a line end. The captured text "a\nb\n" is split at
  // every line end, which leaves a trailing empty STDOUT line, and exit 1 shows as 256.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    BackgroundProcess process(c.command, "the description");
    process.waitForDone();
    EXPECT_EQ(process.getFormattedSummary(),
              "*** BackgroundProcess result: *** \n  Command: " + std::string(c.command) +
                  "\n  Description: the description\n" + c.summaryTail);
  }
}

TEST_F(BackgroundProcessTest, StopKillsTheWholeTree) {
  ScratchDir pids;
  const std::string shellFile = pids.file("shell");
  const std::string sleepFile = pids.file("sleep");
  // The inner sh writes its own pid and the pid of a background sleep, then waits, so the command
  // has descendants that stop has to reach.
  BackgroundProcess process("sh -c 'echo $$ > " + shellFile + "; sleep 30 & echo $! > " + sleepFile + "; wait'",
                            "tree");
  ASSERT_TRUE(eventually([&] { return pidInFile(sleepFile) != 0; }));
  const pid_t shell = pidInFile(shellFile);
  const pid_t sleeper = pidInFile(sleepFile);
  ASSERT_GT(shell, 0);

  const auto start = std::chrono::steady_clock::now();
  process.stop();
  // 3000000 µs is three seconds, so stop must end the tree long before the thirty-second sleep
  // would; a stopped process reports -99.
  EXPECT_TRUE(process.timedWaitForDone(3000000));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  EXPECT_EQ(process.exitStatus(), -99);
  // A process that is gone and one that is a zombie both count, since a killed process may stay a
  // zombie until its parent reaps it.
  EXPECT_TRUE(eventually([&] { return goneOrZombie(shell) && goneOrZombie(sleeper); }));
  expectNothingLeft();

  // Stopping again, or after completion, changes nothing.
  process.stop();
  EXPECT_EQ(process.exitStatus(), -99);
  EXPECT_TRUE(process.isDone());
}

TEST_F(BackgroundProcessTest, StopRightAfterConstructionReturnsAtOnce) {
  const auto start = std::chrono::steady_clock::now();
  {
    BackgroundProcess process("sleep 30", "stopped at once");
    process.stop();
    process.waitForDone();
    EXPECT_TRUE(process.isDone());
    EXPECT_EQ(process.exitStatus(), -99);
    EXPECT_EQ(process.getStdoutText(), "");
  }
  { BackgroundProcess destroyedAtOnce("sleep 30", "destroyed at once"); }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  expectNothingLeft();
}

TEST_F(BackgroundProcessTest, StopAfterCompletionChangesNothing) {
  BackgroundProcess process("echo kept; exit 2", "");
  process.waitForDone();
  process.stop();
  // 2 << 8 = 512, so a late stop keeps the real status and output instead of -99.
  EXPECT_EQ(process.exitStatus(), 512);
  EXPECT_EQ(process.getStdoutText(), "kept\n");
}

TEST_F(BackgroundProcessTest, TimedWaitReportsWhetherDone) {
  BackgroundProcess running("sleep 30", "");
  // Waits of 0, 5 and 1000 µs all time out against a running sleep, while a zero wait on a
  // completed process still reports done.
  for (uint32_t microseconds : {0u, 5u, 1000u}) EXPECT_FALSE(running.timedWaitForDone(microseconds)) << microseconds;
  BackgroundProcess quick("true", "");
  quick.waitForDone();
  EXPECT_TRUE(quick.timedWaitForDone(0));
}

TEST_F(BackgroundProcessTest, CaptureFileThatCannotBeMadeIsReportedAndTheCommandStillRuns) {
  // This guard overrides the fixture's TMPDIR for this test only, so the capture files cannot be
  // opened. Exit 5 still arrives as 5 << 8 = 1280, which shows the command ran, and both texts
  // begin with the open error.
  EnvGuard missing("TMPDIR", "/nonexistent/quordaq");
  BackgroundProcess process("echo lost; exit 5", "");
  process.waitForDone();
  EXPECT_EQ(process.exitStatus(), 1280);
  EXPECT_EQ(process.getStdoutText().rfind("Error opening file /nonexistent/quordaq/bgprocess_", 0), 0u)
      << process.getStdoutText();
  EXPECT_EQ(process.getStderrText().rfind("Error opening file /nonexistent/quordaq/bgprocess_", 0), 0u);
}

namespace {

class SleepyTask : public quordaq::Runnable {
 public:
  void run() override {}
};

}  // namespace

TEST(Runnable, WatchfulSleepEndsOnceAStopIsRequested) {
  SleepyTask task;
  EXPECT_FALSE(task.isRunning());
  EXPECT_FALSE(task.isDone());
  const auto start = std::chrono::steady_clock::now();
  task.watchfulSleep(1000, 0);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::microseconds(1000));
  task.stop();
  // After stop, sixty-second sleeps with one or with zero intervals must return early, or the
  // 30-second bound fails.
  task.watchfulSleep(60000000, 1);
  task.watchfulSleep(60000000, 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

namespace {
// The handler does nothing; its only effect is to interrupt blocking calls.
void ignoreSignal(int) {}
}  // namespace

TEST_F(BackgroundProcessTest, SignalsToTheOwnerNeverLeaveTheShellUnreaped) {
  // A handler without SA_RESTART makes every wait of the worker fail with EINTR.
  struct sigaction action {};
  struct sigaction previous {};
  action.sa_handler = ignoreSignal;
  sigemptyset(&action.sa_mask);
  ASSERT_EQ(sigaction(SIGUSR1, &action, &previous), 0);
  {
    ScratchDir work;
    const std::string flag = work.file("started");
    // The process starts before this thread blocks SIGUSR1, so the worker keeps an unblocked mask
    // and the process-directed signal is delivered to it.
    BackgroundProcess process("touch '" + flag + "'; sleep 0.5; echo done", "");
    // Only the worker takes the signal: this thread blocks it from now on.
    sigset_t usr1, old;
    sigemptyset(&usr1);
    sigaddset(&usr1, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &usr1, &old);
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(flag); }));
    // A signal every 2 ms keeps interrupting the worker for the half second the command runs; exit
    // status 0 and the full output show that its waits were retried, not abandoned.
    while (!process.isDone()) {
      kill(getpid(), SIGUSR1);
      usleep(2000);
    }
    EXPECT_EQ(process.exitStatus(), 0);
    EXPECT_EQ(process.getStdoutText(), "done\n");
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
  }
  // The old mask and handler are restored before the leak check, which also confirms that the
  // shell was reaped.
  sigaction(SIGUSR1, &previous, nullptr);
  expectNothingLeft();
}
