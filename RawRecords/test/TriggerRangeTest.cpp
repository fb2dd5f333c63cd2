/*
 * Checks RawTriggerRange, a single word with the version in its top 4 bits and a 28-bit trigger
 * length below. Only version 0 is accepted, and print shows both fields.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ExceptionText.h"
#include "RawRecords/RawTriggerRange.h"

using rawrecords::RawTriggerRange;

TEST(TriggerRange, FreshRecordIsOneZeroWord) {
  RawTriggerRange range(0);
  EXPECT_EQ(range.sizeofdata(), 1u);
  EXPECT_EQ(*static_cast<const uint32_t*>(range.getBuffer()), 0u);
}

TEST(TriggerRange, LengthIsCutTo28BitsBesideTheVersion) {
  struct Case {
    uint32_t before;
    uint32_t value;
    uint32_t after;
    uint32_t readBack;
  };
  // The setter keeps 28 bits and leaves the top four unchanged. So 0x1FFFFFFF stores 0x0FFFFFFF,
  // and clearing a full word leaves 0xF0000000.
  const Case cases[] = {
      {0x00000000, 0x1FFFFFFF, 0x0FFFFFFF, 0x0FFFFFFF},
      {0xF0000000, 0x1FFFFFFF, 0xFFFFFFFF, 0x0FFFFFFF},
      {0xFFFFFFFF, 0, 0xF0000000, 0},
      {0x00000000, 1234, 1234, 1234},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    uint32_t word = c.before;
    RawTriggerRange range(&word, 0);
    EXPECT_TRUE(range.setTriggerLength(c.value));
    EXPECT_EQ(word, c.after);
    EXPECT_EQ(range.getTriggerLength(), c.readBack);
    // A view opened with version 0 still reports the word's top 4 bits through getVersion. For
    // example, 0xF0000000 reports 15.
    EXPECT_EQ(range.getVersion(), c.before >> 28);
  }
}

TEST(TriggerRange, VersionAboveZeroIsRefused) {
  expectThrowsWith([] { RawTriggerRange range(1); }, "The version is 1. Whereas the maximum version allowed is 0");
  uint32_t word = 0x30000005;
  // 0x30000005 >> 28 is 3.
  EXPECT_EQ(RawTriggerRange::figureOutTheVersionStatic(&word), 3);
  expectThrowsWith([&word] { RawTriggerRange view(&word, -1); },
                   "The version is 3. Whereas the maximum version allowed is 0");
}

TEST(TriggerRange, PrintLayout) {
  RawTriggerRange range(0);
  range.setTriggerLength(550);
  std::string text;
  range.print(text);
  EXPECT_EQ(text, "++++ Trigger Range ++++\nTrigger Range Version:\t0\nTrigger range:\t\t550\n");
}
