#ifndef READOUTTOPOLOGY_OFFLINEWORDTABLE_H
#define READOUTTOPOLOGY_OFFLINEWORDTABLE_H

#include <cstdint>
#include <functional>
#include <vector>

#include "ReadoutTopology/ReadoutTopology.h"

namespace readouttopology {

// The answers of one conversion for every offline word of one detector with a
// plane below a given count (any cell), computed once by the constructor and
// read only afterwards.
class OfflineWordTable {
 public:
  OfflineWordTable(int detector, uint32_t planes, const std::function<uint32_t(uint32_t)>& convert);

  // Whether lchan lies inside the table, and its stored answer (only then).
  bool holds(uint32_t lchan) const { return __builtin_expect(lchan - _first < _size, 1); }
  uint32_t operator[](uint32_t lchan) const { return _answers[lchan - _first]; }

 private:
  uint32_t _first;  // the detector's plane 0 cell 0
  // One row of every cell value per plane, so a word is its own index.
  std::vector<uint32_t> _answers;
  uint32_t _size;  // of _answers
};

}  // namespace readouttopology

#endif
