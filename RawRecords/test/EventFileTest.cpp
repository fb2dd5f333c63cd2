/*
 * Round-trips simulated raw event files through a temporary file and checks them with eventsim's
 * checker. For each version combination, the first test simulates a file from a default Plan,
 * writes its words as raw bytes, reads them back and expects the checker's counts to follow from
 * the plan. The second test flips one bit inside event 1's data block 2. It then expects exactly
 * one event checksum and one block checksum to fail, with every mismatch message naming event 1.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "EventSimulation.h"

using eventsim::Words;

namespace {

// A temporary raw event file, removed with the object.
class TempFile {
 public:
  TempFile() {
    // mkstemp overwrites the trailing six X characters in place, so the template must be a
    // writable array.
    char name[] = "/tmp/eventfileXXXXXX";
    const int fd = mkstemp(name);
    // Only the generated name is kept; the descriptor is closed and the file is reopened later by
    // path.
    if (fd >= 0) ::close(fd);
    _path = name;
  }
  ~TempFile() { std::remove(_path.c_str()); }
  const std::string& path() const { return _path; }

 private:
  std::string _path;
};

void writeWords(const std::string& path, const Words& words) {
  std::ofstream out(path, std::ios::binary);
  // Writes each word as four bytes in host byte order, which readWords reads back the same way.
  out.write(reinterpret_cast<const char*>(words.data()), 4 * words.size());
}

Words readWords(const std::string& path) {
  // Opening at the end makes tellg return the file size in bytes; dividing by 4 gives the word
  // count and drops any trailing partial word.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  Words words(static_cast<std::size_t>(in.tellg()) / 4);
  // The read must start from the beginning, not from the end where ate left the position.
  in.seekg(0);
  in.read(reinterpret_cast<char*>(words.data()), 4 * words.size());
  return words;
}

struct Combination {
  const char* name;
  eventsim::Versions versions;
};

const Combination kCombinations[] = {
    {"nanoslice 4, microblock 1, data block 2, event 1", {4, 1, 2, 1}},
    {"nanoslice 0, microblock 0, data block 0, event 0", {0, 0, 0, 0}},
    {"nanoslice 1, microblock 1, data block 1, event 0", {1, 1, 1, 0}},
    {"nanoslice 2, microblock 0, data block 2, event 1", {2, 0, 2, 1}},
};

}  // namespace

TEST(EventFile, WrittenReadBackWalkedAndCheckedForEachVersionCombination) {
  for (const Combination& c : kCombinations) {
    SCOPED_TRACE(c.name);
    eventsim::Plan plan;
    plan.versions = c.versions;
    const eventsim::EventFile built = eventsim::simulate(plan);
    TempFile file;
    writeWords(file.path(), built.words);
    const Words words = readWords(file.path());
    ASSERT_EQ(words, built.words);

    const eventsim::Summary s = eventsim::check(words.data(), words.size(), c.versions.event, built.events);
    // The streamed front() is only evaluated when the expectation fails, that is, when mismatches
    // is not empty.
    EXPECT_TRUE(s.mismatches.empty()) << s.mismatches.front();
    EXPECT_EQ(s.events, plan.events);
    EXPECT_EQ(s.dataBlocks, plan.events * plan.dcms);
    EXPECT_EQ(s.microBlocks, plan.events * plan.dcms * plan.microslicesPerEvent);
    // Each microblock is expected to hold exactly one microslice.
    EXPECT_EQ(s.microSlices, s.microBlocks);
    EXPECT_GT(s.nanoSlices, 0u);
    EXPECT_EQ(s.goodEventChecksums, s.events);
    EXPECT_EQ(s.goodBlockChecksums, s.dataBlocks);
  }
}

TEST(EventFile, OneFlippedBitFailsExactlyItsEventAndBlock) {
  eventsim::Plan plan;
  const eventsim::EventFile built = eventsim::simulate(plan);
  // A word inside the last microslice of event 1's data block 2.
  std::size_t at = built.events[0].event.size();
  const eventsim::BuiltEvent& target = built.events[1];
  const uint32_t* eventWords = target.event.data();
  // Skips a fixed 28 words at the start of event 1 to reach its first data block, then steps over
  // blocks 0 and 1.
  const uint32_t* blockStart = eventWords + 8 + 20;
  for (uint32_t b = 0; b < 2; ++b) blockStart += target.blocks[b].size();
  // The index is event 0's size plus the offset of block 2 within event 1 plus that block's size
  // minus 3, so it points at the third-to-last word of block 2.
  at += static_cast<std::size_t>(blockStart - eventWords) + target.blocks[2].size() - 3;
  Words damaged = built.words;
  // Flipping bit 8 is meant to break both the data-block checksum and the enclosing event
  // checksum.
  damaged[at] ^= 0x00000100;

  const eventsim::Summary s = eventsim::check(damaged.data(), damaged.size(), plan.versions.event, built.events);
  EXPECT_EQ(s.events, plan.events);
  EXPECT_EQ(s.goodEventChecksums, s.events - 1);
  EXPECT_EQ(s.goodBlockChecksums, s.dataBlocks - 1);
  ASSERT_FALSE(s.mismatches.empty());
  for (const std::string& m : s.mismatches) {
    EXPECT_EQ(m.rfind("event 1", 0), 0u) << m;
    // Only messages with "block " in their first 12 characters count as block-level; in "event 1
    // block 2:" it starts at index 8.
    if (m.find("block") != std::string::npos && m.find("block ") < 12) {
      EXPECT_EQ(m.rfind("event 1 block 2:", 0), 0u) << m;
    }
  }
  EXPECT_NE(std::find(s.mismatches.begin(), s.mismatches.end(), "event 1: bad event checksum"), s.mismatches.end());
  EXPECT_NE(std::find(s.mismatches.begin(), s.mismatches.end(), "event 1 block 2: bad data-block checksum"),
            s.mismatches.end());
}
