// Writing, private and group reading, deadlines and group semaphores.
#include <sys/ipc.h>
#include <sys/sem.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "MemRing/MemRing.h"

namespace {

// Shared counters: acquire loads and release stores, so data and metadata
// written before a counter are seen by whoever sees the counter.
MemRingCnt load(const volatile MemRingCnt& c) { return __atomic_load_n(&c, __ATOMIC_ACQUIRE); }
void store(volatile MemRingCnt& c, MemRingCnt v) { __atomic_store_n(&c, v, __ATOMIC_RELEASE); }

// A deadline long passed: look once without waiting.
const struct timeval kLookOnce = {1, 0};

// Result of a read over counters outside their modulus.
const long kDamaged = -1;

// A zero tv_sec marks no deadline (set_expire_time with -1); kLookOnce's tv_sec of 1 is a deadline
// long past, so is_tmo is true at once.
bool hasDeadline(const struct timeval& deadline) { return deadline.tv_sec != 0; }

}  // namespace

// ---------------------------------------------------------------- writer

long MemRing::write(const void* src, size_t count, bool more, long offset) {
  if (shm_hdr_ptr_ == nullptr && attach() != 0) return -1;
  MemRing_Header* h = shm_hdr_ptr_;
  const MemRingCnt complete = load(h->idxcnt_wr_complete);
  MemRingCnt start = load(h->idx_wr_start);
  // Equal counters mean no buffer is open, so this call claims the next one; a buffer left open by
  // a call with more true is written on instead.
  if (start == complete) {
    if (count > buf_sz_bytes_) return -2;
    start = bufcnt_add(complete, 1);
    store(h->idx_wr_start, start);
    // Readers that recheck idx_wr_start after copying must see the claim
    // before any byte of the reused buffer changes.
    __atomic_thread_fence(__ATOMIC_SEQ_CST);
    // The claimed buffer starts empty, with offset 0 and zeroed metadata, so data_bytes from its
    // last use does not carry over.
    h->offset = 0;
    std::memset(static_cast<void*>(&shm_databuf_metadata_ptr_[bufcnt2idx(start)]), 0, sizeof(MemRing_BufMetadata));
  }
  if (offset < -1) return -28;
  // -1 goes on at the running offset; any other value moves it, within the checks below.
  if (offset != -1) h->offset = offset;
  const int64_t at = h->offset;
  // Offset and count must both fit the buffer: with 1048576-byte buffers, an offset of 1048000
  // leaves 576 bytes, so a count of 600 gives -28.
  if (at < 0 || static_cast<uint64_t>(at) > buf_sz_bytes_ || count > buf_sz_bytes_ - static_cast<uint64_t>(at))
    return -28;

  MemRing_BufMetadata& meta = shm_databuf_metadata_ptr_[bufcnt2idx(start)];
  if (count > 0) std::memcpy(bufferStart(start) + at, src, count);
  h->offset = at + static_cast<int64_t>(count);
  // data_bytes is a high-water mark: after 100 bytes at 0, 10 more at offset 20 move the offset to
  // 30 but leave data_bytes at 100.
  if (static_cast<uint64_t>(h->offset) > meta.data_bytes) meta.data_bytes = static_cast<uint64_t>(h->offset);
  // With more the buffer stays claimed and unseen by readers; a later call with more false
  // completes it.
  if (more) return static_cast<long>(count);
  ::gettimeofday(&meta.wr_complete_tod, nullptr);
  // Publishing: complete equals start again, so readers may take this buffer and the next write
  // claims a new one.
  store(h->idxcnt_wr_complete, start);
  return static_cast<long>(count);
}

// ---------------------------------------------------------------- helpers

uint8_t* MemRing::bufferStart(MemRingCnt cnt) const {
  // Counter to buffer index to address: counter 13 with 4 buffers of 1048576 bytes is index 1,
  // 1048576 bytes into the data area.
  return shm_databuf_data_ptr_ + uint64_t{bufcnt2idx(cnt)} * buf_sz_bytes_;
}

void MemRing::pointAt(MemRing_Info& info, MemRingCnt cnt) const {
  info.data_ptr = bufferStart(cnt);
  std::memcpy(static_cast<void*>(&info.bufInfo), &shm_databuf_metadata_ptr_[bufcnt2idx(cnt)],
              sizeof(MemRing_BufMetadata));
}

int MemRing::cushion() const {
  const bool writing = load(shm_hdr_ptr_->idx_wr_start) != load(shm_hdr_ptr_->idxcnt_wr_complete);
  // Every buffer counts as cushion except one the writer has claimed and not completed.
  return static_cast<int>(bufs_num_) - (writing ? 1 : 0);
}

bool MemRing::overwritten(const MemRing_Rdr& rdr) const {
  // The writer's claim is bufs_num or more counters ahead of the reader's buffer, so it is on that
  // buffer or past it: with 4 buffers, reader at 10 and writer at 14 share index 2.
  return bufcnt_delta(load(shm_hdr_ptr_->idx_wr_start), load(rdr.idx_rd_start)) >= bufs_num_;
}

bool MemRing::countersSound(const MemRing_Rdr& rdr) const {
  return inModulus(load(shm_hdr_ptr_->idx_wr_start)) && inModulus(load(shm_hdr_ptr_->idxcnt_wr_complete)) &&
         inModulus(load(rdr.idx_rd_start)) && inModulus(load(rdr.idxcnt_rd_complete));
}

int MemRing::groupIndex(mring_gid_t grp) const {
  // Numbers 250 and above take the object's default; with 3 groups, 2 stays 2 and 3 gives -1.
  const unsigned g = grp >= 250 ? gIdx_dflt_ : grp;
  return g < grpsNum_ ? static_cast<int>(g) : -1;
}

// ---------------------------------------------------------------- reading

long MemRing::read_next_(MemRing_Info& info, const struct timeval& deadline, MemRing_Rdr& rdr) {
  std::memset(static_cast<void*>(&info), 0, sizeof info);
  if (shm_hdr_ptr_ == nullptr && attach() != 0) return -1;
  MemRing_Header* h = shm_hdr_ptr_;
  // Any member can write the counters: one outside its modulus is damage.
  if (!countersSound(rdr)) return kDamaged;

  const MemRingCnt inProgress = load(rdr.idx_rd_start);
  // A read left in progress, by a partial read or by a -28 for a small destination, resumes on the
  // same buffer at rdr.offset.
  if (inProgress != load(rdr.idxcnt_rd_complete)) {
    pointAt(info, inProgress);
    if (!overwritten(rdr)) return bufcnt2idx(inProgress);
    return dropOverwritten(info, rdr);
  }

  for (uint32_t reused = 0;;) {
    if (!countersSound(rdr)) return kDamaged;
    const MemRingCnt done = load(rdr.idxcnt_rd_complete);
    const MemRingCnt complete = load(h->idxcnt_wr_complete);
    const MemRingCnt n = bufcnt_delta(complete, done);
    // With 8 buffers, claim 100, complete 99 and done 80 give n = 19; resume is 100 - 8 + 1 = 93,
    // below newest 98, so 13 buffers (81 to 93) are lost and reading goes on at 94.
    if (n > bufs_num_) {
      // Lapped: resume one buffer of margin behind the writer's claim, but
      // never past the last completed buffer.
      MemRingCnt resume = bufcnt_add(load(h->idx_wr_start), -static_cast<int>(bufs_num_));
      if (bufs_num_ > 1) resume = bufcnt_add(resume, 1);
      const MemRingCnt newest = bufcnt_add(complete, -1);
      if (bufcnt_delta(resume, done) > bufcnt_delta(newest, done)) resume = newest;
      const MemRingCnt lost = bufcnt_delta(resume, done);
      store(rdr.idxcnt_rd_complete, resume);
      rdr.total_missed += lost;
      info.ovrwt += lost;
    } else if (n == 0) {
      // Nothing new: without a deadline this polls every poll_ms_ milliseconds with no end.
      if (hasDeadline(deadline) && is_tmo(deadline)) return timedOut(info, rdr);
      ::usleep(poll_ms_ * 1000);
      continue;
    }
    // Opens the next buffer: start moves ahead of complete, and offset 0 starts the copy at its
    // first byte.
    const MemRingCnt next = bufcnt_add(load(rdr.idxcnt_rd_complete), 1);
    store(rdr.idx_rd_start, next);
    rdr.offset = 0;
    pointAt(info, next);
    info.ovrwt_tot = rdr.total_missed;
    if (!overwritten(rdr)) return bufcnt2idx(next);
    // Already being reused: count it lost and look again, which waits and
    // honours the deadline.
    rdr.total_missed += 1;
    info.ovrwt += 1;
    store(rdr.idxcnt_rd_complete, next);
    // Counters that hold still let the reader past every reused buffer in
    // bufs_num passes; counters that keep moving make it poll.
    if (++reused > bufs_num_) {
      if (hasDeadline(deadline) && is_tmo(deadline)) return timedOut(info, rdr);
      ::usleep(poll_ms_ * 1000);
    }
  }
}

long MemRing::dropOverwritten(MemRing_Info& info, MemRing_Rdr& rdr) const {
  rdr.total_missed += 1;
  // The buffer in progress counts as done, so the next call moves on to the one after it.
  store(rdr.idxcnt_rd_complete, load(rdr.idx_rd_start));
  rdr.offset = 0;
  info.ovrwt += 1;
  info.ovrwt_tot = rdr.total_missed;
  return -4;
}

long MemRing::timedOut(MemRing_Info& info, const MemRing_Rdr& rdr) const {
  info.ovrwt_tot = rdr.total_missed;
  info.cushion = cushion();
  return -11;
}

long MemRing::read_(void* dst, size_t size, MemRing_Info& info, const struct timeval& deadline, bool allowPartial,
                    MemRing_Rdr& rdr) {
  std::memset(static_cast<void*>(&info), 0, sizeof info);
  if (shm_hdr_ptr_ == nullptr && attach() != 0) return -1;
  const long i = read_next_(info, deadline, rdr);
  if (i < 0) return i;
  // data_bytes lives in shared memory, so it is clamped to the buffer size before it bounds a
  // copy.
  const uint64_t d = std::min<uint64_t>(info.bufInfo.data_bytes, buf_sz_bytes_);
  const uint64_t at = rdr.offset > 0 ? static_cast<uint64_t>(rdr.offset) : 0;
  const uint64_t left = at < d ? d - at : 0;
  // A whole read needs room for all that is left; -28 leaves the read in progress, so a later call
  // with a larger destination gets the same buffer.
  if (!allowPartial && left > size) return -28;
  const uint64_t n = std::min<uint64_t>(size, left);
  // With n 0 nothing is copied, so dst may be null, as read_grp_start passes it with size 0.
  if (n > 0) std::memcpy(dst, info.data_ptr + at, n);
  rdr.offset = static_cast<int64_t>(at + n);
  // The copy must be finished before idx_wr_start is looked at again; this pairs with the writer's
  // fence after its claim.
  __atomic_thread_fence(__ATOMIC_SEQ_CST);
  if (overwritten(rdr)) return dropOverwritten(info, rdr);  // the copy is void
  // A partial read completes the buffer only on reaching its end: 300 bytes read 100 at a time
  // complete on the third call.
  if (!allowPartial || at + n >= d) store(rdr.idxcnt_rd_complete, load(rdr.idx_rd_start));
  info.ovrwt_tot = rdr.total_missed;
  info.cushion = cushion();
  std::memcpy(static_cast<void*>(&info.bufInfo), &shm_databuf_metadata_ptr_[bufcnt2idx(load(rdr.idx_rd_start))],
              sizeof(MemRing_BufMetadata));
  return static_cast<long>(n);
}

long MemRing::read(void* dst, size_t size, MemRing_Info& info, int tmo_ms, bool allowPartial) {
  struct timeval deadline;
  set_expire_time(tmo_ms, deadline);
  // A private reader keeps its position in this object, apart from every group and every other
  // object.
  return read_(dst, size, info, deadline, allowPartial, rdr_info_);
}

long MemRing::read(void* dst, size_t size, unsigned& ovrwt, int tmo_ms) {
  MemRing_Info info;
  const long r = read(dst, size, info, tmo_ms, false);
  ovrwt = info.ovrwt;
  return r;
}

// ---------------------------------------------------------------- groups

long MemRing::read_grp(void* dst, size_t size, MemRing_Info& info, int tmo_ms, bool keep, mring_gid_t grp) {
  std::memset(static_cast<void*>(&info), 0, sizeof info);
  if (shm_hdr_ptr_ == nullptr && attach() != 0) return -1;
  const int g = groupIndex(grp);
  if (g < 0) return -1;
  // A semaphore kept from an earlier call means the group is already held, so this call looks once
  // without waiting.
  if (have_sem_[g]) tmo_ms = 0;
  struct timeval deadline;
  set_expire_time(tmo_ms, deadline);

  long r;
  for (;;) {
    if (!have_sem_[g]) {
      // Failing to take the semaphore, by time-out or by error, returns 0 with info still zeroed.
      if (!semtake(g, deadline)) return 0;
      have_sem_[g] = true;
    }
    // Reads never wait while holding the semaphore; keep doubles as allowPartial, so a kept group
    // read may stop inside a buffer.
    r = read_(dst, size, info, kLookOnce, keep, shm_grprdr_info__ptr_[g]);
    if (r != -11) break;
    if (hasDeadline(deadline) && is_tmo(deadline)) break;
    // Nothing to read: the semaphore is given back while this process sleeps, so another member of
    // the group can take it.
    semgive(g);
    have_sem_[g] = false;
    ::usleep(poll_ms_ * 1000);
  }
  // The semaphore is kept only with keep, a non-negative result and a buffer holding data; after
  // -11, an error or an empty buffer it is given back.
  if (have_sem_[g] && !(keep && r >= 0 && info.bufInfo.data_bytes != 0)) {
    semgive(g);
    have_sem_[g] = false;
  }
  return r;
}

long MemRing::read_grp(void* dst, size_t size, unsigned& ovrwt, int tmo_ms, bool keep, mring_gid_t grp) {
  MemRing_Info info;
  const long r = read_grp(dst, size, info, tmo_ms, keep, grp);
  ovrwt = info.ovrwt;
  return r;
}

long MemRing::read_grp(void* dst, size_t size, int tmo_ms, bool keep, mring_gid_t grp) {
  MemRing_Info info;
  return read_grp(dst, size, info, tmo_ms, keep, grp);
}

long MemRing::read_grp_start(MemRing_Info& info, int tmo_ms, mring_gid_t grp) {
  // Size 0 with keep leaves a buffer with data in progress and the semaphore held, so the caller
  // reads info.data_ptr in place and ends with read_grp_close; an empty buffer completes and
  // releases at once.
  const long r = read_grp(nullptr, 0, info, tmo_ms, true, grp);
  if (r < 0) return r;
  // Nothing is copied: the result is the size of the buffer handed out.
  return static_cast<long>(std::min<uint64_t>(info.bufInfo.data_bytes, buf_sz_bytes_));
}

long MemRing::read_grp_start(unsigned& ovrwt, int tmo_ms, mring_gid_t grp) {
  MemRing_Info info;
  const long r = read_grp_start(info, tmo_ms, grp);
  ovrwt = info.ovrwt;
  return r;
}

int MemRing::read_grp_check(unsigned& ovrwt, mring_gid_t grp) {
  ovrwt = 0;
  if (shm_hdr_ptr_ == nullptr) return -1;
  const int g = groupIndex(grp);
  if (g < 0) return -1;
  // Only the holder of the semaphore owns the group's read in progress.
  if (!have_sem_[g]) return 0;
  MemRing_Rdr& rdr = shm_grprdr_info__ptr_[g];
  const MemRingCnt inProgress = load(rdr.idx_rd_start);
  // An overwritten read in progress becomes -4: counted missed, marked complete and its offset
  // reset.
  if (inProgress != load(rdr.idxcnt_rd_complete) && overwritten(rdr)) {
    ovrwt = 1;
    rdr.total_missed += 1;
    store(rdr.idxcnt_rd_complete, inProgress);
    rdr.offset = 0;
    return -4;
  }
  return 0;
}

int MemRing::read_grp_close(unsigned& ovrwt, bool keep, mring_gid_t grp) {
  ovrwt = 0;
  if (shm_hdr_ptr_ == nullptr && attach() != 0) return -1;
  const int g = groupIndex(grp);
  if (g < 0) return -1;
  if (!have_sem_[g]) return 0;
  MemRing_Rdr& rdr = shm_grprdr_info__ptr_[g];
  const MemRingCnt inProgress = load(rdr.idx_rd_start);
  // Closing completes the read in progress whether or not all of it was read, counting it missed
  // only when the writer has reused it.
  if (inProgress != load(rdr.idxcnt_rd_complete)) {
    if (overwritten(rdr)) {
      ovrwt = 1;
      rdr.total_missed += 1;
    }
    store(rdr.idxcnt_rd_complete, inProgress);
    rdr.offset = 0;
  }
  if (!keep) {
    semgive(g);
    have_sem_[g] = false;
  }
  return 0;
}

int MemRing::start_read(MemRing_BufMetadata** data, unsigned& missed, unsigned& cushion, int tmo_us) {
  MemRing_Info info;
  // tmo_us becomes whole milliseconds, so 2500 waits 2.
  const long r = read_grp_start(info, tmo_us / 1000, gIdx_dflt_);
  missed = info.ovrwt;
  cushion = static_cast<unsigned>(info.cushion);
  // A non-zero result ends here; a positive one hands out the buffer's data address through data,
  // with the read and the semaphore left open.
  if (r != 0) {
    *data = r < 0 ? nullptr : reinterpret_cast<MemRing_BufMetadata*>(info.data_ptr);
    return static_cast<int>(r);
  }
  // Nothing handed out: any open read is closed and a held semaphore given back before -1.
  unsigned closed = 0;
  read_grp_close(closed, false, gIdx_dflt_);
  missed += closed;
  return -1;
}

long MemRing::read(void* dst, size_t size, struct timeval& this_or_last, unsigned& missed, unsigned& cushion,
                   unsigned& more_avail, int tmo_us) {
  MemRing_Info info;
  const long r = read_grp(dst, size, info, tmo_us == -1 ? -1 : tmo_us / 1000, false, gIdx_dflt_);
  this_or_last = info.bufInfo.wr_complete_tod;
  missed = info.ovrwt;
  cushion = static_cast<unsigned>(info.cushion);
  more_avail = 0;
  const int g = shm_hdr_ptr_ ? groupIndex(gIdx_dflt_) : -1;
  if (g >= 0) {
    // Completed buffers the group has still to read, capped at the ring's size.
    const MemRingCnt waiting =
        bufcnt_delta(load(shm_hdr_ptr_->idxcnt_wr_complete), load(shm_grprdr_info__ptr_[g].idxcnt_rd_complete));
    more_avail = std::min<unsigned>(waiting, bufs_num_);
  }
  return r;
}

int MemRing::get_grp_missed(unsigned& missed, unsigned& new_missed, mring_gid_t grp) {
  if (shm_hdr_ptr_ == nullptr && attach() != 0) return -1;
  const int g = groupIndex(grp);
  if (g < 0) return -1;
  const MemRing_Rdr& rdr = shm_grprdr_info__ptr_[g];
  missed = rdr.total_missed;
  // new_missed adds the distance from the group's current buffer to the writer's claim.
  new_missed = rdr.total_missed + bufcnt_delta(load(shm_hdr_ptr_->idx_wr_start), load(rdr.idx_rd_start));
  return 0;
}

// ---------------------------------------------------------------- deadlines and semaphores

void MemRing::set_expire_time(int tmo_ms, struct timeval& deadline) {
  // -1 gives no deadline: tv_sec 0 is what hasDeadline tests.
  if (tmo_ms == -1) {
    deadline = {0, 0};
    return;
  }
  ::gettimeofday(&deadline, nullptr);
  deadline.tv_sec += tmo_ms / 1000;
  deadline.tv_usec += (tmo_ms % 1000) * 1000;
  // Carries the microseconds: 700000 + 500000 becomes one more second and 200000; a negative
  // tmo_ms can push them below 0, borrowed from the seconds.
  if (deadline.tv_usec > 999999) {
    deadline.tv_sec += 1;
    deadline.tv_usec -= 1000000;
  } else if (deadline.tv_usec < 0) {
    deadline.tv_sec -= 1;
    deadline.tv_usec += 1000000;
  }
}

bool MemRing::is_tmo(const struct timeval& deadline) {
  struct timeval now;
  ::gettimeofday(&now, nullptr);
  return now.tv_sec > deadline.tv_sec || (now.tv_sec == deadline.tv_sec && now.tv_usec >= deadline.tv_usec);
}

struct timespec MemRing::expire_tv2ts(const struct timeval& deadline) {
  struct timeval now;
  ::gettimeofday(&now, nullptr);
  // semtimedop takes the time left, not the moment; a passed deadline gives 0, which still lets a
  // free semaphore be taken.
  int64_t us = (int64_t{deadline.tv_sec} - now.tv_sec) * 1000000 + (deadline.tv_usec - now.tv_usec);
  if (us < 0) us = 0;
  struct timespec left;
  left.tv_sec = static_cast<time_t>(us / 1000000);
  left.tv_nsec = static_cast<long>((us % 1000000) * 1000);
  return left;
}

bool MemRing::semtake(int grp, const struct timeval& deadline) {
  struct sembuf op;
  op.sem_num = static_cast<unsigned short>(grp);
  op.sem_op = -1;
  // Taking 1 from a semaphore set to 1 holds the group; SEM_UNDO has the system give it back when
  // the process ends holding it.
  op.sem_flg = SEM_UNDO;
  struct timespec limit = {0, 0};
  const bool timed = hasDeadline(deadline);
  if (timed) limit = expire_tv2ts(deadline);
  // With no deadline a null time-out waits until the semaphore is free; EAGAIN below is the
  // time-out, not reported.
  if (::semtimedop(semSetId_, &op, 1, timed ? &limit : nullptr) == 0) return true;
  if (errno == EAGAIN) return false;
  const int err = errno;
  std::perror("semtimedop");
  std::printf("SEMOP OTHER ERROR=%d semSetId=%d sem_num=%u tmo.sec=%ld tmp.nsec=%ld\n", err, semSetId_,
              static_cast<unsigned>(grp), static_cast<long>(limit.tv_sec), limit.tv_nsec);
  return false;
}

void MemRing::semgive(int grp) {
  struct sembuf op;
  op.sem_num = static_cast<unsigned short>(grp);
  op.sem_op = 1;
  // SEM_UNDO here cancels the undo entry of the take, so nothing is given back twice at exit.
  op.sem_flg = SEM_UNDO;
  ::semop(semSetId_, &op, 1);
}
