// Writes a simulated raw run file (run header, configuration block, events,
// run tail), reads it back through the run-file reader in memory mode and in
// read mode, checks every event read back with the quality checker (its
// lines go to a log beside the run file), and prints a summary.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "DataAudit/QualityCheck.h"
#include "RawRecords/RawConfigurationBlock.h"
#include "RawRecords/RawEvent.h"
#include "RawRecords/RawRunHeader.h"
#include "RunFileReader/RunFileReader.h"
#include "examples/SimulatedRun.h"
#include "examples/StreamRedirect.h"

namespace {

const int kExitOk = 0;
const int kExitUsage = 1;
const int kExitIo = 2;
const int kExitMismatch = 3;
const char* const kUsage = "usage: runfile_roundtrip <new file>\n";

const uint32_t kRun = 1234;
const uint32_t kEvents = 40;
const uint32_t kMicroSlicesPerEvent = 2;
const char* const kLogSuffix = ".qc.log";

// Finds the first mismatch between what was written and what the reader reports.
class Check {
 public:
  template <class A, class B>
  void equal(const char* what, const A& found, const B& expected) {
    // expected is cast to the type of found, so a literal such as 1 is compared in the type the
    // reader returns.
    if (!mismatch_.empty() || found == static_cast<A>(expected)) return;
    std::ostringstream line;
    line << what << ": found " << found << ", expected " << expected;
    mismatch_ = line.str();
  }
  bool ok() const { return mismatch_.empty(); }
  const std::string& mismatch() const { return mismatch_; }

 private:
  std::string mismatch_;
};

// The block offsets, in the order header, configuration start and end, tail.
void checkBlocks(runfilereader::RunFileReader& reader, const simulated::RunFile& file, Check& check) {
  // at starts at -1. Each Advance call must return 1 and leave the block's byte offset in at.
  off_t at = -1;
  check.equal("run header search", reader.AdvanceToRunHeader(at), 1);
  check.equal("run header offset", at, file.header);
  check.equal("configuration start search", reader.AdvanceToConfigStart(at), 1);
  check.equal("configuration start offset", at, file.configStart);
  check.equal("configuration end search", reader.AdvanceToConfigEnd(at), 1);
  check.equal("configuration end offset", at, file.configEnd);
  check.equal("run tail search", reader.AdvanceToRunTail(at), 1);
  check.equal("run tail offset", at, file.tail);
}

// Every event read back goes through one checker, whose lines go to the log.
class EventQuality {
 public:
  // filebuf::open returns a null pointer when the file cannot be opened.
  bool open(const std::string& path) { return log_.open(path, std::ios::out | std::ios::trunc) != nullptr; }
  void check(rawrecords::RawEvent& event) {
    const StreamRedirect toLog(std::cout, &log_);
    ++checked_;
    if (!qc_.checkEvent(event)) ++failed_;
  }
  // filebuf::close returns a null pointer when flushing or closing fails, so log write errors
  // surface here.
  bool close() { return log_.close() != nullptr; }
  std::size_t checked() const { return checked_; }
  std::size_t failed() const { return failed_; }

 private:
  std::filebuf log_;
  daqqc::QualityCheck qc_;
  std::size_t checked_ = 0;
  std::size_t failed_ = 0;
};

// The reader is used with memory-mapped I/O left at its default, which the read-mode pass turns
// off. Each event is compared word by word with what was written. Returns the number of events the
// index found, even after a mismatch.
std::size_t readInMemory(const char* path, const simulated::RunFile& file, Check& check, EventQuality& quality) {
  runfilereader::RunFileReader reader;
  check.equal("memory mode kind", reader.open(path), 1);
  checkBlocks(reader, file, check);
  rawrecords::RawRunHeader header(0);
  check.equal("run header view", reader.getRunHeader(header), 1);
  check.equal("run number", header.getRunNumber(), kRun);
  rawrecords::RawConfigurationBlock config(1);
  check.equal("configuration block view", reader.getConfigBlock(config), 1);
  check.equal("configuration checksum", config.calculateCheckSum(0), 0);
  check.equal("memory mode index", reader.BuildEventIndex(0, true), 1);
  const std::size_t found = reader.getEventOffsetList().size();
  check.equal("memory mode events", found, file.events.size());
  rawrecords::RawEvent read(64, 1);
  // The loop stops at the first mismatch.
  for (std::size_t n = 0; n < file.events.size() && check.ok(); ++n) {
    check.equal("read event", reader.getEvent(read, static_cast<int>(n)), 1);
    if (!check.ok()) break;
    quality.check(read);
    // Events are compared in the reader's memory and not through the copy in read.
    const uint32_t* event = reader.getCurrentBuffer32();
    // file.events holds byte offsets, so an event at byte 4096 starts at word 1024.
    const uint32_t* written = file.words.data() + file.events[n] / 4;
    // The second word of the written event is taken as its size in words. readEventSize and the 4
    // * size byte comparison both use it that way.
    const uint32_t size = written[1];
    // The pointer distance from the file start must equal the written byte offset.
    check.equal("event offset", reinterpret_cast<const uint8_t*>(event) - reader.getFileStart8(), file.events[n]);
    check.equal("event size", reader.readEventSize(false), size);
    check.equal("event words", std::memcmp(event, written, 4 * size), 0);
  }
  return found;
}

// With memory-mapped I/O off, only the index and each event's position are checked, not the event
// words.
std::size_t readThroughTheDescriptor(const char* path, const simulated::RunFile& file, Check& check) {
  runfilereader::RunFileReader reader;
  reader.setMemoryMappedIO(false);
  check.equal("read mode kind", reader.open(path), 1);
  checkBlocks(reader, file, check);
  check.equal("read mode index", reader.BuildEventIndex(0, true), 1);
  const std::size_t found = static_cast<std::size_t>(reader.getIndexSize());
  check.equal("read mode events", found, file.events.size());
  for (std::size_t n = 0; n < file.events.size() && check.ok(); ++n) {
    check.equal("go to event (read)", reader.GotoEvent(static_cast<int>(n)), 1);
    check.equal("event position", reader.curpos(), file.events[n]);
  }
  return found;
}

int roundTrip(const char* path) {
  const simulated::RunFile file = simulated::simulatedRun(kRun, kEvents, kMicroSlicesPerEvent);
  if (simulated::writeNewFile(path, file.words) != 0) {
    std::perror(path);
    return kExitIo;
  }
  const std::string logPath = std::string(path) + kLogSuffix;
  EventQuality quality;
  if (!quality.open(logPath)) {
    std::perror(logPath.c_str());
    return kExitIo;
  }
  Check check;
  // Both passes run even after a mismatch, but Check keeps the first one, so later comparisons are
  // no-ops.
  const std::size_t inMemory = readInMemory(path, file, check, quality);
  const std::size_t throughRead = readThroughTheDescriptor(path, file, check);
  // The log is closed only after both passes, and a failed close is reported as an I/O error.
  if (!quality.close()) {
    std::perror(logPath.c_str());
    return kExitIo;
  }

  // A third reader opens the file only to name its type, which indexes filetypes.
  runfilereader::RunFileReader kind(path);
  std::cout << "raw run file: " << runfilereader::RunFileReader::filetypes[kind.getFileType()] << ", "
            << 4 * file.words.size() << " bytes; run header at " << file.header << ", configuration block "
            << file.configStart << " to " << file.configEnd << ", run tail at " << file.tail << "\n"
            << "events written " << file.events.size() << ", found in memory mode " << inMemory << ", in read mode "
            << throughRead << ": " << (check.ok() ? "all match" : "MISMATCH") << "\n"
            << "events checked " << quality.checked() << ", failed " << quality.failed()
            << "; quality-check log: " << logPath << "\n";
  if (!check.ok()) std::cerr << path << ": " << check.mismatch() << "\n";
  if (quality.failed() > 0) std::cerr << path << ": events failed the quality check, see " << logPath << "\n";
  // The exit is clean only when every comparison matched and no event failed the quality check.
  return check.ok() && quality.failed() == 0 ? kExitOk : kExitMismatch;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << kUsage;
    return kExitUsage;
  }
  return roundTrip(argv[1]);
}
