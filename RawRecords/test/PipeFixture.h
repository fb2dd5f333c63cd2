#ifndef RAWRECORDS_TEST_PIPEFIXTURE_H
#define RAWRECORDS_TEST_PIPEFIXTURE_H

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

// A pipe whose write end is fed from a thread in chunks of a chosen size, so a
// reader sees short reads; the write end is closed after the last chunk.
class PipeFixture {
 public:
  PipeFixture() {
    int fds[2];
    if (::pipe(fds) == 0) {
      readFd_ = fds[0];
      writeFd_ = fds[1];
    }
  }
  ~PipeFixture() {
    if (writer_.joinable()) writer_.join();
    closeWrite();
    if (readFd_ >= 0) ::close(readFd_);
  }
  PipeFixture(const PipeFixture&) = delete;
  PipeFixture& operator=(const PipeFixture&) = delete;

  int readFd() const { return readFd_; }

  // Sends `bytes` in chunks of `chunk` bytes (one write each), then closes
  // the write end unless `keepOpen`.
  void feed(std::vector<uint8_t> bytes, std::size_t chunk, bool keepOpen = false) {
    writer_ = std::thread([this, bytes = std::move(bytes), chunk, keepOpen] {
      for (std::size_t at = 0; at < bytes.size(); at += chunk) {
        const std::size_t n = std::min(chunk, bytes.size() - at);
        if (::write(writeFd_, bytes.data() + at, n) != static_cast<ssize_t>(n)) break;
        if (chunk < bytes.size()) std::this_thread::yield();
      }
      if (!keepOpen) closeWrite();
    });
  }

  void feedWords(const std::vector<uint32_t>& words, std::size_t chunk, bool keepOpen = false) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(words.data());
    feed(std::vector<uint8_t>(p, p + words.size() * 4), chunk, keepOpen);
  }

  // Writes `n` bytes at once from the calling thread (they fit the pipe's
  // buffer), so the next read sees exactly what was written so far.
  bool writeNow(const void* bytes, std::size_t n) { return ::write(writeFd_, bytes, n) == static_cast<ssize_t>(n); }

  // Waits until everything fed has been written.
  void join() {
    if (writer_.joinable()) writer_.join();
  }

  void closeWrite() {
    if (writeFd_ >= 0) {
      ::close(writeFd_);
      writeFd_ = -1;
    }
  }

 private:
  int readFd_ = -1;
  int writeFd_ = -1;
  std::thread writer_;
};

#endif
