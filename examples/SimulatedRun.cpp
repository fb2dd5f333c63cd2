/*
 * Assembles raw run files word by word. eventWords builds one closed event by hand, with its
 * checksum. runFileAround joins the run header, configuration block, events and run tail into
 * RunFile.words and notes where each block starts in bytes. simulatedRun feeds it the events built
 * by eventsim::simulate, and writeNewFile stores the words to a path that must not exist yet.
 */
#include "examples/SimulatedRun.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "RawRecords/QuorCheckSum.h"
#include "RawRecords/RawConfigurationBlock.h"
#include "RawRecords/RawConfigurationSystemID.h"
#include "RawRecords/RawRunHeader.h"
#include "RawRecords/RawRunTail.h"

namespace simulated {

namespace {

const uint32_t kHeaderWords = 8;
const uint32_t kTailWords = 4;

Words wordsOf(const rawrecords::RawDAQData& record) {
  const uint32_t* first = static_cast<const uint32_t*>(record.getBuffer());
  return Words(first, first + record.sizeofdata());
}

// Returns the byte offset where the block begins, taken before it is appended.
long append(RunFile& file, const Words& block) {
  const long at = static_cast<long>(4 * file.words.size());
  file.words.insert(file.words.end(), block.begin(), block.end());
  return at;
}

}  // namespace

Words eventWords(const uint32_t* payload, std::size_t payloadWords, uint32_t run, uint64_t eventNumber) {
  // The size counts header, payload, tail and the checksum word. A 10-word payload gives 8 + 10 +
  // 4 + 1 = 23.
  const uint32_t size = static_cast<uint32_t>(kHeaderWords + payloadWords + kTailWords + 1);
  const uint32_t numberLo = static_cast<uint32_t>(eventNumber);
  // Only 8 bits above the low word are kept, so the event number has 40 bits.
  const uint32_t numberHi = static_cast<uint32_t>(eventNumber >> 32) & 0xFF;
  Words w{0xB3C7B3C7, size, 1, run & 0x00FFFFFF, 0, numberLo, numberHi, 0x80000000};
  w.insert(w.end(), payload, payload + payloadWords);
  w.insert(w.end(), {0xEEEE0000 | numberHi, numberLo, size, 0x3C7B3C7B});
  // The checksum covers the first size - 1 words, everything before the checksum word itself.
  w.push_back(rawrecords::QuorCheckSum::getInstance()->processCRC(w.data(), size - 1));
  return w;
}

RunFile runFileAround(uint32_t run, const std::vector<Words>& events) {
  RunFile file;
  rawrecords::RawRunHeader header(0);
  header.setRunNumber(run);
  header.setTotalEvents(static_cast<uint32_t>(events.size()));
  file.header = append(file, wordsOf(header));

  rawrecords::RawConfigurationBlock config(1);
  config.setRunNumber(run);
  for (uint32_t i = 0; i < 2; ++i) {
    rawrecords::RawConfigurationSystemID system(0);
    system.setDAQSystemID(1 + i);
    config.addSystemID(system.getBuffer());
  }
  config.close(true);
  const Words configWords = wordsOf(config);
  file.configStart = append(file, configWords);
  // Points three words before the configuration block's end.
  file.configEnd = file.configStart + 4 * static_cast<long>(configWords.size() - 3);

  for (const Words& event : events) file.events.push_back(append(file, event));

  rawrecords::RawRunTail tail(0);
  tail.setRunNumber(run);
  tail.setTotalEvents(static_cast<uint32_t>(events.size()));
  file.tail = append(file, wordsOf(tail));
  return file;
}

RunFile simulatedRun(const eventsim::Plan& plan) {
  const eventsim::EventFile simulation = eventsim::simulate(plan);
  std::vector<Words> events;
  for (const eventsim::BuiltEvent& built : simulation.events) events.push_back(built.event);
  return runFileAround(plan.run, events);
}

RunFile simulatedRun(uint32_t run, uint32_t events, uint32_t microSlices) {
  eventsim::Plan plan;
  plan.run = run;
  plan.events = events;
  plan.microslicesPerEvent = microSlices;
  return simulatedRun(plan);
}

int writeNewFile(const char* path, const Words& words) {
  // O_EXCL makes the open fail if the path already exists.
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (fd < 0) return -1;
  const char* bytes = reinterpret_cast<const char*>(words.data());
  std::size_t left = 4 * words.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, bytes, left);
    // A write interrupted by a signal is retried. A partial write moves on to the rest.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // errno is saved so that close cannot overwrite the error from the failed write.
      const int saved = errno;
      ::close(fd);
      errno = saved;
      return -1;
    }
    bytes += n;
    left -= static_cast<std::size_t>(n);
  }
  // A failing close is reported as -1 with errno set.
  return ::close(fd);
}

}  // namespace simulated
