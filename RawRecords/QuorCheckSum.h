#ifndef RAWRECORDS_QUORCHECKSUM_H
#define RAWRECORDS_QUORCHECKSUM_H

#include <boost/crc.hpp>

#include <cstddef>
#include <cstdint>

/// CRC-32 with the Castagnoli polynomial, reflected, initial value 0, final XOR 0.
typedef boost::crc_optimal<32, 0x1EDC6F41, 0, 0, true, true> quor_crc_32_type;

namespace rawrecords {

/// The record checksum engine: one process-wide instance. On x86-64 processors
/// with SSE4.2 the crc32 instruction (which computes exactly this CRC when
/// started from 0) is used; elsewhere the portable Boost engine. Every call
/// keeps its state to itself: any number of threads may checksum at once.
class QuorCheckSum {
 public:
  static QuorCheckSum* getInstance();

  /// Checksum of the `n` words at `buffer`, in memory order.
  uint32_t processCRC(void* buffer, uint32_t n);

  /// The two engines, callable directly so they can be compared and measured.
  static uint32_t crcPortable(const void* data, std::size_t bytes);
  static uint32_t crcHardware(const void* data, std::size_t bytes);
  static bool hasHardwareCRC();

  QuorCheckSum();
  /// An engine that uses the crc32 instruction only if `use_hardware` and the
  /// processor has it.
  explicit QuorCheckSum(bool use_hardware);
  ~QuorCheckSum();

 private:
  const bool _useHardware;
};

}  // namespace rawrecords

#endif
