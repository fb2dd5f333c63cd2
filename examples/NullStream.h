#ifndef EXAMPLES_NULLSTREAM_H
#define EXAMPLES_NULLSTREAM_H

#include <ostream>
#include <streambuf>

// A stream that formats everything and keeps nothing: for lines nobody reads.
class NullStream : public std::ostream {
 public:
  NullStream() : std::ostream(&buffer_) {}

 private:
  class Buffer : public std::streambuf {
   protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
  };
  Buffer buffer_;
};

#endif  // EXAMPLES_NULLSTREAM_H
