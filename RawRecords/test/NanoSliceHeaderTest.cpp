/*
 * Checks the bit layout of the one-word nanoslice header and how a header object binds to a
 * version. Setters and getters run against a caller's word, so each field's bits and masking can
 * be read off the raw value, while objects made from a version or from NanoSlice header parameters
 * own their word. Further cases cover learning the version from the word when the unknown version
 * is given, refusing versions above 4, copy and assignment of views versus owning objects, and the
 * printed layout.
 */
#include <gtest/gtest.h>

#include "ExceptionText.h"

#include <functional>
#include <string>

#include "RawRecords/RawNanoSliceHeader.h"

using rawrecords::DataFormatException;
using rawrecords::NanoSliceHeader;
using rawrecords::RawNanoSliceHeader;

namespace {

// With this version a header learns its version from the word it reads; operations it refuses name
// it version -1.
const rawrecords::version_t kUnknown = rawrecords::rawrawrecord::RAWRECORD_UNKNOWN_VERSION;

// The packed word of these fields, with Pad3 bit 29 set, is 0x345F801B: LinkStatus and DataPresent
// give 0x3, FEBLinkID 3 at bit 3 gives 0x18, FEBStatus 64 at bit 9 gives 0x8000, PixelAddress 31
// at bit 16 gives 0x1F0000, Version 2 at bit 21 gives 0x400000 and FrameSequenceNumber 5 at bit 26
// gives 0x14000000.
NanoSliceHeader referenceParameters() {
  NanoSliceHeader p = {};
  p.FrameSequenceNumber = 5;
  p.PixelAddress = 31;
  p.FEBStatus = 64;
  p.FEBLinkID = 3;
  p.Version = 2;
  p.DebugMode = false;
  p.DataPresent = true;
  p.LinkStatus = true;
  return p;
}

}  // namespace

// Each case calls one setter on a zero word and compares the whole word, so a setter touching
// neighbouring bits would show. Values one past a field's range are masked to the field width,
// e.g. Sequence 9 & 7 = 1 and FEBId 64 & 0x3F = 0, and don't spill into the next field. The
// FEBStatus flags are single bits of the 7-bit status field at bit 9, so 0x41 << 9 = 0x8200.
TEST(NanoSliceHeader, EachSetterWritesItsBitsOnly) {
  typedef RawNanoSliceHeader H;
  struct Case {
    const char* name;
    std::function<bool(H&)> set;
    uint32_t word;
    std::function<uint32_t(const H&)> get;
    uint32_t got;
  };
  const Case cases[] = {
      {"LinkStatus bit 0", [](H& h) { return h.setLinkStatus(true); }, 0x00000001,
       [](const H& h) { return uint32_t(h.getLinkStatus()); }, 1},
      {"DataPresent bit 1", [](H& h) { return h.setDataPresent(true); }, 0x00000002,
       [](const H& h) { return uint32_t(h.getDataPresent()); }, 1},
      {"DebugMode bit 2", [](H& h) { return h.setDebugMode(true); }, 0x00000004,
       [](const H& h) { return uint32_t(h.getDebugMode()); }, 1},
      {"FEBId 63 fills bits 3-8", [](H& h) { return h.setFEBId(63); }, 0x000001F8,
       [](const H& h) { return h.getFEBId(); }, 63},
      {"FEBId 64 is cut to 0", [](H& h) { return h.setFEBId(64); }, 0, [](const H& h) { return h.getFEBId(); }, 0},
      {"FEBStatus 127 fills bits 9-15", [](H& h) { return h.setFEBStatus(127); }, 0x0000FE00,
       [](const H& h) { return h.getFEBStatus(); }, 127},
      {"FEBStatus 128 is cut to 0", [](H& h) { return h.setFEBStatus(128); }, 0,
       [](const H& h) { return h.getFEBStatus(); }, 0},
      {"DAQEnabled is status 1", [](H& h) { return h.setDAQEnabled(true); }, 0x00000200,
       [](const H& h) { return h.getFEBStatus(); }, 1},
      {"BufferEmpty is status 2", [](H& h) { return h.setBufferEmpty(true); }, 0x00000400,
       [](const H& h) { return h.getFEBStatus(); }, 2},
      {"BufferFull is status 4", [](H& h) { return h.setBufferFull(true); }, 0x00000800,
       [](const H& h) { return h.getFEBStatus(); }, 4},
      {"CommError is status 8", [](H& h) { return h.setCommError(true); }, 0x00001000,
       [](const H& h) { return h.getFEBStatus(); }, 8},
      {"PacketError is status 16", [](H& h) { return h.setPacketError(true); }, 0x00002000,
       [](const H& h) { return h.getFEBStatus(); }, 16},
      {"OverflowError is status 32", [](H& h) { return h.setOverflowError(true); }, 0x00004000,
       [](const H& h) { return h.getFEBStatus(); }, 32},
      {"ADCError is status 64", [](H& h) { return h.setADCError(true); }, 0x00008000,
       [](const H& h) { return h.getFEBStatus(); }, 64},
      {"status 64 reads as ADCError", [](H& h) { return h.setFEBStatus(64); }, 0x00008000,
       [](const H& h) { return uint32_t(h.getADCError()); }, 1},
      {"status 0x41 reads as DAQEnabled", [](H& h) { return h.setFEBStatus(0x41); }, 0x00008200,
       [](const H& h) { return uint32_t(h.getDAQEnabled()); }, 1},
      {"PixelAddr 31 fills bits 16-20", [](H& h) { return h.setPixelAddr(31); }, 0x001F0000,
       [](const H& h) { return h.getPixelAddr(); }, 31},
      {"PixelAddr 32 is cut to 0", [](H& h) { return h.setPixelAddr(32); }, 0,
       [](const H& h) { return h.getPixelAddr(); }, 0},
      {"Version 31 fills bits 21-25", [](H& h) { return h.setVersion(31); }, 0x03E00000,
       [](const H& h) { return h.getVersion(); }, 31},
      {"Sequence 7 fills bits 26-28", [](H& h) { return h.setSequence(7); }, 0x1C000000,
       [](const H& h) { return h.getSequence(); }, 7},
      {"Sequence 9 stores 1", [](H& h) { return h.setSequence(9); }, 0x04000000,
       [](const H& h) { return h.getSequence(); }, 1},
      {"Pad3 7 fills bits 29-31", [](H& h) { return h.setPad3(7); }, 0xE0000000, [](const H& h) { return h.getPad3(); },
       7},
  };
  // The word is local to each case and the header views it bound to version 0, so nothing carries
  // over between cases.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    uint32_t word = 0;
    RawNanoSliceHeader header(&word, 0);
    EXPECT_TRUE(c.set(header));
    EXPECT_EQ(word, c.word);
    EXPECT_EQ(c.get(header), c.got);
  }
}

// Starting from all ones, only bit 15 is cleared, so the status field in bits 9-15 drops from 127
// to 63.
TEST(NanoSliceHeader, ClearingAFlagLeavesTheOtherBits) {
  uint32_t word = 0xFFFFFFFF;
  RawNanoSliceHeader header(&word, 0);
  header.setADCError(false);
  EXPECT_EQ(word, 0xFFFF7FFFu);
  EXPECT_EQ(header.getFEBStatus(), 63u);
}

// A header made from a version owns one word holding only Pad3 at bit 29 and the version at bit
// 21, e.g. 0x20000000 | 3 << 21 = 0x20600000.
TEST(NanoSliceHeader, FreshHeaderCarriesItsVersionAndPad3) {
  const uint32_t expected[] = {0x20000000, 0x20200000, 0x20400000, 0x20600000, 0x20800000};
  for (int v = 0; v <= 4; ++v) {
    SCOPED_TRACE(v);
    RawNanoSliceHeader header(v);
    EXPECT_EQ(header.sizeofdata(), 1u);
    EXPECT_TRUE(header.isInternalBuffer());
    EXPECT_EQ(*static_cast<uint32_t*>(header.getBuffer()), expected[v]);
  }
}

// ADCError reads true because it is the 64 bit of FEBStatus, and construction from parameters sets
// Pad3.
TEST(NanoSliceHeader, FromParametersGivesTheReferenceWord) {
  const NanoSliceHeader p = referenceParameters();
  RawNanoSliceHeader header(p);
  EXPECT_EQ(*static_cast<uint32_t*>(header.getBuffer()), 0x345F801Bu);
  EXPECT_TRUE(header.getADCError());
  EXPECT_EQ(header.getPad3(), 1u);
}

// setParameters writes every parameter field but keeps Pad3 as found in the zero word, giving
// 0x145F801B; initWithData also sets Pad3, adding 0x20000000.
TEST(NanoSliceHeader, SetParametersLeavesPad3AndInitWithDataSetsIt) {
  const NanoSliceHeader p = referenceParameters();
  uint32_t word = 0;
  RawNanoSliceHeader header(&word, 2);
  EXPECT_TRUE(header.setParameters(p));
  EXPECT_EQ(word, 0x145F801Bu);
  header.initWithData(p);
  EXPECT_EQ(word, 0x345F801Bu);
}

// Sequence has three bits, so advancing from 7 wraps to 0 without carrying into Pad3 at bit 29,
// which stays 1.
TEST(NanoSliceHeader, AdvanceSequenceWrapsAtEight) {
  RawNanoSliceHeader header(0);
  header.setSequence(3);
  EXPECT_TRUE(header.advanceSequence());
  EXPECT_EQ(header.getSequence(), 4u);
  header.setSequence(7);
  header.advanceSequence();
  EXPECT_EQ(header.getSequence(), 0u);
  EXPECT_EQ(header.getPad3(), 1u);
}

// init writes the object's version into the word, which shows the bound version.
TEST(NanoSliceHeader, SetVersionChangesTheWordNotTheObject) {
  RawNanoSliceHeader header(2);
  header.setVersion(7);
  EXPECT_EQ(header.getVersion(), 7u);
  EXPECT_EQ(header.sizeofdata(), 1u);
  // Overwrites the 7 with 2, the version passed at construction.
  header.init();
  EXPECT_EQ(header.getVersion(), 2u);
}

// 0x20A00000 carries version 5 in bits 21-25 and all ones carries 31; with the unknown version the
// constructor reads that field and throws for anything above 4.
TEST(NanoSliceHeader, ViewsLearnOrRefuseTheirVersion) {
  uint32_t all_ones = 0xFFFFFFFF;
  uint32_t version5 = 0x20A00000;
  uint32_t version3 = 0x20600000;
  EXPECT_EQ(RawNanoSliceHeader::figureOutTheVersionStatic(&all_ones), 31);
  expectThrowsWith([&] { RawNanoSliceHeader h(&all_ones, kUnknown); },
                   "The version is 31. Whereas the maximum version allowed is 4");
  expectThrowsWith([&] { RawNanoSliceHeader h(&version5, kUnknown); },
                   "The version is 5. Whereas the maximum version allowed is 4");

  // With an explicit version the word is not checked, so its version 5 is only read back.
  RawNanoSliceHeader fixed(&version5, 2);
  EXPECT_EQ(fixed.getVersion(), 5u);

  // 0x20600000 binds the view to version 3 over the caller's word; clearing the field and calling
  // init shows it by writing 3 back.
  RawNanoSliceHeader learnt(&version3, kUnknown);
  EXPECT_EQ(learnt.getBuffer(), static_cast<void*>(&version3));
  learnt.setVersion(0);
  learnt.init();
  EXPECT_EQ(learnt.getVersion(), 3u);
}

TEST(NanoSliceHeader, BindingRefusesVersionsAboveFour) {
  expectThrowsWith([] { RawNanoSliceHeader h(5); }, "The version is 5. Whereas the maximum version allowed is 4");
  NanoSliceHeader p = referenceParameters();
  // The expected message prints each version as a signed 32-bit number, so 0x80000000 and
  // 0xFFFFFFFE come out negative and 0xFFFFFFFF as -1; all are refused.
  for (uint32_t version : {5u, 31u, 0x80000000u, 0xFFFFFFFEu, 0xFFFFFFFFu}) {
    SCOPED_TRACE(version);
    p.Version = version;
    expectThrowsWith([&] { RawNanoSliceHeader h(p); }, "The version is " +
                                                           std::to_string(static_cast<int32_t>(version)) +
                                                           ". Whereas the maximum version allowed is 4");
  }
}

// An unknown-version header holds one word and refuses init, setParameters and initWithData.
TEST(NanoSliceHeader, UnknownVersionLearnsOnReadNotOnRepoint) {
  RawNanoSliceHeader header(kUnknown);
  EXPECT_EQ(header.sizeofdata(), 1u);
  std::string text;
  header.print(text);
  EXPECT_EQ(text, "RawRecord is of unknown version\n");
  expectThrowsWith([&] { header.init(); }, "\nFunction init  is Not allowed for version -1.");
  const NanoSliceHeader p = referenceParameters();
  expectThrowsWith([&] { header.setParameters(p); }, "Function setParameters  is Not allowed");
  expectThrowsWith([&] { header.initWithData(p); }, "Function initWithData  is Not allowed");

  // Pointing at a version-2 word with setBufferSource does not teach the header its version; print
  // still reports unknown.
  uint32_t word = 0x20400000;
  header.setBufferSource(&word);
  header.print(text);
  EXPECT_EQ(text, "RawRecord is of unknown version\n");

  // readData copies one word into the own buffer, returns the pointer just past it and learns
  // version 2 from bits 21-25 of 0x345F801B.
  header.resetBufferSource();
  uint32_t source = 0x345F801B;
  EXPECT_EQ(header.readData(&source), static_cast<void*>(&source + 1));
  EXPECT_TRUE(header.isInternalBuffer());
  EXPECT_EQ(header.getPixelAddr(), 31u);
  header.setVersion(0);
  header.init();
  EXPECT_EQ(header.getVersion(), 2u);
}

// A read of version 5 throws and leaves the header unknown and one word long, so a later read of
// 0x20800000 still binds it to version 4.
TEST(NanoSliceHeader, RefusedVersionIsNotLearnt) {
  RawNanoSliceHeader header(kUnknown);
  const uint32_t version5 = 0x20A00000;
  expectThrowsWith([&] { header.readData(&version5); }, "The version is 5.");
  expectThrowsWith([&] { header.init(); }, "is Not allowed for version -1.");
  EXPECT_EQ(header.sizeofdata(), 1u);

  const uint32_t version4 = 0x20800000;
  header.readData(&version4);
  header.setVersion(0);
  header.init();
  EXPECT_EQ(header.getVersion(), 4u);
}

// Copying a view copies the pointer, and copying an owner makes a new one-word buffer with the
// same value. Assignment follows the source in the same way, turning a view into an owner and an
// owner into a view.
TEST(NanoSliceHeader, CopiesViewTheSameMemoryOrOwnTheirWord) {
  uint32_t word = 0x20400000;
  const RawNanoSliceHeader view(&word, 2);
  RawNanoSliceHeader view_copy(view);
  EXPECT_EQ(view_copy.getBuffer(), static_cast<void*>(&word));

  const RawNanoSliceHeader own(referenceParameters());
  RawNanoSliceHeader own_copy(own);
  EXPECT_TRUE(own_copy.isInternalBuffer());
  EXPECT_NE(own_copy.getBuffer(), own.getBuffer());
  EXPECT_EQ(*static_cast<uint32_t*>(own_copy.getBuffer()), 0x345F801Bu);

  view_copy = own;
  EXPECT_TRUE(view_copy.isInternalBuffer());
  EXPECT_EQ(*static_cast<uint32_t*>(view_copy.getBuffer()), 0x345F801Bu);
  own_copy = view;
  EXPECT_EQ(own_copy.getBuffer(), static_cast<void*>(&word));
}

// A version-2 header prints its decoded fields, then the offset, hex value and bytes as
// characters, then the word in binary with the most significant byte first.
TEST(NanoSliceHeader, PrintLayout) {
  RawNanoSliceHeader header(2);
  std::string text;
  header.print(text);
  EXPECT_EQ(text,
            "NanoSlice Header: LS=0 DP=0 DM=0 FEBID=0 FEBSTAT=0 PIXEL=0 VERSION=2 SEQ=0\n"
            "[Offset=00000000 bytes] \t0x20400000\t(ASCII=..@ )\n"
            "RAW(binary):00100000 01000000 00000000 00000000 \n\n");

  // Only the first line is compared: FEBID shows FEBLinkID 3 and SEQ shows FrameSequenceNumber 5.
  RawNanoSliceHeader filled(referenceParameters());
  filled.print(text);
  EXPECT_EQ(text.substr(0, text.find('\n') + 1),
            "NanoSlice Header: LS=1 DP=1 DM=0 FEBID=3 FEBSTAT=64 PIXEL=31 VERSION=2 SEQ=5\n");
}
