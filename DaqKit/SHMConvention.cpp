/*
 * Returns the fixed segment count and sizes, and builds a segment id from four characters.
 * firstDigit takes the leading character of a value's decimal text, so partition 42 gives '4' and
 * framework 1 gives '0' then '1'.
 */
#include "DaqKit/SHMConvention.h"

#include <cstring>
#include <string>

namespace quordaq {

namespace {
char firstDigit(long value) { return std::to_string(value)[0]; }
}  // namespace

uint32_t SHMConvention::getNumberOfSHMSegments() { return DEFAULT_SHM_SEGMENTS; }

uint32_t SHMConvention::getBaseSHMSize() { return BASE_SHM_SIZE; }

uint32_t SHMConvention::getSHMSize() { return SHM_memsize; }

uint32_t SHMConvention::getSHMid(uint32_t partition, OFFLINE_FRAMEWORK framework) {
  const char bytes[4] = {static_cast<char>(p_letter), firstDigit(partition), firstDigit(framework / 10),
                         firstDigit(framework % 10)};
  uint32_t id;
  std::memcpy(&id, bytes, sizeof id);
  return id;
}

}  // namespace quordaq
