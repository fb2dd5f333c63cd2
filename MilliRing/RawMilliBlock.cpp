/*
 * Stores a milliblock's sequence number, time window and overflow flag, leaving the other flags as
 * they were.
 */
#include "MilliRing/RawMilliBlock.h"

namespace rawrecords {

int RawMilliBlock::set(uint32_t seqNum, uint64_t timeStart, uint64_t timeEnd, bool overflow) {
  seqNum_ = seqNum;
  timeStart_ = timeStart;
  timeEnd_ = timeEnd;
  setFlag(BUFFER_OVERFLOW, overflow);
  return 0;
}

}  // namespace rawrecords
