/*
 * Tests a 4-word dropped-microblock summary. Word 0 is the low time stamp; word 1 keeps the
 * version in its top byte and the high 24 time-stamp bits below it. Word 2 holds the time window,
 * with seconds in the top 12 bits and microseconds in the low 20 bits, and word 3 is the dropped
 * count. Each setter masks its value into its own bits, reads go back through the same fields, and
 * print renders all of them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

#include "ExceptionText.h"
#include "RecordWords.h"
#include "RawRecords/RawSummaryDroppedMicroblock.h"

using rawrecords::RawSummaryDroppedMicroblock;

// A fresh record is 4 zero words. Version 1 is refused both when asked for and when learnt from
// word 1's top byte.
TEST(SummaryDroppedMicroblock, FreshRecordAndVersions) {
  RawSummaryDroppedMicroblock fresh(0);
  EXPECT_EQ(fresh.sizeofdata(), 4u);
  EXPECT_EQ(recordWords(fresh), (std::vector<uint32_t>{0, 0, 0, 0}));
  expectThrowsWith([] { RawSummaryDroppedMicroblock s(1); },
                   "The version is 1. Whereas the maximum version allowed is 0");
  const uint32_t words[] = {0, 0x01000000, 0, 0};
  expectThrowsWith([&] { RawSummaryDroppedMicroblock s(words, -1); }, "The version is 1.");
}

TEST(SummaryDroppedMicroblock, FieldTableWithTruncation) {
  typedef RawSummaryDroppedMicroblock S;
  struct Case {
    const char* name;
    bool (*set)(S&);
    std::vector<uint32_t> before;
    std::vector<uint32_t> after;
  };
  // The time stamp keeps 56 bits. In (1 << 56) + (3 << 32) + 5, bit 56 is dropped, 5 goes to word
  // 0, and 3 goes under word 1's existing version byte 0xFF.
  const Case cases[] = {
      {"time stamp keeps 56 bits and the version byte",
       [](S& s) { return s.setTimeStamp((1ull << 56) + (3ull << 32) + 5); },
       {0, 0xFF000000, 0, 0},
       {5, 0xFF000003, 0, 0}},
      {"window: microseconds first, nothing carried",
       [](S& s) {
         timeval tv;
         tv.tv_sec = 5000;
         // The microseconds field takes only the low 20 bits: 2000000 - 1048576 = 951424, and the
         // excess is not added to the seconds. The 12-bit seconds field turns 5000 into 5000 -
         // 4096 = 904.
         tv.tv_usec = 2000000;
         return s.setTimeWindowTv(tv);
       },
       {0, 0, 0, 0},
       {0, 0, (904u << 20) | 951424u, 0}},
      {"microseconds 1048576 store 0, seconds kept",
       [](S& s) { return s.setTimeWindow_usec(1048576); },
       {0, 0, 0xABCFFFFF, 0},
       {0, 0, 0xABC00000, 0}},
      {"seconds keep 12 bits",
       [](S& s) { return s.setTimeWindowTvSec(4096 + 7); },
       {0, 0, 0x000FFFFF, 0},
       {0, 0, 0x007FFFFF, 0}},
      {"dropped count is a whole word",
       [](S& s) { return s.setNumDroppedMicroblocks(0xFFFFFFFF); },
       {0, 0, 0, 0},
       {0, 0, 0, 0xFFFFFFFF}},
      {"high time stamp keeps 24 bits",
       [](S& s) { return s.setTimeStampHigh(0x12345678); },
       {0, 0, 0, 0},
       {0, 0x00345678, 0, 0}},
  };
  // Each row runs its setter on a view over its `before` words and compares the whole record, so
  // bits outside the field must stay as they were.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint32_t> words = c.before;
    S summary(words.data(), 0);
    EXPECT_TRUE(c.set(summary));
    EXPECT_EQ(words, c.after);
  }
  // Reading back these words gives the time stamp (3 << 32) + 5 and the window 904 s, 951424 µs.
  std::vector<uint32_t> words = {5, 0x00000003, (904u << 20) | 951424u, 0};
  const S summary(words.data(), 0);
  EXPECT_EQ(summary.getTimeStamp(), (3ull << 32) + 5);
  EXPECT_EQ(summary.getTimeWindowTv().tv_sec, 904);
  EXPECT_EQ(summary.getTimeWindowTv().tv_usec, 951424);
}

// The record starts at block + 5, so its word 1 is block[6]. Its top byte 0 is the version, and
// its low 24 bits, 9, are the high time stamp.
TEST(SummaryDroppedMicroblock, VersionSitsInTheTopByteOfWord1) {
  const uint32_t block[] = {0xFABC0002, 10, 0x00010000, 0, 0, 7, 0x00000009, 0, 3, 0};
  EXPECT_EQ(RawSummaryDroppedMicroblock::figureOutTheVersionStatic(block + 5), 0);
  const RawSummaryDroppedMicroblock view(block + 5, -1);
  EXPECT_EQ(view.getTimeStamp(), (9ull << 32) + 7);
  EXPECT_EQ(view.getNumDroppedMicroblocks(), 3u);
}

TEST(SummaryDroppedMicroblock, PrintText) {
  // Setting the time zone to UTC keeps the calendar text independent of the machine's zone; only
  // its one-line shape is checked.
  setenv("TZ", "UTC", 1);
  tzset();
  // The generated time stamp is (1 << 32) + 7 = 4294967303. The window is 2 s and 15 µs, and the
  // dropped count 0xAB prints in hex.
  std::vector<uint32_t> words = {7, 0x00000001, (2u << 20) | 15u, 0xAB};
  const RawSummaryDroppedMicroblock summary(words.data(), 0);
  std::ostringstream out;
  summary.print(out);
  const std::string text = out.str();
  const std::string head =
      "++++ Summary Dropped Microblock ++++\n"
      "Dropped Microblock Version:\t0\n"
      "Gen Timestamp Low:\t7\n"
      "Gen Timestamp High:\t1\n"
      "Gen Timestamp:\t\t4294967303\n"
      "TimeWindow:\t\t";
  EXPECT_EQ(text.rfind(head, 0), 0u) << text;
  const std::string tail = "\nTimeWindow usec:\t\t15\nNum Dropped Microblocks:\t\t0xab\n";
  ASSERT_GE(text.size(), head.size() + tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;
  // The calendar line is one line.
  const std::string window = text.substr(head.size(), text.size() - head.size() - tail.size());
  EXPECT_EQ(window.find('\n'), std::string::npos) << window;
}
