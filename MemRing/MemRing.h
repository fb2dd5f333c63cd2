#ifndef MEMRING_MEMRING_H
#define MEMRING_MEMRING_H

// A ring of fixed-size buffers in one System V shared-memory segment: one
// writer process, any number of reader processes, private or in groups.
#include <netinet/in.h>
#include <sys/types.h>
#include <sys/time.h>
#include <time.h>

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <iosfwd>

/// Buffer counter; buffer of counter c is c mod bufs_num.
typedef uint32_t MemRingCnt;
/// Reader group number; 250 and above stand for the object's default group.
typedef uint16_t mring_gid_t;

/// Header page of the segment (first 96 bytes at offset 0).
struct MemRing_Header {
  uint32_t version;
  uint16_t bufs_num;
  uint16_t buf_sz_MB;
  uint16_t grpsNum;
  uint16_t grpsSiz_pages;
  uint8_t pad0[4];
  uint64_t buf_sz_bytes;
  uint32_t bufs_largest_multiple;
  uint32_t largest_zero_offset;
  volatile MemRingCnt idx_wr_start;
  volatile MemRingCnt idxcnt_wr_complete;
  int64_t offset;
  uint32_t total_bytes_written;
  uint32_t poll_period_us;
  int32_t semSetId;
  uint8_t pad1[4];
  int64_t penultimate_ms;
  int32_t writer_pid;
  struct sockaddr_in addr_notify_wr_complete;
  uint8_t pad2[4];
};

/// One entry of the buffer metadata table (offset 4096, 256 entries).
struct MemRing_BufMetadata {
  uint64_t data_bytes;
  struct timeval wr_complete_tod;
  uint32_t reserved[2];
};

/// Read position of a reader: a group's lives in the segment (offset 12288),
/// a private reader's inside its MemRing object.
struct MemRing_Rdr {
  volatile MemRingCnt idx_rd_start;
  volatile MemRingCnt idxcnt_rd_complete;
  uint32_t total_missed;
  uint32_t reserved;
  int64_t offset;
  uint32_t reserved2[2];
};

/// Result record of a read, in the caller's memory.
struct MemRing_Info {
  uint32_t ovrwt;
  uint32_t ovrwt_tot;
  int cushion;
  struct timeval last_write_tod;
  long penultimate_ms;
  int buffersAvail;
  uint8_t* data_ptr;
  MemRing_BufMetadata bufInfo;
};

static_assert(sizeof(MemRing_Header) == 96, "ring header is 96 bytes");
static_assert(offsetof(MemRing_Header, bufs_num) == 4, "bufs_num at 4");
static_assert(offsetof(MemRing_Header, buf_sz_MB) == 6, "buf_sz_MB at 6");
static_assert(offsetof(MemRing_Header, grpsNum) == 8, "grpsNum at 8");
static_assert(offsetof(MemRing_Header, grpsSiz_pages) == 10, "grpsSiz_pages at 10");
static_assert(offsetof(MemRing_Header, buf_sz_bytes) == 16, "buf_sz_bytes at 16");
static_assert(offsetof(MemRing_Header, bufs_largest_multiple) == 24, "bufs_largest_multiple at 24");
static_assert(offsetof(MemRing_Header, largest_zero_offset) == 28, "largest_zero_offset at 28");
static_assert(offsetof(MemRing_Header, idx_wr_start) == 32, "idx_wr_start at 32");
static_assert(offsetof(MemRing_Header, idxcnt_wr_complete) == 36, "idxcnt_wr_complete at 36");
static_assert(offsetof(MemRing_Header, offset) == 40, "offset at 40");
static_assert(offsetof(MemRing_Header, total_bytes_written) == 48, "total_bytes_written at 48");
static_assert(offsetof(MemRing_Header, poll_period_us) == 52, "poll_period_us at 52");
static_assert(offsetof(MemRing_Header, semSetId) == 56, "semSetId at 56");
static_assert(offsetof(MemRing_Header, penultimate_ms) == 64, "penultimate_ms at 64");
static_assert(offsetof(MemRing_Header, writer_pid) == 72, "writer_pid at 72");
static_assert(offsetof(MemRing_Header, addr_notify_wr_complete) == 76, "notify address at 76");
static_assert(sizeof(sockaddr_in) == 16, "notify address is 16 bytes");
static_assert(sizeof(MemRing_BufMetadata) == 32, "metadata entry is 32 bytes");
static_assert(offsetof(MemRing_BufMetadata, wr_complete_tod) == 8, "wr_complete_tod at 8");
static_assert(sizeof(timeval) == 16, "wr_complete_tod is two 64-bit words");
static_assert(offsetof(MemRing_BufMetadata, reserved) == 24, "reserved at 24");
static_assert(sizeof(MemRing_Rdr) == 32, "reader record is 32 bytes");
static_assert(offsetof(MemRing_Rdr, idxcnt_rd_complete) == 4, "idxcnt_rd_complete at 4");
static_assert(offsetof(MemRing_Rdr, total_missed) == 8, "total_missed at 8");
static_assert(offsetof(MemRing_Rdr, offset) == 16, "offset at 16");
static_assert(offsetof(MemRing_Rdr, reserved2) == 24, "reserved2 at 24");

class MemRing;

/// Appends the dump of the ring (header, first words of every buffer, reader
/// groups) to `out` as one text. An unattached ring is attached first; when
/// that fails nothing is appended.
std::ostream& operator<<(std::ostream& out, MemRing& ring);

class MemRing {
 public:
  static const bool semKeepAfterDataAvail = true;

  /// options bit 0: this object writes. Does not attach.
  explicit MemRing(int options = 0, mring_gid_t gIdx_dflt = 0);
  /// Releases the object's memory only: the mapping stays until the process
  /// ends, and the system gives back a held group semaphore then.
  ~MemRing();
  MemRing(const MemRing&) = delete;
  MemRing& operator=(const MemRing&) = delete;

  // ---- segment and key ----
  /// Maps the segment, creating it when it does not exist; 0, or 1 on failure.
  int attach();
  static unsigned getShmKey();
  static int getShmKeyParams(int& key, uint16_t& bufs_num, uint16_t& buf_sz_MB, uint8_t& grpsNum,
                             uint8_t& grpsSiz_pages);
  static uint64_t paramsToSize(uint16_t bufs_num, uint16_t buf_sz_MB, uint8_t grpsNum, uint8_t grpsSiz_pages);
  static const char* envvar() { return "MRING_KEY"; }
  /// The mapped header, or the address value -1 while unattached.
  MemRing_Header* getMemRing() const { return shm_hdr_ptr_ ? shm_hdr_ptr_ : reinterpret_cast<MemRing_Header*>(-1); }
  /// Bytes of one buffer by the key this object attached with (or will
  /// attach with): unlike the header's buf_sz_bytes, no other member can
  /// change it.
  uint64_t bufferBytes() const { return buf_sz_bytes_; }

  // ---- counters (geometry of the object's own key) ----
  MemRingCnt bufcnt_add(MemRingCnt c, int n) const;
  uint32_t bufcnt2idx(MemRingCnt c) const { return c % bufs_num_; }
  /// Distance from counter b forward to counter a.
  MemRingCnt bufcnt_delta(MemRingCnt a, MemRingCnt b) const;

  static int64_t get_us_timeofday();
  int info(size_t&, size_t&, unsigned&, unsigned&, int&) { return 0; }
  int print_header(int) { return 0; }
  static void tprint(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

  // ---- writer ----
  long write(const void* src, size_t count, bool more, long offset);
  long write(const void* src, size_t count, long offset, bool more) { return write(src, count, more, offset); }
  long write(const void* src, size_t count) { return write(src, count, false, -1L); }

  // ---- private reader ----
  long read(void* dst, size_t size, MemRing_Info& info, int tmo_ms, bool allowPartial);
  long read(void* dst, size_t size, unsigned& ovrwt, int tmo_ms);
  long read(void* dst, size_t size, int tmo_ms, unsigned& ovrwt) { return read(dst, size, ovrwt, tmo_ms); }

  // ---- group reader ----
  long read_grp(void* dst, size_t size, MemRing_Info& info, int tmo_ms, bool keep = semKeepAfterDataAvail,
                mring_gid_t grp = 250);
  long read_grp(void* dst, size_t size, unsigned& ovrwt, int tmo_ms, bool keep = semKeepAfterDataAvail,
                mring_gid_t grp = 250);
  long read_grp(void* dst, size_t size, int tmo_ms, bool keep = semKeepAfterDataAvail, mring_gid_t grp = 250);
  long read_grp_start(MemRing_Info& info, int tmo_ms, mring_gid_t grp = 250);
  long read_grp_start(unsigned& ovrwt, int tmo_ms, mring_gid_t grp = 250);
  int read_grp_check(unsigned& ovrwt, mring_gid_t grp = 250);
  int read_grp_close(unsigned& ovrwt, bool keep = false, mring_gid_t grp = 250);
  int start_read(MemRing_BufMetadata** data, unsigned& missed, unsigned& cushion, int tmo_us);
  long read(void* dst, size_t size, struct timeval& this_or_last, unsigned& missed, unsigned& cushion,
            unsigned& more_avail, int tmo_us);
  int get_grp_missed(unsigned& missed, unsigned& new_missed, mring_gid_t grp = 250);
  int read_grp_prv(void*, size_t, int, bool, mring_gid_t) { return 0; }
  int write_grp_prv(const void*, size_t, int, bool, mring_gid_t) { return 0; }

 private:
  friend std::ostream& operator<<(std::ostream& out, MemRing& ring);

  /// Key and geometry from the environment, kept for every offset and counter.
  void loadGeometry();
  /// How joining an existing segment ended.
  enum class Join { kJoined, kFailed, kGone };
  int createRing(int shmid, mode_t mode);
  /// Waits for the segment's header to be completed and joins it; kGone when
  /// the segment was removed meanwhile, or was removed here because its
  /// header stayed incomplete with nothing attached (its creator is gone).
  Join joinRing(int shmid);
  bool headerComplete() const;
  void reportIncomplete() const;
  bool createSemaphores(mode_t mode);
  void mapPointers();
  void detachFailed(int shmid, bool remove);

  long read_next_(MemRing_Info& info, const struct timeval& deadline, MemRing_Rdr& rdr);
  long read_(void* dst, size_t size, MemRing_Info& info, const struct timeval& deadline, bool allowPartial,
             MemRing_Rdr& rdr);
  /// Points the record at buffer `cnt`: data address and a copy of its metadata.
  void pointAt(MemRing_Info& info, MemRingCnt cnt) const;
  int cushion() const;
  /// Finishes the record's read in progress as lost to the writer: -4.
  long dropOverwritten(MemRing_Info& info, MemRing_Rdr& rdr) const;
  /// The time-out result of read_next_: -11 with the record's totals.
  long timedOut(MemRing_Info& info, const MemRing_Rdr& rdr) const;
  uint8_t* bufferStart(MemRingCnt cnt) const;
  /// Group number after the default rule, or -1 beyond the ring's groups.
  int groupIndex(mring_gid_t grp) const;
  /// The buffer of the record's read in progress is being reused by the writer.
  bool overwritten(const MemRing_Rdr& rdr) const;
  /// A counter outside 0 .. bufs_largest_multiple - 1 is damage.
  bool inModulus(MemRingCnt c) const { return c < bufs_largest_multiple_; }
  /// The writer's counters and those of `rdr` all lie inside the modulus.
  bool countersSound(const MemRing_Rdr& rdr) const;

  static void set_expire_time(int tmo_ms, struct timeval& deadline);
  static bool is_tmo(const struct timeval& deadline);
  static struct timespec expire_tv2ts(const struct timeval& deadline);
  bool semtake(int grp, const struct timeval& deadline);
  void semgive(int grp);

  MemRing_Header* shm_hdr_ptr_;
  int options_;
  MemRing_BufMetadata* shm_databuf_metadata_ptr_;
  uint8_t* shm_databuf_data_ptr_;
  MemRing_Rdr rdr_info_;
  MemRing_Rdr* shm_grprdr_info__ptr_;
  uint8_t* shm_prv_data_ptr_;
  std::bitset<256> have_sem_;
  mring_gid_t gIdx_dflt_;
  uint32_t poll_ms_;

  // Geometry of the object's own key.
  unsigned key_;
  uint32_t bufs_num_;
  uint64_t buf_sz_bytes_;
  uint32_t grpsNum_;
  uint32_t grpsSiz_pages_;
  uint64_t segment_size_;
  uint32_t bufs_largest_multiple_;
  uint32_t largest_zero_offset_;
  int semSetId_;
};

#endif  // MEMRING_MEMRING_H
