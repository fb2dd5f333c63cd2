#ifndef FUZZ_FUZZSUPPORT_H
#define FUZZ_FUZZSUPPORT_H

// What every fuzz target shares: the input's leading control bytes, the
// record words, a stream that discards what is printed, and a pipe fed in
// chunks so descriptor reads see short reads at chosen places.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "RawRecords/RawRecordTypes.h"
#include "examples/NullStream.h"

namespace quorfuzz {

// Input layout of the record targets: byte 0 chooses the read (even: from
// memory, odd: from a descriptor), byte 1 the descriptor feed size
// ((b + 1) * 16 bytes); the rest are the record's bytes.
struct RecordInput {
  bool fromDescriptor = false;
  std::size_t chunk = 16;
  const uint8_t* bytes = nullptr;
  std::size_t size = 0;

  static bool Split(const uint8_t* data, std::size_t size, RecordInput& in) {
    if (size < 2) return false;
    in.fromDescriptor = data[0] & 1;
    in.chunk = (static_cast<std::size_t>(data[1]) + 1) * 16;
    in.bytes = data + 2;
    in.size = size - 2;
    return true;
  }
  // The record bytes as whole words (a partial last word dropped).
  std::vector<uint32_t> Words() const {
    std::vector<uint32_t> words(size / 4);
    if (!words.empty()) std::memcpy(words.data(), bytes, words.size() * 4);
    return words;
  }
};

// A pipe whose reader never blocks: before each read the next chunk is
// written when the pipe is empty, and the write end is closed after the last.
class ChunkedPipe {
 public:
  ChunkedPipe(const uint8_t* bytes, std::size_t size, std::size_t chunk)
      : fBytes(bytes), fSize(std::min<std::size_t>(size, 60000)), fChunk(chunk) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    fRead = fds[0];
    fWrite = fds[1];
    ::fcntl(fRead, F_SETFL, ::fcntl(fRead, F_GETFL) | O_NONBLOCK);
  }
  ~ChunkedPipe() {
    if (fRead >= 0) ::close(fRead);
    if (fWrite >= 0) ::close(fWrite);
  }
  ChunkedPipe(const ChunkedPipe&) = delete;
  ChunkedPipe& operator=(const ChunkedPipe&) = delete;

  int fd() const { return fRead; }
  // Refills an empty pipe; false once everything was read and the end is closed.
  bool Refill() {
    if (fRead < 0) return false;
    int waiting = 0;
    ::ioctl(fRead, FIONREAD, &waiting);
    if (waiting > 0) return true;
    if (fAt < fSize) {
      const std::size_t n = std::min(fChunk, fSize - fAt);
      if (::write(fWrite, fBytes + fAt, n) != static_cast<ssize_t>(n)) return false;
      fAt += n;
      return true;
    }
    if (fWrite >= 0) {
      ::close(fWrite);
      fWrite = -1;
      return true;  // one more read sees the end of the stream
    }
    return false;
  }

 private:
  const uint8_t* fBytes;
  std::size_t fSize, fAt = 0, fChunk;
  int fRead = -1, fWrite = -1;
};

// Reads records from the pipe one call at a time, handing each complete one
// to `use`, until the stream ends or a read fails (as a reader would close
// the connection). Each call that goes on takes at least one byte.
template <class Record, class Use>
void ReadStream(Record& record, ChunkedPipe& pipe, Use use) {
  for (int calls = 0; calls < 70000 && pipe.Refill(); ++calls) {
    const rawrecords::readDataStatus status = record.readData(pipe.fd());
    if (status == rawrecords::rds_error) return;
    if (status == rawrecords::rds_complete) use(record);
  }
}

}  // namespace quorfuzz

#endif
