/*
 * Tests the configuration system-ID record: word 0 holds two twelve-bit identifiers above the
 * version, word 1 holds a name-size field, and packed version-name words follow. Each test builds
 * the record either with its own buffer (a version-only constructor) or as a view over caller
 * memory (a pointer plus a version, where -1 means learn it from the words). The checks read the
 * raw words through getBuffer and sizeofdata, round-trip the identifiers and the version name, and
 * cover buffer growth, readData, copies, assignment and the printed layout.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ExceptionText.h"
#include "RawRecords/RawConfigurationSystemID.h"

using rawrecords::RawConfigurationSystemID;

namespace {

// Takes exactly sizeofdata() words from the buffer, so spare capacity in an owning record never
// enters the comparison.
std::vector<uint32_t> wordsOf(const RawConfigurationSystemID& system) {
  const uint32_t* w = static_cast<const uint32_t*>(system.getBuffer());
  return std::vector<uint32_t>(w, w + system.sizeofdata());
}

// getVersionName writes into an out-parameter, and this wrapper lets the tests compare its result
// directly.
std::string versionNameOf(const RawConfigurationSystemID& system) {
  std::string text;
  system.getVersionName(text);
  return text;
}

}  // namespace

TEST(ConfigurationSystemID, FreshRecordAndVersionName) {
  RawConfigurationSystemID system(0);
  // The name-size field sits at bit 12 of word 1 and is one more than the number of name words: a
  // fresh record has field 1 and no name words, so it is 2 words long.
  EXPECT_EQ(wordsOf(system), (std::vector<uint32_t>{0x00000000, 0x00001000}));
  EXPECT_EQ(versionNameOf(system), "");

  // setVersionName returns the number of name words: "ab" fits in one, so the field becomes 2
  // (0x2000) and the record grows to 3 words.
  EXPECT_EQ(system.setVersionName("ab"), 1u);
  EXPECT_EQ(wordsOf(system), (std::vector<uint32_t>{0x00000000, 0x00002000, 0x61620000}));
  EXPECT_EQ(versionNameOf(system), "ab");
}

// The setters keep only twelve bits of the value: the system ID lands in bits 8-19 and the
// subsystem ID in bits 20-31, and the low byte of word 0 is left alone.
TEST(ConfigurationSystemID, IdentifierFieldsCutToTwelveBits) {
  struct Case {
    const char* name;
    // Member-function pointers let one loop drive both identifier fields.
    bool (RawConfigurationSystemID::*set)(uint32_t);
    uint32_t (RawConfigurationSystemID::*get)() const;
    uint32_t value;
    uint32_t before, after, readBack;
  };
  typedef RawConfigurationSystemID S;
  const Case cases[] = {
      {"system id keeps version and subsystem", &S::setDAQSystemID, &S::getDAQSystemID, 0x1234, 0xFFF000FF, 0xFFF234FF,
       0x234},
      {"system id cleared", &S::setDAQSystemID, &S::getDAQSystemID, 0, 0xFFFFFFFF, 0xFFF000FF, 0},
      {"subsystem id", &S::setDAQSubSystemID, &S::getDAQSubSystemID, 0x1ABC, 0x000FFF00, 0xABCFFF00, 0xABC},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Word 1 set to 0x1000 is a valid header with no name, so the view constructor accepts the
    // memory.
    std::vector<uint32_t> memory = {c.before, 0x00001000};
    RawConfigurationSystemID system(memory.data(), 0);
    // The view writes straight into memory[0], so the expected word shows exactly which bits each
    // setter replaced.
    EXPECT_TRUE((system.*c.set)(c.value));
    EXPECT_EQ(memory[0], c.after);
    EXPECT_EQ((system.*c.get)(), c.readBack);
  }
}

// A name needing more words than the own buffer holds moves the record to a larger buffer, and
// reading the name afterwards checks that the name view moved with it.
TEST(ConfigurationSystemID, LongNameMovesTheOwnBufferAndTheNameViewFollows) {
  RawConfigurationSystemID system(0);
  system.setDAQSystemID(3);
  const std::string name(41, 'x');
  // 41 characters need ceil(41/4) = 11 words, so sizeofdata is 2 + 11 = 13 and the field becomes
  // 12 (0xC000).
  EXPECT_EQ(system.setVersionName(name), 11u);
  EXPECT_EQ(system.sizeofdata(), 13u);
  EXPECT_EQ(versionNameOf(system), name);
  // The system ID survives the move, so word 0 is carried into the new buffer.
  EXPECT_EQ(system.getDAQSystemID(), 3u);
  EXPECT_EQ(wordsOf(system)[1], 0x0000C000u);
  // Shrinking to a one-word name brings the record back to 3 words.
  system.setVersionName("v1");
  EXPECT_EQ(system.sizeofdata(), 3u);
  EXPECT_EQ(versionNameOf(system), "v1");
}

TEST(ConfigurationSystemID, ViewsWriteNothingAndSizeFollowsTheName) {
  // Two zero words: size 1, empty version name, nothing written.
  std::unique_ptr<uint32_t[]> zeros(new uint32_t[2]{0, 0});
  const RawConfigurationSystemID empty(zeros.get(), -1);
  EXPECT_EQ(empty.sizeofdata(), 1u);
  EXPECT_EQ(versionNameOf(empty), "");
  EXPECT_EQ(zeros[1], 0u);

  // Field 3 in word 1 means two name words, so the view is 4 words long and the subsystem ID is
  // read from bits 20-31 of 0x00500300.
  std::vector<uint32_t> memory = {0x00500300, 0x00003000, 0x61626364, 0x65000000};
  RawConfigurationSystemID view(memory.data(), -1);
  EXPECT_EQ(view.sizeofdata(), 4u);
  EXPECT_EQ(view.getDAQSubSystemID(), 5u);
  EXPECT_EQ(versionNameOf(view), "abcde");
  view.setVersionName("xy");
  // On a view, a shorter name rewrites the field and the first name word, while the old second
  // word stays in memory outside the new sizeofdata.
  EXPECT_EQ(memory, (std::vector<uint32_t>{0x00500300, 0x00002000, 0x78790000, 0x65000000}));
  EXPECT_EQ(view.sizeofdata(), 3u);
}

// readData copies field + 1 words into the record's own buffer and returns the address just past
// them: field 3 gives 4 words, so the trailing 0xEE is not taken.
TEST(ConfigurationSystemID, ReadDataCopiesOneRecord) {
  const std::vector<uint32_t> stored = {0x00500300, 0x00003000, 0x61626364, 0x65000000, 0xEE};
  RawConfigurationSystemID system(-1);
  EXPECT_EQ(system.readData(stored.data()), static_cast<const void*>(stored.data() + 4));
  EXPECT_TRUE(system.isInternalBuffer());
  EXPECT_EQ(wordsOf(system), std::vector<uint32_t>(stored.begin(), stored.begin() + 4));
  EXPECT_EQ(versionNameOf(system), "abcde");

  // A name Size of 0 copies the two words only.
  std::unique_ptr<uint32_t[]> bare(new uint32_t[2]{0x00100200, 0});
  EXPECT_EQ(system.readData(bare.get()), static_cast<void*>(bare.get() + 2));
  EXPECT_EQ(system.sizeofdata(), 1u);
  // 0x00100200 holds system ID 2 in bits 8-19 and subsystem ID 1 above it.
  EXPECT_EQ(system.getDAQSystemID(), 2u);
  EXPECT_EQ(versionNameOf(system), "");

  const std::vector<uint32_t> versionOne = {0x00000001, 0x00001000};
  // The version is the low byte of word 0, and 1 is above the highest version this record allows,
  // so the view constructor throws.
  expectThrowsWith([&] { RawConfigurationSystemID view(versionOne.data(), -1); },
                   "The version is 1. Whereas the maximum version allowed is 0");
}

// Copying an owning record gives the copy its own buffer and name view, while copying a view
// shares the caller's memory.
TEST(ConfigurationSystemID, CopiesAndAssignmentMakeTheirOwnNameView) {
  RawConfigurationSystemID source(0);
  source.setVersionName("first");
  // The copy is taken before the source is renamed and still reads "first", so it does not share
  // the source's buffer.
  const RawConfigurationSystemID copy(source);
  source.setVersionName("second name");
  EXPECT_TRUE(copy.isInternalBuffer());
  EXPECT_EQ(versionNameOf(copy), "first");

  std::vector<uint32_t> memory = {0, 0x00002000, 0x61000000};
  const RawConfigurationSystemID view(memory.data(), 0);
  const RawConfigurationSystemID viewCopy(view);
  EXPECT_EQ(viewCopy.getBuffer(), static_cast<void*>(memory.data()));
  EXPECT_EQ(versionNameOf(viewCopy), "a");

  std::unique_ptr<RawConfigurationSystemID> target(new RawConfigurationSystemID(0));
  target->setVersionName("target");
  *target = source;
  // Assigning an owning source gives the target its own copy, which is why emptying the source's
  // name below leaves the target unchanged.
  EXPECT_TRUE(target->isInternalBuffer());
  EXPECT_EQ(versionNameOf(*target), "second name");
  source.setVersionName("");
  EXPECT_EQ(versionNameOf(*target), "second name");
  *target = view;
  // Assigning a view turns the target into a view over the same caller memory.
  EXPECT_EQ(target->getBuffer(), static_cast<void*>(memory.data()));
  EXPECT_EQ(versionNameOf(*target), "a");
  // After the target is destroyed, the original view still reads its name from the caller's
  // memory.
  target.reset();
  EXPECT_EQ(versionNameOf(view), "a");
}

// The print text has a title and size line, the raw words in hex with an ASCII column, and then
// the decoded fields.
TEST(ConfigurationSystemID, PrintLayout) {
  RawConfigurationSystemID system(0);
  system.setDAQSystemID(3);
  system.setDAQSubSystemID(5);
  system.setVersionName("ab");
  std::string text;
  system.print(text);
  EXPECT_EQ(text,
            "\n---RawConfigurationSystemID---------------------------------------------"
            "Version =0, Size is 3 words\n"
            "[Offset=00000000 bytes] \t0x00500300\t0x00002000\t0x61620000\t"
            "(ASCII=..P.. ....ba)\n"
            "DAQSystemID=3 DAQSubSystemID=5 DAQSystemVersion=\"ab\"\n");
}
