/*
 * Checks RawMicroBlock: a micro-block header of one or two words by version, followed directly by
 * a microslice whose own header word gives its length. The block keeps a header view and a
 * microslice view into one buffer. The tests check that building, reading, copying and assigning
 * keep both views on the current buffer, and that sizeofdata counts the header words plus the
 * microslice words.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ExceptionText.h"
#include "RawRecords/RawMicroBlock.h"
#include "RawRecords/RawMilliSliceHeader.h"

using rawrecords::DataFormatException;
using rawrecords::RawMicroBlock;

namespace {

// Copies n words whatever sizeofdata says, so a fresh block can be inspected beyond its reported
// size.
std::vector<uint32_t> wordsOf(const RawMicroBlock& b, uint32_t n) {
  const uint32_t* w = static_cast<const uint32_t*>(b.getBuffer());
  return std::vector<uint32_t>(w, w + n);
}

// A microslice of header, timing marker and one 3-word nanoslice.
const std::vector<uint32_t> kMicroSlice = {0x80000014, 0x1111, 0x22, 0x20000002, 5, 0x00070000};

}  // namespace

TEST(MicroBlock, FreshWordsAndSizesPerVersion) {
  struct Case {
    int version;
    std::vector<uint32_t> words;
    uint32_t size;
  } cases[] = {{0, {0x00000000, 0x00000000}, 1}, {1, {0x02000000, 0x00000000, 0x00000000}, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    // A fresh block holds the header words, then a zero microslice word. Setting an empty
    // microslice with byte count 8 adds its three words, giving h + 3.
    RawMicroBlock b(c.version, 16385);
    EXPECT_EQ(wordsOf(b, c.words.size()), c.words);
    EXPECT_EQ(b.sizeofdata(), c.size);  // a microslice word of 0 counts as header only
    EXPECT_EQ(b.getHeader()->getVersion(), c.version);
    EXPECT_TRUE(b.isInternalBuffer());
    const uint32_t emptyMicroSlice[3] = {0x00000008, 0, 0};
    b.setMicroSlice(emptyMicroSlice);
    EXPECT_EQ(b.sizeofdata(), c.size + 3);
  }
  expectThrowsWith([] { RawMicroBlock(2, 16); }, "virtual bool rawrecords::RawMicroBlock::setFunctionPointers()");
}

TEST(MicroBlock, BuiltFromMilliSliceHeaderAndMicroSlice) {
  for (int version : {0, 1}) {
    SCOPED_TRACE(version);
    // h is the number of header words: one for version 0, two for version 1.
    const uint32_t h = version + 1;
    rawrecords::RawMilliSliceHeader milli;
    milli.setGlobalDCMID(0x1234);
    milli.setDestBuffID(0x1FF);
    milli.setPartition(5);

    RawMicroBlock b(version, 16);
    b.init();
    // 0x1FF fits the 9-bit destination of version 0, so both versions read it back whole.
    b.setMicroBlockHeader(milli.getBuffer());
    const std::vector<uint32_t> headerOnly = wordsOf(b, h);
    b.setMicroSlice(kMicroSlice.data());
    EXPECT_EQ(wordsOf(b, h), headerOnly);  // setMicroSlice leaves the header
    // kMicroSlice's byte count 0x14 = 20 covers the two timing-marker words and three nanoslice
    // words behind its header word, so the block holds h + 6 words.
    EXPECT_EQ(b.sizeofdata(), h + 6);
    EXPECT_EQ(b.getHeader()->getGlobalDCMID(), 0x1234u);
    EXPECT_EQ(b.getHeader()->getDestBuffID(), 0x1FFu);
    EXPECT_EQ(b.getHeader()->getPartition(), 5u);
    EXPECT_EQ(b.getHeader()->getVersion(), version);  // version bits kept
    EXPECT_EQ(b.getMicroSlice()->getTime(), 0x0000002200001111ull);
    ASSERT_TRUE(b.getMicroSlice()->setFloatingNanoSlice(0));
    EXPECT_EQ(b.getMicroSlice()->getFloatingNanoSlice()->getPulseHeight(), 7u);
    b.setMicroBlockHeader(milli.getBuffer());  // leaves the microslice
    const std::vector<uint32_t> all = wordsOf(b, h + 6);
    EXPECT_EQ(std::vector<uint32_t>(all.begin() + h, all.end()), kMicroSlice);
  }
}

TEST(MicroBlock, ViewOfUnknownVersionRecognisesV0Bit) {
  std::vector<uint32_t> stored = {0x02000000, 0x00010000};
  stored.insert(stored.end(), kMicroSlice.begin(), kMicroSlice.end());
  // Version -1 reads bit 25 of 0x02000000, so the block takes two header words and finds the
  // microslice at offset 2, for 2 + 6 = 8 words. Destination 1 comes from bits 16-25 of word 1.
  RawMicroBlock b(stored.data(), -1, 0);
  EXPECT_EQ(b.sizeofdata(), 8u);
  EXPECT_EQ(b.getMicroSlice()->getBuffer(), static_cast<void*>(stored.data() + 2));
  EXPECT_EQ(b.getHeader()->getDestBuffID(), 1u);
}

TEST(MicroBlock, ReadDataCopiesInTwoPhases) {
  // Version 1, microslice byte count 20: 3 words, then 5 more.
  std::vector<uint32_t> source = {0x02000000, 0x00030000};
  source.insert(source.end(), kMicroSlice.begin(), kMicroSlice.end());
  source.push_back(0xDEADBEEF);  // the next record
  RawMicroBlock b(-1, 16);
  // Only the eight words of this block are copied, and the returned address points at the next
  // record's word.
  const void* end = b.readData(source.data());
  EXPECT_EQ(end, static_cast<const void*>(source.data() + 8));
  EXPECT_EQ(b.sizeofdata(), 8u);
  EXPECT_EQ(wordsOf(b, 8), std::vector<uint32_t>(source.begin(), source.begin() + 8));
  EXPECT_EQ(b.getMicroSlice()->getBuffer(), static_cast<uint32_t*>(b.getBuffer()) + 2);
}

TEST(MicroBlock, ReadDataOfEmptyMicroSliceReturnsPastWordsCopied) {
  // 0x00050000 has bit 25 clear, so this is version 0. The next word has byte count 0, so
  // sizeofdata counts the header alone.
  const std::vector<uint32_t> source = {0x00050000, 0x00000000, 0x77777777};
  RawMicroBlock b(0, 16);
  const void* end = b.readData(source.data());
  EXPECT_EQ(b.sizeofdata(), 1u);
  EXPECT_EQ(end, static_cast<const void*>(source.data() + 2));  // h + 1 words copied
}

TEST(MicroBlock, CopyAndAssignmentMakeOwnViews) {
  auto source = std::make_unique<RawMicroBlock>(1, 16);
  source->setMicroSlice(kMicroSlice.data());
  RawMicroBlock copy(*source);
  RawMicroBlock assigned(1, 16);
  assigned = *source;
  // Destroying the source shows that copy and assigned hold their own words, each with its
  // microslice view at offset 2 of its own buffer.
  source.reset();
  for (RawMicroBlock* b : {&copy, &assigned}) {
    EXPECT_TRUE(b->isInternalBuffer());
    EXPECT_EQ(b->sizeofdata(), 8u);
    EXPECT_EQ(b->getMicroSlice()->getBuffer(), static_cast<uint32_t*>(b->getBuffer()) + 2);
    EXPECT_EQ(b->getMicroSlice()->getTime(), 0x0000002200001111ull);
  }
  std::vector<uint32_t> stored = {0x00000000};
  stored.insert(stored.end(), kMicroSlice.begin(), kMicroSlice.end());
  RawMicroBlock view(stored.data(), 0, 0);
  // Assigning from a view turns copy into a view of stored, 1 + 6 = 7 words.
  copy = view;
  EXPECT_EQ(copy.getBuffer(), static_cast<void*>(stored.data()));
  EXPECT_EQ(copy.sizeofdata(), 7u);
}

TEST(MicroBlock, PrintOpensWithSizeAndVersion) {
  RawMicroBlock b(0, 16);
  b.setMicroSlice(kMicroSlice.data());
  std::string text;
  b.print(text);
  EXPECT_EQ(text.rfind("\n---MicroBlock---------------------------------------------(size=7, "
                       "version=0)\n[Offset=00000000 bytes] \t0x00000000\t0x80000014\t",
                       0),
            0u)
      << text;
  EXPECT_NE(text.find(" 0x80000014\n 0x00001111\n"), std::string::npos);
  EXPECT_NE(text.find("----------MicroSlice---"), std::string::npos);
  // The last 37 characters are four zero bytes written in binary, which form the final line of the
  // print.
  EXPECT_EQ(text.substr(text.size() - 37), "00000000 00000000 00000000 00000000 \n");
}

TEST(MicroBlock, PrintOfEmptyCopyStaysInsideItsWords) {
  for (int version : {0, 1}) {
    SCOPED_TRACE(version);
    RawMicroBlock fresh(version, 16385);
    // The fresh microslice word is 0, so print must report a one-word microslice and read no
    // timing marker beyond the copied words.
    const RawMicroBlock copy(fresh);  // the copy holds exactly h + 1 words
    std::string text;
    copy.print(text);
    EXPECT_NE(text.find("size=1\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Timing Marker"), std::string::npos) << text;
  }
}
