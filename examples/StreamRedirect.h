#ifndef EXAMPLES_STREAMREDIRECT_H
#define EXAMPLES_STREAMREDIRECT_H

#include <ostream>
#include <streambuf>

// Sends what `stream` prints to `buffer` while it lives; the stream gets its
// own buffer back on every path.
class StreamRedirect {
 public:
  StreamRedirect(std::ostream& stream, std::streambuf* buffer) : stream_(stream), old_(stream.rdbuf(buffer)) {}
  ~StreamRedirect() { stream_.rdbuf(old_); }
  StreamRedirect(const StreamRedirect&) = delete;
  StreamRedirect& operator=(const StreamRedirect&) = delete;

 private:
  std::ostream& stream_;
  std::streambuf* old_;
};

#endif  // EXAMPLES_STREAMREDIRECT_H
