#include "MilliRing/MilliRing.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "RawRecords/RawField.h"
#include "RawRecords/RawMilliSliceHeader.h"

namespace {

const mring_gid_t kDefaultGroup = 250;
const size_t kPrefixBytes = 32;
const size_t kSlicesOffset = kPrefixBytes + sizeof(rawrecords::RawMilliBlockHeader);
const uint32_t kSliceHeaderWords = rawrecords::rawmillihdr::MILLISLICE_HEADER_SIZE;

}  // namespace

MilliRing::MilliRing() : shm_rd_(0, 0), scratch_(kSliceHeaderWords, 0), tot_missed_(0) {}

bool MilliRing::getMilliBlock(unsigned timeout, rawrecords::RawMilliBlock& block) {
  const int64_t start = MemRing::get_us_timeofday();
  int32_t remaining = static_cast<int32_t>(timeout);
  block.set_ovrwrt(false);

  if (shm_rd_.getMemRing() == reinterpret_cast<MemRing_Header*>(-1)) {
    if (shm_rd_.attach() != 0) return false;
    // Sized by the ring's key: the header's buf_sz_bytes is any member's to write.
    my_area_.assign(shm_rd_.bufferBytes() / 4, 0);
  }

  MemRing_BufMetadata* data = nullptr;
  unsigned missed = 0, cushion = 0;
  int bytes;
  for (;;) {
    // A negative time remaining could read as -1 ms, no deadline: at least look once.
    bytes = shm_rd_.start_read(&data, missed, cushion, std::max(remaining, 0));
    tot_missed_ += missed;
    if (bytes > 0) break;
    // Kept in 32-bit signed arithmetic; under a millisecond left the next
    // try looks once without waiting.
    const int64_t elapsed = MemRing::get_us_timeofday() - start;
    remaining = static_cast<int32_t>(timeout - static_cast<uint32_t>(elapsed));
    if (remaining <= 0) {
      block.set_tmo(true);
      return false;
    }
  }

  // The buffer's data_bytes, not the producer's count, says what to copy.
  const size_t copied = std::min(static_cast<size_t>(bytes), my_area_.size() * 4);
  std::memcpy(my_area_.data(), data, copied);

  if (shm_rd_.read_grp_check(missed, kDefaultGroup) != 0) {
    tot_missed_ += missed;
    block.set_ovrwrt(true);
    shm_rd_.read_grp_close(missed, false, kDefaultGroup);
    tot_missed_ += missed;
    block.set_tmo(true);
    return false;
  }
  tot_missed_ += missed;

  rawrecords::RawMilliBlockHeader header{};
  if (copied >= kSlicesOffset)
    std::memcpy(&header, reinterpret_cast<const uint8_t*>(my_area_.data()) + kPrefixBytes, sizeof header);
  bool whole = true;
  const bool read = readSlices(copied, header, block.slices, whole);

  shm_rd_.read_grp_close(missed, false, kDefaultGroup);
  tot_missed_ += missed;

  if (!read) {
    block.set_tmo(false);
    return false;
  }
  block.set(header.seqNum, header.timeStart, header.timeEnd, header.truncated() || !whole);
  return true;
}

uint32_t MilliRing::sliceWords(const uint32_t* at, size_t wordsLeft) {
  if (wordsLeft < kSliceHeaderWords) return 0;
  const uint32_t size = rawrecords::readField(at, rawrecords::rawmillihdr::FIELD_SliceSize);
  if (rawrecords::readField(at, rawrecords::rawmillihdr::FIELD_Marker) != rawrecords::rawmillihdr::MILLISLICE_MARKER ||
      size < kSliceHeaderWords || size > wordsLeft || size > rawrecords::rawmilli::MAXIMUM_MILLISLICE_SIZE)
    return 0;
  return size;
}

bool MilliRing::readSlices(size_t bytes, const rawrecords::RawMilliBlockHeader& header,
                           std::vector<rawrecords::RawMilliSlice>& slices, bool& whole) const {
  if (bytes < kSlicesOffset || header.millislice_count == 0) return false;
  const uint32_t* at = my_area_.data() + kSlicesOffset / 4;
  size_t wordsLeft = (bytes - kSlicesOffset) / 4;
  // The previous slices stay unless the first one reads.
  if (sliceWords(at, wordsLeft) == 0) return false;
  // Reserved once, so that no slice is copied again when the vector grows;
  // previous slices too few to fill it are released rather than moved.
  const size_t room = std::min<size_t>(header.millislice_count, wordsLeft / kSliceHeaderWords);
  if (slices.capacity() < room) slices.clear();
  slices.reserve(room);
  size_t n = 0;
  for (uint32_t i = 0; i < header.millislice_count; ++i) {
    const uint32_t size = sliceWords(at, wordsLeft);
    if (size == 0) {
      whole = false;
      break;
    }
    // A previous slice becomes a copy of the scratch one, its memory kept;
    // a new one gets room for the whole slice. Either way the read copies
    // the slice once, in place.
    if (n < slices.size())
      slices[n] = scratch_;
    else
      slices.emplace_back(size, 0);
    slices[n].readData(at);
    ++n;
    at += size;
    wordsLeft -= size;
  }
  slices.erase(slices.begin() + static_cast<std::ptrdiff_t>(n), slices.end());
  return true;
}
