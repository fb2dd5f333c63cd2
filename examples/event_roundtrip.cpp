// Simulates DCMs, builds their millislices into data blocks and events,
// writes the events as a raw event file, reads the file back and walks and
// checks every level against what was built.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <string>

#include "EventSimulation.h"

namespace {

const int kExitOk = 0;
const int kExitUsage = 1;
const int kExitIo = 2;
const int kExitMismatch = 3;

const char kUsage[] = "usage: event_roundtrip <raw event file>\n";

// Writes each event as it is closed; a short write is a failure.
bool writeFile(const char* path, const eventsim::Plan& plan, eventsim::EventFile& built) {
  const int out = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out < 0) return false;
  built = eventsim::simulate(plan, [out](const rawrecords::RawEvent& event) {
    // getEventSize counts 4-byte words. An event of 300 words must write 1200 bytes.
    const ssize_t bytes = 4 * static_cast<ssize_t>(event.getEventSize());
    const ssize_t written = event.writeData(out);
    // A short write that sets no errno gets EIO, so the perror in roundTrip still has a cause to
    // print. A negative result keeps the write's own errno.
    if (written >= 0 && written != bytes) errno = EIO;
    // Returning false reports the failed event to simulate. writeFile then returns the
    // built.written value that simulate leaves.
    return written == bytes;
  });
  // close can change errno. Saving and restoring it keeps the write's error for perror.
  const int saved = errno;
  ::close(out);
  errno = saved;
  return built.written;
}

bool readFile(const char* path, eventsim::Words& words) {
  const int in = ::open(path, O_RDONLY);
  if (in < 0) return false;
  struct stat st;
  bool ok = ::fstat(in, &st) == 0;
  if (ok) {
    // The file size is rounded down to whole words. For example, 1030 bytes give 257 words, and
    // only the first 1028 bytes are read.
    words.assign(static_cast<std::size_t>(st.st_size) / 4, 0);
    std::size_t done = 0;
    char* to = reinterpret_cast<char*>(words.data());
    // read may return fewer bytes than asked for, so it repeats until every word is filled.
    while (ok && done < 4 * words.size()) {
      const ssize_t got = ::read(in, to + done, 4 * words.size() - done);
      if (got <= 0) {
        // End of file before the expected byte count (the file shrank after fstat) is reported as
        // EIO.
        if (got == 0) errno = EIO;
        ok = false;
      } else {
        done += static_cast<std::size_t>(got);
      }
    }
  }
  const int saved = errno;
  ::close(in);
  errno = saved;
  return ok;
}

int roundTrip(const char* path) {
  const eventsim::Plan plan;
  eventsim::EventFile built;
  if (!writeFile(path, plan, built)) {
    std::perror(path);
    return kExitIo;
  }
  eventsim::Words words;
  if (!readFile(path, words)) {
    std::perror(path);
    return kExitIo;
  }
  // check walks the words read back against the events kept from the simulation, using the plan's
  // event version.
  const eventsim::Summary summary = eventsim::check(words.data(), words.size(), plan.versions.event, built.events);
  std::cout << eventsim::summaryLine(summary) << "\n";
  for (const std::string& mismatch : summary.mismatches) std::cerr << mismatch << "\n";
  // A clean walk is not enough: it must also have found as many events as were built.
  const bool good = summary.mismatches.empty() && summary.events == built.events.size();
  return good ? kExitOk : kExitMismatch;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << kUsage;
    return kExitUsage;
  }
  return roundTrip(argv[1]);
}
