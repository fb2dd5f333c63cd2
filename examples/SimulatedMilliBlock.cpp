/*
 * Packs a milliblock header and millislices into the bytes of one ring buffer entry, with the
 * prefix count and the header's total_bytes both leaving out the 32-byte prefix.
 */
#include "examples/SimulatedMilliBlock.h"

#include <cstring>

#include "MilliRing/RawMilliBlock.h"

std::vector<uint8_t> packMilliBlock(uint32_t seqNum, uint64_t timeStart, uint64_t timeEnd, uint16_t flags,
                                    const std::vector<rawrecords::RawMilliSlice>& slices) {
  const size_t prefix = 32;
  rawrecords::RawMilliBlockHeader header{};
  header.seqNum = seqNum;
  header.timeStart = timeStart;
  header.timeEnd = timeEnd;
  header.flags = flags;
  header.millislice_count = static_cast<uint32_t>(slices.size());
  size_t bytes = prefix + sizeof header;
  for (const rawrecords::RawMilliSlice& s : slices) bytes += 4 * size_t{s.sizeofdata()};
  // With two slices of 10 words each, bytes = 32 + 32 + 80 = 144, so total_bytes and the prefix
  // count are both 112.
  header.total_bytes = static_cast<uint32_t>(bytes - prefix);

  std::vector<uint8_t> out(bytes, 0);
  const uint64_t count = bytes - prefix;
  std::memcpy(out.data(), &count, sizeof count);
  std::memcpy(out.data() + prefix, &header, sizeof header);
  size_t at = prefix + sizeof header;
  for (const rawrecords::RawMilliSlice& s : slices) {
    std::memcpy(out.data() + at, s.getBuffer(), 4 * size_t{s.sizeofdata()});
    at += 4 * size_t{s.sizeofdata()};
  }
  return out;
}
