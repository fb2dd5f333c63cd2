#ifndef READOUTTOPOLOGY_DAQWORDTABLE_H
#define READOUTTOPOLOGY_DAQWORDTABLE_H

#include <cstdint>
#include <functional>
#include <vector>

#include "ReadoutTopology/ReadoutTopology.h"

namespace readouttopology {

// The answers of one conversion for every DAQ word of one detector with
// diblock 1 to a given count, DCM 1 to a given count, port 0 to 63 and pixel
// 0 to 31, computed once by the constructor and read only afterwards.
class DAQWordTable {
 public:
  DAQWordTable(int detector, uint32_t diblocks, uint32_t dcms, const std::function<uint32_t(uint32_t)>& convert);

  // Whether dchan lies inside the table, and its stored answer (only then).
  bool holds(uint32_t dchan) const { return __builtin_expect((index(dchan) & kOutside) == 0, 1); }
  uint32_t operator[](uint32_t dchan) const { return _data[index(dchan)]; }

 private:
  // Set in the index of a word outside the table.
  static constexpr uint32_t kOutside = 0xC0000000u;
  static constexpr uint32_t kOutsidePart = 0x40000000u;  // of either part of an index

  // Where a word's answer lies in _data: the start of the row of its detector,
  // diblock and DCM, plus the place of its port and pixel in a row.
  uint32_t index(uint32_t dchan) const {
    return _data[dchan >> SHIFT_DCMID] + _data[kPlacesAt + (dchan & (MASK_DCMPORT | MASK_PIXELID))];
  }

  static constexpr uint32_t kPlacesAt = 0x10000u;        // after the row starts
  static constexpr uint32_t kAnswersAt = 2 * kPlacesAt;  // after the places
  std::vector<uint32_t> _data;  // row starts [detector, diblock, DCM], places [port, pixel], answers
};

}  // namespace readouttopology

#endif
