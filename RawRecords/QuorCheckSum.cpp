#include "RawRecords/QuorCheckSum.h"

#include <cstring>

#if defined(__x86_64__)
#include <nmmintrin.h>
#define QUOR_HAVE_X86_CRC 1
#endif

namespace rawrecords {

QuorCheckSum* QuorCheckSum::getInstance() {
  static QuorCheckSum instance;  // made once, safely from any thread
  return &instance;
}

QuorCheckSum::QuorCheckSum() : QuorCheckSum(true) {}

QuorCheckSum::QuorCheckSum(bool use_hardware) : _useHardware(use_hardware && hasHardwareCRC()) {}

QuorCheckSum::~QuorCheckSum() {}

uint32_t QuorCheckSum::processCRC(void* buffer, uint32_t n) {
  const std::size_t bytes = static_cast<std::size_t>(n) * 4;
  if (_useHardware) return crcHardware(buffer, bytes);
  return crcPortable(buffer, bytes);
}

uint32_t QuorCheckSum::crcPortable(const void* data, std::size_t bytes) {
  quor_crc_32_type crc;
  crc.process_bytes(data, bytes);
  return crc.checksum();
}

#if QUOR_HAVE_X86_CRC

namespace {

// The CRC is linear (initial value and final XOR are 0), so the register of a
// concatenation A|B is shift(crc(A), |B|) ^ crc(B), where shift feeds zero
// bytes. The hardware path runs three independent streams over blocks of
// kLongBlock bytes, then of kShortBlock bytes for what remains, and joins
// them with precomputed shift tables; the last bytes take one stream.
const std::size_t kLongBlock = 2048;
const std::size_t kShortBlock = 256;

__attribute__((target("sse4.2"))) uint32_t crcOneStream(uint32_t crc, const unsigned char* p, std::size_t n) {
  uint64_t c = crc;
  while (n >= 8) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    c = _mm_crc32_u64(c, w);
    p += 8;
    n -= 8;
  }
  uint32_t c32 = static_cast<uint32_t>(c);
  while (n > 0) {
    c32 = _mm_crc32_u8(c32, *p++);
    --n;
  }
  return c32;
}

// Byte-wise tables of the linear map "feed `zeros` zero bytes".
struct ShiftTable {
  uint32_t t[4][256];

  explicit ShiftTable(std::size_t zeros) {
    uint32_t basis[32];
    for (int bit = 0; bit < 32; ++bit) basis[bit] = zeroFeed(1u << bit, zeros);
    for (int byte = 0; byte < 4; ++byte) {
      for (uint32_t v = 0; v < 256; ++v) {
        uint32_t r = 0;
        for (int b = 0; b < 8; ++b)
          if (v & (1u << b)) r ^= basis[byte * 8 + b];
        t[byte][v] = r;
      }
    }
  }

  uint32_t apply(uint32_t crc) const {
    return t[0][crc & 0xFF] ^ t[1][(crc >> 8) & 0xFF] ^ t[2][(crc >> 16) & 0xFF] ^ t[3][crc >> 24];
  }

 private:
  // Feeds zero bytes into a register held in reflected form, as crc32 holds it.
  static uint32_t zeroFeed(uint32_t crc, std::size_t zeros) {
    const uint32_t reflectedPolynomial = 0x82F63B78;
    for (std::size_t bit = 0; bit < 8 * zeros; ++bit) crc = (crc >> 1) ^ ((crc & 1u) ? reflectedPolynomial : 0u);
    return crc;
  }
};

// The table feeding `Zeros` zero bytes, made on first use.
template <std::size_t Zeros>
const ShiftTable& shiftTable() {
  static const ShiftTable table(Zeros);
  return table;
}

// Runs the three streams over blocks of `Block` bytes while three blocks
// remain; `p` and `n` move past the bytes taken.
template <std::size_t Block>
__attribute__((target("sse4.2"))) uint64_t crcThreeStreams(uint64_t c0, const unsigned char*& p, std::size_t& n) {
  if (n < 3 * Block) return c0;
  const ShiftTable& one = shiftTable<Block>();
  const ShiftTable& two = shiftTable<2 * Block>();
  while (n >= 3 * Block) {
    uint64_t c1 = 0, c2 = 0;
    const unsigned char* p1 = p + Block;
    const unsigned char* p2 = p + 2 * Block;
    for (std::size_t i = 0; i < Block; i += 8) {
      uint64_t w0, w1, w2;
      std::memcpy(&w0, p + i, 8);
      std::memcpy(&w1, p1 + i, 8);
      std::memcpy(&w2, p2 + i, 8);
      c0 = _mm_crc32_u64(c0, w0);
      c1 = _mm_crc32_u64(c1, w1);
      c2 = _mm_crc32_u64(c2, w2);
    }
    c0 = two.apply(static_cast<uint32_t>(c0)) ^ one.apply(static_cast<uint32_t>(c1)) ^ static_cast<uint32_t>(c2);
    p += 3 * Block;
    n -= 3 * Block;
  }
  return c0;
}

uint32_t crcStreams(const unsigned char* p, std::size_t n) {
  uint64_t c = crcThreeStreams<kLongBlock>(0, p, n);
  c = crcThreeStreams<kShortBlock>(c, p, n);
  return crcOneStream(static_cast<uint32_t>(c), p, n);
}

}  // namespace

bool QuorCheckSum::hasHardwareCRC() { return __builtin_cpu_supports("sse4.2"); }

uint32_t QuorCheckSum::crcHardware(const void* data, std::size_t bytes) {
  return crcStreams(static_cast<const unsigned char*>(data), bytes);
}

#else

bool QuorCheckSum::hasHardwareCRC() { return false; }

uint32_t QuorCheckSum::crcHardware(const void* data, std::size_t bytes) { return crcPortable(data, bytes); }

#endif

}  // namespace rawrecords
