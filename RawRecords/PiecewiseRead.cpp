/*
 * Reads the next part of a record into words, keeping the progress in _taken; the read becomes
 * interruptible when _interrupted is HandedBack.
 */
#include "RawRecords/PiecewiseRead.h"

#include "RawRecords/IncrementalRead.h"

namespace rawrecords {

PiecewiseRead::Piece PiecewiseRead::readPiece(int fd, void* words, std::size_t end) {
  Piece piece{rds_error, -1};
  piece.status = readIncrementally(
      fd, words, end, _taken,
      _interrupted == Interrupted::HandedBack ? ReadMode::OneReadInterruptible : ReadMode::OneRead, &piece.result);
  return piece;
}

}  // namespace rawrecords
