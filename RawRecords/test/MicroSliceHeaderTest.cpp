/*
 * Checks RawMicroSliceHeader, one 32-bit word with data-present at bit 31, a Monte Carlo flag at
 * bit 30, an 8-bit field at bits 22-29 read as Extra or, for version 1, Status, Timeout at bit 16,
 * version bits from bit 17 and a 16-bit byte count below. The microslice's length in words is
 * derived from the byte count, and accessors are bound by version, with version 0 refusing Status.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "RawRecords/RawMicroSliceHeader.h"

using rawrecords::DataFormatException;
using rawrecords::RawMicroSliceHeader;

TEST(MicroSliceHeader, FreshWordPerVersion) {
  struct Case {
    int version;
    uint32_t word;
  } cases[] = {{0, 0x00000008}, {1, 0x00020008}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    RawMicroSliceHeader h(c.version);
    EXPECT_EQ(*static_cast<uint32_t*>(h.getBuffer()), c.word);
    EXPECT_EQ(h.sizeofdata(), 1u);
    EXPECT_EQ(h.getMicroSliceSize(), 3u);
    EXPECT_FALSE(h.getDataPresent());
  }
  // A header of unknown version writes no bits, so its word stays 0.
  RawMicroSliceHeader unknown(-1);
  EXPECT_EQ(*static_cast<uint32_t*>(unknown.getBuffer()), 0u);
}

TEST(MicroSliceHeader, FieldsSetTheirBitsOnly) {
  struct Case {
    const char* name;
    std::function<void(RawMicroSliceHeader&)> set;
    uint32_t word;
  } cases[] = {
      {"DataPresent", [](RawMicroSliceHeader& h) { h.setDataPresent(true); }, 0x80000000},
      {"MonteCarloFlag", [](RawMicroSliceHeader& h) { h.setMonteCarloFlag(true); }, 0x40000000},
      {"Extra", [](RawMicroSliceHeader& h) { h.setExtra(0x1FF); }, 0x3FC00000},
      {"Status", [](RawMicroSliceHeader& h) { h.setStatus(0xA5); }, 0xA5u << 22},
      {"Timeout", [](RawMicroSliceHeader& h) { h.setTimeout(true); }, 0x00010000},
      {"ByteCount cut to 16 bits", [](RawMicroSliceHeader& h) { h.setByteCount(0x10008); }, 8},
      {"Version bits", [](RawMicroSliceHeader& h) { h.setVersion(1); }, 0x00020000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    uint32_t word = 0;
    // The word starts at zero in each case, so the expected word shows only the setter's bits.
    // Extra keeps 8 bits, so 0x1FF lands as 0xFF << 22.
    RawMicroSliceHeader h(&word, 1);
    c.set(h);
    EXPECT_EQ(word, c.word);
  }
}

TEST(MicroSliceHeader, ReadsStoredWord) {
  uint32_t word = 0x80020010;
  RawMicroSliceHeader h(&word, -1);
  EXPECT_TRUE(h.getDataPresent());
  EXPECT_EQ(h.getVersion(), 1u);
  EXPECT_EQ(h.getByteCount(), 16u);
  // Byte count 16 gives 1 + 16 / 4 = 5 words.
  EXPECT_EQ(h.getMicroSliceSize(), 5u);
  h.setStatus(0x3C);
  EXPECT_EQ(h.getExtra(), h.getStatus());

  word = 10;  // byte count not a multiple of 4
  // The size rounds down: 10 / 4 = 2, plus the header word, gives 3.
  EXPECT_EQ(h.getMicroSliceSize(), 3u);
}

TEST(MicroSliceHeader, ByteCountArithmetic) {
  RawMicroSliceHeader h(0);
  // addByteCount sets data-present even when it adds zero.
  h.addByteCount(0);
  EXPECT_TRUE(h.getDataPresent());
  EXPECT_EQ(h.getByteCount(), 8u);
  h.addByteCount(0xFFFC);
  // 8 + 0xFFFC = 0x10004, and the low 16 bits keep 4.
  EXPECT_EQ(h.getByteCount(), 4u);  // wraps at 16 bits
  h.resetByteCount();
  EXPECT_EQ(h.getByteCount(), 8u);
  EXPECT_FALSE(h.getDataPresent());
}

TEST(MicroSliceHeader, Version0RefusesStatus) {
  RawMicroSliceHeader h(0);
  try {
    h.getStatus();
    FAIL() << "getStatus allowed on version 0";
  } catch (const DataFormatException& e) {
    EXPECT_EQ(std::string(e.what()).rfind("\nFunction getStatus  is Not allowed for version 0.\n", 0), 0u);
  }
  try {
    h.setStatus(1);
    FAIL() << "setStatus allowed on version 0";
  } catch (const DataFormatException& e) {
    EXPECT_EQ(std::string(e.what()).rfind("\nFunction setStatus  is Not allowed for version 0.", 0), 0u);
  }
  EXPECT_TRUE(h.setExtra(7));
  EXPECT_EQ(h.getExtra(), 7u);
}

TEST(MicroSliceHeader, SetVersionForms) {
  RawMicroSliceHeader h(0);
  uint32_t* word = static_cast<uint32_t*>(h.getBuffer());
  // -1 changes only the object's version; the word keeps 0x00000008.
  EXPECT_TRUE(h.setVersion(-1));  // object version only
  EXPECT_EQ(*word, 0x00000008u);
  EXPECT_TRUE(h.setVersion(1));
  EXPECT_EQ(*word, 0x00020008u);
  EXPECT_EQ(h.getStatus(), 0u);
  // An unknown version writes its bits, then the binding refuses it.
  try {
    h.setVersion(2);
    FAIL() << "version 2 bound";
  } catch (const DataFormatException& e) {
    EXPECT_NE(std::string(e.what()).find("The version is 2. Whereas the maximum version allowed is 1"),
              std::string::npos);
  }
  // The bits for version 2 stay written even though binding refused it.
  EXPECT_EQ(*word, 0x00040008u);
  EXPECT_THROW(RawMicroSliceHeader(2), DataFormatException);
}

TEST(MicroSliceHeader, PrintLayouts) {
  uint32_t word0 = 0xC0010010;  // DP, SIM, Timeout, version 0, 16 bytes
  RawMicroSliceHeader v0(&word0, -1);
  std::string text;
  v0.print(text);
  EXPECT_EQ(text,
            "MicroSlice Header: Version=0 DP=1 SIM=1 Extra=0 Timeout=1, LBC=16\n"
            "[Offset=00000000 bytes] \t0xc0010010\t(ASCII=....)\n");

  uint32_t word1 = 0x80420008;  // DP, Status 1, version 1
  RawMicroSliceHeader v1(&word1, -1);
  // print replaces the string's content: text held the version-0 output, yet afterwards equals the
  // version-1 text alone, with Status in place of Extra and an added binary row.
  v1.print(text);
  EXPECT_EQ(text,
            "MicroSlice Header: Version=1 DP=1 SIM=0 Status=1 Timeout=0, LBC=8\n"
            "[Offset=00000000 bytes] \t0x80420008\t(ASCII=..B.)\n"
            "RAW(binary):10000000 01000010 00000000 00001000 \n\n");
}
