#ifndef DAQKIT_SHMCONVENTION_H
#define DAQKIT_SHMCONVENTION_H

#include <cstdint>

namespace quordaq {

enum OFFLINE_FRAMEWORK { LUMO_FRAMEWORK = 1, TAVO_FRAMEWORK = 2, LAST_FRAMEWORK = 3 };

// Names and sizes of the shared-memory segments offline frameworks attach to.
class SHMConvention {
 public:
  static constexpr uint8_t p_letter = 80;  // 'P'
  static constexpr uint32_t BASE_SHM_SIZE = 1024;
  static constexpr uint32_t SHM_memsize = 0x2000000;
  static constexpr uint32_t DEFAULT_SHM_SEGMENTS = 2;

  static uint32_t getNumberOfSHMSegments();
  static uint32_t getBaseSHMSize();
  static uint32_t getSHMSize();
  // The bytes 'P', the first digit of the partition, the first digits of
  // framework / 10 and framework % 10, read as one host-order word.
  static uint32_t getSHMid(uint32_t partition, OFFLINE_FRAMEWORK framework);
};

}  // namespace quordaq

#endif
