/*
 * Tests two ways of reading a record from a file descriptor in several steps. readIncrementally
 * keeps a byte count that the caller holds across calls, reads into the record where that count
 * stopped, and reports incomplete, complete or error, plus the result of its last read(). In
 * OneRead mode it makes one read per call, while UntilComplete loops until the record is full or
 * the stream fails. PiecewiseRead first reads a fixed-size header, then the rest of the record,
 * whose size the header gives.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "PipeFixture.h"
#include "RawRecords/IncrementalRead.h"
#include "RawRecords/PiecewiseRead.h"

using rawrecords::readDataStatus;
using rawrecords::readIncrementally;
using rawrecords::ReadMode;

namespace {
const uint8_t kBytes[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
}

// One read per call: the count of bytes already there carries the record
// across calls, and each read lands where the previous one stopped.
TEST(IncrementalRead, OneReadResumesWhereTheLastReadStopped) {
  PipeFixture pipe;
  uint8_t record[12] = {};
  std::size_t done = 0;
  ssize_t last = 0;

  ASSERT_TRUE(pipe.writeNow(kBytes, 5));
  // Five bytes of twelve arrive, so one read gives incomplete, counts 5 and reports 5 as the last
  // read's result.
  EXPECT_EQ(readIncrementally(pipe.readFd(), record, 12, done, ReadMode::OneRead, &last), rawrecords::rds_incomplete);
  EXPECT_EQ(done, 5u);
  EXPECT_EQ(last, 5);

  ASSERT_TRUE(pipe.writeNow(kBytes + 5, 7));
  // The second read lands at offset 5 and fills bytes 5 to 11.
  EXPECT_EQ(readIncrementally(pipe.readFd(), record, 12, done, ReadMode::OneRead, &last), rawrecords::rds_complete);
  EXPECT_EQ(done, 12u);
  EXPECT_EQ(0, std::memcmp(record, kBytes, 12));

  // Without resetting the count the next request is 0 bytes: an error.
  EXPECT_EQ(readIncrementally(pipe.readFd(), record, 12, done, ReadMode::OneRead, &last), rawrecords::rds_error);
  // The last result is 0 because no read of 0 bytes can return more.
  EXPECT_EQ(last, 0);
}

TEST(IncrementalRead, EndsAndFailures) {
  struct Case {
    const char* name;
    std::size_t fed;  // bytes written before the write end closes
    std::size_t chunk;
    ReadMode mode;
    readDataStatus status;
    std::size_t done;
    ssize_t last;
  } cases[] = {
      {"until complete over 1-byte writes", 12, 1, ReadMode::UntilComplete, rawrecords::rds_complete, 12, 1},
      {"until complete, stream ends short", 7, 3, ReadMode::UntilComplete, rawrecords::rds_error, 7, 0},
      {"one read, empty stream", 0, 1, ReadMode::OneRead, rawrecords::rds_error, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PipeFixture pipe;
    // The fixture writes `fed` bytes in chunks of `chunk` bytes and then closes the write end, so
    // the reader sees end of stream after them.
    pipe.feed(std::vector<uint8_t>(kBytes, kBytes + c.fed), c.chunk);
    uint8_t record[12] = {};
    std::size_t done = 0;
    ssize_t last = 99;
    EXPECT_EQ(readIncrementally(pipe.readFd(), record, 12, done, c.mode, &last), c.status);
    EXPECT_EQ(done, c.done);
    if (c.status == rawrecords::rds_complete) {
      // A complete read only promises that its last read returned at least one byte.
      EXPECT_GE(last, 1);
    } else {
      EXPECT_EQ(last, c.last);
    }
    // Whatever was read before an error stays in the record.
    EXPECT_EQ(0, std::memcmp(record, kBytes, c.done));
  }

  std::size_t done = 0;
  ssize_t last = 99;
  uint8_t record[4];
  // An invalid descriptor gives an error, and the last result is read()'s -1.
  EXPECT_EQ(readIncrementally(-1, record, 4, done, ReadMode::OneRead, &last), rawrecords::rds_error);
  EXPECT_EQ(last, -1);
}

TEST(PiecewiseRead, HeaderThenRecord) {
  PipeFixture pipe;
  uint32_t words[4] = {};
  const uint32_t sent[4] = {4, 0xA, 0xB, 0xC};  // word 0: the record's size
  std::size_t taken = 0;
  {
    // Both objects share `taken`, so the second one resumes after the first one's four header
    // bytes.
    rawrecords::PiecewiseRead piece(taken, 4);
    EXPECT_TRUE(piece.headerPending());
    ASSERT_TRUE(pipe.writeNow(sent, 16));
    const rawrecords::PiecewiseRead::Piece got = piece.readPiece(pipe.readFd(), words, 4);
    EXPECT_EQ(got.status, rawrecords::rds_complete);
    EXPECT_EQ(got.result, 4);
    // The header gives a record of 4 words (16 bytes), and only 4 of those bytes are in, so the
    // record is still incomplete.
    EXPECT_EQ(piece.statusOfRecord(words[0]), rawrecords::rds_incomplete);  // only the header
  }
  {
    rawrecords::PiecewiseRead piece(taken, 4);
    // Four bytes taken already cover the four-byte header, so only the record part remains.
    EXPECT_FALSE(piece.headerPending());
    const rawrecords::PiecewiseRead::Piece got = piece.readPiece(pipe.readFd(), words, 16);
    EXPECT_EQ(got.status, rawrecords::rds_complete);
    // The second piece reads the other 12 bytes, and `taken` reaches 16.
    EXPECT_EQ(got.result, 12);
    EXPECT_EQ(piece.statusOfRecord(words[0]), rawrecords::rds_complete);
  }
  EXPECT_EQ(taken, 16u);
  EXPECT_EQ(0, std::memcmp(words, sent, 16));
}
