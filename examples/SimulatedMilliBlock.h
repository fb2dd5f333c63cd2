#ifndef EXAMPLES_SIMULATEDMILLIBLOCK_H
#define EXAMPLES_SIMULATEDMILLIBLOCK_H

#include <cstdint>
#include <vector>

#include "RawRecords/RawMilliSlice.h"

/// The bytes of one ring buffer holding a milliblock as a producer writes it:
/// the 32-byte prefix whose first 8 bytes count the bytes after it, the
/// 32-byte milliblock header (with `millislice_count` = the number of
/// slices), then the millislices back to back.
std::vector<uint8_t> packMilliBlock(uint32_t seqNum, uint64_t timeStart, uint64_t timeEnd, uint16_t flags,
                                    const std::vector<rawrecords::RawMilliSlice>& slices);

#endif  // EXAMPLES_SIMULATEDMILLIBLOCK_H
