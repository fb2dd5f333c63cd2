// A writer process passes simulated millislices through a shared-memory ring
// to a reader process (this one), which checks every one it receives.
#include <signal.h>
#include <sys/ipc.h>
#include <sys/sem.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <vector>

#include "MemRing/MemRing.h"
#include "RawRecords/RawMilliSlice.h"
#include "RawRecords/RawMilliSliceHeader.h"
#include "examples/SimulatedMilliSlice.h"

namespace {

const int kExitOk = 0;
const int kExitUsage = 1;
const int kExitRing = 2;
const int kExitCorrupt = 3;

const char kUsage[] = "usage: MRING_KEY=<key with at least one reader group> ring_roundtrip";
const char kNoKey[] = "ring_roundtrip: MRING_KEY is not set (the default key makes a 452 MiB ring)";
const char kPrivateKey[] = "ring_roundtrip: MRING_KEY 0 makes a ring no second process can join";
const char kNoGroup[] = "ring_roundtrip: the ring of MRING_KEY needs a reader group and two buffers at least";
const char kAttachFailed[] = "ring_roundtrip: the ring cannot be attached";
const char kWriterFailed[] = "ring_roundtrip: the writer process failed";

const uint32_t kMilliSlices = 200;
const int kReadTimeoutMs = 2000;
const mring_gid_t kGroup = 0;

// Removes the ring's segment and semaphore set by key on every way out.
struct RingRemover {
  unsigned key;
  ~RingRemover() {
    const int shm = ::shmget(static_cast<key_t>(key), 0, 0);
    if (shm >= 0) ::shmctl(shm, IPC_RMID, nullptr);
    const int sem = ::semget(static_cast<key_t>(key), 0, 0);
    if (sem >= 0) ::semctl(sem, 0, IPC_RMID);
  }
};

// The writer: one millislice per buffer, after its sequence number, never
// more than bufs_num - 1 buffers ahead of the group so that nothing is lost.
int writeMilliSlices(uint32_t aheadLimit) {
  ::alarm(120);
  MemRing ring(1, kGroup);
  if (ring.attach() != 0) return kExitRing;
  for (uint32_t seq = 1; seq <= kMilliSlices; ++seq) {
    rawrecords::RawMilliSlice milli(65536, 0);
    buildSimulatedMilliSlice(milli, 1000 * seq);
    for (;;) {
      unsigned missed = 0, ahead = 0;
      if (ring.get_grp_missed(missed, ahead, kGroup) != 0) return kExitRing;
      if (ahead - missed < aheadLimit) break;
      ::usleep(1000);
    }
    const size_t bytes = 4 * static_cast<size_t>(milli.sizeofdata());
    if (ring.write(&seq, sizeof seq, true, -1L) != static_cast<long>(sizeof seq) ||
        ring.write(milli.getBuffer(), bytes, false, -1L) != static_cast<long>(bytes))
      return kExitRing;
  }
  return kExitOk;
}

struct Tally {
  uint32_t received = 0;
  uint32_t lost = 0;
  uint32_t bad = 0;
  uint32_t lastSeq = 0;
};

// Takes the millislice out of one buffer: sequence number, marker and size
// checked against the bytes received, then its checksum.
void checkBuffer(const uint8_t* data, size_t bytes, Tally& tally) {
  uint32_t seq = 0;
  const size_t header = 4 * rawrecords::rawmillihdr::MILLISLICE_HEADER_SIZE;
  if (bytes < sizeof seq + header) {
    ++tally.bad;
    return;
  }
  std::memcpy(&seq, data, sizeof seq);
  std::vector<uint32_t> words((bytes - sizeof seq + 3) / 4);
  std::memcpy(words.data(), data + sizeof seq, bytes - sizeof seq);
  const rawrecords::RawMilliSliceHeader view(words.data());
  const uint32_t size = view.getSliceSize();
  const bool fits = view.getMarker() == rawrecords::rawmillihdr::MILLISLICE_MARKER &&
                    size >= rawrecords::rawmillihdr::MILLISLICE_HEADER_SIZE &&
                    4 * static_cast<size_t>(size) <= bytes - sizeof seq;
  bool good = fits && seq > tally.lastSeq;
  if (fits) {
    rawrecords::RawMilliSlice milli(size, 0);
    milli.readData(words.data());
    good = good && milli.calculateCheckSum(0) == 0;
  }
  if (seq > tally.lastSeq) tally.lastSeq = seq;
  if (good) ++tally.received;
  else ++tally.bad;
}

int roundTrip(unsigned key, uint32_t bufs) {
  RingRemover remover{key};
  MemRing reader(0, kGroup);
  if (reader.attach() != 0) {
    std::cerr << kAttachFailed << "\n";
    return kExitRing;
  }
  std::cout.flush();
  const pid_t writer = ::fork();
  if (writer < 0) {
    std::cerr << kWriterFailed << "\n";
    return kExitRing;
  }
  if (writer == 0) ::_exit(writeMilliSlices(bufs - 1));

  const size_t bufferBytes = reader.getMemRing()->buf_sz_bytes;
  std::vector<uint8_t> buffer(bufferBytes);
  Tally tally;
  bool writerDone = false;
  int writerStatus = 0;
  while (tally.received + tally.lost + tally.bad < kMilliSlices) {
    MemRing_Info info;
    const long n = reader.read_grp(buffer.data(), buffer.size(), info, kReadTimeoutMs, false, kGroup);
    tally.lost += info.ovrwt;
    if (n >= 0) {
      checkBuffer(buffer.data(), static_cast<size_t>(n), tally);
    } else if (n == -11) {
      if (writerDone) break;
      writerDone = ::waitpid(writer, &writerStatus, WNOHANG) == writer;
    } else if (n != -4) {
      break;
    }
  }
  if (!writerDone) ::waitpid(writer, &writerStatus, 0);

  std::cout << "ring of " << bufs << " buffers of " << bufferBytes / 1048576 << " MiB: sent "
            << kMilliSlices << ", received " << tally.received << ", lost " << tally.lost << ", bad "
            << tally.bad << " millislices\n";
  if (!WIFEXITED(writerStatus) || WEXITSTATUS(writerStatus) != 0) {
    std::cerr << kWriterFailed << "\n";
    return kExitRing;
  }
  return tally.bad == 0 && tally.received + tally.lost == kMilliSlices ? kExitOk : kExitCorrupt;
}

}  // namespace

int main(int argc, char** argv) {
  (void)argv;
  if (argc != 1) {
    std::cerr << kUsage << "\n";
    return kExitUsage;
  }
  if (std::getenv(MemRing::envvar()) == nullptr) {
    std::cerr << kNoKey << "\n";
    return kExitUsage;
  }
  int key = 0;
  uint16_t bufs = 0, mb = 0;
  uint8_t groups = 0, pages = 0;
  MemRing::getShmKeyParams(key, bufs, mb, groups, pages);
  if (key == 0) {
    std::cerr << kPrivateKey << "\n";
    return kExitUsage;
  }
  if (groups == 0 || bufs < 2) {
    std::cerr << kNoGroup << "\n";
    return kExitUsage;
  }
  return roundTrip(static_cast<unsigned>(key), bufs);
}
