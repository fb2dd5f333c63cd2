/*
 * Precomputes convert for every offline word of one detector's first planes, each plane taking
 * 1024 consecutive words.
 */
#include "ReadoutTopology/OfflineWordTable.h"

namespace readouttopology {

OfflineWordTable::OfflineWordTable(int detector, uint32_t planes, const std::function<uint32_t(uint32_t)>& convert)
    : _first((static_cast<uint32_t>(detector) & 0xFu) << SHIFT_OFFLINE_DETECTOR),
      _answers(planes << SHIFT_OFFLINE_PLANE),
      _size(static_cast<uint32_t>(_answers.size())) {
  for (uint32_t i = 0; i < _answers.size(); ++i) _answers[i] = convert(_first + i);
}

}  // namespace readouttopology
