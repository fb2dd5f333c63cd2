/*
 * Checks the nine-word milli-slice header bit by bit. A table of field cases gives each field's
 * word, its unshifted mask and its setter and getter. Two sweeps run the table: setting all ones
 * on zeroed words, and writing zero on all-ones words, must change exactly that mask. Further
 * tests cover the defaults of a fresh or re-initialised header, the 64-bit time split, counter
 * wrap, GlobalDCMID and its parts, copying nine words in, copy behaviour and the printed text.
 * Headers built on words.data() are views that write into the test's own array; a
 * default-constructed header holds its own words.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>

#include "RawRecords/RawMilliSliceHeader.h"

using rawrecords::RawMilliSliceHeader;
using namespace rawrecords::rawmillihdr;

namespace {

// Nine words, the length sizeofdata reports for a header; a view over such an array exposes every
// bit the header writes.
typedef std::array<uint32_t, 9> Words;

// One row per field of the header layout, masks written out as the layout
// table has them, so a wrong mask or word in the record shows up here.
struct FieldCase {
  const char* name;
  uint32_t word;
  // Field bits in place, unshifted; the getter is expected to return them shifted down to bit 0.
  uint32_t mask;
  std::function<bool(RawMilliSliceHeader&, uint32_t)> set;
  std::function<uint32_t(const RawMilliSliceHeader&)> get;
};

// Wires a numeric field to its setF and getF pair; #F turns the field name into the trace label.
#define VALUE_FIELD(F, w, m)                                                                            \
  FieldCase {                                                                                           \
#F, w, m,                                                                                           \
        [](RawMilliSliceHeader & h,                                                                     \
           uint32_t v) { return h.set##F(v); }, [](const RawMilliSliceHeader& h) { return h.get##F(); } \
  }
// For one-bit flags the setter gets v != 0, so the sweeps' 0xFFFFFFFF sets the flag and 0 clears
// it. The getter is named separately because flags read through isX or getX. It is cast so a set
// flag reads 1, which is mask >> lowestBit(mask) for a one-bit mask.
#define FLAG_FIELD(F, GET, w, m)                                                                          \
  FieldCase {                                                                                             \
#F, w, m,                                                                                             \
        [](RawMilliSliceHeader & h,                                                                       \
           uint32_t v) { return h.set##F(v != 0); }, [](const RawMilliSliceHeader&                        \
                                                            h) { return static_cast<uint32_t>(h.GET()); } \
  }

// GlobalDCMID's 0x0000FFFF covers DetId, DCMId and DiblockId together (0xE000 | 0x1F00 | 0x00FF),
// so the combined field and its parts are held to the same word. Mode is spelt out because its
// setter takes a Mode_t.
const FieldCase kFields[] = {
    VALUE_FIELD(Marker, 0, 0xFFFF0000),
    VALUE_FIELD(SliceSize, 1, 0xFFFFFFFF),
    VALUE_FIELD(Partition, 2, 0xFC000000),
    VALUE_FIELD(DestBuffID, 2, 0x03FF0000),
    VALUE_FIELD(DetId, 2, 0x0000E000),
    VALUE_FIELD(DCMId, 2, 0x00001F00),
    VALUE_FIELD(DiblockId, 2, 0x000000FF),
    VALUE_FIELD(GlobalDCMID, 2, 0x0000FFFF),
    VALUE_FIELD(MilliSliceSEQ, 3, 0xFFFFFFFF),
    VALUE_FIELD(TimeStartLow, 4, 0xFFFFFFFF),
    VALUE_FIELD(TimeStartHigh, 5, 0x00FFFFFF),
    VALUE_FIELD(TimeLength, 6, 0x03FFFFFF),
    FLAG_FIELD(Complete, isComplete, 6, 0x04000000),
    FieldCase{"Mode", 6, 0x08000000,
              [](RawMilliSliceHeader& h, uint32_t v) { return h.setMode(static_cast<Mode_t>(v)); },
              [](const RawMilliSliceHeader& h) { return static_cast<uint32_t>(h.getMode()); }},
    FLAG_FIELD(ConnectionInitialization, isConnectionInitialization, 6, 0x10000000),
    FLAG_FIELD(CloseConnection, isCloseConnection, 6, 0x20000000),
    FLAG_FIELD(CorruptData, isCorruptData, 6, 0x40000000),
    FLAG_FIELD(MissingData, isMissingData, 6, 0x80000000),
    VALUE_FIELD(MicrosliceNumber, 7, 0x003FFFFF),
    VALUE_FIELD(FrameSEQ, 7, 0xFFC00000),
    VALUE_FIELD(MilliSliceIndexNumber, 8, 0x0000FFFF),
    VALUE_FIELD(MicroSliceTimeLength_usec, 8, 0x0FFF0000),
    FLAG_FIELD(MonteCarloFlag, getMonteCarloFlag, 8, 0x20000000),
    FLAG_FIELD(CRCCalculationUsed, isCRCCalculationUsed, 8, 0x40000000),
    FLAG_FIELD(MilliSliceIndexUsed, isMilliSliceIndexUsed, 8, 0x80000000),
};

// Position of the lowest set bit, e.g. 0x03FF0000 gives 16; the mask must be nonzero, as each mask
// in kFields is, or no bit is ever found.
uint32_t lowestBit(uint32_t mask) {
  uint32_t shift = 0;
  while ((mask & (1u << shift)) == 0) ++shift;
  return shift;
}

// Most significant bit first, a space after each byte including the last, then a newline, e.g. 9
// gives 00000000 00000000 00000000 00001001 followed by a space and a newline, matching the bit
// rows print emits.
std::string binary(uint32_t word) {
  std::string text;
  for (int bit = 31; bit >= 0; --bit) {
    text += ((word >> bit) & 1u) ? '1' : '0';
    if (bit % 8 == 0) text += ' ';
  }
  return text + "\n";
}

}  // namespace

// The setter must report success even for a value wider than the field; it trims the value rather
// than refusing it. Reading back gives the whole field, e.g. Partition 0xFC000000 >> 26 = 0x3F.
TEST(MilliSliceHeader, FieldSetsExactlyItsBitsOnZeroWords) {
  for (const FieldCase& f : kFields) {
    SCOPED_TRACE(f.name);
    Words words{};
    RawMilliSliceHeader header(words.data());
    EXPECT_TRUE(f.set(header, 0xFFFFFFFF));
    Words expected{};
    expected[f.word] = f.mask;
    EXPECT_EQ(words, expected);
    EXPECT_EQ(f.get(header), f.mask >> lowestBit(f.mask));
  }
}

// Mirror sweep: every neighbouring bit and every other word must stay set.
TEST(MilliSliceHeader, FieldClearsExactlyItsBitsOnFullWords) {
  for (const FieldCase& f : kFields) {
    SCOPED_TRACE(f.name);
    Words words;
    words.fill(0xFFFFFFFF);
    RawMilliSliceHeader header(words.data());
    EXPECT_TRUE(f.set(header, 0));
    Words expected;
    expected.fill(0xFFFFFFFF);
    expected[f.word] = ~f.mask;
    EXPECT_EQ(words, expected);
    EXPECT_EQ(f.get(header), 0u);
  }
}

// A default header owns its words: marker 0x7777 in the upper half of word 0, SliceSize 9 in word
// 1, all else zero.
TEST(MilliSliceHeader, FreshHeaderHasMarkerAndSize) {
  RawMilliSliceHeader header;
  EXPECT_EQ(header.sizeofdata(), 9u);
  EXPECT_TRUE(header.isInternalBuffer());
  Words held;
  header.writeData(held.data());
  EXPECT_EQ(held, (Words{0x77770000, 9, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(header.getVersion(), 0u);
  EXPECT_EQ(header.getMarker(), 0x7777u);
}

// init on a view overwrites all nine of the caller's words with those defaults.
TEST(MilliSliceHeader, InitResetsAView) {
  Words words;
  words.fill(0xFFFFFFFF);
  RawMilliSliceHeader header(words.data());
  header.init();
  EXPECT_EQ(words, (Words{0x77770000, 9, 0, 0, 0, 0, 0, 0, 0}));
}

// The low 32 bits 0x89ABCDEF go to word 4 and bits 32 to 55 give the 24-bit 0x234567. The top byte
// 0x01 is dropped, so the value read back is 0x0023456789ABCDEF.
TEST(MilliSliceHeader, TimeStartSplitsIntoLowAnd24BitHigh) {
  RawMilliSliceHeader header;
  EXPECT_TRUE(header.setTimeStart(0x0123456789ABCDEFull));
  EXPECT_EQ(header.getTimeStartLow(), 0x89ABCDEFu);
  EXPECT_EQ(header.getTimeStartHigh(), 0x234567u);
  EXPECT_EQ(header.getTimeStart(), 0x0023456789ABCDEFull);
}

// FrameSEQ (10 bits, max 1023) and MicrosliceNumber (22 bits, max 0x3FFFFF) share word 7. Each
// advance wraps to 0 without carrying into the other, and setting 0x400000, one past the maximum,
// stores 0.
TEST(MilliSliceHeader, CountersWrapAtFieldWidth) {
  Words words{};
  RawMilliSliceHeader header(words.data());
  header.setMicrosliceNumber(0x3FFFFF);
  header.setFrameSEQ(1023);
  EXPECT_TRUE(header.advanceFrameSEQ());
  EXPECT_EQ(header.getFrameSEQ(), 0u);
  EXPECT_EQ(header.getMicrosliceNumber(), 0x3FFFFFu);
  EXPECT_TRUE(header.advanceMicrosliceNumber());
  EXPECT_EQ(header.getMicrosliceNumber(), 0u);
  EXPECT_EQ(header.getFrameSEQ(), 0u);
  header.setMicrosliceNumber(0x400000);
  EXPECT_EQ(header.getMicrosliceNumber(), 0u);

  header.setFrameSEQ(5);
  EXPECT_TRUE(header.resetFrameSEQ());
  EXPECT_EQ(header.getFrameSEQ(), 0u);
  header.setMilliSliceSEQ(0xFFFFFFFF);
  EXPECT_TRUE(header.advanceMilliSliceSEQ());
  EXPECT_EQ(header.getMilliSliceSEQ(), 0u);
  header.setSliceSize(9);
  // addSliceSize adds to the stored size: 9 + 10 = 19.
  EXPECT_TRUE(header.addSliceSize(10));
  EXPECT_EQ(header.getSliceSize(), 19u);
}

TEST(MilliSliceHeader, ModeSetsOnlyBit27) {
  Words words{};
  RawMilliSliceHeader header(words.data());
  header.setMode(Mode_Discard_Empty_MicroSlices);
  EXPECT_EQ(words, (Words{0, 0, 0, 0, 0, 0, 0x08000000, 0, 0}));
  EXPECT_EQ(header.getMode(), Mode_Discard_Empty_MicroSlices);
  // The keep-all mode is the cleared bit 27, so every word returns to zero.
  header.setMode(Mode_Keep_All_MicroSlices);
  EXPECT_EQ(words, Words{});
}

TEST(MilliSliceHeader, GlobalDCMIDKeepsDestinationAndPartition) {
  Words words{};
  // Top six bits 000101 give Partition 5 and bits 16 to 25 give DestBuffID 0x3FF; setGlobalDCMID
  // must leave both alone.
  words[2] = 0x17FF0000;
  RawMilliSliceHeader header(words.data());
  // 0x4A07 splits as DetId 0x4000 >> 13 = 2, DCMId 0x0A00 >> 8 = 10 and DiblockId 0x07.
  header.setGlobalDCMID(0x4A07);
  EXPECT_EQ(header.getDetId(), 2u);
  EXPECT_EQ(header.getDCMId(), 10u);
  EXPECT_EQ(header.getDiblockId(), 7u);
  EXPECT_EQ(header.getDestBuffID(), 0x3FFu);
  EXPECT_EQ(header.getPartition(), 5u);
  EXPECT_EQ(words[2], 0x17FF4A07u);
}

TEST(MilliSliceHeader, ReadDataCopiesNineWords) {
  const uint32_t source[10] = {0x77770000, 19, 0x17FF4A07, 3, 4, 5, 6, 7, 8, 0xDEADBEEF};
  RawMilliSliceHeader header;
  // Exactly nine words are taken and the return points just past them; the tenth source word is
  // left.
  EXPECT_EQ(header.readData(source), static_cast<const void*>(source + 9));
  const uint32_t* w = static_cast<const uint32_t*>(header.getBuffer());
  for (uint32_t i = 0; i < 9; ++i) EXPECT_EQ(w[i], source[i]) << "word " << i;
  EXPECT_EQ(header.getSliceSize(), 19u);
}

TEST(MilliSliceHeader, CopiesKeepOwnBufferOrView) {
  Words words{0x77770000, 9, 0x4A07, 0, 0, 0, 0, 0, 0};
  RawMilliSliceHeader view(words.data());
  // A copy of a view stays on the caller's words, while a copy of an owning header gets an
  // independent buffer.
  RawMilliSliceHeader viewCopy(view);
  EXPECT_EQ(viewCopy.getBuffer(), static_cast<void*>(words.data()));

  RawMilliSliceHeader own;
  own.setSliceSize(40);
  RawMilliSliceHeader ownCopy(own);
  ownCopy.setSliceSize(50);
  EXPECT_EQ(own.getSliceSize(), 40u);
  EXPECT_EQ(ownCopy.getSliceSize(), 50u);
}

TEST(MilliSliceHeader, PrintLayout) {
  // Word 6 0x4C000064 reads as TimeLength 100 with bits 26, 27 and 30 set (Complete, Mode,
  // CorruptData). Word 7 0x00C00002 reads as FrameSEQ 3, MicrosliceNumber 2. Word 8 0x60320002
  // reads as index number 2, MicroSliceTimeLength_usec 0x32 = 50, MonteCarloFlag and CRC set.
  Words words{0x77770000, 33, 0x17FF4A07, 12, 1000, 5, 0x4C000064, 0x00C00002, 0x60320002};
  RawMilliSliceHeader header(words.data());
  std::string expected =
      "\nMilliSlice Header: Version=0 Marker=0x7777 getDiblockId=7 DCMId=10 DetId=2"
      " DestBuff=1023 Partition=5 TimeStartLow=1000 TimeStartHigh=5 TimeLength=100"
      " isComplete=1 isMode=1 isConnectionInitialization=0 isCloseConnection=0"
      " isCorruptData=1 isMissingData=0 SliceSEQ=12 FrameSEQ=3 SliceSize=33"
      " MicroSliceNumber=2 MilliSliceIndexNumber=2 MicroSliceTimeLength_usec=50"
      " MonteCarloFlag=1 isCRCCalculationUsed=1 isMilliSliceIndexUsed=0"
      "\nMilliSliceHeader RAW 32bit words (converted, if required, to native endian format):"
      " 0x77770000 0x00000021 0x17ff4a07 0x0000000c 0x000003e8 0x00000005 0x4c000064"
      " 0x00c00002 0x60320002"
      "\nMilliSliceHeader RAW bits (converted, if required, to native endian format):";
  for (uint32_t w : words) expected += "\n" + binary(w);
  std::string text;
  header.print(text);
  EXPECT_EQ(text, expected);
  std::ostringstream streamed;
  streamed << header;
  EXPECT_EQ(streamed.str(), expected);
}

TEST(MilliSliceHeader, FreshHeaderPrintStartsWithVersionMarkerAndSize) {
  RawMilliSliceHeader header;
  std::string text;
  header.print(text);
  // rfind at position 0 matches only at the start, so this is a prefix check.
  EXPECT_EQ(text.rfind("\nMilliSlice Header: Version=0 Marker=0x7777 ", 0), 0u) << text;
  EXPECT_NE(text.find(" SliceSize=9 "), std::string::npos);
}
