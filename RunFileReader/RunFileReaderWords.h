#ifndef RUNFILEREADER_RUNFILEREADERWORDS_H
#define RUNFILEREADER_RUNFILEREADERWORDS_H

#include <cstdint>

namespace runfilereader {

/// The marker word of an event header.
const uint32_t kEventMarker = 0xB3C7B3C7;
/// "TAIL", the first two words of a run tail.
const uint32_t kTailMarker = 0x4C494154;
/// An event header: eight words, the event's size in words in word 1.
const uint32_t kEventHeaderWords = 8;
const uint32_t kEventSizeWord = 1;

/// The marker words the reader searches for, taken once from empty records.
struct MarkerWords {
  uint32_t runHeaderHi;
  uint32_t runHeaderLo;
  uint32_t configStartHi;
  uint32_t configStartLo;
  uint32_t configEndHi;
  uint32_t configEndLo;
  static const MarkerWords& get();
};

}  // namespace runfilereader

#endif
