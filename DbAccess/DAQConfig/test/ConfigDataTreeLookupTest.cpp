// Exact and effective lookups of a loaded configuration data tree.
#include <boost/lexical_cast.hpp>

#include "DbAccess/DAQConfig/test/TreeFixture.h"

using dbutils::daqconfig::ConfigDataTree;

namespace quortest {
namespace {

// TreeDb supplies the rows of configuration 1 and builds trees over them.
class ConfigDataTreeLookupTest : public TreeDb {};

// The effective 2-key lookup tries the exact (DCM, FEB) key, then (DCM, -1), then (default, -1).
// It never tries (default, FEB), which is why B with FEB 5 answers "any" instead of "default 5".
TEST_F(ConfigDataTreeLookupTest, EffectiveLookupsFallBackOnTrailingElements) {
  Rows(1, {{"", "A", "", "-1", "A any", "1"},
           {"", "default", "", "-1", "any", "2"},
           {"", "C", "", "5", "C5", "3"},
           {"", "default", "", "5", "default 5", "4"}});
  const auto tree = Tree({1}, Texts{"dcmname", "febid"});
  ASSERT_TRUE(tree->hasValidData());
  struct Case {
    const char* name;
    std::string dcm;
    int feb;
    bool effective;
    const char* column;
    bool found;
    std::string value;
  } cases[] = {
      {"DCM default row for another FEB", "A", 17, true, "setting", true, "A any"},
      {"full default for another DCM", "B", 17, true, "setting", true, "any"},
      {"exact lookup does not fall back", "A", 17, false, "setting", false, ""},
      {"signed -1 finds the FEB default row directly", "A", -1, false, "setting", true, "A any"},
      {"specific row found first", "C", 5, true, "setting", true, "C5"},
      // No default first element with a real later one (no d1/k2).
      {"default DCM with real FEB is never tried", "B", 5, true, "setting", true, "any"},
      {"a column that is no data column misses everywhere", "A", 17, true, "nosuch", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The sentinel shows that a miss leaves the out value unchanged.
    std::string value = "untouched";
    const bool found = c.effective ? tree->getEffectiveValueFor2Keys<std::string>(c.dcm, c.feb, c.column, value)
                                   : tree->getTrueValueFor2Keys<std::string>(c.dcm, c.feb, c.column, value);
    EXPECT_EQ(found, c.found);
    EXPECT_EQ(value, c.found ? c.value : "untouched");
  }
  // A 1-key lookup in a two-selector tree pads nothing and finds nothing.
  std::string value;
  // The number of keys must match the number of selectors. With one key missing, no default row is
  // reached.
  EXPECT_FALSE(tree->getEffectiveValueFor1Key<std::string>(std::string("A"), "setting", value));
  // A 3-key lookup in a two-selector tree stops after the exact key.
  EXPECT_FALSE(tree->getEffectiveValueFor3Keys<std::string>(std::string("A"), 17, 3, "setting", value));
}

// coolingstate has no default element, so the fallback keeps the caller's "warm" and replaces only
// the DCM and FEB. "tepid" has no rows, and no fallback can reach it.
TEST_F(ConfigDataTreeLookupTest, SelectorWithoutDefaultKeepsTheCallersElement) {
  Rows(1, {{"cold", "A", "", "17", "cold A17", "1"},
           {"cold", "default", "", "-1", "cold any", "2"},
           {"warm", "default", "", "-1", "warm any", "3"}});
  const auto tree = Tree({1}, Texts{"coolingstate", "dcmname", "febid"});
  std::string value;
  // There is no warm/A/17 row, so the lookup falls back to (warm, default, -1).
  EXPECT_TRUE(
      tree->getEffectiveValueFor3Keys<std::string>(std::string("warm"), std::string("A"), 17, "setting", value));
  EXPECT_EQ(value, "warm any");
  EXPECT_FALSE(
      tree->getEffectiveValueFor3Keys<std::string>(std::string("tepid"), std::string("A"), 17, "setting", value));
  // "NoDefault" answers any column without a default element, including a data column such as
  // setting.
  EXPECT_EQ(tree->getSelectorValueForDefault("coolingstate"), "NoDefault");
  EXPECT_EQ(tree->getSelectorValueForDefault("febid"), "-1");
  EXPECT_EQ(tree->getSelectorValueForDefault("setting"), "NoDefault");
}

// A failed conversion throws bad_lexical_cast and leaves the out value as it was. Here 70000
// overflows a short, "2.5" is not an int, and the NULL amount does not convert to int even though
// it reads as empty text.
TEST_F(ConfigDataTreeLookupTest, ConversionErrorsReachTheCaller) {
  Rows(1, {{"", "A", "", "1", "70000", "NULL"}, {"", "A", "", "2", "2.5", "1"}});
  const auto tree = Tree({1}, Texts{"dcmname", "febid"});
  short small = 3;
  EXPECT_THROW(tree->getTrueValueFor2Keys<short>(std::string("A"), 1, "setting", small), boost::bad_lexical_cast);
  EXPECT_EQ(small, 3);
  int whole = 4;
  EXPECT_THROW(tree->getTrueValueFor2Keys<int>(std::string("A"), 2, "setting", whole), boost::bad_lexical_cast);
  EXPECT_THROW(tree->getTrueValueFor2Keys<int>(std::string("A"), 1, "amount", whole), boost::bad_lexical_cast);
  EXPECT_EQ(whole, 4);
  std::string text;
  EXPECT_TRUE(tree->getTrueValueFor2Keys<std::string>(std::string("A"), 1, "setting", text));
  EXPECT_EQ(text, "70000");
  EXPECT_TRUE(tree->getTrueValueFor2Keys<std::string>(std::string("A"), 1, "amount", text));
  EXPECT_EQ(text, "");
  long big = 0;
  // The same "70000" converts to long. The unsigned short key 1 reaches the row stored as "1".
  EXPECT_TRUE(tree->getTrueValueFor2Keys<long>(std::string("A"), static_cast<unsigned short>(1), "setting", big));
  EXPECT_EQ(big, 70000);
}

// With no selectors only the keyless exact lookup answers, and every keyed lookup misses.
TEST_F(ConfigDataTreeLookupTest, TreeWithoutSelectorsAnswersTheSystemWideKey) {
  Rows(1, {{"", "A", "", "1", "plain", "8"}});
  const auto tree = Tree({1}, Texts{});
  std::string text;
  EXPECT_TRUE(tree->getTrueValue<std::string>("setting", text));
  EXPECT_EQ(text, "plain");
  int number = 0;
  EXPECT_TRUE(tree->getTrueValue<int>("amount", number));
  EXPECT_EQ(number, 8);
  EXPECT_FALSE(tree->getEffectiveValueFor1Key<std::string>(std::string("A"), "setting", text));
  EXPECT_FALSE(tree->getEffectiveValueFor2Keys<std::string>(std::string("A"), 1, "setting", text));
}

// Distinct values are sorted, with duplicates dropped. febid sorts numerically as -1, 3, 12,
// whereas byte order would put "12" before "3". dcmname sorts byte-wise, "B" before "a", and a
// data column gives an empty list.
TEST_F(ConfigDataTreeLookupTest, DistinctValuesSortNumericallyWhenBothAreNumbers) {
  Rows(1, {{"", "b", "", "3", "x", "1"},
           {"", "a", "", "-1", "x", "1"},
           {"", "B", "", "12", "x", "1"},
           {"", "a", "", "3", "x", "1"}});
  const auto tree = Tree({1}, Texts{"dcmname", "febid"});
  EXPECT_EQ(tree->getDistinctSelectorColumnValues("febid"), (Texts{"-1", "3", "12"}));
  EXPECT_EQ(tree->getDistinctSelectorColumnValues("dcmname"), (Texts{"B", "a", "b"}));
  EXPECT_TRUE(tree->getDistinctSelectorColumnValues("setting").empty());
}

// Every instance the system compiles, called once on values that convert.
TEST_F(ConfigDataTreeLookupTest, EveryCompiledInstanceAnswers) {
  // The same two rows feed trees of three, two, one and no selectors.
  Rows(1, {{"warm", "A", "", "1", "5", "5"}, {"warm", "B", "", "-1", "6", "6"}});
  const auto tree3 = Tree({1}, Texts{"coolingstate", "dcmname", "febid"});
  const auto tree2 = Tree({1}, Texts{"dcmname", "febid"});
  const auto tree1 = Tree({1}, Texts{"dcmname"});
  const auto tree0 = Tree({1}, Texts{});
  const std::string A = "A", warm = "warm";
  const unsigned short u1 = 1;
  int i = 0;
  short s = 0;
  long l = 0;
  double d = 0;
  std::string t;

  // Explicit template arguments call the value and key type combinations one by one.
  EXPECT_TRUE((tree1->getEffectiveValueFor1Key<int, std::string>(A, "amount", i)));
  EXPECT_TRUE((tree1->getEffectiveValueFor1Key<std::string, std::string>(A, "setting", t)));
  EXPECT_TRUE((tree1->getEffectiveValueFor1Key<long, std::string>(A, "amount", l)));
  EXPECT_TRUE((tree1->getEffectiveValueFor1Key<short, std::string>(A, "amount", s)));

  EXPECT_TRUE((tree2->getEffectiveValueFor2Keys<int, std::string, unsigned short>(A, u1, "amount", i)));
  EXPECT_TRUE((tree2->getEffectiveValueFor2Keys<short, std::string, unsigned short>(A, u1, "amount", s)));
  // There is no B/9 row, so the lookup falls back to B's FEB default row, which has amount 6.
  EXPECT_TRUE((tree2->getEffectiveValueFor2Keys<int, std::string, int>("B", 9, "amount", i)));
  EXPECT_EQ(i, 6);
  // The text "5" converts to double as well as to integers.
  EXPECT_TRUE((tree2->getEffectiveValueFor2Keys<double, std::string, int>(A, 1, "amount", d)));
  EXPECT_TRUE((tree2->getEffectiveValueFor2Keys<double, std::string, unsigned short>(A, u1, "amount", d)));

  // Here A stands in the coolingstate position, where the rows hold "warm". coolingstate has no
  // default to fall back on, so both lookups miss.
  EXPECT_FALSE(
      (tree3->getEffectiveValueFor3Keys<short, std::string, unsigned short, unsigned short>(A, u1, u1, "amount", s)));
  EXPECT_FALSE((tree3->getEffectiveValueFor3Keys<short, std::string, int, int>(A, 1, 1, "amount", s)));
  EXPECT_TRUE((tree3->getEffectiveValueFor3Keys<int, std::string, std::string, int>(warm, A, 1, "amount", i)));
  EXPECT_TRUE(
      (tree3->getEffectiveValueFor3Keys<int, std::string, std::string, unsigned short>(warm, "B", u1, "amount", i)));
  EXPECT_EQ(i, 6);
  EXPECT_TRUE((tree3->getEffectiveValueFor3Keys<double, std::string, std::string, int>(warm, A, 1, "amount", d)));
  EXPECT_EQ(d, 5.0);

  EXPECT_TRUE((tree1->getTrueValueFor1Key<std::string, std::string>(A, "setting", t)));
  EXPECT_TRUE((tree2->getTrueValueFor2Keys<std::string, std::string, int>(A, 1, "setting", t)));
  // The text key "1" reaches the same row as the int key 1.
  EXPECT_TRUE((tree2->getTrueValueFor2Keys<std::string, std::string, std::string>(A, "1", "setting", t)));
  EXPECT_TRUE((tree3->getTrueValueFor3Keys<std::string, std::string, std::string, int>(warm, A, 1, "setting", t)));
  // DCM "1" matches no row, and an exact lookup does not fall back.
  EXPECT_FALSE((tree3->getTrueValueFor3Keys<std::string, std::string, int, int>(warm, 1, 1, "setting", t)));
  EXPECT_TRUE(tree0->getTrueValue<std::string>("setting", t));
  // Both rows share the single empty key, and the lookup answers the first row's amount, 5.
  EXPECT_TRUE(tree0->getTrueValue<int>("amount", i));
  EXPECT_EQ(i, 5);
}

}  // namespace
}  // namespace quortest
