// MemRingShow and ringprobe, run as child processes against small rings.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "RingFixture.h"

using ringtest::RingTest;

namespace {

using Clock = std::chrono::steady_clock;

// A program started with its standard output and error on pipes; killed and
// reaped on every way out.
class Program {
 public:
  // The child's stdout and stderr go to two pipes, with path also used as argv[0]; if execv fails
  // the child exits with 127. The parent closes the write ends so that reads see end of file once
  // the program exits.
  Program(const char* path, const std::vector<std::string>& args) {
    int out[2], err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0) std::abort();
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], 1);
      ::dup2(err[1], 2);
      ::close(out[0]);
      ::close(err[0]);
      std::vector<char*> argv{const_cast<char*>(path)};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(path, argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    out_ = out[0];
    err_ = err[0];
  }
  // Kills and reaps a program finish() never waited for, so no child outlives its test.
  ~Program() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    ::close(out_);
    ::close(err_);
  }

  /// Reads standard output until `text` has come, for at most `seconds`.
  bool waitFor(const std::string& text, double seconds = 10) {
    // Collects stdout into out; false on time-out, or if the program closes stdout before the text
    // has come.
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (out.find(text) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
      if (left.count() <= 0 || !readSome(out_, out, static_cast<int>(left.count()))) return false;
    }
    return true;
  }

  /// Exit code (128 + signal when killed) after reading everything it wrote.
  int finish() {
    // Stdout is read to its end first, then stderr, each ending at end of file or after 20 s with
    // nothing new.
    while (readSome(out_, out, 20000)) {
    }
    while (readSome(err_, err, 20000)) {
    }
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  void signal(int sig) { ::kill(pid_, sig); }

  std::string out, err;

 private:
  // One poll, then a single read of up to 4096 bytes; false on time-out or end of file.
  static bool readSome(int fd, std::string& into, int ms) {
    struct pollfd p = {fd, POLLIN, 0};
    if (::poll(&p, 1, ms) <= 0) return false;
    char buf[4096];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) return false;
    into.append(buf, static_cast<size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int out_ = -1, err_ = -1;
};

// 4 buffers of 1 MiB, one reader group.
const unsigned kOneGroup = 0x00010003;
// 1 buffer of 1 MiB, no groups.
const unsigned kNoGroups = 0x0F000000;

// The usage text ringprobe must print on stdout for help and for option errors.
const char kUsage[] =
    "   Usage: ringprobe [opts]\n"
    "Examples: ringprobe -s500000 # .5 second sleep\n"
    " Options: -s<sleep_us>  (dflt:500000)\n"
    "          -? -h --help  help/usage\n";

// A buffer with the 32-byte prefix holding `count`, then `payload` bytes.
long writeBuffer(MemRing& writer, uint64_t count, size_t payload) {
  // The buffer holds 32 + payload bytes: writeBuffer(w, 16, 16) writes 48. ringprobe prints the
  // first 8 bytes as nbytesInPayload, so writing 96 bytes with count 1 << 40 is reported as
  // 1099511627776.
  std::vector<uint8_t> buf(32 + payload, 0x5A);
  std::memcpy(buf.data(), &count, sizeof count);
  return writer.write(buf.data(), buf.size());
}

bool groupIdle(unsigned key) {
  MemRing ring(0, 0);
  if (ring.attach() != 0) return false;
  const MemRing_Rdr& rdr =
      reinterpret_cast<const MemRing_Rdr*>(reinterpret_cast<const uint8_t*>(ring.getMemRing()) + 12288)[0];
  // Idle means the semaphore is free and no read is in progress.
  return ringtest::semValue(key, 0) == 1 && rdr.idx_rd_start == rdr.idxcnt_rd_complete;
}

double secondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

}  // namespace

TEST_F(RingTest, MemRingShowPrintsTheDump) {
  const unsigned key = useKey(kOneGroup);
  MemRing writer(1, 0);
  ASSERT_EQ(writeBuffer(writer, 16, 16), 48);
  // The extra arguments are passed to show that MemRingShow ignores them.
  Program show(MEMRINGSHOW_PROGRAM, {"ignored", "arguments"});
  EXPECT_EQ(show.finish(), 0) << show.err;
  MemRing shown(0, 0);
  std::ostringstream dump;
  dump << shown;
  // The program's output must match the test's own dump of the same ring.
  EXPECT_EQ(show.out, dump.str());
  EXPECT_TRUE(groupIdle(key));
}

TEST_F(RingTest, MemRingShowCreatesTheRingWithMode0660) {
  const unsigned key = useKey(kOneGroup);
  Program show(MEMRINGSHOW_PROGRAM, {});
  EXPECT_EQ(show.finish(), 0) << show.err;
  struct shmid_ds ds;
  ASSERT_EQ(::shmctl(::shmget(static_cast<key_t>(key), 0, 0), IPC_STAT, &ds), 0);
  // No MRING_MODE is set, and a ring created by MemRingShow gets mode 0660.
  EXPECT_EQ(ds.shm_perm.mode & 0777, 0660u);
}

TEST_F(RingTest, MemRingShowAttachErrors) {
  const unsigned key = useKey(kOneGroup);
  {
    SCOPED_TRACE("a smaller segment under the key");
    // A 4096-byte segment under the key is too small for the ring, so attaching fails.
    const int small = ::shmget(static_cast<key_t>(key), 4096, IPC_CREAT | 0600);
    ASSERT_GE(small, 0);
    Program show(MEMRINGSHOW_PROGRAM, {});
    EXPECT_EQ(show.finish(), 1);
    EXPECT_EQ(show.out, "attach error sts=1\n");
    EXPECT_NE(show.err.find("shmget"), std::string::npos) << show.err;
    ::shmctl(small, IPC_RMID, nullptr);
  }
  {
    SCOPED_TRACE("a bad MRING_MODE");
    ::setenv("MRING_MODE", "0777", 1);
    Program show(MEMRINGSHOW_PROGRAM, {});
    EXPECT_EQ(show.finish(), 1);
    EXPECT_EQ(show.out, "attach error sts=1\n");
    EXPECT_NE(show.err.find("MRING_MODE"), std::string::npos) << show.err;
    // A rejected mode creates no segment.
    EXPECT_FALSE(ringtest::segmentExists(key));
  }
}

TEST_F(RingTest, RingprobeHelp) {
  useKey(kOneGroup);
  for (const char* option : {"-h", "-?", "--help"}) {
    SCOPED_TRACE(option);
    Program probe(RINGPROBE_PROGRAM, {option});
    EXPECT_EQ(probe.finish(), 0);
    EXPECT_EQ(probe.out, kUsage);
    EXPECT_EQ(probe.err, "");
  }
}

TEST_F(RingTest, RingprobeBadCommandLines) {
  const unsigned key = useKey(kOneGroup);
  const struct {
    std::vector<std::string> args;
    const char* err;  // expected in standard error
    bool usage;       // usage on standard output
  } cases[] = {
      {{"-x"}, "invalid option", true},
      {{"--bogus"}, "unrecognized option", true},
      {{"-s"}, "requires an argument", true},
      {{"--sleep"}, "requires an argument", true},
      {{"-s", "abc"}, "ringprobe: invalid sleep time: abc\n", false},
      {{"-s", "0x1FFFFFFFF"}, "ringprobe: invalid sleep time: 0x1FFFFFFFF\n", false},
      {{"--sleep=5x"}, "ringprobe: invalid sleep time: 5x\n", false},
      {{"-s", "-1"}, "ringprobe: invalid sleep time: -1\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
    Program probe(RINGPROBE_PROGRAM, c.args);
    EXPECT_EQ(probe.finish(), 1);
    // Option parsing errors print the usage; a bad sleep value prints only the message on stderr.
    // Every case exits with 1.
    EXPECT_NE(probe.err.find(c.err), std::string::npos) << probe.err;
    EXPECT_EQ(probe.out, c.usage ? kUsage : "");
    // Options are checked before the ring is touched, so no segment is created.
    EXPECT_FALSE(ringtest::segmentExists(key)) << "nothing attached before the options are read";
  }
}

TEST_F(RingTest, RingprobeReportsBuffersAndHugeCounts) {
  const unsigned key = useKey(kOneGroup);
  MemRing writer(1, 0);
  ASSERT_EQ(writeBuffer(writer, 100, 100), 132);
  ASSERT_EQ(writeBuffer(writer, uint64_t{1} << 40, 64), 96);
  // -s 0 means no sleep between reads.
  Program probe(RINGPROBE_PROGRAM, {"-s", "0"});
  // Waits for the end of the second read and the start of a third one, which finds nothing.
  ASSERT_TRUE(probe.waitFor("end_read - missed=0\nstart_read 2\n")) << probe.out;
  probe.signal(SIGTERM);
  EXPECT_EQ(probe.finish(), 0) << probe.err;
  // rfind from position 0 checks that the output starts with this text.
  EXPECT_EQ(probe.out.rfind("start_read 0\n"
                            "nbytesInPayload=100\n"
                            "0=overwrite_happened missed=0\n"
                            "end_read - missed=0\n"
                            "start_read 1\n"
                            "nbytesInPayload=1099511627776\n"
                            "0=overwrite_happened missed=0\n"
                            "end_read - missed=0\n",
                            0),
            0u)
      << probe.out;
  EXPECT_TRUE(groupIdle(key));
}

TEST_F(RingTest, RingprobeWithoutGroupsHasNoData) {
  useKey(kNoGroups);
  Program probe(RINGPROBE_PROGRAM, {});
  // A ring without groups has nothing to read, and the probe keeps reporting no data until it is
  // signalled.
  ASSERT_TRUE(probe.waitFor("start_read 0\n\nNO DATA AVAILABLE - missed=0\n\n")) << probe.out;
  probe.signal(SIGINT);
  EXPECT_EQ(probe.finish(), 0);
}

TEST_F(RingTest, RingprobeWithoutAttachHasNoData) {
  const unsigned key = useKey(kOneGroup);
  ::setenv("MRING_MODE", "0777", 1);
  Program probe(RINGPROBE_PROGRAM, {});
  ASSERT_TRUE(probe.waitFor("start_read 0\n\nNO DATA AVAILABLE - missed=0\n\n")) << probe.out;
  probe.signal(SIGTERM);
  EXPECT_EQ(probe.finish(), 0);
  // The probe goes on without a ring and reports no data, and the rejected mode is named on
  // stderr.
  EXPECT_NE(probe.err.find("MRING_MODE: invalid access mode: 0777"), std::string::npos) << probe.err;
  EXPECT_FALSE(ringtest::segmentExists(key));
}

// A stop signal while the probe waits for data, in its 5-second pause, in its
// sleep after a buffer, and with a buffer in hand: exit 0 within about a
// second, the group's semaphore given back and its record idle.
TEST_F(RingTest, RingprobeStopsOnSignals) {
  enum Phase { kReading, kNoDataPause, kSleep, kBufferInHand };
  const struct {
    const char* name;
    Phase phase;
  } phases[] = {{"waiting for data", kReading},
                {"5-second pause", kNoDataPause},
                {"sleep after a buffer", kSleep},
                {"buffer in hand", kBufferInHand}};
  for (int sig : {SIGTERM, SIGINT}) {
    for (const auto& p : phases) {
      SCOPED_TRACE(std::string(p.name) + (sig == SIGTERM ? " SIGTERM" : " SIGINT"));
      const unsigned key = useKey(kOneGroup);
      MemRing writer(1, 0);
      ASSERT_EQ(writer.attach(), 0);
      if (p.phase == kSleep) {
        ASSERT_EQ(writeBuffer(writer, 8, 8), 40);
      }
      // A 30 s sleep, along with the 5-second pause, is much longer than the 2.5 s allowed, so a
      // quick exit shows the probe stopped during the wait.
      Program probe(RINGPROBE_PROGRAM, {"--sleep", "30000000"});
      // The waiting-for-data and buffer-in-hand phases use the same cue, the first start_read on
      // an empty ring.
      const char* cue = p.phase == kNoDataPause ? "NO DATA AVAILABLE - missed=0\n\n"
                        : p.phase == kSleep     ? "end_read - missed=0\n"
                                                : "start_read 0\n";
      ASSERT_TRUE(probe.waitFor(cue)) << probe.out;
      const auto t0 = Clock::now();
      probe.signal(sig);
      // The buffer comes 20 ms after the signal, while the probe is still waiting; it must stop
      // without printing it.
      if (p.phase == kBufferInHand) {
        ::usleep(20000);
        ASSERT_EQ(writeBuffer(writer, 8, 8), 40);
      }
      EXPECT_EQ(probe.finish(), 0);
      EXPECT_LT(secondsSince(t0), 2.5);
      // No SEMOP message may appear on the way out.
      EXPECT_EQ(probe.out.find("SEMOP"), std::string::npos) << probe.out;
      if (p.phase == kBufferInHand) {
        EXPECT_EQ(probe.out.find("nbytesInPayload"), std::string::npos) << probe.out;
      }
      EXPECT_TRUE(groupIdle(key));
      // The ring is removed here because each phase starts a fresh ring under the same key.
      RingRemoval::remove(key);
    }
  }
}
