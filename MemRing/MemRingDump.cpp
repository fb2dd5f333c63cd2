// The dump text of a ring: header, the first words of every buffer, reader groups.
#include <sys/sem.h>

#include <cstdarg>
#include <cstdio>
#include <ostream>
#include <string>

#include "MemRing/MemRing.h"

namespace {

// Width of the right-aligned name column on every "name=value" line, enough for the longest name,
// bufs_largest_multiple (21 characters).
const int kNameColumns = 29;
// Each buffer shows two lines of this many 32-bit words, so its first 12 words (48 bytes).
const int kWordsPerLine = 6;

// Formats one piece in a 4096-byte scratch text and appends it.
void append(std::string& text, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
// A piece longer than 4095 characters is cut short by vsnprintf instead of overrunning the
// scratch.
void append(std::string& text, const char* fmt, ...) {
  char scratch[4096];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(scratch, sizeof scratch, fmt, args);
  va_end(args);
  text += scratch;
}

// Reads exactly kWordsPerLine words from words, so the caller must point at that many.
void appendWords(std::string& text, const uint32_t* words) {
  for (int i = 0; i < kWordsPerLine; ++i) append(text, " 0x%08x", words[i]);
}

}  // namespace

std::ostream& operator<<(std::ostream& out, MemRing& ring) {
  if (ring.shm_hdr_ptr_ == nullptr && ring.attach() != 0) return out;
  const MemRing_Header* h = ring.shm_hdr_ptr_;
  std::string text;
  const int w = kNameColumns;
  append(text, "%*s=%u\n", w, "bufs_num", unsigned{h->bufs_num});
  append(text, "%*s=%u\n", w, "buf_sz_MB", unsigned{h->buf_sz_MB});
  append(text, "%*s=%u\n", w, "grpsNum", unsigned{h->grpsNum});
  append(text, "%*s=%u\n", w, "grpsSiz_pages", unsigned{h->grpsSiz_pages});
  append(text, "%*s=0x%08x\n", w, "bufs_largest_multiple", h->bufs_largest_multiple);
  append(text, "%*s=0x%08x\n", w, "largest_zero_offset", h->largest_zero_offset);
  append(text, "%*s=%u\n", w, "idx_wr_start", h->idx_wr_start);
  append(text, "%*s=%u\n", w, "idxcnt_wr_complete", h->idxcnt_wr_complete);
  append(text, "%*s=%ld\n", w, "offset", static_cast<long>(h->offset));
  append(text, "%*s=%u\n", w, "total_bytes_written", h->total_bytes_written);
  append(text, "%*s=%d\n", w, "semSetId", h->semSetId);
  append(text, "%*s=%u\n", w, "writer_pid", static_cast<unsigned>(h->writer_pid));

  // Buffers and groups as the object's own key lays them out.
  append(text, "idx  _bytes_  _1st_lword\n");
  // Walks the object's own bufs_num_, not the header's: counter i below bufs_num_ maps to buffer
  // i, so bufferStart(i) is buffer i's first byte.
  for (uint32_t i = 0; i < ring.bufs_num_; ++i) {
    const uint32_t* words = reinterpret_cast<const uint32_t*>(ring.bufferStart(i));
    append(text, "%3d  %7ld ", static_cast<int>(i), static_cast<long>(ring.shm_databuf_metadata_ptr_[i].data_bytes));
    appendWords(text, words);
    // Thirteen spaces line the second row of words up under the first, since "%3d  %7ld " is 3 + 2
    // + 7 + 1 characters.
    append(text, "\n%13s", "");
    appendWords(text, words + kWordsPerLine);
    append(text, "\n");
  }
  for (uint32_t g = 0; g < ring.grpsNum_; ++g) {
    // semctl returns -1 on failure, which is then printed as the semval.
    const int semval = ::semctl(ring.semSetId_, static_cast<int>(g), GETVAL);
    unsigned missed = 0, new_missed = 0;
    // Its result is not checked: missed and new_missed stay 0 when it fails.
    ring.get_grp_missed(missed, new_missed, static_cast<mring_gid_t>(g));
    const MemRing_Rdr& rdr = ring.shm_grprdr_info__ptr_[g];
    append(text, "grpIdx=%3d idxcnt_rd_complete=%u\n", static_cast<int>(g), rdr.idxcnt_rd_complete);
    append(text, "%*s=%u\n", w, "idx_rd_start", rdr.idx_rd_start);
    append(text, "%*s=%u  %u\n", w, "total_missed", missed, new_missed);
    append(text, "%*s=%ld\n", w, "offset", static_cast<long>(rdr.offset));
    append(text, "%*s=%d\n", w, "semval", semval);
  }
  // The whole dump goes to the stream in one insertion.
  return out << text;
}
