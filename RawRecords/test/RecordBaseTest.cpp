/*
 * Exercises the record base through SampleRecord: field masks and shifts, operations dispatched by
 * version, DataFormatException text, and the choice between a record's own word buffer and caller
 * memory. It also covers reading and writing through descriptors and raw memory, and the print
 * helpers. Pipe tests use PipeFixture, whose writer thread feeds bytes in chunks so reads come
 * back short. Exception tests capture the message through exceptionText and check its start or
 * search it for pieces, because a stack trace follows the fixed text.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "ExceptionText.h"
#include "PipeFixture.h"
#include "RawRecords/DataFormatException.h"
#include "RawRecords/RawField.h"
#include "SampleRecord.h"

using rawrecords::DataFormatException;
using sample::SampleRecord;

namespace {}  // namespace

// ---- fields ----------------------------------------------------------------

TEST(RecordBaseFields, ShiftIsLowestSetBit) {
  // Each mask maps to the index of its lowest set bit: in 0x003E0000 the lowest set bit is 1<<17,
  // so the shift is 17, and a mask of 0 yields 0.
  struct Case {
    uint32_t mask, shift;
  } cases[] = {{0, 0}, {0x0000FFFF, 0}, {0xFFFF0000, 16}, {0x80000000, 31}, {0x003E0000, 17}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    EXPECT_EQ(rawrecords::calculateShiftFromAGivenMask(c.mask), c.shift);
  }
  EXPECT_EQ(sample::layout::SHIFT_Wide, 16u);
}

// Values wider than a field are cut to it: 0x1FFFF in the 16-bit Wide field keeps 0xFFFF and 0x1AB
// in Count keeps 0xAB. Word 0 then reads 0xFFFFAB01, with Wide in bits 16–31, Count in bits 8–15
// and the low byte 01 untouched.
TEST(RecordBaseFields, SettersCutToFieldAndKeepNeighbours) {
  SampleRecord r(1);
  EXPECT_TRUE(r.setWide(0x1FFFF));
  EXPECT_EQ(r.getWide(), 0xFFFFu);
  EXPECT_TRUE(r.setCount(0x1AB));
  EXPECT_EQ(r.getCount(), 0xABu);
  EXPECT_EQ(static_cast<uint32_t*>(r.getBuffer())[0], 0xFFFFAB01u);
}

// ---- version dispatch ------------------------------------------------------

TEST(RecordBaseDispatch, LackingOperationThrowsWithVersion) {
  // Version 0 binds no getStatus, so the call throws. The message begins with the function name
  // and the version and, with no function, file or line given, says only "generated." before the
  // stack trace.
  SampleRecord v0(0);
  const std::string text = exceptionText([&] { v0.getStatus(); });
  EXPECT_EQ(text.rfind("\nFunction getStatus  is Not allowed for version 0.\n"
                       " DataFormatException generated.\n    Stack trace:\n",
                       0),
            0u)
      << text;
  // Version 1 binds getStatus, and a fresh record's status word is zero.
  SampleRecord v1(1);
  EXPECT_EQ(v1.getStatus(), 0u);
}

// Constructing with a version above the maximum, 1 here, throws from setFunctionPointers, and this
// message carries the function, file and line parts.
TEST(RecordBaseDispatch, VersionAboveMaximumThrows) {
  const std::string text = exceptionText([] { SampleRecord r(2); });
  EXPECT_NE(text.find("The version of the DataFormat is too high! The version is 2. "
                      "Whereas the maximum version allowed is 1\n DataFormatException generated"
                      " in function"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("setFunctionPointers"), std::string::npos);
  EXPECT_NE(text.find(" Line:"), std::string::npos);
}

// copy checks the source's version as well: -1 is reported against the maximum of 1, in the same
// words as a version that is too high.
TEST(RecordBaseDispatch, CopyOfUnknownVersionThrows) {
  SampleRecord unknown(-1);
  SampleRecord target(0);
  const std::string text = exceptionText([&] { target.copy(unknown); });
  EXPECT_NE(text.find("The version is -1. Whereas the maximum version allowed is 1"), std::string::npos);
}

// A version -1 record keeps a single zero word, prints a fixed notice and has no operations bound.
// readData then takes the version from the stored words, where 0x00000501 gives version 1 and
// count 5. It holds the 3 words in its own buffer and binds the version 1 operations.
TEST(RecordBaseDispatch, UnknownVersionHoldsOneZeroWordUntilItLearns) {
  SampleRecord r(-1);
  EXPECT_EQ(r.sizeofdata(), 1u);
  EXPECT_EQ(static_cast<uint32_t*>(r.getBuffer())[0], 0u);
  std::string text;
  r.print(text);
  EXPECT_EQ(text, "RawRecord is of unknown version\n");
  EXPECT_THROW(r.getStatus(), DataFormatException);

  uint32_t stored[3] = {0x00000501, 0xCAFE, 7};
  r.readData(stored);
  EXPECT_EQ(r.objectVersion(), 1);
  EXPECT_EQ(r.sizeofdata(), 3u);
  EXPECT_TRUE(r.isInternalBuffer());
  EXPECT_EQ(r.getStatus(), 0xCAFEu);
  EXPECT_EQ(r.getCount(), 5u);
}

// A view built with version -1 learns its version the same way: 0x00000300 gives version 0 and
// count 3, and version 0 still refuses getStatus.
TEST(RecordBaseDispatch, ViewLearnsVersionFromData) {
  uint32_t stored[3] = {0x00000300, 0, 0};
  SampleRecord r(stored, -1);
  EXPECT_EQ(r.objectVersion(), 0);
  EXPECT_EQ(r.getCount(), 3u);
  EXPECT_THROW(r.getStatus(), DataFormatException);
}

// ---- exception text --------------------------------------------------------

TEST(RecordBaseException, ComposesPartsInOrder) {
  DataFormatException full("bool f()", "file.cpp", 12, "msg", "Klass", "Ctor");
  EXPECT_EQ(std::string(full.what())
                .rfind("msg\n DataFormatException generated in functionbool f() in File file.cpp Line:12."
                       "\nDataFormat Class: Klass. DataFormat Constructor: Ctor..\n    Stack trace:\n",
                       0),
            0u)
      << full.what();

  const std::string bare = DataFormatException("", "", 0, "msg", "", "").what();
  EXPECT_EQ(bare.rfind("msg\n DataFormatException generated.\n    Stack trace:\n      ", 0), 0u);
  for (const char* absent : {" in function", " in File ", " Line:"})
    EXPECT_EQ(bare.find(absent), std::string::npos) << absent;
}

// ---- own buffer, view, copy ------------------------------------------------

TEST(RecordBaseBuffers, FreshRecordRunsInitInOwnBuffer) {
  // A version 1 record allocates 3 words of its own, with word 0 holding 1 and the other two zero.
  SampleRecord r(1);
  EXPECT_TRUE(r.isInternalBuffer());
  EXPECT_EQ(r.sizeofdata(), 3u);
  const uint32_t* w = static_cast<uint32_t*>(r.getBuffer());
  EXPECT_EQ(w[0], 1u);
  EXPECT_EQ(w[1], 0u);
  EXPECT_EQ(w[2], 0u);
}

// A view writes through to the caller's array, and clear does not reach stored[3], which lies past
// the record's 3 words.
TEST(RecordBaseBuffers, ViewWritesIntoCallerMemory) {
  uint32_t stored[4] = {0x00000001, 0, 0, 0x5A5A5A5A};
  SampleRecord r(stored, 1);
  EXPECT_FALSE(r.isInternalBuffer());
  r.setWide(0xBEEF);
  EXPECT_EQ(stored[0], 0xBEEF0001u);
  r.clear();
  EXPECT_EQ(stored[0], 0u);
  EXPECT_EQ(stored[3], 0x5A5A5A5Au);
}

// isInternalBuffer is true only while the record points at a non-empty own buffer. Pointing at
// nothing gives false, whether or not own words exist.
TEST(RecordBaseBuffers, NoBufferNeverCountsAsInternal) {
  SampleRecord r(1);
  r.setBufferSource(nullptr);
  EXPECT_FALSE(r.isInternalBuffer());  // own buffer of 3 words exists
  uint32_t stored[3] = {1, 0, 0};
  SampleRecord empty(stored, 1);
  EXPECT_EQ(empty.ownWords(), 0u);
  empty.setBufferSource(nullptr);
  EXPECT_FALSE(empty.isInternalBuffer());  // an empty own buffer is no buffer
}

// Copying a view shares the caller's memory. Copying a record that uses its own buffer allocates
// new words, so later writes to the copy leave the original alone.
TEST(RecordBaseBuffers, CopyOfViewViewsSameMemoryCopyOfOwnIsIndependent) {
  uint32_t stored[3] = {1, 2, 3};
  SampleRecord view(stored, 1);
  SampleRecord viewCopy(view);
  EXPECT_EQ(viewCopy.getBuffer(), static_cast<void*>(stored));

  SampleRecord own(1);
  own.setWide(0x1234);
  SampleRecord ownCopy(own);
  EXPECT_TRUE(ownCopy.isInternalBuffer());
  EXPECT_NE(ownCopy.getBuffer(), own.getBuffer());
  EXPECT_EQ(ownCopy.getWide(), 0x1234u);
  ownCopy.setWide(1);
  EXPECT_EQ(own.getWide(), 0x1234u);
}

// Assignment gives the target its own copy of an own buffer, so the target outlives the source,
// and it takes the source's version with its bound operations. Assigning a view points the target
// at the same caller memory, which the record leaves intact when it is destroyed.
TEST(RecordBaseBuffers, AssignmentGivesSameResultAsCopyConstruction) {
  uint32_t stored[3] = {1, 2, 3};
  SampleRecord view(stored, 1);
  {
    auto source = std::make_unique<SampleRecord>(1);
    source->setWide(0x4321);
    SampleRecord target(0);
    target = *source;
    source.reset();  // target must not use the destroyed source's buffer
    EXPECT_TRUE(target.isInternalBuffer());
    EXPECT_EQ(target.getWide(), 0x4321u);
    EXPECT_EQ(target.getStatus(), 0u);  // version 1 slots came along
    target = view;
    EXPECT_EQ(target.getBuffer(), static_cast<void*>(stored));
  }
  EXPECT_EQ(stored[0], 1u);  // caller memory survives the record
}

// copy takes the source's version, words and bound operations. It copies own words into a new
// buffer but points at a view's memory, and resetBufferSource then points the target back at its
// own words.
TEST(RecordBaseBuffers, CopyFromRecordTakesVersionWordsAndSlots) {
  SampleRecord own(1);
  own.setWide(0x2222);
  SampleRecord target(0);
  target.copy(own);
  EXPECT_EQ(target.objectVersion(), 1);
  EXPECT_TRUE(target.isInternalBuffer());
  EXPECT_NE(target.getBuffer(), own.getBuffer());
  EXPECT_EQ(target.getWide(), 0x2222u);
  EXPECT_EQ(target.getStatus(), 0u);  // version 1 operation now bound

  uint32_t stored[3] = {0x00000001, 0x77, 0};
  SampleRecord view(stored, 1);
  target.copy(view);
  EXPECT_EQ(target.getBuffer(), static_cast<void*>(stored));
  EXPECT_EQ(target.getStatus(), 0x77u);
  EXPECT_TRUE(target.resetBufferSource());  // back to its own words
  EXPECT_TRUE(target.isInternalBuffer());
}

TEST(RecordBaseBuffers, CopyFromRecordWithoutBufferLeavesNoStaleAddress) {
  // The target's own words are replaced by the source's (none here); like a
  // copy construction, the target then has no buffer rather than the address
  // of its former words.
  uint32_t stored[3] = {1, 0, 0};
  SampleRecord source(stored, 1);
  source.setBufferSource(nullptr);
  SampleRecord target(1);
  target.copy(source);
  EXPECT_EQ(target.getBuffer(), nullptr);
  EXPECT_EQ(SampleRecord(source).getBuffer(), nullptr);
  EXPECT_FALSE(target.isInternalBuffer());
}

// repoint on an unknown-version record reads the version from the new memory: 0x00000901 gives
// version 1 and count 9, and the record then views that memory.
TEST(RecordBaseBuffers, UnknownVersionLearnsFromRepoint) {
  uint32_t stored[3] = {0x00000901, 0xABC, 0};
  SampleRecord r(-1);
  EXPECT_TRUE(r.repoint(stored));
  EXPECT_EQ(r.objectVersion(), 1);
  EXPECT_EQ(r.getBuffer(), static_cast<void*>(stored));
  EXPECT_EQ(r.getCount(), 9u);
  EXPECT_EQ(r.getStatus(), 0xABCu);
}

// After the own buffer has grown and the record points back at it, clear cuts the buffer back to
// the 3 words of version 1.
TEST(RecordBaseBuffers, ClearShrinksLongOwnBuffer) {
  SampleRecord r(1);
  r.addToInternalBuffer(5);
  r.resetBufferSource();
  r.clear();
  EXPECT_EQ(r.ownWords(), 3u);
  EXPECT_TRUE(r.isInternalBuffer());
}

// readDataGeneral(src, n, offset) writes n words from src into the own buffer starting at word
// offset, growing the buffer as needed: offset 1 plus 4 words needs 5 words, and word 0 keeps 1.
// It returns the address just past the words read, and nullptr for a null source.
TEST(RecordBaseBuffers, ReadDataGeneralOverwritesThenAppends) {
  SampleRecord r(1);  // own buffer of 3 words
  const uint32_t src[4] = {10, 11, 12, 13};
  void* end = r.readDataGeneral(src, 4, 1);
  EXPECT_EQ(end, static_cast<const void*>(src + 4));
  ASSERT_EQ(r.ownWords(), 5u);
  r.resetBufferSource();
  const uint32_t* w = static_cast<uint32_t*>(r.getBuffer());
  EXPECT_EQ(std::vector<uint32_t>(w, w + 5), (std::vector<uint32_t>{1, 10, 11, 12, 13}));
  EXPECT_EQ(r.readDataGeneral(nullptr, 2, 0), nullptr);
}

TEST(RecordBaseBuffers, ReadDataGeneralFromOwnWordsMayOverlap) {
  // Moving a record's words within its own buffer: source and target overlap.
  SampleRecord r(1);
  uint32_t* w = static_cast<uint32_t*>(r.getBuffer());
  w[1] = 0x22;
  w[2] = 0x33;
  // Copying words 1–2 down to words 0–1 must act as a move, giving 0x22 and 0x33 and leaving word
  // 2 as 0x33.
  r.readDataGeneral(w + 1, 2, 0);
  EXPECT_EQ(std::vector<uint32_t>(w, w + 3), (std::vector<uint32_t>{0x22, 0x33, 0x33}));
}

TEST(RecordBaseBuffers, ReadDataGeneralAppendsCopyOfOwnWords) {
  // Appending the record's own words to itself: the growth may move the
  // buffer the words are taken from.
  SampleRecord r(1);
  r.resizeInternalBuffer(3);
  uint32_t* w = static_cast<uint32_t*>(r.getBuffer());
  w[0] = 0xA;
  w[1] = 0xB;
  w[2] = 0xC;
  // Appending words 0–2 at offset 3 needs 6 words. The expected result shows the source words
  // arrive intact although the buffer they come from grows during the call.
  r.readDataGeneral(w, 3, 3);
  ASSERT_EQ(r.ownWords(), 6u);
  r.resetBufferSource();
  const uint32_t* moved = static_cast<uint32_t*>(r.getBuffer());
  EXPECT_EQ(std::vector<uint32_t>(moved, moved + 6), (std::vector<uint32_t>{0xA, 0xB, 0xC, 0xA, 0xB, 0xC}));
}

// writeData to memory copies all 3 words and returns the address just past them, and a null target
// returns nullptr.
TEST(RecordBaseBuffers, WriteToMemoryCopiesWholeRecord) {
  uint32_t stored[3] = {0x00000701, 9, 8};
  SampleRecord r(stored, 1);
  uint32_t out[3] = {};
  EXPECT_EQ(r.writeData(static_cast<void*>(out)), static_cast<void*>(out + 3));
  EXPECT_EQ(0, std::memcmp(out, stored, sizeof out));
  EXPECT_EQ(r.writeData(static_cast<const void*>(nullptr)), nullptr);
}

// ---- descriptors -----------------------------------------------------------

TEST(RecordBaseDescriptors, ReadThroughPipeSurvivesShortReads) {
  // The 12-byte record arrives in one write, in 5-byte pieces that split words across reads, or
  // byte by byte. Each time, readData must gather all 12 bytes.
  for (std::size_t chunk : {12u, 5u, 1u}) {
    SCOPED_TRACE(chunk);
    PipeFixture pipe;
    pipe.feedWords({0x00000201, 0xDEAD, 0xBEEF}, chunk);
    SampleRecord r(1);
    EXPECT_EQ(r.readData(pipe.readFd()), rawrecords::rds_complete);
    EXPECT_EQ(r.getCount(), 2u);
    EXPECT_EQ(r.getStatus(), 0xDEADu);
  }
}

// Each failure reports rds_error: a negative descriptor, a pipe closed before any byte arrives,
// and a pipe that ends after 8 of the 12 bytes.
TEST(RecordBaseDescriptors, ErrorsAndEndOfStream) {
  SampleRecord r(1);
  EXPECT_EQ(r.readData(-1), rawrecords::rds_error);
  {
    PipeFixture empty;
    empty.closeWrite();
    EXPECT_EQ(r.readData(empty.readFd()), rawrecords::rds_error);
  }
  {
    PipeFixture truncated;
    truncated.feedWords({1, 2}, 8);
    EXPECT_EQ(r.readData(truncated.readFd()), rawrecords::rds_error);
  }
  EXPECT_EQ(r.writeData(0), -1);
}

TEST(RecordBaseDescriptors, RecordOfNoWordsIsAnError) {
  // A request of 0 bytes reads 0 bytes, which counts as end of stream.
  PipeFixture pipe;
  pipe.feedWords({1, 2, 3}, 12);
  // SizedRecord(0) asks for no words at all.
  sample::SizedRecord empty(0);
  EXPECT_EQ(empty.readData(pipe.readFd()), rawrecords::rds_error);
}

TEST(RecordBaseDescriptors, ReadAcceptsDescriptorZero) {
  PipeFixture pipe;
  pipe.feedWords({0x00000401, 0xFEED, 0}, 12);
  // stdin is duplicated to a descriptor numbered 3 or above before the pipe replaces it. It is
  // restored before the checks, so a failing expectation still leaves the original stdin for later
  // tests.
  const int savedStdin = ::fcntl(0, F_DUPFD_CLOEXEC, 3);  // -1 when stdin is closed
  ASSERT_EQ(::dup2(pipe.readFd(), 0), 0);
  SampleRecord r(1);
  const rawrecords::readDataStatus status = r.readData(0);
  if (savedStdin >= 0) {
    ::dup2(savedStdin, 0);
    ::close(savedStdin);
  } else {
    ::close(0);
  }
  EXPECT_EQ(status, rawrecords::rds_complete);
  EXPECT_EQ(r.getCount(), 4u);
  EXPECT_EQ(r.getStatus(), 0xFEEDu);
}

TEST(RecordBaseDescriptors, WriteThenReadRoundTrip) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  SampleRecord out(1);
  out.setWide(0xABCD);
  // writeData to a descriptor returns the number of bytes written, 12 for 3 words.
  EXPECT_EQ(out.writeData(fds[1]), 12);
  ::close(fds[1]);
  SampleRecord in(1);
  EXPECT_EQ(in.readData(fds[0]), rawrecords::rds_complete);
  ::close(fds[0]);
  EXPECT_EQ(in.getWide(), 0xABCDu);
}

// ---- print -----------------------------------------------------------------

TEST(RecordBasePrint, PrintBufferFillsShortLastRow) {
  uint32_t words[3] = {0x64636261, 1, 2};
  SampleRecord r(words, 1);  // three words in rows of two: the last row is one word short
  std::ostringstream out;
  // With two words a row, the second row starts at byte offset 8. The missing word is replaced by
  // 16 blanks, so the ASCII column sits where a full row puts it.
  r.printBuffer(out, true, true, false, false, false, "\n", 2);
  EXPECT_EQ(out.str(),
            "[Offset=00000000 bytes] \t0x64636261\t0x00000001\t(ASCII=abcd....)\n"
            "[Offset=00000008 bytes] \t0x00000002\t                (ASCII=....)\n");
}

TEST(RecordBasePrint, GeneralLayout) {
  uint32_t words[3] = {0x00000001, 0x80000000, 0};
  SampleRecord r(words, 1);
  std::string text;
  // print gives the size, then each word in hex on one line, then each word in binary on a row of
  // its own with a blank after each byte.
  r.print(text);
  EXPECT_EQ(text,
            "----------General printing of a RawRecord member-----------size=3\n\n"
            "nRAW: 0x00000001 0x80000000 0x00000000\n"
            "RAW:00000000 00000000 00000000 00000001 \n"
            "    10000000 00000000 00000000 00000000 \n"
            "    00000000 00000000 00000000 00000000 \n\n");
}

TEST(RecordBasePrint, PrintBufferLastRowOfFiveWordsInFourColumns) {
  uint32_t words[5] = {0x64636261, 0x68676665, 0x0A000041, 0, 0x7A797877};
  sample::SizedRecord five(words, 5);
  std::ostringstream out;
  // Five words in four columns leave three missing in the last row, filled by 48 blanks (16 per
  // word), and that row starts at byte offset 0x10, that is 16.
  five.printBuffer(out, true, true, false, false, false, "\n", 4);
  EXPECT_EQ(out.str(),
            "[Offset=00000000 bytes] \t0x64636261\t0x68676665\t0x0a000041\t0x00000000\t"
            "(ASCII=abcdefghA.......)\n"
            "[Offset=00000010 bytes] \t0x7a797877\t" +
                std::string(48, ' ') + "(ASCII=wxyz)\n");
}

// The cases check which header line is chosen from the record's state: an empty own buffer, a view
// while own words exist, and own words in use with and without the address flag. With the address
// flag, the address is printed on a line of its own and is not repeated in the internal-buffer
// line.
TEST(RecordBasePrint, PrintBufferHeaderLines) {
  uint32_t stored[3] = {1, 0, 0};
  SampleRecord view(stored, 1);  // own buffer empty
  SampleRecord own(1);
  const void* ownBuffer = own.getBuffer();
  own.setBufferSource(stored);
  SampleRecord ownInUse(1);
  auto address = [](const void* p) {
    std::ostringstream text;
    text << p;
    return text.str();
  };
  struct Case {
    const char* name;
    const SampleRecord& record;
    bool address, internal, size;
    std::string expected;
  } cases[] = {
      {"empty own buffer", view, false, true, false, "Internal Buffer size is ZERO\n"},
      {"view with own buffer", own, false, true, false,
       "Internal Buffer address " + address(ownBuffer) +
           ". Using External Buffer. The size of the internal buffer is 3\n"},
      {"own buffer in use, address printed once", ownInUse, true, true, false,
       "Buffer address is " + address(ownInUse.getBuffer()) +
           "\nUsing Internal Buffer. The size of the internal buffer is 3\n"},
      {"own buffer in use, no buffer address", ownInUse, false, true, false,
       "Internal Buffer address " + address(ownInUse.getBuffer()) +
           ". Using Internal Buffer. The size of the internal buffer is 3\n"},
      {"size of data", view, false, false, true, "Size of data = 3\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ostringstream out;
    c.record.printBuffer(out, false, false, c.address, c.internal, c.size, "|", 4);
    EXPECT_EQ(out.str().rfind(c.expected, 0), 0u) << out.str();
  }
}

// printWord prints one word either in hex with no line end or in binary with a blank after each
// byte and a newline. printHex and printBinary print the first n words of an array, one to a line.
TEST(RecordBasePrint, WordHelpers) {
  uint32_t words[3] = {0x000000A5, 0xF0000001, 0};
  SampleRecord r(words, 1);
  struct Case {
    const char* name;
    std::function<void(std::ostream&)> print;
    std::string expected;
  } cases[] = {
      {"word in hex, no line end", [&](std::ostream& o) { r.printWord(0, false, o); }, "0x000000a5"},
      {"word in binary, blank after each byte", [&](std::ostream& o) { r.printWord(1, true, o); },
       "11110000 00000000 00000000 00000001 \n"},
      {"hex words one a line", [&](std::ostream& o) { r.printHex(words, 2, o); }, "0x000000a5\n0xf0000001\n"},
      {"binary words", [&](std::ostream& o) { r.printBinary(words, 1, o); }, "00000000 00000000 00000000 10100101 \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ostringstream out;
    c.print(out);
    EXPECT_EQ(out.str(), c.expected);
  }
}
