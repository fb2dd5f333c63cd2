#ifndef MILLIRING_MILLIRING_H
#define MILLIRING_MILLIRING_H

#include <cstdint>
#include <vector>

#include "MemRing/MemRing.h"
#include "MilliRing/RawMilliBlock.h"

/// Reads milliblocks out of the ring of MRING_KEY as a member of reader group
/// 0: each ring buffer is a 32-byte producer prefix, a RawMilliBlockHeader and
/// the millislices, which come out as RawMilliSlice records.
class MilliRing {
 public:
  MilliRing();
  MilliRing(const MilliRing&) = delete;
  MilliRing& operator=(const MilliRing&) = delete;

  /// Waits up to `timeout` microseconds for the next milliblock. True with it
  /// in `block` (in place of its previous slices). False on a time-out, an
  /// overwrite during the copy, a failed attach or a milliblock without
  /// millislices, the flags telling which; `block` keeps its slices and values.
  bool getMilliBlock(unsigned timeout, rawrecords::RawMilliBlock& block);

  /// Buffers the group lost to the writer during this object's reads.
  uint32_t missed() const { return tot_missed_; }

 private:
  /// Replaces `slices` by the millislices of the milliblock copied into
  /// my_area_ (`bytes` long), read until the first one that does not fit.
  /// False, `slices` untouched, when not even the first one fits; `whole`
  /// false when the walk stopped early. The records of the previous slices
  /// are reused as copies of `scratch_`.
  bool readSlices(size_t bytes, const rawrecords::RawMilliBlockHeader& header,
                  std::vector<rawrecords::RawMilliSlice>& slices, bool& whole) const;
  /// Words of the millislice at `at` when its marker and size fit the
  /// `wordsLeft` words there, else 0.
  static uint32_t sliceWords(const uint32_t* at, size_t wordsLeft);

  MemRing shm_rd_;
  std::vector<uint32_t> my_area_;
  /// An empty 9-word millislice, trace level 0: what every slice starts as.
  const rawrecords::RawMilliSlice scratch_;
  uint32_t tot_missed_;
};

#endif
