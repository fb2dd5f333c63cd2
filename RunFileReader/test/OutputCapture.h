#ifndef RUNFILEREADER_TEST_OUTPUTCAPTURE_H
#define RUNFILEREADER_TEST_OUTPUTCAPTURE_H

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// Captures what a descriptor (1 or 2) receives, at the descriptor, so lines
// written through the C library are seen; `text()` restores it and returns
// what arrived.
class OutputCapture {
 public:
  explicit OutputCapture(int fd) : fd_(fd) {
    std::fflush(nullptr);
    char name[] = "/tmp/rfrcapture.XXXXXX";
    file_ = ::mkstemp(name);
    ::unlink(name);
    saved_ = ::dup(fd_);
    ::dup2(file_, fd_);
  }
  ~OutputCapture() {
    restore();
    if (file_ >= 0) ::close(file_);
  }
  OutputCapture(const OutputCapture&) = delete;
  OutputCapture& operator=(const OutputCapture&) = delete;

  std::string text() {
    restore();
    std::string out;
    char buffer[4096];
    ssize_t n;
    for (off_t at = 0; (n = ::pread(file_, buffer, sizeof buffer, at)) > 0; at += n) out.append(buffer, n);
    return out;
  }

 private:
  void restore() {
    if (saved_ < 0) return;
    std::fflush(nullptr);
    ::dup2(saved_, fd_);
    ::close(saved_);
    saved_ = -1;
  }
  int fd_;
  int file_ = -1;
  int saved_ = -1;
};

#endif
