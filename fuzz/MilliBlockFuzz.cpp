// The milliblock reader over a ring whose buffer and shared values come from
// the input (fuzz/MilliBlockInput.h): a writer publishes the buffer, the
// chosen header, metadata and group values overwrite what it left, then
// MilliRing::getMilliBlock reads. The reader must return within its time-out
// and give the group's semaphore back.
//
// The ring lives in a private IPC namespace of the process; where the system
// refuses one, under a key no other segment or set holds, its segment marked
// for removal once both sides are attached and its set removed at exit.
#include <sys/ipc.h>
#include <sys/sem.h>
#include <sys/shm.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "MemRing/MemRing.h"
#include "MilliRing/MilliRing.h"
#include "examples/IpcNamespace.h"
#include "fuzz/MilliBlockInput.h"

namespace {

// 4 buffers of 1 MiB, one reader group, one page.
const unsigned kGeometry = 0x00010003;
const uint64_t kBufferBytes = 1048576;
const uint32_t kBuffers = 4;
const unsigned kWaitUs = 2000;
// Slower than this is a hang, whatever the time-out asked.
const double kLimitMs = 1000;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "milliblock_fuzz: %s\n", what);
  std::abort();
}

bool keyFree(unsigned key) {
  return ::shmget(static_cast<key_t>(key), 0, 0) < 0 && ::semget(static_cast<key_t>(key), 0, 0) < 0;
}

// The ring's writer, the shared values it overwrites and the clean-up.
class FuzzRing {
 public:
  explicit FuzzRing(bool privateNamespace) : private_(privateNamespace), key_(private_ ? kGeometry : freeKey()) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", key_);
    ::setenv(MemRing::envvar(), text, 1);
    ::unsetenv("MRING_MODE");
    if (!private_) std::fprintf(stderr, "milliblock_fuzz: no private IPC namespace; ring key %s\n", text);
    if (writer_.attach() != 0) fail("the ring cannot be made");
    shmid_ = ::shmget(static_cast<key_t>(key_), 0, 0);
    struct shmid_ds ds;
    if (shmid_ < 0 || ::shmctl(shmid_, IPC_STAT, &ds) != 0 || ds.shm_cpid != ::getpid())
      fail("the ring's key is held by another process");
    semid_ = writer_.getMemRing()->semSetId;
  }

  ~FuzzRing() {
    if (shmid_ >= 0) ::shmctl(shmid_, IPC_RMID, nullptr);
    if (semid_ >= 0) ::semctl(semid_, 0, IPC_RMID);
  }

  // A fresh ring, the input's buffer published, then the input's values.
  void prepare(const quorfuzz::MilliBlockInput& in) {
    MemRing_Header* h = writer_.getMemRing();
    h->idx_wr_start = h->idxcnt_wr_complete = 0;
    h->offset = 0;
    h->buf_sz_bytes = kBufferBytes;
    std::memset(static_cast<void*>(metadata()), 0, kBuffers * sizeof(MemRing_BufMetadata));
    std::memset(static_cast<void*>(group()), 0, sizeof(MemRing_Rdr));
    written_ = std::min<size_t>(in.bufferSize, kBufferBytes);
    if (writer_.write(in.buffer, written_) != static_cast<long>(written_)) fail("the writer failed");

    if (in.use & in.kWriterCounters) {
      h->idx_wr_start = in.idx_wr_start;
      h->idxcnt_wr_complete = in.idxcnt_wr_complete;
    }
    if (in.use & in.kGroupRecord) {
      group()->idx_rd_start = in.idx_rd_start;
      group()->idxcnt_rd_complete = in.idxcnt_rd_complete;
      group()->offset = in.rd_offset;
    }
    if (in.use & in.kDataBytes)
      for (uint32_t i = 0; i < kBuffers; ++i) metadata()[i].data_bytes = in.data_bytes;
    if (in.use & in.kHeaderBufferBytes) h->buf_sz_bytes = in.buf_sz_bytes;
  }

  // The written bytes back to zero, so that no input sees another's.
  void clear() { std::memset(dataStart() + kBufferBytes, 0, written_); }

  // Once the reader is attached too, nothing needs the key any more.
  void readerAttached() {
    if (!private_ && shmid_ >= 0 && ::shmctl(shmid_, IPC_RMID, nullptr) == 0) shmid_ = -1;
  }

  int semValue() const { return ::semctl(semid_, 0, GETVAL); }

 private:
  // A key of the ring's buffers and size that no segment or set holds, with
  // groups, pages and top bits chosen from the process id.
  static unsigned freeKey() {
    const unsigned pid = static_cast<unsigned>(::getpid());
    for (unsigned i = 0; i < 4096; ++i) {
      const unsigned n = pid + i * 7919;
      const unsigned key = (kGeometry & 0xFFFF) | ((n % 255 + 1) << 16) | ((n / 255 % 256) << 24);
      if (keyFree(key)) return key;
    }
    fail("no free ring key");
  }

  uint8_t* base() const { return reinterpret_cast<uint8_t*>(writer_.getMemRing()); }
  MemRing_BufMetadata* metadata() const { return reinterpret_cast<MemRing_BufMetadata*>(base() + 4096); }
  MemRing_Rdr* group() const { return reinterpret_cast<MemRing_Rdr*>(base() + 12288); }
  uint8_t* dataStart() const { return base() + 20480 + 4096 * ((key_ >> 16) & 0xFF); }

  bool private_;
  unsigned key_;
  MemRing writer_{1, 0};
  int shmid_ = -1;
  int semid_ = -1;
  size_t written_ = 0;
};

// Entered before the fuzzer starts threads, which would make it refused.
bool gPrivateNamespace = false;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gPrivateNamespace = enterPrivateIpcNamespace();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Made on the first input, before the reader attaches: the first input's
  // header values are what the reader finds when it attaches.
  static FuzzRing ring(gPrivateNamespace);
  static MilliRing reader;
  static bool attached = false;

  quorfuzz::MilliBlockInput in;
  if (!quorfuzz::MilliBlockInput::Split(data, size, in)) return 0;
  ring.prepare(in);

  const unsigned timeout = (in.use & in.kWait) ? kWaitUs : 0;
  rawrecords::RawMilliBlock block;
  const auto t0 = std::chrono::steady_clock::now();
  const bool got = reader.getMilliBlock(timeout, block);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  if (ms > timeout / 1000.0 + kLimitMs) fail("getMilliBlock ran past its time-out");
  if (!attached) {
    ring.readerAttached();
    attached = true;
  }
  if (ring.semValue() != 1) fail("the group's semaphore was not given back");
  if (got && (block.slices.empty() || block.overwrite_failure())) fail("a milliblock delivered without its slices");
  for (const rawrecords::RawMilliSlice& slice : block.slices) {
    if (slice.sizeofdata() < 9) fail("a millislice shorter than its header");
    slice.calculateCheckSum(0);
  }
  ring.clear();
  return 0;
}
