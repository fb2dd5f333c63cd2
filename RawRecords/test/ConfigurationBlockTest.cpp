/*
 * Builds configuration blocks and checks their exact words, their size field and the floating
 * system view. A block is a 7-word header, then system records, then one spare word, and once
 * closed a 5-word tail whose last word is the checksum. Each system record is one identity word
 * followed by a name record. A block either owns a buffer that grows or is a view that writes into
 * caller memory. The helpers copy a block's words, build system records on their own, and measure
 * a view's word offset inside its block. The cases check that walks over systems stop at the
 * declared block size, that re-pointing, copying and init forget the floating view, and that
 * refused calls change no word.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ExceptionText.h"
#include "RawRecords/RawConfigurationBlock.h"

using rawrecords::RawConfigurationBlock;
using rawrecords::RawConfigurationSystemID;
using rawrecords::RawConfigurationTail;

namespace {

// Marker words: a fresh header starts with kCONF, kSTRT in words 0 and 1, and closing puts kCONF,
// kENDD in the tail just before the checksum word, where getMarkerLo1 and getMarkerLo2 read them.
const uint32_t kCONF = 0x464E4F43;
const uint32_t kSTRT = 0x54525453;
const uint32_t kENDD = 0x44444E45;

// The one-system example: version 1, system 3, subsystem 5, version name "ab".
const std::vector<uint32_t> kExample = {kCONF,      kSTRT,      0x00100001, 0, 0, 0,     1,     0x00500300,
                                        0x00002000, 0x61620000, 0,          0, 0, kCONF, kENDD, 0xAABD654E};

// Copies sizeofdata words from the start of the buffer, so the vector's length follows the block's
// current size: 8 when fresh, 16 for the closed one-system example.
std::vector<uint32_t> wordsOf(const RawConfigurationBlock& block) {
  const uint32_t* w = static_cast<const uint32_t*>(block.getBuffer());
  return std::vector<uint32_t>(w, w + block.sizeofdata());
}

// Builds a version-0 system record in its own buffer and returns its words. The identity word
// holds the system at bit 8 and the subsystem at bit 20 (3 and 5 give 0x00500300). The name record
// follows, and its header counts its words from bit 12. "ab" gives 3 words in all, "abcdefghi"
// gives 5.
std::vector<uint32_t> systemWords(uint32_t system_id, uint32_t subsystem_id, const std::string& name) {
  RawConfigurationSystemID system(0);
  system.setDAQSystemID(system_id);
  system.setDAQSubSystemID(subsystem_id);
  system.setVersionName(name);
  const uint32_t* w = static_cast<const uint32_t*>(system.getBuffer());
  return std::vector<uint32_t>(w, w + system.sizeofdata());
}

// Words offset of a view inside the block.
long offsetOf(const RawConfigurationBlock& block, const rawrecords::RawDAQData* view) {
  // Pointer difference in uint32_t units, so 7 means the view starts at the first system slot,
  // right after the 7 header words.
  return static_cast<const uint32_t*>(view->getBuffer()) - static_cast<const uint32_t*>(block.getBuffer());
}

// A closed block with systems of 3 words ("ab") and 5 words ("abcdefghi").
RawConfigurationBlock twoSystemBlock() {
  // System 0 sits at word 7 (3 words) and system 1 at word 10 (5 words), the spare word at 15 and
  // the tail at 16 to 20, for a closed size of 21.
  RawConfigurationBlock block(1);
  const std::vector<uint32_t> first = systemWords(1, 2, "ab");
  const std::vector<uint32_t> second = systemWords(3, 4, "abcdefghi");
  // Each addSystemID copies the record's words after the last system, so the spare word moves
  // along behind it.
  block.addSystemID(first.data());
  block.addSystemID(second.data());
  block.close(true);
  return block;
}

// A heap array of exactly the block's words, so a read past them is caught.
std::unique_ptr<uint32_t[]> exactCopy(const std::vector<uint32_t>& words) {
  std::unique_ptr<uint32_t[]> copy(new uint32_t[words.size()]);
  std::memcpy(copy.get(), words.data(), words.size() * sizeof(uint32_t));
  return copy;
}

}  // namespace

TEST(ConfigurationBlock, FreshAndEmptyClosedBlocks) {
  RawConfigurationBlock block(1);
  // A fresh version-1 block is the 7 header words plus the spare word, with size 8 in the high
  // half of word 2, giving 0x00080001.
  EXPECT_EQ(wordsOf(block), (std::vector<uint32_t>{kCONF, kSTRT, 0x00080001, 0, 0, 0, 0, 0}));
  EXPECT_EQ(block.getSystemNumber(), 0u);
  EXPECT_EQ(block.getTail(), nullptr);
  EXPECT_EQ(block.getMarkerLo1(), 0u);
  EXPECT_EQ(block.getSystemID(), nullptr);

  // Closing with no systems puts the 5-word tail at word 8, for 8 + 5 = 13 words, and writes a
  // checksum that makes the residue of the whole block 0.
  EXPECT_TRUE(block.close(true));
  EXPECT_EQ(block.getConfigurationBlockSize(), 13u);
  const std::vector<uint32_t> words = wordsOf(block);
  EXPECT_EQ(words[7], 0u);  // the spare word
  EXPECT_EQ(words[10], kCONF);
  EXPECT_EQ(words[11], kENDD);
  EXPECT_EQ(offsetOf(block, block.getTail()), 8);
  EXPECT_EQ(block.calculateCheckSum(0), 0u);

  // Version 0 changes only the low bits of word 2; the size is still 8.
  const RawConfigurationBlock v0(0);
  EXPECT_EQ(wordsOf(v0)[2], 0x00080000u);
  EXPECT_EQ(v0.getConfigurationVersion(), 0u);
}

TEST(ConfigurationBlock, OneSystemExampleWordForWord) {
  RawConfigurationBlock block(1);
  const std::vector<uint32_t> system = systemWords(3, 5, "ab");
  EXPECT_TRUE(block.addSystemID(system.data()));
  // Before closing the size is 7 header + 3 system + 1 spare = 11 words; closing adds the 5 tail
  // words, giving kExample's 16.
  EXPECT_EQ(block.getConfigurationBlockSize(), 11u);
  EXPECT_TRUE(block.close(true));
  EXPECT_EQ(wordsOf(block), kExample);
  // getCRC reads word 15, the last word of the tail.
  EXPECT_EQ(block.getTail()->getCRC(), 0xAABD654Eu);
  EXPECT_EQ(block.calculateCheckSum(0), 0u);
  EXPECT_EQ(block.getMarkerHi1(), kCONF);
  EXPECT_EQ(block.getMarkerHi2(), kSTRT);
  EXPECT_EQ(block.getMarkerLo1(), kCONF);
  EXPECT_EQ(block.getMarkerLo2(), kENDD);
}

TEST(ConfigurationBlock, TwoSystemLayoutAndWalks) {
  RawConfigurationBlock block = twoSystemBlock();
  EXPECT_EQ(block.getConfigurationBlockSize(), 21u);
  EXPECT_EQ(block.getSystemNumber(), 2u);
  ASSERT_NE(block.getSystemID(0), nullptr);
  // With no index, getSystemID returns the floating view, which getSystemID(0) just left on system
  // 0.
  EXPECT_EQ(offsetOf(block, block.getSystemID()), 7);
  EXPECT_EQ(block.getSystemID()->getDAQSystemID(), 1u);
  EXPECT_EQ(offsetOf(block, block.getSystemID(1)), 10);
  std::string name;
  // getSystemID(1) has moved the floating view to system 1, so the call with no index now reads
  // that system's name.
  block.getSystemID()->getVersionName(name);
  EXPECT_EQ(name, "abcdefghi");
  EXPECT_EQ(wordsOf(block)[15], 0u);  // spare word
  EXPECT_EQ(offsetOf(block, block.getTail()), 16);

  // The append slot is the spare word.
  EXPECT_TRUE(block.setFloatingSystemID(2));
  // Index 2 is one past the last of the 2 systems, so the view stands on the slot that the next
  // addSystemID would fill.
  EXPECT_EQ(offsetOf(block, block.getSystemIDConst()), 15);

  // Forward from system 1 goes on from where the view stands, back restarts at word 7:
  // with system 0 damaged, going on still works and going back finds nothing.
  uint32_t* words = static_cast<uint32_t*>(block.getBuffer());
  // Leaves the floating view on system 1 at word 10 before system 0 is damaged.
  block.getSystemID(1);
  // Word 8 is system 0's name header; its size field now claims 0xFFFFF words, far past the
  // block's 21.
  words[8] = 0xFFFFF000;  // system 0's name claims more than the block
  // Index 2 is reached by stepping the 5 words on from system 1, so system 0's name header is
  // never read.
  EXPECT_TRUE(block.setFloatingSystemID(2));
  // Index 0 restarts the walk at word 7 and fails on the damaged name; the floating view is then
  // null, as the next line shows.
  EXPECT_EQ(block.getSystemID(0), nullptr);
  EXPECT_EQ(block.getSystemIDConst(), nullptr);
}

TEST(ConfigurationBlock, WalkBoundsOnDamagedBlocks) {
  struct Case {
    const char* name;
    std::vector<uint32_t> words;
    uint32_t wanted;
    bool reached;
    long standsAt;  // -1: nowhere
    std::size_t systemsPrinted;
  };
  std::vector<uint32_t> secondTooLong = wordsOf(twoSystemBlock());
  secondTooLong[11] = 0x0000C000;  // system 1's name claims 12 words, 2 past the end
  std::vector<uint32_t> firstTooLong = kExample;
  // System 0's name header at word 8 now claims 9 words: 8 + 9 = 17, one word past the 16-word
  // block.
  firstTooLong[8] = 0x00009000;
  // A block of declared size 8 that claims one system. The identity word fills word 7, so the name
  // header would be word 8, outside both the size and the 8-word heap copy.
  std::vector<uint32_t> nameHeaderOutside = {kCONF, kSTRT, 0x00080001, 0, 0, 0, 1, 0x00000300};
  std::vector<uint32_t> lastWordOfName = kExample;
  lastWordOfName[8] = 0x00004000;  // characters up to the checksum word: still inside
  std::vector<uint32_t> pastLastWord = kExample;
  // This is the same 9-word name as in firstTooLong, now checked against a declared size of 15
  // instead of the array's 16 words.
  pastLastWord[8] = 0x00009000;
  pastLastWord[2] = 0x000F0001;  // one word shorter than the array
  // Each case gives the index asked of setFloatingSystemID, whether it is reached, the word where
  // the floating view then stands, and how many systems print shows before it stops.
  const Case cases[] = {
      {"second system runs past the end", secondTooLong, 1, false, 7, 1},
      {"first system runs past the end", firstTooLong, 0, false, -1, 0},
      {"name header of system 0 outside", nameHeaderOutside, 0, false, -1, 0},
      {"name up to the last word", lastWordOfName, 0, true, 7, 1},
      {"block size below the array", pastLastWord, 0, false, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<uint32_t[]> stored = exactCopy(c.words);
    // Version -1 takes the version from word 2, and the block views the exact heap copy rather
    // than copying it.
    RawConfigurationBlock block(stored.get(), -1);
    EXPECT_EQ(block.setFloatingSystemID(c.wanted), c.reached);
    const RawConfigurationSystemID* view = block.getSystemIDConst();
    // When nothing was reached, the floating view is null and a direct getSystemID for the same
    // index also fails.
    if (c.standsAt < 0) {
      EXPECT_EQ(view, nullptr);
      EXPECT_EQ(block.getSystemID(c.wanted), nullptr);
    } else {
      ASSERT_NE(view, nullptr);
      EXPECT_EQ(offsetOf(block, view), c.standsAt);
    }
    std::string text;
    block.print(text);
    std::size_t printed = 0;
    // Counts the system banners in the printed text; print stops at the same damaged system as the
    // walk.
    for (std::size_t at = text.find("---RawConfigurationSystemID"); at != std::string::npos;
         at = text.find("---RawConfigurationSystemID", at + 1))
      ++printed;
    EXPECT_EQ(printed, c.systemsPrinted);
  }
}

TEST(ConfigurationBlock, ShortBlocksHaveNoTail) {
  // Size 12 with zero systems is below the 13 words of a closed empty block, so no tail is found
  // even though marker words sit at 10 and 11.
  std::vector<uint32_t> words = {kCONF, kSTRT, 0x000C0001, 0, 0, 0, 0, 0, 0, 0, kCONF, kENDD};
  std::unique_ptr<uint32_t[]> stored = exactCopy(words);
  RawConfigurationBlock block(stored.get(), 1);
  EXPECT_EQ(block.getTail(), nullptr);
  EXPECT_EQ(block.getMarkerLo1(), 0u);
  EXPECT_EQ(block.getMarkerLo2(), 0u);
  std::string text;
  block.print(text);
  // Print reports zero systems and, finding no tail, calls the block not closed.
  EXPECT_NE(text.find("\nNumber of systems = 0\nConfiguration Block is not closed\n"), std::string::npos);

  // A size below header and spare word leaves close nothing to do.
  std::vector<uint32_t> tiny = {kCONF, kSTRT, 0x00020001, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  // Explicit version 1 over 12 words whose header declares size 2, which is below the 8 words of
  // header plus spare word.
  RawConfigurationBlock broken(tiny.data(), 1);
  const std::vector<uint32_t> before = tiny;
  EXPECT_FALSE(broken.close(true));
  EXPECT_FALSE(broken.addSystemID(systemWords(1, 1, "a").data()));
  // Neither refused call wrote a word into the caller's memory.
  EXPECT_EQ(tiny, before);
}

TEST(ConfigurationBlock, RepointingForgetsTheFloatingPosition) {
  std::vector<uint32_t> first = wordsOf(twoSystemBlock());
  std::unique_ptr<uint32_t[]> second = exactCopy(kExample);
  // A view over the two-system words; getSystemID(1) leaves its floating view on system 1.
  RawConfigurationBlock block(first.data(), -1);
  ASSERT_NE(block.getSystemID(1), nullptr);

  // setBufferSource drops the floating view and reads the header, system count and tail from the
  // new words. The tail is at 7 + 3 + 1 = 11.
  EXPECT_TRUE(block.setBufferSource(second.get()));
  EXPECT_EQ(block.getSystemID(), nullptr);
  EXPECT_EQ(block.getSystemNumber(), 1u);
  EXPECT_EQ(block.getTail()->getBuffer(), static_cast<void*>(second.get() + 11));
  EXPECT_EQ(block.getHeader()->getBuffer(), static_cast<void*>(second.get()));
  ASSERT_NE(block.getSystemID(0), nullptr);
  EXPECT_EQ(block.getSystemID()->getBuffer(), static_cast<void*>(second.get() + 7));

  // readData brings other contents too.
  RawConfigurationBlock own(1);
  own.readData(first.data());
  ASSERT_NE(own.getSystemID(1), nullptr);
  // readData copies into the own buffer the 16 words that the new header declares, and returns the
  // pointer just past them.
  EXPECT_EQ(own.readData(second.get()), static_cast<void*>(second.get() + 16));
  // The floating view that the earlier read left on system 1 is forgotten as well.
  EXPECT_EQ(own.getSystemID(), nullptr);
  EXPECT_TRUE(own.isInternalBuffer());
  EXPECT_EQ(wordsOf(own), kExample);
  EXPECT_EQ(own.calculateCheckSum(0), 0u);
}

TEST(ConfigurationBlock, FollowingTheOwnBufferKeepsTheFloatingPosition) {
  // One system of 9992 words fills the reserved 10000; closing grows the buffer.
  RawConfigurationBlock block(1);
  // 4 * 9990 characters fill 9990 words. With the identity word and the name header the record is
  // 9992 words, and 8 + 9992 = 10000.
  const std::vector<uint32_t> big = systemWords(7, 0, std::string(4 * 9990, 'q'));
  ASSERT_EQ(big.size(), 9992u);
  ASSERT_TRUE(block.addSystemID(big.data()));
  ASSERT_NE(block.getSystemID(0), nullptr);
  // Closing needs 5 more words, so the own buffer is reallocated; the floating view on system 0 is
  // then expected in the new buffer at word 7.
  EXPECT_TRUE(block.close(true));
  ASSERT_NE(block.getSystemID(), nullptr);
  EXPECT_EQ(offsetOf(block, block.getSystemID()), 7);
  EXPECT_EQ(block.getSystemID()->getDAQSystemID(), 7u);
  EXPECT_EQ(block.calculateCheckSum(0), 0u);
}

TEST(ConfigurationBlock, CloseWithoutChecksumCopiesAndRefusalsAfterClose) {
  RawConfigurationBlock block(1);
  const std::vector<uint32_t> system = systemWords(3, 5, "ab");
  block.addSystemID(system.data());
  EXPECT_TRUE(block.close(false));
  std::vector<uint32_t> expected = kExample;
  // close(false) writes the tail's markers but leaves checksum word 15 at zero.
  expected[15] = 0;
  EXPECT_EQ(wordsOf(block), expected);

  // A closed block takes no system and no second close.
  EXPECT_FALSE(block.addSystemID(system.data()));
  EXPECT_FALSE(block.close(true));
  EXPECT_EQ(wordsOf(block), expected);

  // Copying an owning block gives the copy its own buffer with the same words and a tail at its
  // word 11, but no floating view.
  const RawConfigurationBlock copy(block);
  EXPECT_TRUE(copy.isInternalBuffer());
  EXPECT_EQ(wordsOf(copy), expected);
  EXPECT_EQ(copy.getMarkerLo2(), kENDD);
  ASSERT_NE(copy.getTailConst(), nullptr);
  EXPECT_EQ(copy.getTailConst()->getBuffer(),
            static_cast<const void*>(static_cast<const uint32_t*>(copy.getBuffer()) + 11));
  EXPECT_EQ(copy.getSystemIDConst(), nullptr);

  std::vector<uint32_t> stored = kExample;
  const RawConfigurationBlock view(stored.data(), -1);
  // Copying a view gives another view of the same caller memory, not an own buffer.
  const RawConfigurationBlock viewCopy(view);
  EXPECT_EQ(viewCopy.getBuffer(), static_cast<void*>(stored.data()));
  EXPECT_EQ(viewCopy.getMarkerLo2(), kENDD);
}

TEST(ConfigurationBlock, AssignmentGivesTheCopyResult) {
  RawConfigurationBlock source = twoSystemBlock();
  source.getSystemID(1);
  // The target starts as version 0 and tries getSystemID(0) first, so the assignment is checked to
  // replace both its version and its floating state.
  std::unique_ptr<RawConfigurationBlock> target(new RawConfigurationBlock(0));
  target->getSystemID(0);
  *target = source;
  // Assigning from an owning source copies the words into the target's own buffer. The source's
  // floating view on system 1 is not carried over, and the version becomes 1 from the copied
  // words.
  EXPECT_TRUE(target->isInternalBuffer());
  EXPECT_NE(target->getBuffer(), source.getBuffer());
  EXPECT_EQ(wordsOf(*target), wordsOf(source));
  EXPECT_EQ(target->getSystemID(), nullptr);
  EXPECT_EQ(target->getConfigurationVersion(), 1u);
  EXPECT_EQ(offsetOf(*target, target->getSystemID(1)), 10);
  EXPECT_EQ(target->getMarkerLo2(), kENDD);

  // Copying other contents in forgets the floating position too.
  RawConfigurationBlock other(1);
  other.addSystemID(systemWords(9, 9, "other").data());
  ASSERT_NE(target->getSystemID(1), nullptr);
  // copy brings in the unclosed one-system block and again clears the floating view left on system
  // 1.
  target->copy(other);
  EXPECT_EQ(target->getSystemID(), nullptr);
  EXPECT_EQ(wordsOf(*target), wordsOf(other));
  EXPECT_EQ(target->getSystemID(0)->getDAQSystemID(), 9u);

  std::vector<uint32_t> stored = kExample;
  const RawConfigurationBlock view(stored.data(), 1);
  *target = view;
  // Assigning from a view makes the target a view of the same caller memory, with its tail at word
  // 11 of that memory.
  EXPECT_EQ(target->getBuffer(), static_cast<void*>(stored.data()));
  EXPECT_EQ(target->getTail()->getBuffer(), static_cast<void*>(stored.data() + 11));
  // Destroying the target leaves the caller's memory, and the view over it, readable.
  target.reset();
  EXPECT_EQ(view.getMarkerLo2(), kENDD);
}

TEST(ConfigurationBlock, InitEmptiesAUsedBlock) {
  RawConfigurationBlock block(1);
  block.setRunNumber(42);
  block.setPartition(3);
  block.setDetectorID(2);
  block.addSystemID(systemWords(3, 5, "abcdefgh").data());
  ASSERT_NE(block.getSystemID(0), nullptr);
  // init returns the block to the fresh 8-word layout with no systems but keeps the header fields
  // set before. Size 8 with detector 2 at bit 12 gives 0x00082001, run number 42 sits in word 4
  // and partition 3 in bits 16-23 of word 5.
  block.init();
  EXPECT_EQ(wordsOf(block), (std::vector<uint32_t>{kCONF, kSTRT, 0x00082001, 0, 42, 0x00030000, 0, 0}));
  EXPECT_EQ(block.getSystemID(), nullptr);
  EXPECT_TRUE(block.addSystemID(systemWords(3, 5, "ab").data()));
  block.setRunNumber(0);
  block.setPartition(0);
  block.setDetectorID(0);
  block.close(true);
  // Once those fields are zeroed again the result equals kExample, so init left nothing else
  // behind.
  EXPECT_EQ(wordsOf(block), kExample);
}

TEST(ConfigurationBlock, AppendsOnAViewAndSizeLimit) {
  // The caller's room: 16 words, then a word the block must not touch.
  std::vector<uint32_t> memory = {kCONF, kSTRT, 0x00080001, 0, 0, 0, 0, 0xEEEEEEEE};
  memory.resize(16, 0);
  memory.push_back(0xEEEEEEEE);
  // A view whose header declares size 8; word 7 holds junk in the spare-word slot, which the first
  // append overwrites with the system.
  RawConfigurationBlock view(memory.data(), -1);
  // The view grows inside the caller's words, so the caller supplies the 16 words the closed block
  // will use.
  EXPECT_TRUE(view.addSystemID(systemWords(3, 5, "ab").data()));
  ASSERT_NE(view.getSystemIDConst(), nullptr);  // left on the record just added
  EXPECT_EQ(offsetOf(view, view.getSystemIDConst()), 7);
  EXPECT_TRUE(view.close(true));
  std::vector<uint32_t> expected = kExample;
  expected.push_back(0xEEEEEEEE);
  // Words 0 to 15 equal kExample, and the guard word at 16 is untouched.
  EXPECT_EQ(memory, expected);

  // ConfigurationBlockSize has 16 bits: a system that would not fit once closed is refused.
  RawConfigurationBlock block(1);
  const std::vector<uint32_t> tooBig = systemWords(1, 1, std::string(4 * 65521, 'z'));
  ASSERT_EQ(tooBig.size(), 65523u);
  // 8 + 65523 + 5 tail words = 65536, one more than 16 bits can hold, so the add is refused and
  // the size stays 8.
  EXPECT_FALSE(block.addSystemID(tooBig.data()));
  EXPECT_EQ(block.getConfigurationBlockSize(), 8u);
  const std::vector<uint32_t> largest(tooBig.begin(), tooBig.end() - 1);
  std::vector<uint32_t> fits = largest;
  // Dropping the last word and shrinking the name header by one word gives a 65522-word record: 8
  // + 65522 + 5 = 65535, the largest size.
  fits[1] = (65521u << 12);  // name of 65520 words
  EXPECT_TRUE(block.addSystemID(fits.data()));
  EXPECT_TRUE(block.close(true));
  EXPECT_EQ(block.getConfigurationBlockSize(), 65535u);
  EXPECT_EQ(block.calculateCheckSum(0), 0u);
}

TEST(ConfigurationBlock, VersionsLearntAndRefused) {
  std::vector<uint32_t> stored = kExample;
  // The version is read from the low bits of word 2, here 0x00100001.
  EXPECT_EQ(RawConfigurationBlock::figureOutTheVersionStatic(stored.data()), 1);
  // Version -1 with no buffer yet; the version is learnt on readData.
  RawConfigurationBlock learner(-1);
  learner.readData(stored.data());
  EXPECT_EQ(wordsOf(learner), kExample);
  EXPECT_EQ(learner.getConfigurationVersion(), 1u);

  // Version 2 in word 2, with the size unchanged.
  stored[2] = 0x00100002;
  expectThrowsWith([&] { RawConfigurationBlock view(stored.data(), -1); },
                   "The version is 2. Whereas the maximum version allowed is 1");
  expectThrowsWith([] { RawConfigurationBlock fresh(2); },
                   "The version is 2. Whereas the maximum version allowed is 1");

  RawConfigurationBlock block(1);
  std::vector<uint32_t> system = systemWords(1, 1, "a");
  // The low bits of the identity word carry the system record's version, and only 0 is accepted;
  // the throw leaves the block's size at 8.
  system[0] |= 1;  // a system record of version 1
  expectThrowsWith([&] { block.addSystemID(system.data()); },
                   "The version is 1. Whereas the maximum version allowed is 0");
  EXPECT_EQ(block.getConfigurationBlockSize(), 8u);
}

TEST(ConfigurationBlock, PrintClosedAndNotClosed) {
  RawConfigurationBlock fresh(1);
  std::string text;
  fresh.print(text);
  std::string header;
  fresh.getHeader()->print(header);
  // The header's own print begins with a line break and ends without one, so the count line
  // supplies its own leading newline.
  EXPECT_EQ(text, "----------ConfigurationBlock----------------------------------------size=8" + header +
                      "\nNumber of systems = 0\nConfiguration Block is not closed\n");

  RawConfigurationBlock block = twoSystemBlock();
  block.getSystemID(1);
  // print replaces the string's contents, which lets text, header and part be reused across calls.
  block.print(text);
  block.getHeader()->print(header);
  std::string expected = "----------ConfigurationBlock----------------------------------------size=21" + header +
                         "\nNumber of systems = 2\n";
  std::vector<uint32_t> words = wordsOf(block);
  std::string part;
  // The expected text prints each system and the tail through separate views at word offsets 7, 10
  // and 16.
  RawConfigurationSystemID(words.data() + 7, 0).print(part);
  expected += part;
  RawConfigurationSystemID(words.data() + 10, 0).print(part);
  expected += part;
  RawConfigurationTail(words.data() + 16, 0).print(part);
  expected += part;
  EXPECT_EQ(text, expected);
  // Printing walks a block of its own: this block's floating view stays on system 1.
  EXPECT_EQ(offsetOf(block, block.getSystemIDConst()), 10);
}
