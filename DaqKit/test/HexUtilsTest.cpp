/*
 * Tests HexUtils formatting and parsing, with table cases that pin down width, sign and range
 * handling.
 */
#include <gtest/gtest.h>

#include <string>

#include <boost/lexical_cast.hpp>

#include "DaqKit/HexUtils.h"

namespace HexUtils = quordaq::HexUtils;

TEST(HexUtils, Format) {
  struct Case {
    long value;
    bool wide;
    int ndigits;
    const char* expected;
  } cases[] = {
      {255, false, 4, "0x00FF"}, {-1, false, 2, "0xFFFFFFFF"},        {26, false, 0, "0x1A"},
      {0, false, 0, "0x0"},      {-1, true, 2, "0xFFFFFFFFFFFFFFFF"}, {0xABCDEF012L, true, 12, "0x000ABCDEF012"},
      {26, true, -3, "0x1A"},
  };
  for (const Case& c : cases) {
    // Casting to int picks the int overload. There -1 gives eight F digits, so ndigits only pads
    // and never truncates, and a zero or negative ndigits adds no zeros.
    const int narrow = static_cast<int>(c.value);
    EXPECT_EQ(c.wide ? HexUtils::format(c.value, c.ndigits) : HexUtils::format(narrow, c.ndigits), c.expected)
        << c.value;
  }
}

TEST(HexUtils, FormatDecimalText) {
  // With decimal text, a width up to 8 keeps the value in 32 bits: "-1" gives 8 Fs at width 8 and
  // 16 Fs at width 9, and 4294967296 is out of range at width 8 and throws.
  EXPECT_EQ(HexUtils::format(std::string("255"), 4), "0x00FF");
  EXPECT_EQ(HexUtils::format(std::string("-1"), 8), "0xFFFFFFFF");
  EXPECT_EQ(HexUtils::format(std::string("-1"), 9), "0xFFFFFFFFFFFFFFFF");
  EXPECT_EQ(HexUtils::format(std::string("4294967296"), 9), "0x100000000");
  EXPECT_THROW(HexUtils::format(std::string("4294967296"), 8), boost::bad_lexical_cast);
  EXPECT_THROW(HexUtils::format(std::string("ff"), 2), boost::bad_lexical_cast);
}

TEST(HexUtils, UnsafeParse) {
  // unsafeParse skips leading blanks, accepts the prefix in either case or no prefix at all, gives
  // 0 for text that is not hex, and wraps 16 Fs to -1.
  EXPECT_EQ(HexUtils::unsafeParse(" 0x1f"), 31);
  EXPECT_EQ(HexUtils::unsafeParse("0XFF"), 255);
  EXPECT_EQ(HexUtils::unsafeParse("ab"), 171);
  EXPECT_EQ(HexUtils::unsafeParse("zz"), 0);
  EXPECT_EQ(HexUtils::unsafeParse("0xFFFFFFFFFFFFFFFF"), -1);
}

TEST(HexUtils, IsValidHex) {
  struct Case {
    const char* text;
    bool valid;
  } cases[] = {
      {" 0xff ", true}, {"0XaB", true},  {"0x0000ff", true}, {"0xFFFFFFFFFFFFFFFF", true},
      {"0x", false},    {"ff", false},   {"0xFG", false},    {"0x1FFFFFFFFFFFFFFFF", false},
      {"0x 1", false},  {"0x-1", false}, {"", false},        {"0xff x", false},
  };
  // A valid string needs the 0x prefix and at least one digit; blanks are allowed only around it,
  // a sign is not, and 17 digits are rejected.
  for (const Case& c : cases) EXPECT_EQ(HexUtils::isValidHex(c.text), c.valid) << "'" << c.text << "'";
}

TEST(HexUtils, Parse) {
  struct Case {
    const char* text;
    bool ok;
    long intValue;  // as stored into an int
    bool longOk;
    long longValue;
  } cases[] = {
      {"0xFFFFFFFF", true, -1, true, 0xFFFFFFFFL},        {"0x100000000", false, 0, true, 0x100000000L},
      {"0x7fffffff", true, 0x7fffffff, true, 0x7fffffff}, {" 0xff", true, 255, true, 255},
      {"  0xFFFFFFFF", false, 0, true, 0xFFFFFFFFL},      {"0xFFFFFFFFFFFFFFFF", false, 0, true, -1},
      {"0x0FFFFFFFFFFFFFFFF", false, 0, false, 0},        {"0xZZ", false, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int i = 12345;
    EXPECT_EQ(HexUtils::parse(c.text, i), c.ok);
    // A failed parse leaves the target at 12345. For int, 0xFFFFFFFF stores -1 and 0x100000000
    // fails; two leading blanks fail where one does not, though long accepts both.
    EXPECT_EQ(i, c.ok ? static_cast<int>(c.intValue) : 12345);
    long l = 12345;
    EXPECT_EQ(HexUtils::parse(c.text, l), c.longOk);
    EXPECT_EQ(l, c.longOk ? c.longValue : 12345);
  }
}
