/*
 * Checks RawTriggerMask, a four-word record that accepts only version 0. Word 0 holds the
 * Monte-Carlo flag (bit 31), a 6-bit modifier (bits 24–29) and 24 mask bits. Words 1 and 2 are
 * 32-bit mask words. Word 3 holds the version in its upper 16 bits and the prescale in its lower
 * 16. setTriggerMask stores a trigger number as one bit in one mask word, and numbers above the 88
 * bit positions also write a modifier.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "ExceptionText.h"
#include "RawRecords/RawTriggerMask.h"
#include "RecordWords.h"

using rawrecords::RawTriggerMask;

namespace {
typedef std::vector<uint32_t> Words;
}  // namespace

// A fresh record is four zero words, so the version field is 0.
TEST(TriggerMask, FreshRecordIsFourZeroWords) {
  RawTriggerMask mask(0);
  EXPECT_EQ(recordWords(mask), Words(4, 0));
  EXPECT_EQ(mask.getTriggerMask(), 0u);
}

TEST(TriggerMask, FieldTableCutsValuesToTheirBits) {
  using M = RawTriggerMask;
  struct Case {
    const char* name;
    bool (M::*set)(uint32_t);
    uint32_t (M::*get)() const;
    uint32_t value;
    Words before;
    Words after;
    uint32_t readBack;
  };
  // Each case writes one field into a known array and compares all four words, so the flag, the
  // modifier and the version bits must survive.
  const Case cases[] = {
      {"low mask cut to 24 bits, flag kept",
       &M::setTrigMask_Low,
       &M::getTrigMask_Low,
       0xFFFFFFFF,
       {0x80000000, 0, 0, 0},
       {0x80FFFFFF, 0, 0, 0},
       0x00FFFFFF},
      {"low mask replaced whole, modifier kept",
       &M::setTrigMask_Low,
       &M::getTrigMask_Low,
       0,
       {0x3FFFFFFF, 0, 0, 0},
       {0x3F000000, 0, 0, 0},
       0},
      {"modifier 64 stores 0", &M::setTrigMod, &M::getTrigMod, 64, {0, 0, 0, 0}, {0, 0, 0, 0}, 0},
      {"modifier 63 in bits 24-29", &M::setTrigMod, &M::getTrigMod, 63, {0, 0, 0, 0}, {0x3F000000, 0, 0, 0}, 63},
      {"Monte-Carlo flag is bit 31",
       &M::setMonteCarloFlag,
       &M::getMonteCarloFlag,
       3,
       {0, 0, 0, 0},
       {0x80000000, 0, 0, 0},
       1},
      {"second mask word",
       &M::setTrigMask_High,
       &M::getTrigMask_High,
       0xDEADBEEF,
       {0, 0, 0, 0},
       {0, 0xDEADBEEF, 0, 0},
       0xDEADBEEF},
      {"third mask word", &M::setTrigMask_High2, &M::getTrigMask_High2, 7, {0, 0, 0, 0}, {0, 0, 7, 0}, 7},
      {"prescale cut to 16 bits beside the version",
       &M::setPrescale,
       &M::getPrescale,
       0x12345,
       {0, 0, 0, 0xFFFF0000},
       {0, 0, 0, 0xFFFF2345},
       0x2345},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Words words = c.before;
    RawTriggerMask mask(words.data(), 0);
    EXPECT_TRUE((mask.*c.set)(c.value));
    EXPECT_EQ(words, c.after);
    EXPECT_EQ((mask.*c.get)(), c.readBack);
  }
}

TEST(TriggerMask, SetAndGetTriggerNumbers) {
  struct Case {
    const char* name;
    Words before;
    std::initializer_list<uint32_t> triggers;  // set in this order
    Words after;
    uint32_t got;
  };
  const Words fresh(4, 0);
  // Numbers 0–23 are bits of word 0, 24–55 are bits of word 1 and 56–87 are bits of word 2. So 55
  // − 24 = 31 is the top bit of word 1.
  const Case cases[] = {
      {"0 is bit 0 of the low word", fresh, {0}, {0x00000001, 0, 0, 0}, 0},
      {"23 is bit 23", fresh, {23}, {0x00800000, 0, 0, 0}, 23},
      {"24 is bit 0 of the second word", fresh, {24}, {0, 0x00000001, 0, 0}, 24},
      {"55 is bit 31 of the second word", fresh, {55}, {0, 0x80000000, 0, 0}, 55},
      {"87 is bit 31 of the third word", fresh, {87}, {0, 0, 0x80000000, 0}, 87},
      {"88 clears the third word and leaves the modifier",
       {0x05000000, 0, 0xFFFFFFFF, 0},
       {88},
       {0x05000000, 0, 0, 0},
       0},
      {"100 is modifier 1 and bit 12", fresh, {100}, {0x01001000, 0, 0, 0}, 24},
      {"176 is modifier 2 and bit 0", fresh, {176}, {0x02000001, 0, 0, 0}, 0},
      {"5632 is modifier 64, stored as 0", fresh, {5632}, {0x00000001, 0, 0, 0}, 0},
      {"22527 is modifier 255, stored as 63, and bit 87", fresh, {22527}, {0x3F000000, 0, 0x80000000, 0}, 64 * 87},
      {"3 then 30 leave both bits", fresh, {3, 30}, {0x00000008, 0x00000040, 0, 0}, 3},
      {"one mask word is written whole", fresh, {1, 2}, {0x00000004, 0, 0, 0}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Words words = c.before;
    RawTriggerMask mask(words.data(), 0);
    for (uint32_t t : c.triggers) EXPECT_TRUE(mask.setTriggerMask(t));
    EXPECT_EQ(words, c.after);
    EXPECT_EQ(mask.getTriggerMask(), c.got);
  }
}

// The modifier is written before the range check. A failed set therefore leaves modifier 5 in word
// 0.
TEST(TriggerMask, TooHighANumberThrowsAfterWritingTheModifier) {
  RawTriggerMask mask(0);
  // 22968 / 88 = 261, modifier 5; 22968 - 440 = 22528 is still above 88.
  const std::string text = exceptionText([&mask] { mask.setTriggerMask(22968); });
  EXPECT_NE(text.find("The mask is too high"), std::string::npos) << text;
  EXPECT_NE(text.find("bool rawrecords::version0::RawTriggerMask::setTriggerMask(uint32_t)"), std::string::npos)
      << text;
  EXPECT_EQ(recordWords(mask), (Words{0x05000000, 0, 0, 0}));
  // 22528 / 88 = 256, which keeps nothing in 8 bits. Nothing is subtracted, and 22528 is still
  // above 88, so it throws.
  expectThrowsWith([&mask] { mask.setTriggerMask(22528); }, "The mask is too high");
}

TEST(TriggerMask, VersionAboveZeroIsRefused) {
  expectThrowsWith([] { RawTriggerMask mask(1); }, "The version is 1. Whereas the maximum version allowed is 0");
  Words words = {0, 0, 0, 0x00010000};
  // The version is word 3's upper 16 bits: 0x00010000 gives 1.
  EXPECT_EQ(RawTriggerMask::figureOutTheVersionStatic(words.data()), 1);
  expectThrowsWith([&words] { RawTriggerMask view(words.data(), -1); },
                   "The version is 1. Whereas the maximum version allowed is 0");
}

TEST(TriggerMask, PrintLayout) {
  RawTriggerMask mask(0);
  mask.setMonteCarloFlag(1);
  std::string text;
  mask.print(text);
  // The modifier prints as two hex digits and each mask word as eight. "Trigger Type" is
  // getTriggerMask and the prescale is decimal.
  EXPECT_EQ(text,
            "++++ Trigger Mask ++++\n"
            "Trigger Mask Version:\t0\n"
            "Monte Carlo:\t\tTrue\n"
            "Trigger Modification:\t0x00\n"
            "Trigger Types low:\t0x00000000\n"
            "Trigger Types mid:\t0x00000000\n"
            "Trigger Types high:\t0x00000000\n"
            "Trigger Type:\t\t0\n"
            "Trigger prescale:\t0\n");
  mask.setMonteCarloFlag(0);
  // Setting 100 shows modifier 0x01, bit 12 (0x1000) in the low word, and a read-back of 24.
  mask.setTriggerMask(100);
  mask.setPrescale(3);
  mask.print(text);
  EXPECT_NE(text.find("Monte Carlo:\t\tFalse\n"), std::string::npos);
  EXPECT_NE(text.find("Trigger Modification:\t0x01\nTrigger Types low:\t0x00001000\n"), std::string::npos);
  EXPECT_NE(text.find("Trigger Type:\t\t24\nTrigger prescale:\t3\n"), std::string::npos);
}
