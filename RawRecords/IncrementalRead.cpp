/*
 * Carries out the read step declared in its header, advancing the caller's byte count after each
 * successful read().
 */
#include "RawRecords/IncrementalRead.h"

#include <unistd.h>

#include <cerrno>

namespace rawrecords {

readDataStatus readIncrementally(int fd, void* destination, std::size_t wanted, std::size_t& done, ReadMode mode,
                                 ssize_t* last_read) {
  // Reset first, so an early return for a negative descriptor reports -1.
  if (last_read) *last_read = -1;
  if (fd < 0) return rds_error;
  char* bytes = static_cast<char*>(destination);
  for (;;) {
    const std::size_t request = wanted > done ? wanted - done : 0;
    const ssize_t got = ::read(fd, bytes + done, request);
    // An interrupted read is retried before last_read is recorded, so only a finished read() shows
    // there.
    if (got < 0 && errno == EINTR && mode != ReadMode::OneReadInterruptible) continue;
    if (last_read) *last_read = got;
    if (got <= 0) return rds_error;
    done += static_cast<std::size_t>(got);
    if (done >= wanted) return rds_complete;
    if (mode != ReadMode::UntilComplete) return rds_incomplete;
  }
}

}  // namespace rawrecords
