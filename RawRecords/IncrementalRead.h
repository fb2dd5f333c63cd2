#ifndef RAWRECORDS_INCREMENTALREAD_H
#define RAWRECORDS_INCREMENTALREAD_H

#include <sys/types.h>

#include <cstddef>

#include "RawRecords/RawRecordTypes.h"

namespace rawrecords {

/// How far one call of readIncrementally goes.
enum class ReadMode {
  OneRead,               ///< one read() per call; the caller calls again for the rest
  OneReadInterruptible,  ///< as OneRead, and a read a signal interrupted fails like any other
  UntilComplete          ///< loop over short reads until the record is complete
};

/// The one descriptor-read step that every record read from a descriptor or
/// socket uses. `done` counts the bytes of the record already at `destination`
/// (kept by the caller between calls); reads go to destination + done, asking
/// for wanted - done bytes. A read that fails (-1; EINTR retried but in OneReadInterruptible mode) or returns 0
/// (end of stream, also for a request of 0 bytes) gives rds_error; reaching
/// `wanted` gives rds_complete; a short read in OneRead mode gives rds_incomplete.
/// When `last_read` is given it receives what the last read() returned (-1 or
/// 0 on failure), for readers that report how the read ended.
readDataStatus readIncrementally(int fd, void* destination, std::size_t wanted, std::size_t& done, ReadMode mode,
                                 ssize_t* last_read = nullptr);

}  // namespace rawrecords

#endif
