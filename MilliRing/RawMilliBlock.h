#ifndef MILLIRING_RAWMILLIBLOCK_H
#define MILLIRING_RAWMILLIBLOCK_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "RawRecords/RawMilliSlice.h"

namespace rawrecords {

/// The 32-byte header of a milliblock, at byte 32 of a ring buffer (after the
/// producer's 32-byte prefix), host byte order.
struct RawMilliBlockHeader {
  enum Flags : uint16_t { INCOMPLETE = 1u << 0, TRUNCATED = 1u << 1, OVERFLOW_CORRUPTION = 1u << 2 };

  uint32_t total_bytes;  // not read
  uint32_t seqNum;
  uint64_t timeStart;
  uint64_t timeEnd;
  uint16_t flags;          // bit 0 incomplete, bit 1 truncated, bit 2 overflowCorruption
  int16_t expected_count;  // not read
  uint32_t millislice_count;

  bool incomplete() const { return flags & INCOMPLETE; }
  bool truncated() const { return flags & TRUNCATED; }
  bool overflowCorruption() const { return flags & OVERFLOW_CORRUPTION; }
};

static_assert(sizeof(RawMilliBlockHeader) == 32, "milliblock header is 32 bytes");
static_assert(offsetof(RawMilliBlockHeader, total_bytes) == 0, "total_bytes at 0");
static_assert(offsetof(RawMilliBlockHeader, seqNum) == 4, "seqNum at 4");
static_assert(offsetof(RawMilliBlockHeader, timeStart) == 8, "timeStart at 8");
static_assert(offsetof(RawMilliBlockHeader, timeEnd) == 16, "timeEnd at 16");
static_assert(offsetof(RawMilliBlockHeader, flags) == 24, "flags at 24");
static_assert(offsetof(RawMilliBlockHeader, expected_count) == 26, "expected_count at 26");
static_assert(offsetof(RawMilliBlockHeader, millislice_count) == 28, "millislice_count at 28");

/// One milliblock as a reader delivers it: its millislices, each owning a
/// copy of its record, with the block's sequence number, time window and
/// status flags.
class RawMilliBlock {
 public:
  enum Flags : uint32_t { TIMEOUT_FAILURE = 1u << 0, BUFFER_OVERFLOW = 1u << 1, OVERWRITE_FAILURE = 1u << 2 };

  std::vector<RawMilliSlice> slices;

  /// Stores the three values and buffer_overflow = overflow; returns 0.
  int set(uint32_t seqNum, uint64_t timeStart, uint64_t timeEnd, bool overflow);
  void set_tmo(bool b) { setFlag(TIMEOUT_FAILURE, b); }
  void set_ovrwrt(bool b) { setFlag(OVERWRITE_FAILURE, b); }

  /// None of the three flags is set.
  bool good() const { return flags_ == 0; }
  bool timeout_failure() const { return flags_ & TIMEOUT_FAILURE; }
  bool buffer_overflow() const { return flags_ & BUFFER_OVERFLOW; }
  bool overwrite_failure() const { return flags_ & OVERWRITE_FAILURE; }
  uint32_t getSeqNum() const { return seqNum_; }
  uint64_t getTimeStart() const { return timeStart_; }
  uint64_t getTimeEnd() const { return timeEnd_; }

 private:
  void setFlag(uint32_t flag, bool b) { flags_ = b ? (flags_ | flag) : (flags_ & ~flag); }

  uint32_t seqNum_ = 0;
  uint64_t timeStart_ = 0;
  uint64_t timeEnd_ = 0;
  uint32_t flags_ = 0;
};

}  // namespace rawrecords

#endif
