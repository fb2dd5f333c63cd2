/*
 * Checks how RawMicroBlockHeader lays its fields into one 32-bit word for version 0 or two words
 * for version 1, with bit 25 of the first word telling the two apart. A header either owns its
 * words or views caller memory, and most tests point it at a local vector so the words written can
 * be compared afterwards. Version -1 marks a header that has not learnt its version: its accessors
 * throw until readData or a view constructor reads bit 25.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "RawRecords/RawMicroBlockHeader.h"
#include "RawRecords/RawMilliSliceHeader.h"

using rawrecords::DataFormatException;
using rawrecords::RawMicroBlockHeader;
using rawrecords::version_t;

namespace {

// Opens the protected version accessors for the tests.
class ExposedHeader : public RawMicroBlockHeader {
 public:
  using RawMicroBlockHeader::getV0;
  using RawMicroBlockHeader::getV1;
  using RawMicroBlockHeader::RawMicroBlockHeader;
  using RawMicroBlockHeader::setV1;
  using RawMicroBlockHeader::setVersion;
};

// Copies exactly sizeofdata() words from the current buffer, owned or viewed, so a comparison
// covers one word for version 0 and two for version 1.
std::vector<uint32_t> wordsOf(const RawMicroBlockHeader& header) {
  const uint32_t* w = static_cast<const uint32_t*>(header.getBuffer());
  return std::vector<uint32_t>(w, w + header.sizeofdata());
}

// One row of the field table. The setter and getter are member pointers, so one loop drives every
// field. before is the starting memory and after the memory expected once value is set. readBack
// differs from value where the field is narrower than the value.
struct FieldCase {
  const char* name;
  version_t version;
  bool (RawMicroBlockHeader::*set)(uint32_t);
  uint32_t (RawMicroBlockHeader::*get)() const;
  uint32_t value;
  std::vector<uint32_t> before;
  std::vector<uint32_t> after;
  uint32_t readBack;
};

std::vector<FieldCase> fieldCases() {
  using H = RawMicroBlockHeader;
  // Worked row one: 600 is 0x258, and version 0 keeps 9 bits, so 0x258 & 0x1FF = 0x58 = 88, placed
  // at bit 16 as 0x00580000. Version 1 gives the destination ten bits in word 1, so 600 survives
  // whole. Partition sits in bits 26-31 of word 0, so 0x41 keeps only 1. The full-word rows show
  // each setter clears exactly its own bits.
  return {
      {"v0 destination 600 keeps 9 bits", 0, &H::setDestBuffID, &H::getDestBuffID, 600, {0}, {0x00580000}, 88},
      {"v0 destination leaves version bit and partition",
       0,
       &H::setDestBuffID,
       &H::getDestBuffID,
       600,
       {0xFE000000},
       {0xFE580000},
       88},
      {"v0 destination cleared in a full word",
       0,
       &H::setDestBuffID,
       &H::getDestBuffID,
       0,
       {0xFFFFFFFF},
       {0xFE00FFFF},
       0},
      {"v1 destination 600 in word 1",
       1,
       &H::setDestBuffID,
       &H::getDestBuffID,
       600,
       {0x02000000, 0},
       {0x02000000, 0x02580000},
       600},
      {"v1 destination never touches word 0 bits 16-24",
       1,
       &H::setDestBuffID,
       &H::getDestBuffID,
       0,
       {0x03FF0000, 0xFFFFFFFF},
       {0x03FF0000, 0xFC00FFFF},
       0},
      {"v0 partition cut to 6 bits", 0, &H::setPartition, &H::getPartition, 0x41, {0}, {0x04000000}, 1},
      {"v1 partition in word 0", 1, &H::setPartition, &H::getPartition, 63, {0x02000000, 0}, {0xFE000000, 0}, 63},
      {"v0 partition cleared in a full word", 0, &H::setPartition, &H::getPartition, 0, {0xFFFFFFFF}, {0x03FFFFFF}, 0},
      {"v0 global id keeps high half",
       0,
       &H::setGlobalDCMID,
       &H::getGlobalDCMID,
       0x12345,
       {0xFFFF0000},
       {0xFFFF2345},
       0x2345},
      {"v1 diblock through the DCM view",
       1,
       &H::setDiblockId,
       &H::getDiblockId,
       1,
       {0x02004A07, 0},
       {0x02004A01, 0},
       1},
      {"v0 dcm through the DCM view", 0, &H::setDCMId, &H::getDCMId, 31, {0}, {0x00001F00}, 31},
      {"v0 detector through the DCM view", 0, &H::setDetId, &H::getDetId, 7, {0}, {0x0000E000}, 7},
  };
}

}  // namespace

TEST(MicroBlockHeader, FieldTableBothVersions) {
  for (const FieldCase& c : fieldCases()) {
    SCOPED_TRACE(c.name);
    std::vector<uint32_t> words = c.before;
    RawMicroBlockHeader header(words.data(), c.version);
    EXPECT_TRUE((header.*c.set)(c.value));
    EXPECT_EQ(words, c.after);
    EXPECT_EQ((header.*c.get)(), c.readBack);
  }
}

TEST(MicroBlockHeader, FreshHeadersCarryTheirVersionBits) {
  RawMicroBlockHeader v0(0);
  EXPECT_EQ(v0.getVersion(), 0);
  EXPECT_EQ(v0.sizeofdata(), 1u);
  EXPECT_EQ(wordsOf(v0), std::vector<uint32_t>{0x00000000});
  EXPECT_TRUE(v0.isInternalBuffer());
  // The DCM channel view shares the header's own buffer, so DCM-view setters such as setDiblockId
  // write the header words directly.
  ASSERT_NE(v0.getDCMChan(), nullptr);
  EXPECT_EQ(v0.getDCMChan()->getBuffer(), v0.getBuffer());

  RawMicroBlockHeader v1(1);
  EXPECT_EQ(v1.getVersion(), 1);
  EXPECT_EQ(v1.sizeofdata(), 2u);
  EXPECT_EQ(wordsOf(v1), (std::vector<uint32_t>{0x02000000, 0x00000000}));
}

TEST(MicroBlockHeader, UnknownVersionIsRecognisedByV0BitOnly) {
  struct Case {
    const char* name;
    std::vector<uint32_t> words;
    version_t version;
    uint32_t size;
    version_t reported;
  };
  // Only bit 25 decides. 0x15FF4A07 has it clear, so the view uses one word, and 0x16004A07 has it
  // set, so it uses two. In row three figureOutTheVersionStatic still says 1 although word 1 holds
  // V1=3, while getVersion, which also reads V1, reports 4.
  const Case cases[] = {
      {"bit 25 clear", {0x15FF4A07, 0xFFFFFFFF}, 0, 1, 0},
      {"bit 25 set", {0x16004A07, 0x03FF0000}, 1, 2, 1},
      {"bit 25 set, V1 3 not consulted", {0x02000000, 0x00000003}, 1, 2, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RawMicroBlockHeader::figureOutTheVersionStatic(c.words.data()), c.version);
    std::vector<uint32_t> words = c.words;
    // With version -1 the view works out its version from the words and keeps the caller's vector
    // as its buffer.
    RawMicroBlockHeader view(words.data(), -1);
    EXPECT_EQ(view.sizeofdata(), c.size);
    EXPECT_EQ(view.getVersion(), c.reported);
    EXPECT_EQ(view.getBuffer(), static_cast<void*>(words.data()));
  }
}

TEST(MicroBlockHeader, SetVersionWritesVersionBits) {
  std::vector<uint32_t> words = {0xFFFFFFFF, 0xFFFFFFFF};
  ExposedHeader v1(words.data(), 1);
  // On version 1, setVersion(4) leaves bit 25 set and writes 3 into the low 16 bits of word 1,
  // which then read back as V0 1, V1 3 and version 4.
  EXPECT_TRUE(v1.setVersion(4));
  EXPECT_EQ(words, (std::vector<uint32_t>{0xFFFFFFFF, 0xFFFF0003}));
  EXPECT_EQ(v1.getV0(), 1u);
  EXPECT_EQ(v1.getV1(), 3u);
  EXPECT_EQ(v1.getVersion(), 4);

  uint32_t word = 0xFFFFFFFF;
  ExposedHeader v0(&word, 0);
  // On version 0 only bit 25 is cleared, so 0xFFFFFFFF becomes 0xFDFFFFFF.
  EXPECT_TRUE(v0.setVersion(0));
  EXPECT_EQ(word, 0xFDFFFFFFu);
  EXPECT_EQ(v0.getVersion(), 0);
}

TEST(MicroBlockHeader, V1AccessorsRefusedInVersion0) {
  uint32_t word = 0;
  ExposedHeader v0(&word, 0);
  // V1 lives in a word that version 0 lacks, so getV1 throws, and the refused setV1 below leaves
  // the single word untouched.
  try {
    v0.getV1();
    FAIL() << "getV1 was allowed";
  } catch (const DataFormatException& e) {
    EXPECT_EQ(std::string(e.what()).rfind("\nFunction getV1  is Not allowed for version 0.", 0), 0u) << e.what();
  }
  EXPECT_THROW(v0.setV1(1), DataFormatException);
  EXPECT_EQ(word, 0u);
}

TEST(MicroBlockHeader, VersionAboveOneIsRefused) {
  // The constructor refuses 2 while binding its accessors, and the message carries both the limit
  // and the full setFunctionPointers signature.
  try {
    RawMicroBlockHeader header(2);
    FAIL() << "version 2 was accepted";
  } catch (const DataFormatException& e) {
    const std::string text = e.what();
    EXPECT_NE(text.find("The version is 2. Whereas the maximum version allowed is 1"), std::string::npos) << text;
    EXPECT_NE(text.find("virtual bool rawrecords::RawMicroBlockHeader::setFunctionPointers()"), std::string::npos)
        << text;
  }
}

TEST(MicroBlockHeader, SetAllParametersFromMilliSliceHeader) {
  rawrecords::RawMilliSliceHeader millislice;
  millislice.setPartition(5);
  millislice.setDestBuffID(0x3FF);
  millislice.setGlobalDCMID(0x4A07);
  // The milli-slice header holds partition 5, the 10-bit destination 0x3FF and DCM id 0x4A07
  // together in its third word.
  ASSERT_EQ(static_cast<const uint32_t*>(millislice.getBuffer())[2], 0x17FF4A07u);

  RawMicroBlockHeader v0(0);
  // Version 0 cuts the destination to 9 bits and leaves bit 25 clear, so 0x17FF4A07 becomes
  // 0x15FF4A07.
  EXPECT_TRUE(v0.setAllParameters(millislice.getBuffer()));
  EXPECT_EQ(wordsOf(v0), std::vector<uint32_t>{0x15FF4A07});

  std::vector<uint32_t> words = {0xFFFFFFFF, 0xFFFFFFFF};
  RawMicroBlockHeader v1(words.data(), 1);
  v1.init();
  words = {0x02000000, 0};  // what init leaves on a fresh header
  EXPECT_TRUE(v1.setAllParameters(millislice.getBuffer()));
  // Version 1 keeps partition and DCM id in word 0 beside bit 25, giving 0x16004A07. The full
  // destination 0x3FF goes to bits 16-25 of word 1.
  EXPECT_EQ(words, (std::vector<uint32_t>{0x16004A07, 0x03FF0000}));

  RawMicroBlockHeader fresh1(1);
  fresh1.setAllParameters(millislice.getBuffer());
  EXPECT_EQ(wordsOf(fresh1), (std::vector<uint32_t>{0x16004A07, 0x03FF0000}));
}

TEST(MicroBlockHeader, SetAllParametersLeavesVersionBits) {
  rawrecords::RawMilliSliceHeader millislice;
  std::vector<uint32_t> words = {0, 0};  // version bits not yet written
  RawMicroBlockHeader v1(words.data(), 1);
  // setAllParameters copies fields only. With the memory still zero, bit 25 stays clear although
  // the header was built as version 1.
  v1.setAllParameters(millislice.getBuffer());
  EXPECT_EQ(words[0] & 0x02000000, 0u);
}

TEST(MicroBlockHeader, ReadDataLearnsVersionAndCopies) {
  struct Case {
    const char* name;
    std::vector<uint32_t> source;
    uint32_t copied;
  };
  const Case cases[] = {
      {"version 0 takes one word", {0x15FF4A07, 0xDEADBEEF, 0xDEADBEEF}, 1},
      {"version 1 takes two words", {0x16004A07, 0x03FF0000, 0xDEADBEEF}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A header of unknown version starts with one word. readData reads bit 25 of the source,
    // copies one or two words into its own storage and returns the address just past them, leaving
    // the trailing words unread.
    RawMicroBlockHeader header(-1);
    EXPECT_EQ(header.sizeofdata(), 1u);
    EXPECT_EQ(header.readData(c.source.data()), static_cast<const void*>(c.source.data() + c.copied));
    EXPECT_TRUE(header.isInternalBuffer());
    EXPECT_EQ(wordsOf(header), std::vector<uint32_t>(c.source.begin(), c.source.begin() + c.copied));
    EXPECT_EQ(header.getGlobalDCMID(), 0x4A07u);
    EXPECT_EQ(header.getPartition(), 5u);
  }
}

TEST(MicroBlockHeader, CopyAndAssignmentRebuildTheDCMView) {
  RawMicroBlockHeader source(1);
  source.setGlobalDCMID(0x4A07);

  // A copy gets its own buffer and its own DCM view over it, so changing the copy's diblock to 1
  // leaves the source at 7.
  RawMicroBlockHeader copied(source);
  EXPECT_NE(copied.getBuffer(), source.getBuffer());
  EXPECT_NE(copied.getDCMChan(), source.getDCMChan());
  EXPECT_EQ(copied.getDCMChan()->getBuffer(), copied.getBuffer());
  copied.setDiblockId(1);
  EXPECT_EQ(source.getDiblockId(), 7u);

  RawMicroBlockHeader target(0);
  {
    auto temporary = std::make_unique<RawMicroBlockHeader>(1);
    temporary->setGlobalDCMID(0x4A07);
    temporary->setDestBuffID(600);
    // Assignment takes over version, size and words, so target stays valid after temporary is
    // destroyed at the closing brace.
    target = *temporary;
  }
  EXPECT_EQ(target.getVersion(), 1);
  EXPECT_EQ(target.sizeofdata(), 2u);
  EXPECT_EQ(target.getDCMChan()->getBuffer(), target.getBuffer());
  EXPECT_EQ(wordsOf(target), (std::vector<uint32_t>{0x02004A07, 0x02580000}));

  uint32_t word = 0x15FF4A07;
  RawMicroBlockHeader view(&word, 0);
  // Assigning a view makes target view the same word, with its DCM view following. Bits 16-24 of
  // 0x15FF4A07 then read 0x1FF = 511.
  target = view;
  EXPECT_EQ(target.getBuffer(), static_cast<void*>(&word));
  EXPECT_EQ(target.getDCMChan()->getBuffer(), static_cast<void*>(&word));
  EXPECT_EQ(target.getDestBuffID(), 511u);
}

TEST(MicroBlockHeader, PrintLayoutVersion0) {
  uint32_t word = 0x15FF4A07;
  RawMicroBlockHeader header(&word, 0);
  std::string text;
  // Version 0 puts size and version in the first line, followed by a hex dump with an ASCII column
  // and one row of bits per word.
  header.print(text);
  EXPECT_EQ(text,
            "\nMicroBlock Header(size=1, version=0): getDiblockId=7 DCMId=10 DetId=2 DestBuff=511"
            " Partition=5 V0=0 Version=0\n"
            "[Offset=00000000 bytes] \t0x15ff4a07\t(ASCII=.J..)\n"
            "\nMicroBlockHeader RAW 32bit words (converted, if required, to native endian format):"
            " 0x15ff4a07"
            "\nMicroBlockHeader RAW bits (converted, if required, to native endian format):"
            "\n00010101 11111111 01001010 00000111 \n");
  std::ostringstream streamed;
  streamed << header;
  EXPECT_EQ(streamed.str(), text);
}

TEST(MicroBlockHeader, PrintLayoutVersion1) {
  std::vector<uint32_t> words = {0x16004A07, 0x03FF0000};
  RawMicroBlockHeader header(words.data(), 1);
  std::string text;
  header.print(text);
  // Version 1 prints no size or version in its first line, prints V1 after V0, and adds a bit row
  // for each of its two words.
  EXPECT_EQ(text,
            "\nMicroBlock Header: getDiblockId=7 DCMId=10 DetId=2 DestBuff=1023"
            " Partition=5 V0=1 V1=0 Version=1\n"
            "[Offset=00000000 bytes] \t0x16004a07\t0x03ff0000\t(ASCII=.J......)\n"
            "\nMicroBlockHeader RAW 32bit words (converted, if required, to native endian format):"
            " 0x16004a07 0x03ff0000"
            "\nMicroBlockHeader RAW bits (converted, if required, to native endian format):"
            "\n00010110 00000000 01001010 00000111 \n"
            "\n00000011 11111111 00000000 00000000 \n");
}

TEST(MicroBlockHeader, ReadDataAfterLeavingAViewFillsTheOwnBuffer) {
  std::vector<uint32_t> viewed = {0x02000000, 0};
  RawMicroBlockHeader header(viewed.data(), 1);
  header.resetBufferSource();  // the own buffer of a view is still empty
  const std::vector<uint32_t> source = {0x16004A07, 0x03FF0000};
  // readData fills the own buffer with both source words and rebinds the DCM view to it. The
  // vector it viewed before keeps its words.
  EXPECT_EQ(header.readData(source.data()), static_cast<const void*>(source.data() + 2));
  EXPECT_TRUE(header.isInternalBuffer());
  EXPECT_EQ(wordsOf(header), source);
  EXPECT_EQ(header.getDCMChan()->getBuffer(), header.getBuffer());
  EXPECT_EQ(header.getGlobalDCMID(), 0x4A07u);
  EXPECT_EQ(viewed, (std::vector<uint32_t>{0x02000000, 0}));
}

TEST(MicroBlockHeaderUnknownVersion, SecondWordSlotsRefuseToo) {
  // Built with version -1, this subclass exposes getV1 and setV1, and both throw while no version
  // is known.
  struct SecondWord : rawrecords::RawMicroBlockHeader {
    SecondWord() : rawrecords::RawMicroBlockHeader(-1) {}
    using rawrecords::RawMicroBlockHeader::getV1;
    using rawrecords::RawMicroBlockHeader::setV1;
  } header;
  EXPECT_THROW(header.getV1(), rawrecords::DataFormatException);
  EXPECT_THROW(header.setV1(1), rawrecords::DataFormatException);
}

TEST(MicroBlockHeaderUnknownVersion, RefusesUntilItLearns) {
  rawrecords::RawMicroBlockHeader header(-1);
  // Every field accessor throws until a version is known. readData of a word with bit 25 set then
  // binds version 1, and the destination 0x3FF in word 1 becomes readable.
  EXPECT_THROW(header.getDestBuffID(), rawrecords::DataFormatException);
  EXPECT_THROW(header.setPartition(1), rawrecords::DataFormatException);
  EXPECT_THROW(header.getDCMId(), rawrecords::DataFormatException);
  const uint32_t stored[2] = {0x02000000, 0x03FF0000};
  header.readData(stored);
  EXPECT_EQ(header.getVersion(), 1);
  EXPECT_EQ(header.getDestBuffID(), 0x3FFu);
}
