/*
 * Checks SimpleParameterSet: put replacing a value, names listed in byte order by keys and
 * toString, the typed get converting by lexical cast, and the bool get accepting only exact
 * spellings. Each failed get must leave its output untouched.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DbAccess/SimpleParameterSet.h"

namespace {

using dbutils::SimpleParameterSet;

TEST(SimpleParameterSetTest, PutReplacesAndKeysListOnce) {
  SimpleParameterSet set;
  set.put("b", "1");
  set.put("a", "x");
  set.put("b", "2");
  EXPECT_EQ(set.keys(), (std::vector<std::string>{"a", "b"}));
  std::string value;
  EXPECT_TRUE(set.get<std::string>("b", value));
  EXPECT_EQ(value, "2");

  // The copy keeps its pairs after the original is cleared, so the two share nothing.
  SimpleParameterSet copy = set;
  set.clear();
  EXPECT_TRUE(set.keys().empty());
  EXPECT_EQ(copy.toString(), "a=x;b=2");
}

TEST(SimpleParameterSetTest, ToStringJoinsPairsWithoutTrailingSeparator) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> pairs;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"empty set", {}, ""},
      {"one pair", {{"a", "1"}}, "a=1"},
      {"name order", {{"b", "2"}, {"a", "1"}}, "a=1;b=2"},
      {"byte order of names", {{"b", ""}, {"B", ""}, {"a", ""}}, "B=;a=;b="},
      {"separators written unchanged", {{"k", "x=y;z"}, {"l", ""}}, "k=x=y;z;l="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimpleParameterSet set;
    for (const auto& p : c.pairs) set.put(p.first, p.second);
    EXPECT_EQ(set.toString(), c.expected);
  }
}

TEST(SimpleParameterSetTest, TypedGetConvertsOrLeavesResultUntouched) {
  SimpleParameterSet set;
  set.put("n", "12");
  set.put("bad", "12abc");
  set.put("lead", " 7");
  set.put("trail", "7 ");
  // 70000 is out of range for short, so the short get below fails.
  set.put("big", "70000");
  set.put("d", "2.5");
  set.put("empty", "");

  struct IntCase {
    const char* key;
    bool ok;
    int expected;
  };
  // A leading or trailing blank, trailing letters, empty text or an absent name all fail for int
  // and leave v at -5.
  for (const IntCase& c : std::vector<IntCase>{{"n", true, 12},
                                               {"bad", false, -5},
                                               {"lead", false, -5},
                                               {"trail", false, -5},
                                               {"empty", false, -5},
                                               {"absent", false, -5}}) {
    SCOPED_TRACE(c.key);
    int v = -5;
    EXPECT_EQ(set.get<int>(c.key, v), c.ok);
    EXPECT_EQ(v, c.expected);
  }

  short s = 3;
  EXPECT_FALSE(set.get<short>("big", s));
  EXPECT_EQ(s, 3);
  double d = 0;
  EXPECT_TRUE(set.get<double>("d", d));
  EXPECT_EQ(d, 2.5);
  std::string text = "keep";
  EXPECT_FALSE(set.get<std::string>("absent", text));
  EXPECT_EQ(text, "keep");
  // Empty text converts to an empty string, though it fails as an int.
  EXPECT_TRUE(set.get<std::string>("empty", text));
  EXPECT_EQ(text, "");
  // Deduced forms pick the template for non-bool outputs.
  int i = 0;
  // An int output deduces T as int, so the template is used.
  EXPECT_TRUE(set.get("n", i));
  EXPECT_EQ(i, 12);
  // As a string, " 7" keeps its leading blank.
  EXPECT_TRUE(set.get("lead", text));
  EXPECT_EQ(text, " 7");
}

TEST(SimpleParameterSetTest, BoolGetAcceptsExactSpellings) {
  struct Case {
    const char* text;
    bool ok;
    bool expected;  // when ok
  };
  const std::vector<Case> cases = {
      {"1", true, true},      {"true", true, true}, {"t", true, true},      {"0", true, false},
      {"false", true, false}, {"f", true, false},   {"TRUE", false, false}, {"yes", false, false},
      {" 1", false, false},   {"", false, false},   {"2", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SimpleParameterSet set;
    set.put("b", c.text);
    // Trying both starting values shows that a failed get really leaves v as it was.
    for (bool start : {false, true}) {
      bool v = start;
      // A bool output picks the bool overload, the exact match, over the template.
      EXPECT_EQ(set.get("b", v), c.ok);
      EXPECT_EQ(v, c.ok ? c.expected : start);
    }
  }
  SimpleParameterSet empty;
  bool v = true;
  // An absent name fails and leaves true in v.
  EXPECT_FALSE(empty.get("absent", v));
  EXPECT_TRUE(v);
}

}  // namespace
