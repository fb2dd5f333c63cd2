/*
 * Runs DispatcherACK through both constructors on received frames, on frames long enough to throw,
 * on the notEmpty check and on truncated heap buffers. Each case compares the returned count and
 * the bytes left in the buffer.
 */
#include "DispatchCommands/DispatcherACK.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Byte 0 is the slot in front of the received frame.
Bytes received(const Bytes& frame) {
  // 0x5A in byte 0 makes the constructor's zeroing of that slot visible.
  Bytes b(1, 0x5A);
  b.insert(b.end(), frame.begin(), frame.end());
  return b;
}

struct AckCase {
  std::string name;
  Bytes frame;
  Bytes ack;
  long result;
};
void PrintTo(const AckCase& c, std::ostream* os) { *os << c.name; }

class AcknowledgementTest : public testing::TestWithParam<AckCase> {};

TEST_P(AcknowledgementTest, TurnsTheFrameIntoItsAcknowledgement) {
  const AckCase& c = GetParam();
  for (bool withLength : {false, true}) {
    Bytes buf = received(c.frame);
    auto ack = withLength ? std::make_unique<DispatcherACK>(buf.data(), buf.size())
                          : std::make_unique<DispatcherACK>(buf.data());
    EXPECT_EQ(buf[0], 0);
    EXPECT_EQ(Bytes(buf.begin() + 1, buf.end()), c.frame) << "the frame is left as received";
    EXPECT_EQ(ack->write(), c.result);
    // Only the acknowledgement's own bytes are compared; in the zero-result cases those bytes are
    // still rewritten.
    EXPECT_EQ(Bytes(buf.begin(), buf.begin() + c.ack.size()), c.ack);
  }
}

// In ThreeBytesOrFewerGiveZero the two-byte frame is copied back as n = 2, so byte 0 becomes 2 and
// write() returns 0 because n + 1 = 3 is not above 3.
const std::vector<AckCase> ackCases = {
    {"OneCommand", {0x06, 0x4D, 0x00, 0x00, 0x03, 0xE8, 0x45}, {0x07, 0x06, 0x4D, 0x00, 0x00, 0x03, 0xE8, 0x45}, 8},
    {"TwoCommands",
     {0x07, 0x4D, 0x00, 0x00, 0x03, 0xE8, 0x17, 0x45},
     {0x08, 0x06, 0x4D, 0x00, 0x00, 0x03, 0xE8, 0x17, 0x45},
     9},
    {"CommandWithoutValues", {0x02, 0x19, 0x45}, {0x03, 0x06, 0x19, 0x45}, 4},
    {"ThreeBytesOrFewerGiveZero", {0x01, 0x45}, {0x02, 0x06, 0x45}, 0},
    {"EmptyFrame", {0x00}, {0x01, 0x06}, 0},
};

INSTANTIATE_TEST_SUITE_P(Frames, AcknowledgementTest, testing::ValuesIn(ackCases),
                         [](const testing::TestParamInfo<AckCase>& i) { return i.param.name; });

Bytes frameWithEndAt(std::size_t endOffset) {
  Bytes f(endOffset + 1, 0x22);
  // Saturates the length byte as a real frame does, so endOffset 255 gives 255 and a 256-byte
  // frame.
  f[0] = static_cast<uint8_t>(endOffset > 254 ? 255 : endOffset);
  f[1] = 0x49;
  f[endOffset] = 0x45;
  return f;
}

TEST(DispatcherACKTest, LongestAcknowledgementIs255Bytes) {
  // An end byte at 253 makes a 254-byte frame. n = 254 is the largest count that passes, giving
  // 255 bytes with the end byte moved to 254.
  Bytes buf = received(frameWithEndAt(253));
  DispatcherACK ack(buf.data(), buf.size());
  EXPECT_EQ(ack.write(), 255);
  EXPECT_EQ(buf[0], 254);
  EXPECT_EQ(buf[1], 0x06);
  EXPECT_EQ(buf[254], 0x45);
}

TEST(DispatcherACKTest, LongerFramesThrow) {
  // An end at 254 gives n = 255 and an end at 255 gives n = 256, both above 254.
  for (std::size_t end : {254u, 255u}) {
    Bytes buf = received(frameWithEndAt(end));
    for (bool withLength : {false, true}) {
      auto ack = withLength ? std::make_unique<DispatcherACK>(buf.data(), buf.size())
                            : std::make_unique<DispatcherACK>(buf.data());
      try {
        ack->write();
        FAIL() << "end byte at " << end;
      } catch (const std::overflow_error& e) {
        EXPECT_STREQ(e.what(), "Response exceeds 255 bytes.");
      }
      // write() throws only after the frame has been copied back unchanged and before byte 1 is
      // set, so the same buffer serves both constructors.
      EXPECT_EQ(buf[1], static_cast<uint8_t>(end)) << "the length byte stays";
    }
  }
}

TEST(DispatcherACKTest, NotEmptyLooksAtTheReceivedLengthByte) {
  Bytes empty = {0x5A, 0x00, 0x45};
  EXPECT_FALSE(DispatcherACK(empty.data()).notEmpty());
  Bytes full = received({0x02, 0x19, 0x45});
  EXPECT_TRUE(DispatcherACK(full.data()).notEmpty());
  EXPECT_TRUE(DispatcherACK(full.data(), full.size()).notEmpty());
  EXPECT_FALSE(DispatcherACK(full.data(), 1).notEmpty()) << "byte 1 was not received";
}

// Heap buffers of exactly the bytes received, so that ASan sees any access past them.
TEST(DispatcherACKTest, TruncatedFramesStayInsideTheBytesReceived) {
  const Bytes whole = received({0x06, 0x4D, 0x00, 0x00, 0x03, 0xE8, 0x45});
  for (std::size_t length = 0; length < whole.size(); ++length) {
    SCOPED_TRACE(length);
    auto buf = std::make_unique<uint8_t[]>(length);
    std::copy(whole.begin(), whole.begin() + length, buf.get());
    DispatcherACK ack(buf.get(), length);
    const long n = ack.write();
    // Each length above 1 keeps length - 1 frame bytes, all copied back. For example, length 6
    // gives 5 held bytes, byte 0 = 5 and a result of 6.
    const long frameHeld = length > 1 ? static_cast<long>(length) - 1 : 0;
    EXPECT_EQ(n, frameHeld + 1 > 3 ? frameHeld + 1 : 0);
    if (length >= 1) {
      EXPECT_EQ(buf[0], frameHeld);
    }
    if (length >= 2) {
      EXPECT_EQ(buf[1], 0x06);
    }
    for (std::size_t i = 2; i < length; ++i) EXPECT_EQ(buf[i], whole[i]) << i;
  }
}

}  // namespace
