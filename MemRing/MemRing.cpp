// Key, geometry, segment creation and joining, group semaphores, counters.
#include "MemRing/MemRing.h"

#include <sys/ipc.h>
#include <sys/sem.h>
#include <sys/shm.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const unsigned kDefaultKey = 94211;
const uint64_t kMiB = 1048576;
const uint64_t kPage = 4096;
const uint64_t kMetadataOffset = 4096;
const uint64_t kGroupTableOffset = 12288;
const uint64_t kGroupAreaOffset = 20480;
const mode_t kDefaultMode = 0660;
// A joiner waits this long for a creator to complete the header, looking
// every kLookPeriodUs; then checks up to kCreatorChecks times whether anything
// is still attached.
const int64_t kCreatorWaitUs = 1000000;
const useconds_t kLookPeriodUs = 10000;
const int kCreatorChecks = 10;
// Rounds of an attach that finds segments removed under it.
const int kAttachRounds = 4;
const char kModeVariable[] = "MRING_MODE";

// Access mode of a new ring from MRING_MODE; false when the value is not
// wholly octal, has a bit outside 0666 or lacks owner read and write.
bool accessMode(mode_t& mode) {
  const char* text = std::getenv(kModeVariable);
  mode = kDefaultMode;
  if (text == nullptr || *text == '\0') return true;
  unsigned long value = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c < '0' || *c > '7' || value > 07777) return false;
    value = value * 8 + static_cast<unsigned long>(*c - '0');
  }
  if ((value & ~0666UL) != 0 || (value & 0600UL) != 0600UL) return false;
  mode = static_cast<mode_t>(value);
  return true;
}

union semun_arg {
  int val;
  struct semid_ds* buf;
  unsigned short* array;
};

}  // namespace

MemRing::MemRing(int options, mring_gid_t gIdx_dflt)
    : shm_hdr_ptr_(nullptr),
      options_(options),
      shm_databuf_metadata_ptr_(nullptr),
      shm_databuf_data_ptr_(nullptr),
      rdr_info_(),
      shm_grprdr_info__ptr_(nullptr),
      shm_prv_data_ptr_(nullptr),
      have_sem_(),
      gIdx_dflt_(gIdx_dflt),
      poll_ms_(5),
      semSetId_(-1) {
  loadGeometry();
}

MemRing::~MemRing() = default;

unsigned MemRing::getShmKey() {
  const char* text = std::getenv(envvar());
  if (text == nullptr) return kDefaultKey;
  return static_cast<unsigned>(std::strtoul(text, nullptr, 0) & 0xFFFFFFFFUL);
}

int MemRing::getShmKeyParams(int& key, uint16_t& bufs_num, uint16_t& buf_sz_MB, uint8_t& grpsNum,
                             uint8_t& grpsSiz_pages) {
  const unsigned k = getShmKey();
  key = static_cast<int>(k);
  bufs_num = static_cast<uint16_t>((k & 0xFF) + 1);
  buf_sz_MB = static_cast<uint16_t>(((k >> 8) & 0xFF) + 1);
  grpsNum = static_cast<uint8_t>((k >> 16) & 0xFF);
  grpsSiz_pages = static_cast<uint8_t>(((k >> 24) & 0xF) + 1);
  return 0;
}

uint64_t MemRing::paramsToSize(uint16_t bufs_num, uint16_t buf_sz_MB, uint8_t grpsNum, uint8_t grpsSiz_pages) {
  return uint64_t{bufs_num} * buf_sz_MB * kMiB + uint64_t{grpsNum} * grpsSiz_pages * kPage + kGroupAreaOffset;
}

void MemRing::loadGeometry() {
  int key = 0;
  uint16_t bufs = 0, mb = 0;
  uint8_t grps = 0, pages = 0;
  getShmKeyParams(key, bufs, mb, grps, pages);
  key_ = static_cast<unsigned>(key);
  bufs_num_ = bufs;
  buf_sz_bytes_ = uint64_t{mb} * kMiB;
  grpsNum_ = grps;
  grpsSiz_pages_ = pages;
  segment_size_ = paramsToSize(bufs, mb, grps, pages);
  bufs_largest_multiple_ = 0xFFFFFFFFU - (0xFFFFFFFFU % bufs_num_);
  largest_zero_offset_ = (0xFFFFFFFFU % bufs_num_) + 1;
}

int MemRing::attach() {
  if (shm_hdr_ptr_ != nullptr) return 0;
  loadGeometry();
  mode_t mode = kDefaultMode;
  if (!accessMode(mode)) {
    const char* text = std::getenv(kModeVariable);
    std::fprintf(stderr, "%s: invalid access mode: %s\n", kModeVariable, text);
    return 1;
  }
  const key_t key = static_cast<key_t>(key_);
  // A segment found removed, or removed here as left by a dead creator, sends
  // the attach round again: it then creates the ring or joins the one made
  // by another attach meanwhile.
  Join joined = Join::kGone;
  for (int round = 0; round < kAttachRounds && joined == Join::kGone; ++round) {
    const int shmid = ::shmget(key, segment_size_, IPC_CREAT | IPC_EXCL | static_cast<int>(mode));
    if (shmid >= 0) {
      if (createRing(shmid, mode) != 0) return 1;
      joined = Join::kJoined;
    } else if (errno == EEXIST) {
      // Asking for read and write makes an account without access fail here.
      const int existing = ::shmget(key, segment_size_, SHM_R | SHM_W);
      if (existing < 0) {
        if (errno == ENOENT || errno == EIDRM) continue;
        std::perror("shmget");
        return 1;
      }
      joined = joinRing(existing);
    } else {
      std::perror("shmget");
      return 1;
    }
  }
  if (joined == Join::kGone) reportIncomplete();
  if (joined != Join::kJoined) return 1;

  mapPointers();
  if (options_ & 1) {
    shm_hdr_ptr_->writer_pid = static_cast<int32_t>(::getpid());
    shm_hdr_ptr_->offset = 0;
    __atomic_store_n(&shm_hdr_ptr_->idx_wr_start, __atomic_load_n(&shm_hdr_ptr_->idxcnt_wr_complete, __ATOMIC_ACQUIRE),
                     __ATOMIC_RELEASE);
  }
  return 0;
}

int MemRing::createRing(int shmid, mode_t mode) {
  void* at = ::shmat(shmid, nullptr, 0);
  if (at == reinterpret_cast<void*>(-1)) {
    std::perror("shmat");
    ::shmctl(shmid, IPC_RMID, nullptr);
    return 1;
  }
  shm_hdr_ptr_ = static_cast<MemRing_Header*>(at);
  // The private key makes a segment no one can find again: it lives as long
  // as this process.
  if (key_ == 0) ::shmctl(shmid, IPC_RMID, nullptr);

  MemRing_Header* h = shm_hdr_ptr_;
  std::memset(static_cast<void*>(h), 0, sizeof(MemRing_Header));
  __atomic_store_n(&h->semSetId, -1, __ATOMIC_RELEASE);
  h->bufs_num = static_cast<uint16_t>(bufs_num_);
  h->buf_sz_MB = static_cast<uint16_t>(buf_sz_bytes_ / kMiB);
  h->buf_sz_bytes = buf_sz_bytes_;
  h->grpsNum = static_cast<uint16_t>(grpsNum_);
  h->grpsSiz_pages = static_cast<uint16_t>(grpsSiz_pages_);
  h->largest_zero_offset = largest_zero_offset_;
  // Written last: a joiner takes the header as written once it is non-zero.
  __atomic_store_n(&h->bufs_largest_multiple, bufs_largest_multiple_, __ATOMIC_RELEASE);

  if (grpsNum_ > 0) {
    if (!createSemaphores(mode)) {
      detachFailed(shmid, true);
      return 1;
    }
    __atomic_store_n(&h->semSetId, semSetId_, __ATOMIC_RELEASE);
  }
  return 0;
}

bool MemRing::createSemaphores(mode_t mode) {
  const int id = ::semget(static_cast<key_t>(key_), static_cast<int>(grpsNum_), IPC_CREAT | static_cast<int>(mode));
  if (id < 0) {
    std::perror("semget");
    return false;
  }
  // A set left behind by a removed ring may be reused: it gets this ring's
  // mode, and every semaphore exactly 1 (SETALL leaves no undo entry).
  struct semid_ds ds;
  semun_arg arg;
  arg.buf = &ds;
  if (::semctl(id, 0, IPC_STAT, arg) != 0) {
    std::perror("semctl");
    return false;
  }
  if ((ds.sem_perm.mode & 0777) != mode) {
    ds.sem_perm.mode = static_cast<unsigned short>((ds.sem_perm.mode & ~0777U) | mode);
    if (::semctl(id, 0, IPC_SET, arg) != 0) {
      std::perror("semctl");
      return false;
    }
  }
  std::vector<unsigned short> ones(grpsNum_, 1);
  arg.array = ones.data();
  if (::semctl(id, 0, SETALL, arg) != 0) {
    std::perror("semctl");
    return false;
  }
  semSetId_ = id;
  return true;
}

bool MemRing::headerComplete() const {
  // A new segment is all zeros: the header is written once
  // bufs_largest_multiple is set, the set exists once semSetId is not -1.
  if (__atomic_load_n(&shm_hdr_ptr_->bufs_largest_multiple, __ATOMIC_ACQUIRE) == 0) return false;
  return grpsNum_ == 0 || __atomic_load_n(&shm_hdr_ptr_->semSetId, __ATOMIC_ACQUIRE) != -1;
}

MemRing::Join MemRing::joinRing(int shmid) {
  // Each look attaches only while it reads the header, so that joiners that
  // wait do not count as attached: after the wait a segment with nothing
  // attached has lost its creator.
  const int64_t waitUntil = get_us_timeofday() + kCreatorWaitUs;
  for (int check = 0;; ::usleep(kLookPeriodUs)) {
    void* at = ::shmat(shmid, nullptr, 0);
    if (at == reinterpret_cast<void*>(-1)) {
      if (errno == EINVAL || errno == EIDRM) return Join::kGone;
      std::perror("shmat");
      return Join::kFailed;
    }
    shm_hdr_ptr_ = static_cast<MemRing_Header*>(at);
    if (headerComplete()) {
      semSetId_ = __atomic_load_n(&shm_hdr_ptr_->semSetId, __ATOMIC_ACQUIRE);
      return Join::kJoined;
    }
    detachFailed(shmid, false);
    if (get_us_timeofday() < waitUntil) continue;
    struct shmid_ds ds;
    if (::shmctl(shmid, IPC_STAT, &ds) != 0 || (ds.shm_perm.mode & SHM_DEST) != 0) return Join::kGone;
    if (ds.shm_nattch == 0) {
      // Removed by its id: a ring made afresh under the key has another, so
      // of the attaches that find this segment one creates the next ring.
      // Only the segment's owner may remove it.
      if (::shmctl(shmid, IPC_RMID, nullptr) == 0 || errno != EPERM) return Join::kGone;
      break;
    }
    // Still attached: a live creator, or another joiner taking its look.
    if (++check >= kCreatorChecks) break;
  }
  reportIncomplete();
  return Join::kFailed;
}

void MemRing::reportIncomplete() const {
  std::fprintf(stderr, "attach: ring 0x%08x has no complete header; remove it with ipcrm\n", key_);
}

void MemRing::detachFailed(int shmid, bool remove) {
  if (remove) ::shmctl(shmid, IPC_RMID, nullptr);
  ::shmdt(shm_hdr_ptr_);
  shm_hdr_ptr_ = nullptr;
  semSetId_ = -1;
}

void MemRing::mapPointers() {
  uint8_t* base = reinterpret_cast<uint8_t*>(shm_hdr_ptr_);
  shm_databuf_metadata_ptr_ = reinterpret_cast<MemRing_BufMetadata*>(base + kMetadataOffset);
  shm_grprdr_info__ptr_ = reinterpret_cast<MemRing_Rdr*>(base + kGroupTableOffset);
  shm_prv_data_ptr_ = base + kGroupAreaOffset;
  shm_databuf_data_ptr_ = base + kGroupAreaOffset + uint64_t{grpsNum_} * kPage;
}

MemRingCnt MemRing::bufcnt_add(MemRingCnt c, int n) const {
  // In 64 bits: c + n never wraps before the modulus is taken.
  const int64_t m = bufs_largest_multiple_;
  int64_t t = (int64_t{c} + n) % m;
  if (t < 0) t += m;
  return static_cast<MemRingCnt>(t);
}

MemRingCnt MemRing::bufcnt_delta(MemRingCnt a, MemRingCnt b) const {
  return a >= b ? a - b : a - b - largest_zero_offset_;
}

int64_t MemRing::get_us_timeofday() {
  struct timeval tv;
  ::gettimeofday(&tv, nullptr);
  return int64_t{tv.tv_sec} * 1000000 + tv.tv_usec;
}

void MemRing::tprint(const char* fmt, ...) {
  struct timeval tv;
  ::gettimeofday(&tv, nullptr);
  std::printf("%ld.%06ld ", static_cast<long>(tv.tv_sec), static_cast<long>(tv.tv_usec));
  va_list args;
  va_start(args, fmt);
  std::vprintf(fmt, args);
  va_end(args);
}
