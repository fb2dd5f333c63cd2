#ifndef RAWRECORDS_PIECEWISEREAD_H
#define RAWRECORDS_PIECEWISEREAD_H

#include <sys/types.h>

#include <cstddef>
#include <cstdint>

#include "RawRecords/RawRecordTypes.h"

namespace rawrecords {

/// The byte-count logic of a record that arrives from a descriptor in pieces
/// (the millislice, the data-block stream). The record keeps `taken`, the bytes
/// of the current record already read, between calls; its clear() and
/// softclear() set it to 0 before the next record. One call of such a reader:
///
///   PiecewiseRead piece(_fd_read_bytes, HEADER_BYTES);
///   if (piece.headerPending()) { make room for the header; end = HEADER_BYTES; }
///   else { check the header (before any growth: a broken header never causes a
///          large allocation); make room for the record; end = 4 * size; }
///   const PiecewiseRead::Piece got = piece.readPiece(fd, own_words, end);
///   if (got.status != rds_complete) { on rds_error report got.result; return got.status; }
///   check the header again; return piece.statusOfRecord(size);
///
/// Each call makes at most one read(), into the record's words at byte offset
/// `taken`, their final place. Without clear()/softclear() after a complete
/// record the next request is 0 bytes, which read() answers with 0: an error.
class PiecewiseRead {
 public:
  /// How one read() ended.
  struct Piece {
    readDataStatus status;  ///< rds_error: failed or end of stream; rds_incomplete:
                            ///< short read; rds_complete: the request was met
    ssize_t result;         ///< what read() returned
  };

  /// What a read() that a signal interrupted gives.
  enum class Interrupted {
    Retried,    ///< read() is called again
    HandedBack  ///< the piece fails with result -1, as every failed read()
  };

  /// `taken` is the record's own count; this object only works on it.
  PiecewiseRead(std::size_t& taken, std::size_t header_bytes, Interrupted interrupted = Interrupted::Retried)
      : _taken(taken), _header_bytes(header_bytes), _interrupted(interrupted) {}

  bool headerPending() const { return _taken < _header_bytes; }
  std::size_t taken() const { return _taken; }

  /// One read() into `words` at byte offset taken(), for the bytes up to `end`.
  Piece readPiece(int fd, void* words, std::size_t end);

  /// After a request was met: complete once the record of `record_words`
  /// words is all there, else incomplete (the header has just come).
  readDataStatus statusOfRecord(uint64_t record_words) const {
    return _taken == 4 * record_words ? rds_complete : rds_incomplete;
  }

 private:
  std::size_t& _taken;
  const std::size_t _header_bytes;
  const Interrupted _interrupted;
};

}  // namespace rawrecords

#endif
