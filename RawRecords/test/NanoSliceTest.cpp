/*
 * Checks the nanoslice record: a header word, a timestamp word and a body whose layout depends on
 * the bound version. Versions 0 and 1 use three words, and versions 2 to 4 carry 8, 4 or 14 16-bit
 * samples packed two to a word. Records are made from a version, from NanoSlice parameters, or as
 * views over caller memory; with the unknown version they learn the version from the header word
 * and refuse versions above 4. The header is a RawNanoSliceHeader view onto the record's first
 * word and is absent for the unknown version. Tests cover per-version refusals, repointing, copy
 * and assignment, and print output.
 */
#include <gtest/gtest.h>

#include "ExceptionText.h"

#include <bitset>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RawRecords/RawNanoSlice.h"

using rawrecords::DataFormatException;
using rawrecords::NanoSlice;
using rawrecords::RawNanoSlice;
using rawrecords::RawNanoSliceHeader;
using rawrecords::version_t;

namespace {

// With this version a record learns its version from the first word it views or reads; refusals
// name it version -1.
const version_t kUnknown = rawrecords::rawrawrecord::RAWRECORD_UNKNOWN_VERSION;

// Copies sizeofdata words from the record's buffer, so comparisons cover the whole record and
// nothing past it.
std::vector<uint32_t> wordsOf(const RawNanoSlice& nano) {
  const uint32_t* w = static_cast<const uint32_t*>(nano.getBuffer());
  return std::vector<uint32_t>(w, w + nano.sizeofdata());
}

// The version a header view is bound to: its init writes it into the word.
uint32_t boundVersionOf(RawNanoSliceHeader& header) {
  // The Version field is saved, init overwrites it with the bound version, and only that field is
  // written back, so the word shows its previous Version bits again.
  const uint32_t field = header.getVersion();
  header.init();
  const uint32_t bound = header.getVersion();
  header.setVersion(field);
  return bound;
}

// DataPresent sets bit 1, so with Pad3 added on construction a version-0 header reads 0x20000002.
NanoSlice parameters(uint32_t version) {
  NanoSlice p = {};
  p.Header.Version = version;
  p.Header.DataPresent = true;
  return p;
}

// One word as the binary dump prints it, line end included.
std::string binary(uint32_t word) {
  // bitset gives the most significant bit first; the 32 characters are cut into four bytes, each
  // followed by a space.
  const std::string bits = std::bitset<32>(word).to_string();
  return bits.substr(0, 8) + " " + bits.substr(8, 8) + " " + bits.substr(16, 8) + " " + bits.substr(24, 8) + " \n";
}

// Matches the record's binary dump: each word line gets an extra newline, and every line after the
// first is indented by four spaces.
std::string binaryWords(const std::vector<uint32_t>& words) {
  std::string text = "\nRAW(binary):";
  for (std::size_t i = 0; i < words.size(); ++i) text += (i > 0 ? "    " : "") + binary(words[i]) + "\n";
  return text;
}

}  // namespace

// Sizes follow the version: 3 words for versions 0 and 1, otherwise 2 + samples / 2, e.g. 2 + 8 /
// 2 = 6 for version 2. Only version 0 starts with a non-zero body, 0xCAFE in the low half of word
// 2. The header view starts at the record's own buffer and is bound to the record's version.
TEST(NanoSlice, FreshWordsAndSizePerVersion) {
  struct Case {
    version_t version;
    std::vector<uint32_t> words;
  };
  const Case cases[] = {
      {0, {0x20000000, 0, 0x0000CAFE}},          {1, {0x20200000, 0, 0}},
      {2, {0x20400000, 0, 0, 0, 0, 0}},          {3, {0x20600000, 0, 0, 0}},
      {4, {0x20800000, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    RawNanoSlice nano(c.version);
    EXPECT_TRUE(nano.isInternalBuffer());
    EXPECT_EQ(wordsOf(nano), c.words);
    ASSERT_NE(nano.getHeader(), nullptr);
    EXPECT_EQ(nano.getHeader()->getBuffer(), nano.getBuffer());
    EXPECT_EQ(boundVersionOf(*nano.getHeader()), static_cast<uint32_t>(c.version));
  }
}

// Sample count, pretrigger count and encoding come from the bound version alone, since no words
// are written; version 1 and the unknown version report no samples and no encoding.
TEST(NanoSlice, VersionConventionFollowsTheObjectsVersion) {
  struct Case {
    version_t version;
    uint32_t samples;
    uint32_t pretriggered;
    rawrecords::Encode_Type encode;
  };
  const Case cases[] = {
      {0, 1, 0, rawrecords::DCSENCODE_12_in_16},  {1, 0, 0, rawrecords::ENCODE_UNKNOWN},
      {2, 8, 3, rawrecords::RAWENCODE_12_in_16},  {3, 4, 3, rawrecords::RAWENCODE_12_in_16},
      {4, 14, 0, rawrecords::RAWENCODE_12_in_16}, {kUnknown, 0, 0, rawrecords::ENCODE_UNKNOWN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    const RawNanoSlice nano(c.version);
    EXPECT_EQ(nano.getNSamples(), c.samples);
    EXPECT_EQ(nano.getNPretriggeredSamples(), c.pretriggered);
    EXPECT_EQ(nano.getEncodeType(), c.encode);
  }
}

// Construction from a version and from parameters both refuse versions above 4; the expected text
// prints each value as converted to version_t.
TEST(NanoSlice, BindingRefusesVersionsAboveFour) {
  expectThrowsWith([] { RawNanoSlice n(5); }, "The version is 5. Whereas the maximum version allowed is 4");
  for (uint32_t version : {5u, 7u, 31u, 0x80000000u, 0xFFFFFFFEu, 0xFFFFFFFFu}) {
    SCOPED_TRACE(version);
    expectThrowsWith([&] { RawNanoSlice n(parameters(version)); }, "The version is " +
                                                                       std::to_string(static_cast<version_t>(version)) +
                                                                       ". Whereas the maximum version allowed is 4");
  }
}

// Version 1 has no Reserved field, and versions 2 to 4 have neither Reserved nor Value1. Each
// refusal throws with the function name and version and leaves every word as it was, checked
// against a copy taken before the call.
TEST(NanoSlice, RefusedOperationsThrowAndWriteNothing) {
  struct Case {
    version_t version;
    const char* operation;
    std::function<void(RawNanoSlice&)> call;
  };
  const auto getReserved = [](RawNanoSlice& n) { n.getReserved(); };
  const auto checkCafe = [](RawNanoSlice& n) { n.checkReservedForCafe(); };
  const auto getValue1 = [](RawNanoSlice& n) { n.getValue1(); };
  const auto setValue1 = [](RawNanoSlice& n) { n.setValue1(0xFFFF); };
  std::vector<Case> cases = {{1, "getReserved", getReserved}, {1, "checkReservedForCafe", checkCafe}};
  for (version_t v = 2; v <= 4; ++v) {
    cases.push_back({v, "getReserved", getReserved});
    cases.push_back({v, "checkReservedForCafe", checkCafe});
    cases.push_back({v, "getValue1", getValue1});
    cases.push_back({v, "setValue1", setValue1});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.version) + " " + c.operation);
    RawNanoSlice nano(c.version);
    const std::vector<uint32_t> before = wordsOf(nano);
    expectThrowsWith([&] { c.call(nano); }, std::string("\nFunction ") + c.operation + "  is Not allowed for version " +
                                                std::to_string(c.version) + ".");
    EXPECT_EQ(wordsOf(nano), before);
  }
}

// Pulse height is cut to 12 bits and stored in bits 16-27 of word 2 beside the 0xCAFE marker, so
// 0x1234 becomes 0x234 and the word becomes 0x0234CAFE.
TEST(NanoSlice, Version0PulseHeightBesideCafe) {
  RawNanoSlice nano(0);
  EXPECT_TRUE(nano.checkReservedForCafe());
  EXPECT_EQ(nano.getReserved(), 0xCAFEu);
  EXPECT_TRUE(nano.setPulseHeight(0x1234));
  EXPECT_EQ(wordsOf(nano)[2], 0x0234CAFEu);
  EXPECT_EQ(nano.getPulseHeight(), 0x234u);
  EXPECT_EQ(nano.getValue1(), 0x234u);
  // getValue ignores its index here, even 99, and it and Value1 read and write the pulse height
  // field, so the later setValue1 wins.
  EXPECT_EQ(nano.getValue(0), 0x234u);
  EXPECT_EQ(nano.getValue(99), 0x234u);
  nano.setValue(7, 0x055);
  nano.setValue1(0x066);
  EXPECT_EQ(wordsOf(nano)[2], 0x0066CAFEu);
  nano.setTimeStamp(0xDEADBEEF);
  EXPECT_EQ(wordsOf(nano)[1], 0xDEADBEEFu);
  EXPECT_EQ(nano.getTimeStamp(), 0xDEADBEEFu);
}

// Version 1 keeps Value1 as 16 bits in the upper half of word 2, so 0x12345 is stored as 0x2345;
// pulse height and getValue with any index use the same field, and the low half stays 0.
TEST(NanoSlice, Version1PulseHeightIsValue1) {
  RawNanoSlice nano(1);
  EXPECT_TRUE(nano.setValue1(0x12345));
  EXPECT_EQ(wordsOf(nano)[2], 0x23450000u);
  EXPECT_EQ(nano.getPulseHeight(), 0x2345u);
  EXPECT_EQ(nano.getValue(3), 0x2345u);
  nano.setValue(9, 0xBEEF);
  EXPECT_EQ(wordsOf(nano)[2], 0xBEEF0000u);
  nano.setPulseHeight(0x1FFFF);
  EXPECT_EQ(nano.getValue1(), 0xFFFFu);
}

// Sample i sits in word 2 + i / 2, in the high half for even i and the low half for odd i, cut to
// 16 bits; pulse height is sample 0. In version 4, samples 12 and 13 share word 2 + 6 = 8.
TEST(NanoSlice, SamplesTwoToAWordEvenOnesHigh) {
  RawNanoSlice nano(2);
  EXPECT_TRUE(nano.setValue(0, 0xAAAA));
  EXPECT_TRUE(nano.setValue(1, 0x5555));
  EXPECT_EQ(wordsOf(nano)[2], 0xAAAA5555u);
  EXPECT_EQ(nano.getPulseHeight(), 0xAAAAu);
  EXPECT_TRUE(nano.setValue(2, 0x1FFFF));
  EXPECT_EQ(wordsOf(nano)[3], 0xFFFF0000u);
  EXPECT_TRUE(nano.setPulseHeight(0x1234));
  EXPECT_EQ(nano.getValue(0), 0x1234u);

  RawNanoSlice longest(4);
  EXPECT_TRUE(longest.setValue(13, 0xABCD));
  EXPECT_TRUE(longest.setValue(12, 0x1111));
  EXPECT_EQ(wordsOf(longest)[8], 0x1111ABCDu);
  EXPECT_EQ(longest.getValue(13), 0xABCDu);
}

// A sample index at or past the version's sample count touches nothing.
TEST(NanoSlice, SampleIndexBeyondTheNanoSliceIsRefused) {
  // Guard words before and after the record would catch any write outside it.
  const uint32_t kGuard = 0x5A5A5A5A;
  struct Case {
    version_t version;
    uint32_t samples;
  };
  const Case cases[] = {{2, 8}, {3, 4}, {4, 14}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    // The size is the words the version needs, e.g. 2 + 14 / 2 = 9 for version 4; the header word
    // at buffer[1] carries Pad3 and the version at bit 21.
    const uint32_t size = 2 + c.samples / 2;
    std::vector<uint32_t> buffer(size + 2, kGuard);
    buffer[1] = 0x20000000 | (static_cast<uint32_t>(c.version) << 21);
    RawNanoSlice nano(&buffer[1], kUnknown);
    ASSERT_EQ(nano.sizeofdata(), size);
    EXPECT_TRUE(nano.setValue(c.samples - 1, 0x1234));
    EXPECT_EQ(nano.getValue(c.samples - 1), 0x1234u);
    const std::vector<uint32_t> before = buffer;
    // Every index from the sample count up to 0xFFFFFFFF makes setValue return false and getValue
    // return 0, and afterwards the whole buffer, guards included, is compared.
    for (uint32_t index : {c.samples, c.samples + 1, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
      EXPECT_FALSE(nano.setValue(index, 0xFFFF)) << index;
      EXPECT_EQ(nano.getValue(index), 0u) << index;
    }
    EXPECT_EQ(buffer, before);
    EXPECT_EQ(buffer.front(), kGuard);
    EXPECT_EQ(buffer.back(), kGuard);
  }
}

// The view over 0x20600000 binds to version 3 and takes its four-word size and timestamp word 1
// from it.
TEST(NanoSlice, ViewsLearnTheirVersionFromTheHeaderWord) {
  uint32_t version3[4] = {0x20600000, 1, 2, 3};
  RawNanoSlice learnt(version3, kUnknown);
  EXPECT_EQ(learnt.getBuffer(), static_cast<void*>(version3));
  EXPECT_EQ(learnt.sizeofdata(), 4u);
  EXPECT_EQ(learnt.getTimeStamp(), 1u);
  EXPECT_EQ(boundVersionOf(*learnt.getHeader()), 3u);

  uint32_t version5[12] = {0x20A00000};
  expectThrowsWith([&] { RawNanoSlice n(version5, kUnknown); },
                   "The version is 5. Whereas the maximum version allowed is 4");

  // A record of unknown version also learns from setBufferSource, here version 2 with six words;
  // sample 1 is the low half of word 2, so 2.
  RawNanoSlice repointed(kUnknown);
  uint32_t version2[6] = {0x20400000, 9, 0x00010002};
  EXPECT_TRUE(repointed.setBufferSource(version2));
  EXPECT_EQ(repointed.sizeofdata(), 6u);
  EXPECT_EQ(repointed.getValue(1), 2u);

  // readData copies the learnt version's three words into the own buffer and returns the pointer
  // past them; Value1 is the upper half, 0x0042.
  RawNanoSlice read(kUnknown);
  const uint32_t source[3] = {0x20200000, 5, 0x00420000};
  EXPECT_EQ(read.readData(source), static_cast<const void*>(source + 3));
  EXPECT_TRUE(read.isInternalBuffer());
  EXPECT_EQ(wordsOf(read), std::vector<uint32_t>(source, source + 3));
  EXPECT_EQ(read.getValue1(), 0x42u);
}

// Once bound to 2, repointing at a version-4 buffer keeps the six-word size and the same header
// object, which now views the new buffer; its Version field reads 4 while its bound version stays
// 2.
TEST(NanoSlice, RepointingKeepsTheBoundVersionAndHeaderView) {
  uint32_t version2[6] = {0x20400000};
  uint32_t version4[9] = {0x20800000, 77};
  RawNanoSlice nano(version2, 2);
  const RawNanoSliceHeader* header = nano.getHeader();
  EXPECT_TRUE(nano.setBufferSource(version4));
  EXPECT_EQ(nano.sizeofdata(), 6u);
  EXPECT_EQ(nano.getTimeStamp(), 77u);
  EXPECT_EQ(nano.getHeader(), header);
  EXPECT_EQ(nano.getHeader()->getBuffer(), static_cast<void*>(version4));
  EXPECT_EQ(nano.getHeader()->getVersion(), 4u);
  EXPECT_EQ(boundVersionOf(*nano.getHeader()), 2u);
}

// The unknown version owns one zero word and no header. Every accessor and parameter call throws
// naming version -1 without changing that word, and a copy keeps this state with a buffer of its
// own.
TEST(NanoSlice, UnknownVersionHasOnePlaceholderWordAndRefusesTheRest) {
  RawNanoSlice nano(kUnknown);
  EXPECT_EQ(nano.sizeofdata(), 1u);
  EXPECT_EQ(nano.getHeader(), nullptr);
  EXPECT_EQ(wordsOf(nano), std::vector<uint32_t>{0});
  std::string text;
  nano.print(text);
  EXPECT_EQ(text, "RawRecord is of unknown version\n");

  const NanoSlice p = parameters(0);
  const std::pair<const char*, std::function<void()>> operations[] = {
      {"init", [&] { nano.init(); }},
      {"getTimeStamp", [&] { nano.getTimeStamp(); }},
      {"setTimeStamp", [&] { nano.setTimeStamp(1); }},
      {"getPulseHeight", [&] { nano.getPulseHeight(); }},
      {"setPulseHeight", [&] { nano.setPulseHeight(1); }},
      {"getReserved", [&] { nano.getReserved(); }},
      {"checkReservedForCafe", [&] { nano.checkReservedForCafe(); }},
      {"getValue1", [&] { nano.getValue1(); }},
      {"setValue1", [&] { nano.setValue1(1); }},
      {"getValue", [&] { nano.getValue(0); }},
      {"setValue", [&] { nano.setValue(0, 1); }},
      {"initWithData", [&] { nano.initWithData(p); }},
      {"setParameters", [&] { nano.setParameters(p); }},
  };
  for (const auto& op : operations) {
    SCOPED_TRACE(op.first);
    expectThrowsWith(op.second, std::string("\nFunction ") + op.first + "  is Not allowed for version -1.");
  }
  EXPECT_EQ(wordsOf(nano), std::vector<uint32_t>{0});

  RawNanoSlice copy(nano);
  EXPECT_EQ(copy.sizeofdata(), 1u);
  EXPECT_EQ(copy.getHeader(), nullptr);
  EXPECT_TRUE(copy.isInternalBuffer());
}

// A refused version is not learnt: the nanoslice stays of unknown version and
// can still learn from a nanoslice of a version that binds.
TEST(NanoSlice, RefusedVersionLeavesTheVersionUnknown) {
  struct Case {
    const char* name;
    std::function<void(RawNanoSlice&, const uint32_t*)> learn;
  };
  const Case cases[] = {
      {"setBufferSource", [](RawNanoSlice& n, const uint32_t* w) { n.setBufferSource(w); }},
      {"readData", [](RawNanoSlice& n, const uint32_t* w) { n.readData(w); }},
  };
  uint32_t version5[12] = {0x20A00000};
  uint32_t version3[4] = {0x20600000, 6};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh record per case; after the throw, the sample count, encoding, size and absent header
    // show that nothing of version 5 was kept.
    RawNanoSlice nano(kUnknown);
    expectThrowsWith([&] { c.learn(nano, version5); }, "The version is 5.");
    EXPECT_EQ(nano.getNSamples(), 0u);
    EXPECT_EQ(nano.getEncodeType(), rawrecords::ENCODE_UNKNOWN);
    EXPECT_EQ(nano.sizeofdata(), 1u);
    EXPECT_EQ(nano.getHeader(), nullptr);
    expectThrowsWith([&] { nano.getTimeStamp(); }, "is Not allowed for version -1.");

    // Learning version 3 afterwards gives four words, and timestamp 6 is read from word 1.
    c.learn(nano, version3);
    EXPECT_EQ(nano.sizeofdata(), 4u);
    EXPECT_EQ(nano.getNSamples(), 4u);
    EXPECT_EQ(nano.getTimeStamp(), 6u);
  }
}

// Learning from the own placeholder word grows the own buffer to the version's size.
TEST(NanoSlice, UnknownVersionRepointedAtItsOwnWordGrowsItsBuffer) {
  RawNanoSlice nano(kUnknown);
  // The zero placeholder word reads as version 0, so the own buffer grows to three words and the
  // header view follows it; the added words are zero, so no 0xCAFE marker appears.
  EXPECT_TRUE(nano.resetBufferSource());
  ASSERT_EQ(nano.sizeofdata(), 3u);
  EXPECT_TRUE(nano.isInternalBuffer());
  EXPECT_TRUE(nano.setPulseHeight(0xABC));
  EXPECT_EQ(wordsOf(nano), (std::vector<uint32_t>{0, 0, 0x0ABC0000}));
  EXPECT_EQ(nano.getHeader()->getBuffer(), nano.getBuffer());
}

// A copy of a view points at the same words but builds its own header object over them, so
// destroying the copy leaves the source's header working. A write of sample 3, the low half of
// word 3, through the copy is seen by the source.
TEST(NanoSlice, CopyOfAViewSharesTheMemoryWithAHeaderViewOfItsOwn) {
  uint32_t words[4] = {0x20600000, 3, 0x00010002, 0x00030004};
  RawNanoSlice source(words, kUnknown);
  {
    RawNanoSlice copy(source);
    EXPECT_EQ(copy.getBuffer(), static_cast<void*>(words));
    EXPECT_EQ(copy.sizeofdata(), 4u);
    ASSERT_NE(copy.getHeader(), nullptr);
    EXPECT_NE(copy.getHeader(), source.getHeader());
    EXPECT_EQ(copy.getHeader()->getBuffer(), static_cast<void*>(words));
    copy.setValue(3, 9);
  }
  EXPECT_EQ(source.getValue(3), 9u);
  EXPECT_EQ(source.getHeader()->getBuffer(), static_cast<void*>(words));
  EXPECT_EQ(source.getHeader()->getVersion(), 3u);
}

// Copying an owning record allocates a new buffer with equal words and a header over that new
// buffer, so later writes to the copy don't reach the source.
TEST(NanoSlice, CopyOfAnOwnBufferHasItsOwnEqualWords) {
  RawNanoSlice source(0);
  source.setTimeStamp(42);
  RawNanoSlice copy(source);
  EXPECT_TRUE(copy.isInternalBuffer());
  EXPECT_NE(copy.getBuffer(), source.getBuffer());
  EXPECT_EQ(wordsOf(copy), wordsOf(source));
  EXPECT_EQ(copy.getHeader()->getBuffer(), copy.getBuffer());
  copy.setTimeStamp(43);
  EXPECT_EQ(source.getTimeStamp(), 42u);
}

// Assignment gives what copy construction gives; both objects are destroyed afterwards.
TEST(NanoSlice, AssignmentMatchesCopyConstruction) {
  uint32_t words[6] = {0x20400000, 8};
  auto view = std::make_unique<RawNanoSlice>(words, 2);
  auto own = std::make_unique<RawNanoSlice>(0);
  own->setTimeStamp(5);

  // Assigning a version-0 owner to a version-1 record rebinds it to 0: it gets its own copy of the
  // words and its own header, and version-0 operations such as checkReservedForCafe become
  // allowed.
  RawNanoSlice target(1);
  target = *own;
  EXPECT_TRUE(target.isInternalBuffer());
  EXPECT_NE(target.getBuffer(), own->getBuffer());
  EXPECT_EQ(wordsOf(target), wordsOf(*own));
  EXPECT_TRUE(target.checkReservedForCafe());
  EXPECT_NE(target.getHeader(), own->getHeader());
  EXPECT_EQ(target.getHeader()->getBuffer(), target.getBuffer());
  EXPECT_EQ(boundVersionOf(*target.getHeader()), 0u);

  // Assigning a view then makes the target view words, with version 2's size, bound version and
  // refusal of getValue1.
  target = *view;
  EXPECT_EQ(target.getBuffer(), static_cast<void*>(words));
  EXPECT_EQ(target.sizeofdata(), 6u);
  EXPECT_EQ(target.getTimeStamp(), 8u);
  EXPECT_EQ(boundVersionOf(*target.getHeader()), 2u);
  expectThrowsWith([&] { target.getValue1(); }, "getValue1  is Not allowed for version 2.");

  // Self-assignment leaves the target viewing words.
  target = target;
  EXPECT_EQ(target.getBuffer(), static_cast<void*>(words));

  // The target reads from words, which outlives both sources, so it keeps working after they are
  // destroyed.
  own.reset();
  view.reset();
  EXPECT_EQ(target.getTimeStamp(), 8u);
}

// Each version writes the header with Pad3, DataPresent and the version, then TimeStamp 7 in word
// 1. Version 0 puts PulseHeight 0xABC beside 0xCAFE and ignores Reserved 0x1111, version 1 puts
// Value1 0x1234 in the upper half, versions 2 and 4 write no samples, and Value2 appears nowhere.
TEST(NanoSlice, ConstructionFromParametersPerVersion) {
  struct Case {
    const char* name;
    uint32_t version;
    std::vector<uint32_t> words;
  };
  const Case cases[] = {
      {"version 0 writes pulse height and cafe", 0, {0x20000002, 7, 0x0ABCCAFE}},
      {"version 1 writes Value1", 1, {0x20200002, 7, 0x12340000}},
      {"version 2 leaves the samples 0", 2, {0x20400002, 7, 0, 0, 0, 0}},
      {"version 4 leaves the samples 0", 4, {0x20800002, 7, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NanoSlice p = parameters(c.version);
    p.TimeStamp = 7;
    p.PulseHeight = 0xABC;
    p.Reserved = 0x1111;
    p.Value1 = 0x1234;
    p.Value2 = 0x5678;
    RawNanoSlice nano(p);
    EXPECT_EQ(wordsOf(nano), c.words);
  }
}

// The new first word 0x20440000 is Pad3 kept at 0x20000000, version 2 at 0x400000 and PixelAddress
// 4 at 0x40000; DataPresent, false in these parameters, is cleared.
TEST(NanoSlice, SetParametersKeepsPad3AndReserved) {
  RawNanoSlice nano(parameters(2));
  NanoSlice other = {};
  other.Header.Version = 2;
  other.Header.PixelAddress = 4;
  other.TimeStamp = 11;
  EXPECT_TRUE(nano.setParameters(other));
  EXPECT_EQ(wordsOf(nano)[0], 0x20440000u);
  EXPECT_EQ(nano.getHeader()->getPad3(), 1u);
  EXPECT_EQ(nano.getTimeStamp(), 11u);

  // For version 0, setParameters leaves 0xCAFE in word 2 and writes pulse height 0x123 above it.
  RawNanoSlice v0(0);
  NanoSlice p0 = parameters(0);
  p0.PulseHeight = 0x123;
  v0.setParameters(p0);
  EXPECT_EQ(wordsOf(v0), (std::vector<uint32_t>{0x20000002, 0, 0x0123CAFE}));
}

// The header's Version field is written as given; the layout stays the object's.
TEST(NanoSlice, SetParametersWritesAForeignVersionIntoTheHeaderOnly) {
  RawNanoSlice nano(2);
  nano.setParameters(parameters(4));
  EXPECT_EQ(nano.getHeader()->getVersion(), 4u);
  EXPECT_EQ(nano.sizeofdata(), 6u);
  EXPECT_EQ(nano.getNSamples(), 8u);
}

// Version 0 prints the header, then a body line with decimal values (0x123 as 291, 0xCAFE as
// 51966) and the word count, then the whole record in lowercase hex and in binary.
TEST(NanoSlice, PrintLayoutOfVersion0) {
  RawNanoSlice nano(0);
  nano.setTimeStamp(5);
  nano.setPulseHeight(0x123);
  std::string text;
  nano.print(text);
  EXPECT_EQ(text,
            "NanoSlice Header: LS=0 DP=0 DM=0 FEBID=0 FEBSTAT=0 PIXEL=0 VERSION=0 SEQ=0\n"
            "[Offset=00000000 bytes] \t0x20000000\t(ASCII=... )\n"
            "RAW(binary):" +
                binary(0x20000000) +
                "\n"
                " NanoSlice Body: TimeStamp=5 PulseHeight=291 Reserved=51966 Data size = 3\n"
                "\nRAW(hex):0x20000000 0x00000005 0x0123cafe " +
                binaryWords({0x20000000, 5, 0x0123CAFE}));
}

// Version 1 prints only the timestamp in its body and writes its size line in other words; Value1
// appears only in the raw dumps.
TEST(NanoSlice, PrintLayoutOfVersion1) {
  RawNanoSlice nano(1);
  nano.setTimeStamp(9);
  nano.setValue1(0x12);
  std::string text;
  nano.print(text);
  EXPECT_EQ(text,
            "NanoSlice Header: LS=0 DP=0 DM=0 FEBID=0 FEBSTAT=0 PIXEL=0 VERSION=1 SEQ=0\n"
            "[Offset=00000000 bytes] \t0x20200000\t(ASCII=..  )\n"
            "RAW(binary):" +
                binary(0x20200000) +
                "\n"
                " NanoSlice Body: TimeStamp=9\nsize of data = 3\n"
                "\nRAW(hex):0x20200000 0x00000009 0x00120000 " +
                binaryWords({0x20200000, 9, 0x00120000}));
}

// Sample versions print the size and raw hex first, then the header, the timestamp and each sample
// in decimal, then the binary dump.
TEST(NanoSlice, PrintLayoutOfSampleVersions) {
  RawNanoSlice nano(3);
  nano.setTimeStamp(1);
  for (uint32_t i = 0; i < 4; ++i) nano.setValue(i, i + 1);
  std::string text;
  nano.print(text);
  EXPECT_EQ(text,
            "NanoSlice Version 3 has size 4\n"
            "\nRAW(hex):0x20600000 0x00000001 0x00010002 0x00030004 "
            "Printing Header\n"
            "NanoSlice Header: LS=0 DP=0 DM=0 FEBID=0 FEBSTAT=0 PIXEL=0 VERSION=3 SEQ=0\n"
            "[Offset=00000000 bytes] \t0x20600000\t(ASCII=..` )\n"
            "RAW(binary):" +
                binary(0x20600000) +
                "\n"
                "Getting timestamp\n"
                " NanoSlice Body: TimeStamp=1"
                "\n Total of 4 samples: Sample 0:1 Sample 1:2 Sample 2:3 Sample 3:4" +
                binaryWords({0x20600000, 1, 0x00010002, 0x00030004}));

  // Version 4 prints 14 samples, and the last one, index 13, is followed directly by the binary
  // dump.
  RawNanoSlice longest(4);
  longest.print(text);
  EXPECT_NE(text.find("\n Total of 14 samples:"), std::string::npos);
  EXPECT_NE(text.find(" Sample 13:0\nRAW(binary):"), std::string::npos);
}
