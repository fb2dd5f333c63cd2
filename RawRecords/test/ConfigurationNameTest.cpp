/*
 * Checks the configuration name record. Its header word counts the record's words, header
 * included, from bit 12, with the version in the low bits. The text follows, packed four bytes per
 * word with the first character in the most significant byte and unused bytes zero. The packing
 * table runs on both an own buffer and a view of caller memory. Then size shrinking, a zero-size
 * header, readData, the single-byte accessors and print are checked.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ExceptionText.h"
#include "RawRecords/RawConfigurationName.h"

using rawrecords::RawConfigurationName;

namespace {

std::vector<uint32_t> wordsOf(const RawConfigurationName& name) {
  const uint32_t* w = static_cast<const uint32_t*>(name.getBuffer());
  return std::vector<uint32_t>(w, w + name.sizeofdata());
}

// One packing example: the text, the exact words it should produce, what setName returns and what
// getName reads back.
struct PackingCase {
  const char* label;
  std::string text;
  std::vector<uint32_t> words;
  uint32_t characterWords;  // what setName returns
  std::string readBack;
};

// The empty text is the header alone, with size 1, and five characters need a second word. A zero
// byte is stored but skipped on reading, and bytes above 0x7F are stored unchanged.
std::vector<PackingCase> packingCases() {
  return {
      {"empty text", "", {0x00001000}, 1, ""},
      {"one character", "a", {0x00002000, 0x61000000}, 1, "a"},
      {"two characters", "ab", {0x00002000, 0x61620000}, 1, "ab"},
      {"one whole word", "abcd", {0x00002000, 0x61626364}, 1, "abcd"},
      {"one more character", "abcde", {0x00003000, 0x61626364, 0x65000000}, 2, "abcde"},
      {"two whole words", "abcdefgh", {0x00003000, 0x61626364, 0x65666768}, 2, "abcdefgh"},
      {"zero byte inside is dropped on reading", std::string("a\0b", 3), {0x00002000, 0x61006200}, 1, "ab"},
      {"high bytes kept as they are", "\xC3\xA9", {0x00002000, 0xC3A90000}, 1, "\xC3\xA9"},
  };
}

}  // namespace

TEST(ConfigurationName, FreshRecordIsTheEmptyText) {
  RawConfigurationName name(0);
  EXPECT_EQ(wordsOf(name), std::vector<uint32_t>{0x00001000});
  EXPECT_EQ(name.getVersion(), 0u);
  EXPECT_EQ(name.getHeaderSize(), 1u);
  std::string text = "old";
  // getName replaces the string's old contents and returns the length it read back.
  EXPECT_EQ(name.getName(text), 0u);
  EXPECT_EQ(text, "");
}

TEST(ConfigurationName, PackingTableOwnBufferAndView) {
  for (const PackingCase& c : packingCases()) {
    SCOPED_TRACE(c.label);
    RawConfigurationName own(0);
    EXPECT_EQ(own.setName(c.text), c.characterWords);
    EXPECT_EQ(wordsOf(own), c.words);
    EXPECT_TRUE(own.isInternalBuffer());
    std::string text;
    EXPECT_EQ(own.getName(text), c.readBack.size());
    EXPECT_EQ(text, c.readBack);

    // A view writes into the caller's words, exactly as many as the text needs.
    std::vector<uint32_t> memory(c.words.size() + 1, 0xFFFFFFFF);
    // A valid version-0 header of size 1 lets the view be made. The 0xFFFFFFFF fill shows that
    // spare bytes of the last word are zeroed and that the guard word beyond it is untouched.
    memory[0] = 0x00001000;
    RawConfigurationName view(memory.data(), 0);
    EXPECT_EQ(view.setName(c.text), c.characterWords);
    EXPECT_EQ(std::vector<uint32_t>(memory.begin(), memory.end() - 1), c.words);
    EXPECT_EQ(memory.back(), 0xFFFFFFFFu);
  }
}

TEST(ConfigurationName, ShorterNameShrinksSizeNotTheBuffer) {
  RawConfigurationName name(0);
  name.setName("a long version name");
  // 19 characters need 5 words, plus the header word.
  EXPECT_EQ(name.sizeofdata(), 6u);
  name.setName("abc");
  EXPECT_EQ(name.sizeofdata(), 2u);
  // The fourth byte of the last word is zeroed, not kept from the longer name, and only the size
  // shrinks.
  EXPECT_EQ(wordsOf(name), (std::vector<uint32_t>{0x00002000, 0x61626300}));
  std::string text;
  name.getName(text);
  EXPECT_EQ(text, "abc");
  name.setName("");
  EXPECT_EQ(name.sizeofdata(), 1u);
  EXPECT_EQ(name.getName(text), 0u);
}

TEST(ConfigurationName, SizeZeroDataNeitherUnderflowsNorReadsOn) {
  // A heap array of exactly the one header word: a read past it is caught.
  std::unique_ptr<uint32_t[]> stored(new uint32_t[1]{0x00000000});
  // A header word of 0 declares size 0, below the header's own single word.
  const RawConfigurationName view(stored.get(), 0);
  std::string text = "old";
  EXPECT_EQ(view.getName(text), 0u);
  EXPECT_EQ(text, "");
  EXPECT_EQ(view.sizeofdata(), 0u);

  RawConfigurationName copy(0);
  copy.setName("abcdefgh");
  // readData still moves past the one header word while it copies a size of 0, and the earlier
  // name is no longer read.
  EXPECT_EQ(copy.readData(stored.get()), static_cast<void*>(stored.get() + 1));
  EXPECT_EQ(copy.getSize(), 0u);
  EXPECT_EQ(copy.getName(text), 0u);
}

TEST(ConfigurationName, ReadDataGrowsTheOwnBufferAndLearnsTheVersion) {
  const std::vector<uint32_t> stored = {0x00004000, 0x61626364, 0x65666768, 0x69000000, 0xEE};
  RawConfigurationName name(-1);
  // readData copies the 4 words the header declares, not the trailing 0xEE, and returns the
  // pointer past them.
  EXPECT_EQ(name.readData(stored.data()), static_cast<const void*>(stored.data() + 4));
  EXPECT_TRUE(name.isInternalBuffer());
  EXPECT_EQ(wordsOf(name), std::vector<uint32_t>(stored.begin(), stored.begin() + 4));
  std::string text;
  name.getName(text);
  EXPECT_EQ(text, "abcdefghi");

  const std::vector<uint32_t> versionOne = {0x00001001};
  expectThrowsWith([&] { RawConfigurationName view(versionOne.data(), -1); },
                   "The version is 1. Whereas the maximum version allowed is 0");
  expectThrowsWith([] { RawConfigurationName fresh(1); }, "The version is 1. Whereas the maximum version allowed is 0");
}

TEST(ConfigurationName, SingleCharacterAccessors) {
  std::vector<uint32_t> memory = {0x00003000, 0, 0};
  RawConfigurationName name(memory.data(), 0);
  // The second argument is the index of a character word, where 0 is the word right after the
  // header; setChar1 writes the most significant byte and setChar4 the least.
  EXPECT_TRUE(name.setChar1(0x141, 1));  // cut to 8 bits
  EXPECT_TRUE(name.setChar4('z', 0));
  EXPECT_EQ(memory, (std::vector<uint32_t>{0x00003000, 0x0000007A, 0x41000000}));
  EXPECT_EQ(name.getChar1(1), 0x41u);
  EXPECT_EQ(name.getChar2(1), 0u);
  EXPECT_EQ(name.getChar4(0), static_cast<uint32_t>('z'));
}

TEST(ConfigurationName, PrintLayout) {
  RawConfigurationName name(0);
  name.setName("abcde");
  std::string text;
  // Each word prints its byte offset, its hex value and its bytes as ASCII from least to most
  // significant, with non-printing bytes shown as dots.
  name.print(text);
  EXPECT_EQ(text,
            "\n---RawConfigurationName----------------------------------------------------size=3\n"
            "[Offset=00000000 bytes] \t0x00003000\t(ASCII=.0..)\n"
            "[Offset=00000004 bytes] \t0x61626364\t(ASCII=dcba)\n"
            "[Offset=00000008 bytes] \t0x65000000\t(ASCII=...e)\n"
            "Name = \"abcde\"\n");
}
