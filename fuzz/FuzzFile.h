#ifndef FUZZ_FUZZFILE_H
#define FUZZ_FUZZFILE_H

// A file made of the fuzzer's bytes, for readers that open a path: one memory
// file per process, rewritten for every input.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace quorfuzz {

class FuzzFile {
 public:
  FuzzFile() : fFd(::memfd_create("quorfuzz", MFD_CLOEXEC)), fPath("/proc/self/fd/" + std::to_string(fFd)) {}
  ~FuzzFile() {
    if (fFd >= 0) ::close(fFd);
  }
  FuzzFile(const FuzzFile&) = delete;
  FuzzFile& operator=(const FuzzFile&) = delete;

  // Makes `bytes` the whole file; false when they could not be written.
  bool Write(const uint8_t* bytes, std::size_t size) {
    if (fFd < 0 || ::ftruncate(fFd, 0) != 0) return false;
    for (std::size_t done = 0; done < size;) {
      const ssize_t n = ::pwrite(fFd, bytes + done, size - done, static_cast<off_t>(done));
      if (n <= 0) return false;
      done += static_cast<std::size_t>(n);
    }
    return true;
  }
  const char* Path() const { return fPath.c_str(); }

 private:
  int fFd;
  std::string fPath;
};

}  // namespace quorfuzz

#endif
