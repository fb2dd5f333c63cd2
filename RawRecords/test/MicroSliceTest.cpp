/*
 * Checks RawMicroSlice: a header word, two timing-marker words and a run of equal-sized nanoslices
 * counted by the header's byte count. The words are stored in a growing own buffer or in caller
 * memory. A floating nanoslice view is moved over the nanoslices by index, and the tests check
 * that it follows the buffer through growth and copies. Appends, generation, reads from memory or
 * a descriptor, and printing are checked against the 16-bit byte-count limit and the refusals of
 * short or wrongly versioned input.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ExceptionText.h"
#include "PipeFixture.h"
#include "RawRecords/RawMicroSlice.h"

using rawrecords::DataFormatException;
using rawrecords::RawMicroSlice;

namespace {

// A version-0 nanoslice: header word (Pad3, Version 0, FEBStatus, DataPresent),
// time stamp, pulse height in bits 16-27 of the third word.
std::vector<uint32_t> nanoslice(uint32_t febStatus, uint32_t time, uint32_t pulse) {
  // febStatus is shifted to bit 9, so status 64 becomes 0x8000.
  const uint32_t header = 0x20000000u | (febStatus << 9) | 0x00000002u;
  return {header, time, pulse << 16};
}

const uint32_t* words(const RawMicroSlice& m) { return static_cast<const uint32_t*>(m.getBuffer()); }

}  // namespace

TEST(MicroSlice, ConstructorRefusesSizeBelowThree) {
  // A size below three words, the header plus timing marker, is refused with this message.
  const std::string text = exceptionText([] { RawMicroSlice m(2, false, 0); });
  EXPECT_EQ(text.rfind("An external input buffer was given to the RawMicroSlice constructor that "
                       "was too small (size=2, minimum size=3).\n",
                       0),
            0u)
      << text;
  uint32_t stored[3] = {8, 0, 0};
  // A view given a size of one word is refused, even though the memory holds three.
  EXPECT_THROW(RawMicroSlice(stored, 1, -1), DataFormatException);
}

TEST(MicroSlice, FreshWordsPerHeaderVersion) {
  struct Case {
    int version;
    uint32_t word0;
  } cases[] = {{0, 0x00000008}, {1, 0x00020008}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    // A fresh microslice is three words with byte count 8 and a zero timing marker, so no
    // nanoslice exists for the floating view.
    RawMicroSlice m(16384, false, c.version);
    EXPECT_EQ(m.sizeofdata(), 3u);
    EXPECT_EQ(words(m)[0], c.word0);
    EXPECT_EQ(words(m)[1], 0u);
    EXPECT_EQ(words(m)[2], 0u);
    EXPECT_FALSE(m.getDataPresent());
    EXPECT_EQ(m.getNumNanoSlices(), 0u);
    EXPECT_EQ(m.getNanoSliceSize(), 0u);
    EXPECT_FALSE(m.setFloatingNanoSlice(0));
  }
}

TEST(MicroSlice, AppendsCountAndWalk) {
  RawMicroSlice m(3, false, 0);
  const auto a = nanoslice(0, 100, 7);
  const auto b = nanoslice(0, 200, 9);
  // The buffer starts at three words and grows. Each nanoslice adds 12 bytes, 8 + 2 * 12 = 32, and
  // three words, 3 + 2 * 3 = 9.
  m.addNanoSlice(a.data(), false);
  m.addData(b.data(), 3, false);
  EXPECT_EQ(m.getByteCount(), 32u);
  EXPECT_EQ(m.sizeofdata(), 9u);
  EXPECT_TRUE(m.getDataPresent());
  EXPECT_EQ(m.getNumNanoSlices(), 2u);
  EXPECT_EQ(m.getNanoSliceSize(), 3u);
  ASSERT_TRUE(m.setFloatingNanoSlice(1));
  EXPECT_EQ(m.getFloatingNanoSlice()->getTimeStamp(), 200u);
  // Index 2 is past the two nanoslices, so the call returns false and leaves the view on index 1.
  EXPECT_FALSE(m.setFloatingNanoSlice(2));
  EXPECT_EQ(m.getFloatingNanoSlice()->getTimeStamp(), 200u);  // view unmoved
  ASSERT_TRUE(m.setFloatingNanoSlice(0));
  EXPECT_EQ(m.getFloatingNanoSlice()->getPulseHeight(), 7u);
}

TEST(MicroSlice, WalkFollowsOwnBufferAfterGrowth) {
  // The floating view is made on a 6-word buffer; the appends below move the
  // vector, and the walk must re-point the view instead of reading old memory.
  RawMicroSlice m(3, false, 0);
  const auto first = nanoslice(0, 1, 1);
  m.addNanoSlice(first.data(), false);
  ASSERT_EQ(m.getNanoSliceSize(), 3u);
  for (uint32_t t = 2; t <= 200; ++t) {
    const auto n = nanoslice(0, t, t & 0xFFF);
    m.addNanoSlice(n.data(), false);
  }
  ASSERT_EQ(m.getNumNanoSlices(), 200u);
  for (uint32_t i : {199u, 0u, 100u}) {
    ASSERT_TRUE(m.setFloatingNanoSlice(i));
    // Nanoslice i was appended with time stamp i + 1. The indexes are visited out of order, so
    // each move of the view is checked.
    EXPECT_EQ(m.getFloatingNanoSlice()->getTimeStamp(), i + 1);
  }
}

TEST(MicroSlice, MonteCarloCheckReadsFebStatus) {
  struct Case {
    uint32_t status;
    bool flag;
  } cases[] = {{64, true}, {63, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    RawMicroSlice m(3, false, 0);
    const auto n = nanoslice(c.status, 1, 1);
    // With the last argument true, the Monte Carlo flag follows the FEB status. 64 << 9 sets bit
    // 15, while 63 leaves that bit clear.
    m.addData(n.data(), 3, true);
    EXPECT_EQ(m.getMonteCarloFlag(), c.flag);
  }
}

TEST(MicroSlice, AppendPastByteCountLimitIsRefused) {
  RawMicroSlice m(3, false, 0);
  std::vector<uint32_t> filler(16379, 0);  // 8 + 4 * 16379 = 65524 bytes
  m.addData(filler.data(), filler.size(), false);
  EXPECT_EQ(m.getByteCount(), 65524u);
  const auto n = nanoslice(0, 1, 1);
  // 65524 + 12 = 65536 no longer fits 16 bits, so the append throws and both byte count and size
  // stay put, at 3 + 16379 = 16382 words.
  EXPECT_THROW(m.addData(n.data(), 3, false), DataFormatException);
  EXPECT_EQ(m.getByteCount(), 65524u);
  EXPECT_EQ(m.sizeofdata(), 16382u);
  // Two words bring it to 65524 + 8 = 65532, which still fits.
  m.addData(n.data(), 2, false);  // exactly 65532 still fits
  EXPECT_EQ(m.getByteCount(), 65532u);
}

TEST(MicroSlice, GenerateWithProbabilityZeroAndAboveOne) {
  struct Case {
    int nanoVersion;
    float probability;
    uint32_t count;
    uint32_t nanoSize;
  } cases[] = {{0, 0.0f, 0, 0}, {0, 2.0f, 2048, 3}, {4, 0.0f, 0, 0}, {4, 2.0f, 1820, 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "version " << c.nanoVersion << " p " << c.probability);
    auto m = std::make_unique<RawMicroSlice>(16384, false, 0);
    m->setHitProbability(c.probability);
    m->generate(c.nanoVersion);
    // generate sets the Monte Carlo flag even when it makes no nanoslice.
    EXPECT_TRUE(m->getMonteCarloFlag());
    EXPECT_EQ(m->getNumNanoSlices(), c.count);
    EXPECT_EQ(m->getNanoSliceSize(), c.nanoSize);
    EXPECT_LE(m->getByteCount(), 65535u);
    if (c.count > 0) {
      ASSERT_TRUE(m->setFloatingNanoSlice(c.count - 1));
      EXPECT_TRUE(m->getFloatingNanoSlice()->getHeader()->getDataPresent());
    }
  }
}

TEST(MicroSlice, ByteCountBelowEightMeansNoNanoSlices) {
  uint32_t stored[4] = {0x00000004, 0, 0, 0};
  // Byte count 4 is below the 8 bytes of the timing marker, so there is no room for a nanoslice.
  RawMicroSlice m(stored, 3, -1);
  EXPECT_EQ(m.getNumNanoSlices(), 0u);
  EXPECT_EQ(m.getNanoSliceSize(), 0u);
  EXPECT_FALSE(m.setFloatingNanoSlice(0));
}

TEST(MicroSlice, FirstNanoSliceMustFitInsideMicroSlice) {
  // Byte count 12: one word behind the timing marker, too short for a
  // version-0 nanoslice of three words.
  uint32_t stored[6] = {0x0000000C, 0, 0, 0x00000020, 0xAAAAAAAA, 0xBBBBBBBB};
  RawMicroSlice m(stored, 3, -1);
  // The walk refuses a first nanoslice whose three words would end past the microslice, while
  // getNumNanoSlices throws on the same layout.
  EXPECT_FALSE(m.setFloatingNanoSlice(0));
  EXPECT_EQ(m.getNanoSliceSize(), 0u);
  EXPECT_THROW(m.getNumNanoSlices(), DataFormatException);
}

TEST(MicroSlice, SetVersionOnce) {
  RawMicroSlice m(3, false, -1);
  // Version -1 may be set once; a later, different version throws.
  EXPECT_TRUE(m.setVersion(1));
  EXPECT_EQ(m.getVersion(), 1);
  const std::string text = exceptionText([&] { m.setVersion(0); });
  EXPECT_EQ(text.rfind("Cannot set MicroSlice to version 0\n It already has been set to 1\n", 0), 0u);
}

TEST(MicroSlice, ViewLearnsHeaderVersionAndRoundsCountDown) {
  // Header version 1, byte count 8 + 4 * 7: two 3-word nanoslices and one spare word.
  const auto n = nanoslice(0, 5, 6);
  std::vector<uint32_t> stored = {0x00020000u | (8 + 4 * 7), 0x11, 0x22};
  stored.insert(stored.end(), n.begin(), n.end());
  stored.insert(stored.end(), n.begin(), n.end());
  stored.push_back(0);
  // The view reads header version 1 from bit 17. (36 - 8) / 12 = 2 nanoslices, and the spare word
  // is dropped.
  RawMicroSlice m(stored.data(), 3, -1);
  EXPECT_EQ(m.getVersion(), 1);
  EXPECT_EQ(m.getTime(), 0x0000002200000011ull);
  EXPECT_EQ(m.getNumNanoSlices(), 2u);
}

TEST(MicroSlice, ReadFromMemoryRoundTrip) {
  RawMicroSlice source(3, false, 1);
  const auto n = nanoslice(64, 42, 3);
  source.addNanoSlice(n.data(), true);
  source.setTime(0x123456789ull);

  RawMicroSlice target(3, false, -1);
  // The source's byte count 8 + 12 gives six words. readData learns version 1 from them, copies
  // them into its own buffer and returns the address past them.
  const void* end = target.readData(source.getBuffer());
  EXPECT_EQ(end, static_cast<const void*>(words(source) + 6));
  EXPECT_EQ(target.getVersion(), 1);
  EXPECT_TRUE(target.isInternalBuffer());
  EXPECT_EQ(std::vector<uint32_t>(words(target), words(target) + 6),
            std::vector<uint32_t>(words(source), words(source) + 6));
  ASSERT_TRUE(target.setFloatingNanoSlice(0));
  EXPECT_EQ(target.getFloatingNanoSlice()->getTimeStamp(), 42u);
}

TEST(MicroSlice, CopyAndAssignmentMakeOwnViews) {
  auto source = std::make_unique<RawMicroSlice>(3, false, 0);
  const auto n = nanoslice(0, 9, 9);
  source->addNanoSlice(n.data(), false);
  source->setHitProbability(0.5f);
  source->setFloatingNanoSlice(0);

  // source has its floating view placed, and each copy must rebuild its own view over its own
  // buffer once source is destroyed.
  RawMicroSlice copy(*source);
  RawMicroSlice assigned(3, false, 1);
  assigned = *source;
  source.reset();  // both must stand on their own now
  for (RawMicroSlice* m : {&copy, &assigned}) {
    EXPECT_TRUE(m->isInternalBuffer());
    EXPECT_EQ(m->getVersion(), 0);
    EXPECT_EQ(m->getHitProbability(), 0.5f);
    EXPECT_EQ(m->getNumNanoSlices(), 1u);
    ASSERT_TRUE(m->setFloatingNanoSlice(0));
    EXPECT_EQ(m->getFloatingNanoSlice()->getTimeStamp(), 9u);
  }

  std::vector<uint32_t> stored = {0x00000014, 0, 0, n[0], n[1], n[2]};
  RawMicroSlice view(stored.data(), 3, -1);
  RawMicroSlice viewCopy(view);
  // Copying or assigning a view keeps a view of stored rather than copying its words.
  copy = view;
  EXPECT_EQ(viewCopy.getBuffer(), static_cast<void*>(stored.data()));
  EXPECT_EQ(copy.getBuffer(), static_cast<void*>(stored.data()));
}

// ---- descriptor reads ------------------------------------------------------

class MicroSliceRead : public testing::Test {
 protected:
  // Six words, 24 bytes: a header with data-present and byte count 20, the timing marker, then one
  // nanoslice with time stamp 77.
  static std::vector<uint32_t> stream() {
    const auto n = nanoslice(0, 77, 5);
    std::vector<uint32_t> s = {0x80000014, 0xA, 0xB};
    s.insert(s.end(), n.begin(), n.end());
    return s;
  }
};

TEST_F(MicroSliceRead, WholeAndByteByByte) {
  for (std::size_t chunk : {24u, 1u}) {
    SCOPED_TRACE(chunk);
    PipeFixture pipe;
    // Whether fed whole or in chunks of 1, readData must gather the record across short reads
    // before it returns rds_complete.
    pipe.feedWords(stream(), chunk);
    RawMicroSlice m(3, false, -1);
    ASSERT_EQ(m.readData(pipe.readFd()), rawrecords::rds_complete);
    EXPECT_EQ(m.getVersion(), 0);
    EXPECT_EQ(m.sizeofdata(), 6u);
    ASSERT_TRUE(m.setFloatingNanoSlice(0));
    EXPECT_EQ(m.getFloatingNanoSlice()->getTimeStamp(), 77u);
  }
}

TEST_F(MicroSliceRead, EndOfStreamAndBadDescriptor) {
  RawMicroSlice m(3, false, -1);
  EXPECT_EQ(m.readData(-1), rawrecords::rds_error);
  {
    PipeFixture insideHeader;
    insideHeader.feed({0x14, 0x00}, 2);
    // The stream ends after two header bytes, and the version stays -1.
    EXPECT_EQ(m.readData(insideHeader.readFd()), rawrecords::rds_error);
    EXPECT_EQ(m.getVersion(), -1);  // nothing learnt from a partial word
  }
  {
    PipeFixture insideBody;
    auto s = stream();
    s.resize(4);
    insideBody.feedWords(s, 4);
    // The header promises six words, but only four arrive.
    EXPECT_EQ(m.readData(insideBody.readFd()), rawrecords::rds_error);
  }
}

TEST_F(MicroSliceRead, RefusedHeaderWords) {
  struct Case {
    const char* name;
    std::vector<uint32_t> words;
  } cases[] = {
      {"header claims a one-word microslice", {0x00000002, 0xA, 0xB}},
      {"header version the family lacks", {0x00040014, 0xA, 0xB, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PipeFixture pipe;
    pipe.feedWords(c.words, 4);
    RawMicroSlice m(3, false, -1);
    EXPECT_EQ(m.readData(pipe.readFd()), rawrecords::rds_error);
  }
}

TEST_F(MicroSliceRead, ViewRefusesLongerMicroSlice) {
  std::vector<uint32_t> memory = {0x00000008, 1, 2, 0xFEEDFEED};
  RawMicroSlice view(memory.data(), 3, -1);
  PipeFixture pipe;
  pipe.feedWords(stream(), 24);
  // The view holds three words, so it refuses the six-word record, and the caller memory,
  // including the word after it, stays as it was.
  EXPECT_EQ(view.readData(pipe.readFd()), rawrecords::rds_error);
  EXPECT_EQ(memory, (std::vector<uint32_t>{0x00000008, 1, 2, 0xFEEDFEED}));
}

// ---- print -----------------------------------------------------------------

TEST(MicroSlicePrint, TwoNanoSlices) {
  // Byte count 0x20 = 32 is 8 for the timing marker plus two 12-byte nanoslices. The low word
  // 0x3039 and high word 0x12 print as 12345 and 18.
  std::vector<uint32_t> stored = {0x80000020, 0x3039, 0x12};
  for (uint32_t t : {1u, 2u}) {
    const auto n = nanoslice(0, t, 3);
    stored.insert(stored.end(), n.begin(), n.end());
  }
  RawMicroSlice m(stored.data(), 3, -1);
  std::string text;
  m.print(text);

  std::string expected =
      "----------MicroSlice----------------------------------------size=9\n"
      "[Offset=00000000 bytes] \t0x80000020\t0x00003039\t0x00000012\t0x20000002\t"
      "(ASCII= ...90......... )\n"
      "[Offset=00000010 bytes] \t0x00000001\t0x00030000\t0x20000002\t0x00000002\t"
      "(ASCII=........... ....)\n"
      "[Offset=00000020 bytes] \t0x00030000\t                                                "
      "(ASCII=....)\n"
      "MicroSlice Header: Version=0 DP=1 SIM=0 Extra=0 Timeout=0, LBC=32\n"
      "[Offset=00000000 bytes] \t0x80000020\t(ASCII= ...)\n"
      "\nTiming Marker: HighWord=18 LowWord=12345  RAW=0x00003039 0x00000012\n"
      "\n----------NumNanoSlices-------=2\n";
  for (uint32_t i = 0; i < 2; ++i) {
    // The expected nanoslice text comes from RawNanoSlice::print on the same words, so only the
    // microslice part of the layout is fixed here.
    rawrecords::RawNanoSlice nano(stored.data() + 3 + 3 * i, -1);
    std::string nanoText;
    nano.print(nanoText);
    expected += nanoText;
  }
  EXPECT_EQ(text, expected);
  // print walks with a view of its own, so the floating nanoslice stays unset.
  EXPECT_FALSE(m.getFloatingNanoSlice());  // printing walks a view of its own
}

TEST(MicroSlicePrint, TimingMarkerOnlyInsideTheMicroSlice) {
  // Byte count 0: the microslice is its header word alone, nothing behind it
  // may be read.
  const std::vector<uint32_t> stored = {0x00000000};
  // Byte count 0 gives 1 + 0 / 4 = 1 word, so print shows neither timing marker nor nanoslices.
  RawMicroSlice m(stored.data(), 3, -1);
  std::string text;
  m.print(text);
  EXPECT_EQ(text,
            "----------MicroSlice----------------------------------------size=1\n"
            "[Offset=00000000 bytes] \t0x00000000\t(ASCII=....)\n"
            "MicroSlice Header: Version=0 DP=0 SIM=0 Extra=0 Timeout=0, LBC=0\n"
            "[Offset=00000000 bytes] \t0x00000000\t(ASCII=....)\n"
            "\n----------NumNanoSlices-------=0\n");
}

TEST(MicroSlicePrint, EmptyMicroSliceMakesNoWalker) {
  // Header version fixed at 0 while the word's Version bits say 3: only a
  // walker that learns the version from the word would refuse it.
  const std::vector<uint32_t> stored = {0x00060008, 0x5, 0x6};
  // Byte count 8 leaves no nanoslices, so nothing reads version 3 from the word, and the header
  // line prints it as stored.
  RawMicroSlice m(stored.data(), 3, 0);
  std::string text;
  EXPECT_NO_THROW(m.print(text));
  EXPECT_NE(text.find("Version=3 DP=0 SIM=0 Extra=0 Timeout=0, LBC=8\n"), std::string::npos);
  const std::string tail = "\n----------NumNanoSlices-------=0\n";
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

TEST(MicroSlice, DefaultHitProbabilityComesWithTheHeader) {
  // The constant is reachable through RawMicroSlice.h alone and must equal 0.1.
  EXPECT_FLOAT_EQ(rawrecords::DEFAULT_HIT_PROBABILITY, 0.1f);
}
