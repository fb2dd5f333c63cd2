#ifndef FUZZ_MILLIBLOCKINPUT_H
#define FUZZ_MILLIBLOCKINPUT_H

// Input of milliblock_fuzz, shared with the seed maker: a control block of
// shared ring values, then the bytes of the ring buffer the writer publishes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace quorfuzz {

struct MilliBlockInput {
  // Bits of `use`: which values below overwrite what the writer left.
  enum Use : uint8_t {
    kWriterCounters = 1,     // idx_wr_start, idxcnt_wr_complete of the header
    kGroupRecord = 2,        // group 0's idx_rd_start, idxcnt_rd_complete, offset
    kDataBytes = 4,          // data_bytes of every buffer's metadata entry
    kHeaderBufferBytes = 8,  // buf_sz_bytes of the header
    kWait = 16               // the reader waits 2 ms rather than looking once
  };
  static constexpr std::size_t kBytes = 41;

  uint8_t use = 0;
  uint32_t idx_wr_start = 0, idxcnt_wr_complete = 0, idx_rd_start = 0, idxcnt_rd_complete = 0;
  int64_t rd_offset = 0;
  uint64_t data_bytes = 0, buf_sz_bytes = 0;
  const uint8_t* buffer = nullptr;  // what the writer publishes
  std::size_t bufferSize = 0;

  static bool Split(const uint8_t* data, std::size_t size, MilliBlockInput& in) {
    if (size < kBytes) return false;
    in.use = data[0];
    in.visit([data](std::size_t at, void* field, std::size_t n) { std::memcpy(field, data + at, n); });
    in.buffer = data + kBytes;
    in.bufferSize = size - kBytes;
    return true;
  }

  // The input that gives these values and `bytes` as the buffer.
  std::vector<uint8_t> Bytes(const std::vector<uint8_t>& bytes) const {
    std::vector<uint8_t> out(kBytes, 0);
    out[0] = use;
    MilliBlockInput values = *this;
    values.visit([&out](std::size_t at, void* field, std::size_t n) { std::memcpy(out.data() + at, field, n); });
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
  }

 private:
  // Each value with its place in the control block, in order after `use`.
  template <class F>
  void visit(F f) {
    f(1, &idx_wr_start, 4);
    f(5, &idxcnt_wr_complete, 4);
    f(9, &idx_rd_start, 4);
    f(13, &idxcnt_rd_complete, 4);
    f(17, &rd_offset, 8);
    f(25, &data_bytes, 8);
    f(33, &buf_sz_bytes, 8);
  }
};

}  // namespace quorfuzz

#endif  // FUZZ_MILLIBLOCKINPUT_H
