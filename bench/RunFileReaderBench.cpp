// Reading a 64 MiB simulated raw run file held in the page cache: the
// run-file reader in memory mode (index, every event, checksum of every
// event) against a plain sequential read() in 1 MiB pieces with the same
// checksum; read mode (index and positioning only) beside them.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "RawRecords/QuorCheckSum.h"
#include "RunFileReader/RunFileReader.h"
#include "examples/SimulatedRun.h"

namespace {

const std::size_t kFileBytes = 64u << 20;
const std::size_t kPiece = 1u << 20;

// A 64 MiB run file: the events of a small simulated run repeated, written
// once per process to a temporary file and read once so it is in the page cache.
class BenchFile {
 public:
  static const BenchFile& get() {
    static const BenchFile file;
    return file;
  }
  const char* path() const { return path_.c_str(); }
  std::size_t bytes() const { return bytes_; }
  std::size_t events() const { return events_; }
  ~BenchFile() {
    ::unlink(path_.c_str());
    ::rmdir(dir_.c_str());
  }

 private:
  BenchFile() {
    char pattern[] = "/tmp/runfilebench.XXXXXX";
    dir_ = ::mkdtemp(pattern);
    path_ = dir_ + "/run.raw";
    const simulated::RunFile base = simulated::simulatedRun(7, 64, 2);
    simulated::Words words(base.words.begin(), base.words.begin() + base.events.front() / 4);
    const long eventsEnd = base.tail;
    for (std::size_t e = 0; 4 * words.size() < kFileBytes; ++e, ++events_) {
      const long from = base.events[e % base.events.size()];
      const long to =
          e % base.events.size() + 1 < base.events.size() ? base.events[e % base.events.size() + 1] : eventsEnd;
      words.insert(words.end(), base.words.begin() + from / 4, base.words.begin() + to / 4);
    }
    words.insert(words.end(), base.words.begin() + base.tail / 4, base.words.end());
    bytes_ = 4 * words.size();
    if (simulated::writeNewFile(path_.c_str(), words) != 0) std::abort();
    plainRead();
  }

 public:
  // The baseline: read() in 1 MiB pieces, the record checksum over each.
  uint32_t plainRead() const {
    std::vector<uint32_t> piece(kPiece / 4);
    const int fd = ::open(path_.c_str(), O_RDONLY);
    uint32_t crc = 0;
    ssize_t n;
    while ((n = ::read(fd, piece.data(), kPiece)) > 0)
      crc ^= rawrecords::QuorCheckSum::getInstance()->processCRC(piece.data(), static_cast<uint32_t>(n / 4));
    ::close(fd);
    return crc;
  }

 private:
  std::string dir_;
  std::string path_;
  std::size_t bytes_ = 0;
  std::size_t events_ = 0;
};

void BM_PlainRead(benchmark::State& state) {
  const BenchFile& file = BenchFile::get();
  for (auto _ : state) benchmark::DoNotOptimize(file.plainRead());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.bytes()));
}

void BM_ReaderMemoryMode(benchmark::State& state) {
  const BenchFile& file = BenchFile::get();
  rawrecords::QuorCheckSum* crc = rawrecords::QuorCheckSum::getInstance();
  for (auto _ : state) {
    runfilereader::RunFileReader reader(file.path());
    reader.BuildEventIndex(0, true);
    const int events = static_cast<int>(reader.getEventOffsetList().size());
    uint32_t bad = 0;
    for (int n = 0; n < events; ++n) {
      reader.GotoEvent(n);
      const uint32_t* event = reader.getCurrentBuffer32();
      bad += crc->processCRC(const_cast<uint32_t*>(event), event[1]) != 0;
    }
    benchmark::DoNotOptimize(bad);
    if (events != static_cast<int>(file.events()) || bad != 0) state.SkipWithError("events lost or damaged");
    reader.close();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.bytes()));
}

void BM_ReaderReadMode(benchmark::State& state) {
  const BenchFile& file = BenchFile::get();
  for (auto _ : state) {
    runfilereader::RunFileReader reader;
    reader.setMemoryMappedIO(false);
    reader.open(file.path());
    reader.BuildEventIndex(0, true);
    int reached = 0;
    for (int n = 0; n < reader.getIndexSize(); ++n) reached += reader.GotoEvent(n);
    if (reached != static_cast<int>(file.events())) state.SkipWithError("events lost");
    reader.close();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.bytes()));
}

}  // namespace

BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReaderMemoryMode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReaderReadMode)->Unit(benchmark::kMillisecond);
