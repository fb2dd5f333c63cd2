/*
 * Tests the milli-slice index. A header word holds a 16-bit entry count in its upper half and a
 * closed flag in bit 15, followed by two words per entry: a time, and an offset kept in the low 20
 * bits. Closing appends a copy of the header word. Owning indexes grow their own buffer while the
 * header view must follow it; views read and write the caller's words in place. Copies and
 * assignments from owners must stand alone, while those from views stay views.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "RawRecords/RawMilliSliceIndex.h"

using rawrecords::RawMilliSliceIndex;
using rawrecords::RawMilliSliceIndexHeader;

namespace {

// sizeofdata counts the header word, two words per entry and, once closed, the trailing header
// copy: 1 + 4 + 1 = 6 below.
std::vector<uint32_t> wordsOf(const RawMilliSliceIndex& index) {
  const uint32_t* w = static_cast<const uint32_t*>(index.getBuffer());
  return std::vector<uint32_t>(w, w + index.sizeofdata());
}

// Count 2 in the upper half plus bit 15 gives 0x00028000, then entries (100, 25) and (250, 61),
// then the closing copy.
const std::vector<uint32_t> kClosedTwoEntries = {0x00028000, 100, 25, 250, 61, 0x00028000};

}  // namespace

TEST(MilliSliceIndexHeader, FieldsAndWrap) {
  uint32_t word = 0x00007000;  // bits 12-14 carry no field and stay
  RawMilliSliceIndexHeader header(&word);
  // 0x1FFFF is trimmed to the 16-bit count 0xFFFF, which with the closed bit and the untouched
  // 0x7000 gives 0xFFFFF000. Advancing from 0xFFFF wraps the count alone to 0.
  header.setIndexNumber(0x1FFFF);
  header.setClosed(true);
  EXPECT_EQ(word, 0xFFFFF000u);
  EXPECT_TRUE(header.isClosed());
  EXPECT_TRUE(header.advanceIndexNumber());
  EXPECT_EQ(header.getIndexNumber(), 0u);
  EXPECT_EQ(word, 0x0000F000u);
  EXPECT_EQ(header.getVersion(), 0u);
  EXPECT_EQ(header.sizeofdata(), 1u);
}

TEST(MilliSliceIndexHeader, PrintsItsOwnLine) {
  uint32_t word = 0x00028000;
  RawMilliSliceIndexHeader header(&word);
  std::string text;
  header.print(text);
  EXPECT_EQ(text, "MilliSliceIndex Header: IndexNumber=2 Closed=1 Version=0\n");
}

TEST(MilliSliceIndex, FreshIndexIsOneOpenWord) {
  // A fresh index is one zero header word, open and empty, with its header view on that same
  // buffer.
  RawMilliSliceIndex index(2000);
  EXPECT_EQ(index.sizeofdata(), 1u);
  EXPECT_EQ(wordsOf(index), std::vector<uint32_t>{0});
  EXPECT_FALSE(index.isClosed());
  EXPECT_EQ(index.getIndexNumber(), 0u);
  ASSERT_NE(index.getHeader(), nullptr);
  EXPECT_EQ(index.getHeader()->getBuffer(), index.getBuffer());
}

TEST(MilliSliceIndex, AddThenCloseThenSecondClose) {
  RawMilliSliceIndex index(2);  // small reservation: adding moves the own buffer
  EXPECT_TRUE(index.addIndex(100, 25));
  EXPECT_TRUE(index.addIndex(250, 61));
  // Each entry appends a time word then an offset word and raises the count; the header view must
  // follow the buffer as it moves.
  EXPECT_EQ(wordsOf(index), (std::vector<uint32_t>{0x00020000, 100, 25, 250, 61}));
  EXPECT_EQ(index.sizeofdata(), 5u);
  EXPECT_EQ(index.getTime(1), 250u);
  EXPECT_EQ(index.getOffset(0), 25u);
  EXPECT_EQ(index.getHeader()->getBuffer(), index.getBuffer());

  // close appends the header with the closed bit and sets that bit in the leading word too, so
  // both read 0x00028000. A second close is refused and changes nothing.
  EXPECT_TRUE(index.close());
  EXPECT_EQ(wordsOf(index), kClosedTwoEntries);
  EXPECT_EQ(index.sizeofdata(), 6u);

  EXPECT_FALSE(index.close());
  EXPECT_EQ(wordsOf(index), kClosedTwoEntries);
}

TEST(MilliSliceIndex, ViewOfClosedIndex) {
  std::vector<uint32_t> words = kClosedTwoEntries;
  // A view takes its size from the header word it points at.
  RawMilliSliceIndex view(words.data());
  EXPECT_EQ(view.getBuffer(), static_cast<void*>(words.data()));
  EXPECT_EQ(view.getIndexNumber(), 2u);
  EXPECT_TRUE(view.isClosed());
  EXPECT_EQ(view.sizeofdata(), 6u);
  EXPECT_EQ(view.getTime(0), 100u);
  EXPECT_EQ(view.getOffset(0), 25u);
  EXPECT_EQ(view.getTime(1), 250u);
  EXPECT_EQ(view.getOffset(1), 61u);
}

TEST(MilliSliceIndex, ViewWritesEntriesInPlace) {
  std::vector<uint32_t> words = {0, 0xAAAAAAAA, 0xBBBBBBBB, 0xCCCCCCCC};
  RawMilliSliceIndex view(words.data());
  // The time fills word 1 whole. The offset keeps only its low 20 bits, 0x23456, so the upper
  // 0xBBB of word 2 survives. close then overwrites word 3 with the closed header.
  EXPECT_TRUE(view.addIndex(7, 0x123456));
  EXPECT_TRUE(view.close());
  EXPECT_EQ(words, (std::vector<uint32_t>{0x00018000, 7, 0xBBB23456, 0x00018000}));
}

TEST(MilliSliceIndex, SetOffsetKeepsHighBits) {
  std::vector<uint32_t> words = {0x00010000, 0, 0xABC00000};
  RawMilliSliceIndex view(words.data());
  EXPECT_TRUE(view.setOffset(0, 0x123456));
  EXPECT_EQ(words[2], 0xABC23456u);
  EXPECT_EQ(view.getOffset(0), 0x23456u);
}

TEST(MilliSliceIndex, CountStopsAt65535) {
  // A prepared header word one entry below the limit, with room for that entry.
  const uint32_t last = 65534;
  // Header, 65535 two-word entries and two spare words, all filler so that any write shows.
  std::vector<uint32_t> words(1 + 2 * 65535 + 2, 0x5A5A5A5A);
  words[0] = last << 16;
  RawMilliSliceIndex view(words.data());

  EXPECT_TRUE(view.addIndex(7, 9));
  EXPECT_EQ(view.getIndexNumber(), 65535u);
  EXPECT_EQ(words[1 + 2 * last], 7u);
  EXPECT_EQ(words[2 + 2 * last] & 0x000FFFFF, 9u);

  // At count 65535 a further add is refused, writing neither the count nor the spare words. Entry
  // 0 was never written, so the view reads filler there.
  EXPECT_FALSE(view.addIndex(8, 10));
  EXPECT_EQ(words[0], 0xFFFF0000u);
  EXPECT_EQ(words[1 + 2 * 65535], 0x5A5A5A5Au);
  EXPECT_EQ(words[2 + 2 * 65535], 0x5A5A5A5Au);
  EXPECT_EQ(view.getTime(0), 0x5A5A5A5Au);
}

TEST(MilliSliceIndex, FullCountOnOwnBufferAddsNothing) {
  RawMilliSliceIndex index(4);
  index.setIndexNumber(65535);
  const void* before = index.getBuffer();
  // A refused add on an owning index neither grows nor moves the buffer.
  EXPECT_FALSE(index.addIndex(1, 2));
  EXPECT_EQ(index.getBuffer(), before);
  EXPECT_EQ(index.getIndexNumber(), 65535u);
}

TEST(MilliSliceIndex, ReadDataCopiesWholeIndex) {
  std::vector<uint32_t> source = kClosedTwoEntries;
  source.push_back(0xDEADBEEF);
  RawMilliSliceIndex index(1);
  // The copy is sized from the source header, closed with two entries, so six words, whatever the
  // reservation; the seventh source word is not read.
  EXPECT_EQ(index.readData(source.data()), static_cast<void*>(source.data() + 6));
  EXPECT_TRUE(index.isInternalBuffer());
  EXPECT_EQ(index.getHeader()->getBuffer(), index.getBuffer());
  EXPECT_EQ(wordsOf(index), kClosedTwoEntries);
}

TEST(MilliSliceIndex, CopyAndAssignmentMatch) {
  RawMilliSliceIndex source(2000);
  source.addIndex(100, 25);

  // The copy has its own words and its own header view, so entries added to it do not reach the
  // source.
  RawMilliSliceIndex copied(source);
  EXPECT_NE(copied.getBuffer(), source.getBuffer());
  EXPECT_EQ(copied.getHeader()->getBuffer(), copied.getBuffer());
  copied.addIndex(250, 61);
  EXPECT_EQ(source.getIndexNumber(), 1u);
  EXPECT_EQ(copied.getIndexNumber(), 2u);

  // Assign, then let the source go: the target must stand on its own words.
  RawMilliSliceIndex target(2000);
  {
    auto temporary = std::make_unique<RawMilliSliceIndex>(2000);
    temporary->addIndex(100, 25);
    temporary->addIndex(250, 61);
    temporary->close();
    // Assignment from an owner copies the words and rebuilds the header view. The target keeps
    // them after the source is destroyed and, being closed, refuses another close.
    target = *temporary;
    EXPECT_NE(target.getBuffer(), temporary->getBuffer());
    EXPECT_NE(target.getHeader(), temporary->getHeader());
  }
  EXPECT_EQ(target.getHeader()->getBuffer(), target.getBuffer());
  EXPECT_EQ(wordsOf(target), kClosedTwoEntries);
  EXPECT_FALSE(target.close());

  std::vector<uint32_t> words = kClosedTwoEntries;
  RawMilliSliceIndex view(words.data());
  // Assigning from a view makes the target a view of the same caller words.
  target = view;
  EXPECT_EQ(target.getBuffer(), static_cast<void*>(words.data()));
  EXPECT_EQ(target.getHeader()->getBuffer(), static_cast<void*>(words.data()));
}

TEST(MilliSliceIndex, PrintShowsHeaderLineThenWords) {
  std::vector<uint32_t> words = kClosedTwoEntries;
  RawMilliSliceIndex view(words.data());
  std::string text;
  // Header line, the words as eight-digit lower-case hex, then the bits heading; only this prefix
  // is checked.
  view.print(text);
  EXPECT_EQ(text.rfind("MilliSliceIndex Header: IndexNumber=2 Closed=1 Version=0\n"
                       "\nMilliSliceIndex: 0x00028000 0x00000064 0x00000019 0x000000fa"
                       " 0x0000003d 0x00028000"
                       "\nMilliSliceIndex RAW bits (converted, if required, to native endian format):\n",
                       0),
            0u)
      << text;
}
