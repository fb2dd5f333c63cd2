// ringprobe: an endless test reader in the ring's default reader group that
// reports every buffer it takes. SIGINT or SIGTERM ends it with exit code 0.
#include <getopt.h>
#include <signal.h>
#include <sys/shm.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "MemRing/MemRing.h"

namespace {

const int kExitOk = 0;
const int kExitUsage = 1;
const int kGoOn = -1;

const unsigned kDefaultSleepUs = 500000;
const int kReadTimeoutUs = 1000000;
const unsigned long kNoDataPauseUs = 5000000;
const mring_gid_t kDefaultGroup = 250;
const size_t kPrefixBytes = 32;

const char kUsage[] =
    "   Usage: %s [opts]\n"
    "Examples: %s -s500000 # .5 second sleep\n"
    " Options: -s<sleep_us>  (dflt:%d)\n"
    "          -? -h --help  help/usage\n";
const char kBadSleep[] = "ringprobe: invalid sleep time: ";
const char kOtherCode[] = "?? getopt returned character code %d (0x%x) ??\n";

// Every line goes out at once, so that a watcher sees each buffer as it comes.
void say(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void say(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::vprintf(fmt, args);
  va_end(args);
  std::fflush(stdout);
}

const char* baseName(const char* path) {
  if (path == nullptr) return "ringprobe";
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

// Wholly an unsigned number, base from its prefix, within 32 bits.
bool parseSleep(const char* text, unsigned& us) {
  if (text == nullptr || *text < '0' || *text > '9') return false;
  char* end = nullptr;
  errno = 0;
  const unsigned long long value = std::strtoull(text, &end, 0);
  if (errno != 0 || *end != '\0' || value > 0xFFFFFFFFULL) return false;
  us = static_cast<unsigned>(value);
  return true;
}

// kGoOn, or the exit code. getopt answers -? and its own errors both with
// '?': it sets optopt for an unknown or incomplete short option, and an
// unknown long option is an argument that starts with "--".
int parseOptions(int argc, char** argv, unsigned& sleepUs) {
  static const struct option longOptions[] = {
      {"sleep", required_argument, nullptr, 's'}, {"help", no_argument, nullptr, 'h'}, {nullptr, 0, nullptr, 0}};
  const char* name = baseName(argc > 0 ? argv[0] : nullptr);
  for (;;) {
    const int at = optind;
    optopt = 0;
    const int c = getopt_long(argc, argv, "+?hs:", longOptions, nullptr);
    switch (c) {
      case -1:
        return kGoOn;
      case 'h':
        say(kUsage, name, name, static_cast<int>(kDefaultSleepUs));
        return kExitOk;
      case '?': {
        const bool help = optopt == 0 && std::strncmp(argv[at], "--", 2) != 0;
        say(kUsage, name, name, static_cast<int>(kDefaultSleepUs));
        return help ? kExitOk : kExitUsage;
      }
      case 's':
        if (!parseSleep(optarg, sleepUs)) {
          std::fprintf(stderr, "%s%s\n", kBadSleep, optarg);
          return kExitUsage;
        }
        break;
      default:
        say(kOtherCode, c, static_cast<unsigned>(c));
        break;
    }
  }
}

// SIGINT and SIGTERM stay blocked for the whole run: they are only taken by
// waiting for them, so no system call is interrupted.
class StopSignals {
 public:
  StopSignals() {
    sigemptyset(&set_);
    sigaddset(&set_, SIGINT);
    sigaddset(&set_, SIGTERM);
    sigprocmask(SIG_BLOCK, &set_, nullptr);
  }
  bool arrived() const { return waitUs(0); }
  /// Sleeps `us` microseconds; true as soon as a stop signal arrives.
  bool waitUs(unsigned long us) const {
    struct timespec limit;
    limit.tv_sec = static_cast<time_t>(us / 1000000);
    limit.tv_nsec = static_cast<long>((us % 1000000) * 1000);
    return sigtimedwait(&set_, nullptr, &limit) > 0;
  }

 private:
  sigset_t set_;
};

// The count in the buffer's first 8 bytes, then a copy of that many payload
// bytes (at most what the buffer holds past its prefix), the overwrite check
// and the end of the group read.
void examineBuffer(MemRing& ring, const uint8_t* data, uint64_t payloadRoom) {
  uint64_t count = 0;
  std::memcpy(&count, data, sizeof count);
  say("nbytesInPayload=%ld\n", static_cast<long>(count));
  const size_t bytes = static_cast<size_t>(std::min(count, payloadRoom));
  std::unique_ptr<uint8_t[]> payload(new uint8_t[bytes]);
  std::memcpy(payload.get(), data + kPrefixBytes, bytes);
  payload.reset();
  unsigned missed = 0;
  const bool overwritten = ring.read_grp_check(missed, kDefaultGroup) != 0;
  say("%d=overwrite_happened missed=%u\n", overwritten ? 1 : 0, missed);
  ring.read_grp_close(missed, false, kDefaultGroup);
  say("end_read - missed=%u\n", missed);
}

uint64_t payloadRoom() {
  int key = 0;
  uint16_t bufs = 0, mb = 0;
  uint8_t groups = 0, pages = 0;
  MemRing::getShmKeyParams(key, bufs, mb, groups, pages);
  return uint64_t{mb} * 1048576 - kPrefixBytes;
}

int probe(unsigned sleepUs, const StopSignals& stop) {
  MemRing ring(0, 0);
  const uint64_t room = payloadRoom();
  for (unsigned k = 0;; ++k) {
    say("start_read %u\n", k);
    MemRing_BufMetadata* data = nullptr;
    unsigned missed = 0, cushion = 0;
    if (ring.start_read(&data, missed, cushion, kReadTimeoutUs) > 0) {
      if (stop.arrived()) {
        ring.read_grp_close(missed, false, kDefaultGroup);
        break;
      }
      examineBuffer(ring, reinterpret_cast<const uint8_t*>(data), room);
      if (stop.waitUs(sleepUs)) break;
    } else {
      say("\nNO DATA AVAILABLE - missed=%u\n\n", missed);
      if (stop.waitUs(kNoDataPauseUs)) break;
    }
  }
  MemRing_Header* header = ring.getMemRing();
  if (header != reinterpret_cast<MemRing_Header*>(-1)) ::shmdt(header);
  std::fflush(stdout);
  return kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
  const StopSignals stop;
  unsigned sleepUs = kDefaultSleepUs;
  const int parsed = parseOptions(argc, argv, sleepUs);
  if (parsed != kGoOn) return parsed;
  return probe(sleepUs, stop);
}
