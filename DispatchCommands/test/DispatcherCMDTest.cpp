/*
 * Tests DispatcherCMD on frames built by each constructor and by addCommand and reset, on the
 * 256-byte limit, on copies, on the byte-count marker, on which commands want an acknowledgement,
 * and on parsing whole, truncated and over-long received frames.
 */
#include "DispatchCommands/DispatcherCMD.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using D = DispatcherCMD;

// What write() puts into a fresh buffer, trimmed to the count it returns.
Bytes written(DispatcherCMD& c, uint8_t* out, std::size_t size) {
  const long n = c.write();
  EXPECT_GE(n, 0);
  // A count above the buffer size would mean write() ran past it.
  EXPECT_LE(static_cast<std::size_t>(n), size);
  return Bytes(out, out + n);
}

Bytes repeat(std::size_t n, uint8_t b) { return Bytes(n, b); }

Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

struct BuildCase {
  std::string name;
  std::function<DispatcherCMD(uint8_t*)> build;
  Bytes expected;
};
void PrintTo(const BuildCase& c, std::ostream* os) { *os << c.name; }

class FrameBuildTest : public testing::TestWithParam<BuildCase> {};

TEST_P(FrameBuildTest, WritesTheFrameBytes) {
  const BuildCase& c = GetParam();
  Bytes out(300, 0xAA);
  // build returns by value; the copy constructor rebases buff and buff_base, so the frame stays
  // valid whether or not the copy is elided.
  DispatcherCMD cmd = c.build(out.data());
  EXPECT_EQ(written(cmd, out.data(), out.size()), c.expected);
  EXPECT_EQ(out[c.expected.size()], 0xAA) << "nothing written past the frame";
}

// TriggerMask2DefaultsWithAck ends at 1 + 1 + 1 + 12 = 15 = 0x0F. An empty frame writes its zero
// length byte plus the zeroed byte at offset 1, where no end byte was put.
const std::vector<BuildCase> buildCases = {
    {"MaxEventsDefault",
     [](uint8_t* o) { return D(D::DSPCMD_SET_EVENTSTREAM_MAX_EVENTS, o, false); },
     {0x06, 0x4D, 0x00, 0x00, 0x03, 0xE8, 0x45}},
    {"TriggerMask2DefaultsWithAck", [](uint8_t* o) { return D(D::DSPCMD_SET_TRIGGER_MASK_2, o, true); },
     cat({{0x0F, 0x06, 0x65}, repeat(12, 0xFF), {0x45}})},
    {"EmptyCommand", [](uint8_t* o) { return D(o, false); }, {0x00, 0x00}},
    {"EmptyCommandWithAck", [](uint8_t* o) { return D(o, true); }, {0x00, 0x00}},
    {"TwoCommands",
     [](uint8_t* o) {
       D c(D::DSPCMD_SET_EVENTSTREAM_MAX_EVENTS, 1000, o, false);
       // START_DATAFLOW (0x17) overwrites the first command's end byte at offset 6, which pushes
       // the end to 7.
       c.addCommand(D::DSPCMD_START_DATAFLOW, std::vector<int32_t>{});
       return c;
     },
     {0x07, 0x4D, 0x00, 0x00, 0x03, 0xE8, 0x17, 0x45}},
    {"TwoCommandsEachWithItsAck",
     [](uint8_t* o) {
       // With the flag set, each command gets its own 0x06, so the end moves to 9.
       D c(D::DSPCMD_SET_EVENTSTREAM_MAX_EVENTS, 1000, o, true);
       c.addCommand(D::DSPCMD_START_DATAFLOW, std::vector<int32_t>{});
       return c;
     },
     {0x09, 0x06, 0x4D, 0x00, 0x00, 0x03, 0xE8, 0x06, 0x17, 0x45}},
    {"MinusOneIsFourFFBytes",
     [](uint8_t* o) { return D(D::DSPCMD_SET_PRESCALE, -1, o, false); },
     {0x06, 0x50, 0xFF, 0xFF, 0xFF, 0xFF, 0x45}},
    {"TwoValuesBigEndian",
     [](uint8_t* o) { return D(D::DSPCMD_SET_PRESCALE, 0x01020304, 1000, o, false); },
     {0x0A, 0x50, 0x01, 0x02, 0x03, 0x04, 0x00, 0x00, 0x03, 0xE8, 0x45}},
    {"PrescaleDefaultIsTwoMinusOnes", [](uint8_t* o) { return D(D::DSPCMD_SET_PRESCALE, o, false); },
     cat({{0x0A, 0x50}, repeat(8, 0xFF), {0x45}})},
    {"ContinuousDefault",
     [](uint8_t* o) { return D(D::DSPCMD_SET_EVENTSTREAM_CONTINOUS, o, false); },
     {0x06, 0x43, 0xFF, 0xFF, 0xFF, 0xFF, 0x45}},
    {"SingleHasNoDefaultValues",
     [](uint8_t* o) { return D(D::DSPCMD_SET_EVENTSTREAM_SINGLE, o, false); },
     {0x02, 0x53, 0x45}},
    {"EndEventStreamCarriesItsLowByte",
     [](uint8_t* o) { return D(D::DSPCMD_END_EVENT_STREAM, o, false); },
     {0x02, 0xFF, 0x45}},
    {"LengthByte254", [](uint8_t* o) { return D(D::DSPCMD_IDENT, std::vector<int32_t>(63, 0x11111111), o, false); },
     cat({{0xFE, 0x49}, repeat(252, 0x11), {0x45}})},
    {"LengthByteSaturatesAt255",
     [](uint8_t* o) { return D(D::DSPCMD_IDENT, std::vector<int32_t>(63, 0x11111111), o, true); },
     cat({{0xFF, 0x06, 0x49}, repeat(252, 0x11), {0x45}})},
    {"ResetKeepsAckFlagAndOutput",
     [](uint8_t* o) {
       D c(D::DSPCMD_SET_PRESCALE, o, true);
       // reset empties the frame but keeps the flag, so NEXT_EVENT (0x19) still gets its 0x06.
       c.reset();
       c.addCommand(D::DSPCMD_NEXT_EVENT, std::vector<int32_t>{});
       return c;
     },
     {0x03, 0x06, 0x19, 0x45}},
};

INSTANTIATE_TEST_SUITE_P(Frames, FrameBuildTest, testing::ValuesIn(buildCases),
                         [](const testing::TestParamInfo<BuildCase>& i) { return i.param.name; });

TEST(DispatcherCMDTest, ResetClearsTheFrame) {
  uint8_t out[8] = {};
  D c(D::DSPCMD_SET_EVENTSTREAM_MAX_EVENTS, out, false);
  c.reset();
  // An empty frame still holds two bytes: the length byte and offset 1.
  EXPECT_EQ(c.write(), 2);
  EXPECT_EQ(c.getCommand(), D::DSPCMD_NOT_SET);
  EXPECT_TRUE(c.getCommandData().empty());
  EXPECT_EQ(c.getExternalBuffer(), out);
}

TEST(DispatcherCMDTest, TooLongFramesThrowAndLeaveTheFrameUnchanged) {
  uint8_t out[300] = {};
  // 64 values end at 1 + 1 + 256 = 258, which is past 255, so the constructor throws.
  EXPECT_THROW(D(D::DSPCMD_IDENT, std::vector<int32_t>(64, 1), out, false), std::length_error);

  D c(D::DSPCMD_SET_EVENTSTREAM_MAX_EVENTS, out, false);
  const Bytes before = written(c, out, sizeof out);
  try {
    c.addCommand(D::DSPCMD_IDENT, std::vector<int32_t>(64, 1));
    FAIL() << "64 values accepted";
  } catch (const std::length_error& e) {
    EXPECT_STREQ(e.what(), "Command frame exceeds 256 bytes.");
  }
  // 63 values fit an empty frame but not after the first command.
  EXPECT_THROW(c.addCommand(D::DSPCMD_IDENT, std::vector<int32_t>(63, 1)), std::length_error);
  // The failed calls changed neither the bytes nor the current command.
  EXPECT_EQ(written(c, out, sizeof out), before);
  EXPECT_EQ(c.getCommand(), D::DSPCMD_SET_EVENTSTREAM_MAX_EVENTS);
  EXPECT_EQ(c.getCommandData(), std::vector<int32_t>{1000});

  // Filling up to exactly 256 bytes is allowed, one byte more is not.
  c.addCommand(D::DSPCMD_IDENT, std::vector<int32_t>(62, 1));
  // The end byte lands at 6 + 1 + 248 = 255: 256 bytes, with the length byte saturated to 0xFF.
  EXPECT_EQ(c.write(), 256);
  EXPECT_EQ(out[0], 0xFF);
  EXPECT_EQ(out[255], 0x45);
  // Even a command without values needs an end at 256, so it throws.
  EXPECT_THROW(c.addCommand(D::DSPCMD_NEXT_EVENT, std::vector<int32_t>{}), std::length_error);
  EXPECT_EQ(c.write(), 256);
}

TEST(DispatcherCMDTest, CopiesOwnTheirFrame) {
  uint8_t out[32] = {};
  auto original = std::make_unique<D>(D::DSPCMD_SET_EVENTSTREAM_MAX_EVENTS, out, false);
  D copy(*original);
  D assigned(out, true);
  // assigned starts with the flag set and shares out, so the checks below show that the assignment
  // took the source's flag and frame.
  assigned = *original;
  original->addCommand(D::DSPCMD_START_DATAFLOW, std::vector<int32_t>{});
  // Destroying the source after changing it shows that the copies hold their own bytes.
  original.reset();

  const Bytes maxEvents = {0x06, 0x4D, 0x00, 0x00, 0x03, 0xE8, 0x45};
  EXPECT_EQ(written(copy, out, sizeof out), maxEvents);
  EXPECT_EQ(written(assigned, out, sizeof out), maxEvents);
  EXPECT_FALSE(D::cmdNeedsAck(assigned)) << "the flag comes from the source";

  // Changing copy leaves assigned alone, so the two do not share a frame buffer.
  copy.addCommand(D::DSPCMD_NEXT_EVENT, std::vector<int32_t>{});
  EXPECT_EQ(written(copy, out, sizeof out), (Bytes{0x07, 0x4D, 0x00, 0x00, 0x03, 0xE8, 0x19, 0x45}));
  EXPECT_EQ(written(assigned, out, sizeof out), maxEvents);

  D& self = assigned;
  // Self-assignment goes through the this != &other check and keeps the frame.
  assigned = self;
  EXPECT_EQ(written(assigned, out, sizeof out), maxEvents);
}

TEST(DispatcherCMDTest, InsertByteCountMagic) {
  uint8_t buf[10];
  std::fill(buf, buf + 10, 0x11);
  // The 0x11 guards on both sides show that exactly eight bytes were written.
  EXPECT_EQ(D::InsertByteCountMagic(buf + 1), buf + 9);
  EXPECT_EQ(Bytes(buf, buf + 10), (Bytes{0x11, 0xFF, 0xBE, 0xAD, 0xBB, 0xAD, 0xBB, 0xEF, 0xBE, 0x11}));
}

TEST(DispatcherCMDTest, CommandsThatNeedAnAcknowledgement) {
  const struct {
    D::DispatcherCommands cmd;
    bool needs;
  } cases[] = {
      {D::DSPCMD_NOT_SET, false},         {D::DSPCMD_ACK, false},         {D::DSPCMD_END, false},
      {D::DSPCMD_START_DATAFLOW, true},   {D::DSPCMD_SET_PRESCALE, true}, {D::DSPCMD_SET_TRIGGER_MASK_3, true},
      {D::DSPCMD_END_EVENT_STREAM, true}, {D::DSPCMD_IDENT, true},
  };
  // Apart from the three excluded codes, even DSPCMD_END_EVENT_STREAM wants an acknowledgement.
  for (const auto& c : cases) EXPECT_EQ(D::cmdNeedsAck(c.cmd), c.needs) << c.cmd;

  uint8_t out[16] = {};
  // For an object, the flag decides here, not the command.
  EXPECT_TRUE(D::cmdNeedsAck(D(D::DSPCMD_IDENT, out, true)));
  EXPECT_FALSE(D::cmdNeedsAck(D(D::DSPCMD_IDENT, out, false)));
}

// Parsing, on heap buffers of exactly the bytes received so that ASan sees
// any read or write past them.

TEST(DispatcherCMDParseTest, MaxEventsFrameGivesItsCommandAndValueAndWritesItBack) {
  const Bytes frame = {0x06, 0x4D, 0x00, 0x00, 0x03, 0xE8, 0x45};
  for (bool withLength : {false, true}) {
    Bytes buf = frame;
    // Both constructors read the whole frame, because its length byte fits in the buffer.
    D c = withLength ? D(buf.data(), buf.size()) : D(buf.data());
    EXPECT_EQ(c.getCommand(), D::DSPCMD_SET_EVENTSTREAM_MAX_EVENTS);
    EXPECT_EQ(c.getCommandData(), std::vector<int32_t>{1000});
    EXPECT_EQ(c.getExternalBuffer(), buf.data());
    // Parsing never sets the flag, and the command byte is not 0x06.
    EXPECT_FALSE(D::cmdNeedsAck(c));
    // Zeroing first shows that write() restores the frame from the internal copy.
    std::fill(buf.begin(), buf.end(), 0);
    EXPECT_EQ(c.write(), 7);
    EXPECT_EQ(buf, frame);
  }
}

TEST(DispatcherCMDParseTest, ReadsOneCommandAndTheRestAsValues) {
  // A second command is read as part of a value group only when the group is whole.
  Bytes two = {0x07, 0x4D, 0x00, 0x00, 0x03, 0xE8, 0x17, 0x45};
  // L = 7 allows only groups that end at 7 or below. The group at 2 is read; the one at 6 would
  // need 10 and is not, so 0x17 is not read.
  D c(two.data(), two.size());
  EXPECT_EQ(c.getCommand(), D::DSPCMD_SET_EVENTSTREAM_MAX_EVENTS);
  EXPECT_EQ(c.getCommandData(), std::vector<int32_t>{1000});

  // A frame that asks for an acknowledgement reads as the command 0x06.
  Bytes acked = {0x08, 0x06, 0x4D, 0x00, 0x00, 0x03, 0xE8, 0x45};
  D a(acked.data(), acked.size());
  EXPECT_EQ(a.getCommand(), D::DSPCMD_ACK);
  // The group after the 0x06 byte is 4D 00 00 03, read as one big-endian value.
  EXPECT_EQ(a.getCommandData(), std::vector<int32_t>{0x4D000003});
  EXPECT_TRUE(D::cmdNeedsAck(a));
}

struct TruncatedCase {
  std::string name;
  Bytes received;
  D::DispatcherCommands cmd;
  std::vector<int32_t> values;
};
void PrintTo(const TruncatedCase& c, std::ostream* os) { *os << c.name; }

class TruncatedFrameTest : public testing::TestWithParam<TruncatedCase> {};

TEST_P(TruncatedFrameTest, ReadsAndWritesOnlyTheBytesReceived) {
  const TruncatedCase& t = GetParam();
  // The heap buffer is exactly the received size; a zero size still gives a pointer the parser can
  // hold.
  auto buf = std::make_unique<uint8_t[]>(t.received.size());
  std::copy(t.received.begin(), t.received.end(), buf.get());
  D c(buf.get(), t.received.size());
  EXPECT_EQ(c.getCommand(), t.cmd);
  EXPECT_EQ(c.getCommandData(), t.values);
  // write() returns exactly the received count, capped by external_size.
  EXPECT_EQ(c.write(), static_cast<long>(t.received.size()));
  EXPECT_EQ(Bytes(buf.get(), buf.get() + t.received.size()), t.received);
  // A command added later still stays inside the received bytes when written.
  c.addCommand(D::DSPCMD_NEXT_EVENT, std::vector<int32_t>{});
  // The new command is capped too; for Nothing the count stays 0.
  EXPECT_LE(c.write(), static_cast<long>(t.received.size()));
}

// PartOfAValue keeps 5 bytes, so the group needing offset 6 is not read; ValueWithoutEndByte keeps
// 6 bytes with L = 6, so it is.
const std::vector<TruncatedCase> truncatedCases = {
    {"Nothing", {}, D::DSPCMD_NOT_SET, {}},
    {"LengthByteOnly", {0x06}, D::DSPCMD_NOT_SET, {}},
    {"CommandByte", {0x06, 0x4D}, D::DSPCMD_SET_EVENTSTREAM_MAX_EVENTS, {}},
    {"PartOfAValue", {0x06, 0x4D, 0x00, 0x00, 0x03}, D::DSPCMD_SET_EVENTSTREAM_MAX_EVENTS, {}},
    {"ValueWithoutEndByte", {0x06, 0x4D, 0x00, 0x00, 0x03, 0xE8}, D::DSPCMD_SET_EVENTSTREAM_MAX_EVENTS, {1000}},
    {"LengthByteZero", {0x00}, D::DSPCMD_NOT_SET, {}},
    {"ValueEndingAtTheLengthIsNotRead", {0x05, 0x4D, 0x00, 0x00, 0x03, 0xE8}, D::DSPCMD_SET_EVENTSTREAM_MAX_EVENTS, {}},
};

INSTANTIATE_TEST_SUITE_P(Frames, TruncatedFrameTest, testing::ValuesIn(truncatedCases),
                         [](const testing::TestParamInfo<TruncatedCase>& i) { return i.param.name; });

TEST(DispatcherCMDParseTest, ExtraBytesAfterTheEndByteAreNeitherKeptNorWritten) {
  Bytes buf = {0x02, 0x19, 0x45, 0x77, 0x77};
  // The length byte 2 keeps only 3 of the 5 bytes.
  D c(buf.data(), buf.size());
  std::fill(buf.begin(), buf.end(), 0);
  EXPECT_EQ(c.write(), 3);
  EXPECT_EQ(buf, (Bytes{0x02, 0x19, 0x45, 0x00, 0x00}));
}

TEST(DispatcherCMDParseTest, LengthByte255FillsTheWholeBuffer) {
  // 256 bytes: length 255, command, 63 values, then a partial group at 254.
  auto buf = std::make_unique<uint8_t[]>(256);
  buf[0] = 0xFF;
  buf[1] = D::DSPCMD_IDENT;
  // Each byte holds its own offset, so the last whole group, at offsets 250 to 253, reads
  // 0xFAFBFCFD.
  for (int i = 2; i < 255; ++i) buf[i] = static_cast<uint8_t>(i);
  buf[255] = 0x45;
  for (bool withLength : {false, true}) {
    // The unlimited length and 256 give the same result, because the frame already fills the
    // internal buffer.
    D c = withLength ? D(buf.get(), std::size_t{256}) : D(buf.get());
    ASSERT_EQ(c.getCommandData().size(), 63u);
    EXPECT_EQ(c.getCommandData().back(), static_cast<int32_t>(0xFAFBFCFD));
    EXPECT_EQ(c.write(), 256);
  }
}

}  // namespace
