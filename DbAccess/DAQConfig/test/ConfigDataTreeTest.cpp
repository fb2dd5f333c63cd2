// Loading a configuration data tree over a lineage, on the server.
#include <cstdlib>

#include "DaqKit/CacheManager.h"
#include "DbAccess/DAQConfig/test/TreeFixture.h"

using dbutils::daqconfig::ConfigDataSelector;
using dbutils::daqconfig::ConfigDataTree;

namespace quortest {
namespace {

// Sets CONFIG_DATA_TREE_DEBUG for one scope (the cache flushed on both ends).
class ScopedDebug {
 public:
  // Overwrites any value already set (third argument 1), then flushes the caches so nothing cached
  // under the earlier setting is reused inside this scope.
  explicit ScopedDebug(const char* value) {
    setenv("CONFIG_DATA_TREE_DEBUG", value, 1);
    quordaq::CacheManager::getInstance().flushCaches();
  }
  // Unsets the variable and flushes again, so later builds in the same process neither print nor
  // reuse anything cached while debugging was on.
  ~ScopedDebug() {
    unsetenv("CONFIG_DATA_TREE_DEBUG");
    quordaq::CacheManager::getInstance().flushCaches();
  }
};

// What a tree prints with CONFIG_DATA_TREE_DEBUG at this value while built.
template <typename Build>
std::string PrintedWhileBuilding(const char* debug, Build build, bool* valid = nullptr) {
  // The variable is set before stdout is captured, and the tree is built inside the capture, so
  // all printing done during construction is returned; the ScopedDebug ends only when the function
  // returns.
  ScopedDebug scoped(debug);
  testing::internal::CaptureStdout();
  const std::unique_ptr<ConfigDataTree> tree = build();
  // The valid flag is optional: a null pointer skips it, and the tree is destroyed on return in
  // either case.
  if (valid) *valid = tree->hasValidData();
  return testing::internal::GetCapturedStdout();
}

// The header is printed once before the keys and once more before the selectors, so the expected
// output of the cases holds it twice.
const char* const kHeader = "*** ConfigDataTree for treevalues\n";

// The fixture adds nothing to TreeDb; the helpers used below (Rows, Tree, Definition and db) come
// from it.
class ConfigDataTreeTest : public TreeDb {};

// Each case seeds configurations 3 (nearest), 2 and 1 and prints the
// resolved keys (bit 1) and the selectors' distinct values (bit 2).
TEST_F(ConfigDataTreeTest, ResolvesKeysToTheNearestDefinition) {
  // Each row holds six texts. The cases use them as coolingstate, dcmname, hostname, febid,
  // setting and amount. With dcmFeb, {"", "X", "", "-1", "c", "1"} prints as Key=X/-1, amount=1,
  // setting=c.
  struct Case {
    const char* name;
    Texts selectors;
    std::vector<Texts> rows3, rows2, rows1;
    std::string printed;  // after the header of bit 1
  };
  // With these two selectors a key prints as dcmname/febid, and -1 is febid's default.
  const Texts dcmFeb{"dcmname", "febid"};
  // Worked traces. In the first case, configuration 3 holds X/-1, which shadows configuration 2's
  // X/17: that key is not stored, but 17 still appears among the distinct values. In the third
  // case, default/-1 in configuration 3 ends the walk, so configuration 2's Z/5 is absent from
  // both the keys and the distinct values. In the sixth case, coolingstate has no default, so no
  // key is ever fully default and configuration 1's cold/B/3 is read as well.
  const Case cases[] = {
      {"nearer default shadows a farther specific row",
       dcmFeb,
       {{"", "X", "", "-1", "c", "1"}},
       {{"", "X", "", "17", "p", "2"}},
       {},
       "  Key=X/-1, amount=1, setting=c\n" + std::string(kHeader) +
           "  Selector = \"dcmname\", default = \"default\"\n    Distinct values = X\n"
           "  Selector = \"febid\", default = \"-1\"\n    Distinct values = -1, 17\n"},
      {"nearer specific row and farther default both stored",
       dcmFeb,
       {{"", "X", "", "17", "c", "1"}},
       {{"", "X", "", "-1", "p", "2"}},
       {},
       "  Key=X/-1, amount=2, setting=p\n  Key=X/17, amount=1, setting=c\n" + std::string(kHeader) +
           "  Selector = \"dcmname\", default = \"default\"\n    Distinct values = X\n"
           "  Selector = \"febid\", default = \"-1\"\n    Distinct values = -1, 17\n"},
      {"full default key ends the walk and keeps that configuration's specific rows",
       dcmFeb,
       {{"", "Y", "", "3", "y", "1"}, {"", "default", "", "-1", "d", "2"}, {"", "X", "", "17", "x", "3"}},
       {{"", "Z", "", "5", "z", "4"}},
       {},
       "  Key=X/17, amount=3, setting=x\n  Key=Y/3, amount=1, setting=y\n  Key=default/-1, amount=2, setting=d\n" +
           std::string(kHeader) +
           "  Selector = \"dcmname\", default = \"default\"\n    Distinct values = X, Y, default\n"
           "  Selector = \"febid\", default = \"-1\"\n    Distinct values = -1, 3, 17\n"},
      {"within a configuration the first specific row and the last default row win",
       dcmFeb,
       {{"", "X", "", "17", "first", "1"},
        {"", "X", "", "17", "second", "2"},
        {"", "X", "", "-1", "early", "3"},
        {"", "X", "", "-1", "late", "4"}},
       {},
       {},
       "  Key=X/-1, amount=4, setting=late\n  Key=X/17, amount=1, setting=first\n" + std::string(kHeader) +
           "  Selector = \"dcmname\", default = \"default\"\n    Distinct values = X\n"
           "  Selector = \"febid\", default = \"-1\"\n    Distinct values = -1, 17\n"},
      {"without selectors the first row of the nearest configuration with rows",
       {},
       {},
       {{"", "A", "", "1", "a", "1"}, {"", "B", "", "2", "b", "2"}},
       {{"", "C", "", "3", "c", "3"}},
       "  Key=systemWideKey, amount=1, setting=a\n" + std::string(kHeader)},
      {"selector without default: only generalisations keeping its text; whole lineage read",
       {"coolingstate", "dcmname", "febid"},
       {{"warm", "default", "", "-1", "w", "1"}},
       {{"warm", "A", "", "17", "shadowed", "2"}, {"cold", "A", "", "17", "c", "3"}},
       {{"cold", "B", "", "3", "far", "4"}},
       "  Key=cold/A/17, amount=3, setting=c\n  Key=cold/B/3, amount=4, setting=far\n"
       "  Key=warm/default/-1, amount=1, setting=w\n" +
           std::string(kHeader) +
           "  Selector = \"coolingstate\", default = \"NoDefault\"\n    Distinct values = cold, warm\n"
           "  Selector = \"dcmname\", default = \"default\"\n    Distinct values = A, B, default\n"
           "  Selector = \"febid\", default = \"-1\"\n    Distinct values = -1, 3, 17\n"},
      {"NULL data values stored as empty texts",
       dcmFeb,
       {{"", "X", "", "1", "NULL", "NULL"}},
       {},
       {},
       "  Key=X/1, amount=, setting=\n" + std::string(kHeader) +
           "  Selector = \"dcmname\", default = \"default\"\n    Distinct values = X\n"
           "  Selector = \"febid\", default = \"-1\"\n    Distinct values = 1\n"},
      {"empty configurations give a valid tree without keys",
       dcmFeb,
       {},
       {},
       {},
       std::string(kHeader) + "  Selector = \"dcmname\", default = \"default\"\n    Distinct values = \n"
                              "  Selector = \"febid\", default = \"-1\"\n    Distinct values = \n"},
  };
  // The table is emptied for each case because all cases share it; the rows of the three
  // configurations are then seeded afresh.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db->Query("DELETE FROM treevalues");
    Rows(3, c.rows3);
    Rows(2, c.rows2);
    Rows(1, c.rows1);
    bool valid = false;
    // Debug value 3 sets bits 1 and 2, so both the resolved keys and the selectors' distinct
    // values are printed.
    const std::string printed = PrintedWhileBuilding(
        "3",
        [&] {
          // The lineage is ordered nearest first, so configuration 3 is searched before 2 and then
          // 1.
          return Tree({3, 2, 1}, c.selectors);
        },
        &valid);
    // Every case, including the one with no rows, is expected to build a valid tree.
    EXPECT_TRUE(valid);
    EXPECT_EQ(printed, kHeader + c.printed);
  }
}

TEST_F(ConfigDataTreeTest, EmptyLineageIsValidWithoutKeys) {
  // With no configurations nothing is read, yet the tree still counts as valid.
  const auto tree = Tree({}, Texts{"dcmname"});
  EXPECT_TRUE(tree->hasValidData());
  std::string value;
  // A true lookup finds only stored keys, so even the default key fails here.
  EXPECT_FALSE(tree->getTrueValueFor1Key<std::string>(std::string("default"), "setting", value));
  // With no stored row the two data column types stay "unknown";
  // DataColumnTypesKnownOnceARowIsStored shows them becoming known.
  EXPECT_EQ(tree->getDataColumnTypes(), (Texts{"unknown", "unknown"}));
  EXPECT_EQ(tree->getTableName(), "treevalues");
}

TEST_F(ConfigDataTreeTest, NullSelectorValueInvalidatesTheTree) {
  Rows(2, {{"", "A", "", "1", "near", "1"}});
  // Configuration 2 is read first (A/1). In configuration 1, B/2 is stored before the row whose
  // dcmname is NULL stops the load.
  Rows(1, {{"", "B", "", "2", "fine", "2"}, {"", "NULL", "", "3", "bad", "3"}});
  const auto tree = Tree({2, 1}, Texts{"dcmname", "febid"});
  EXPECT_FALSE(tree->hasValidData());
  // The lookups search what was stored before the load stopped.
  std::string value;
  // The keys are a string for dcmname and an int for febid; B/2 was stored before the NULL row was
  // reached.
  EXPECT_TRUE(tree->getTrueValueFor2Keys<std::string>(std::string("B"), 2, "setting", value));
  EXPECT_EQ(value, "fine");
}

TEST_F(ConfigDataTreeTest, RangedSelectorReadsItsRangeAndItsDefaultOnly) {
  Rows(1, {{"", "dcm-1", "", "1", "a", "1"},
           {"", "dcm-10", "", "1", "b", "1"},
           {"", "dcm-2", "", "1", "c", "1"},
           {"", "dcm-4", "", "1", "d", "1"},
           {"", "default", "", "-1", "e", "1"}});
  ConfigDataSelector selector;
  // The bounds are inclusive (dcm-1 itself is loaded). dcm-4 lies outside the range and is not
  // loaded, but the default row is.
  selector.addSelectionColumn("dcmname", "dcm-1", "dcm-3");
  selector.addSelectionColumn("febid");
  const auto tree = Tree({1}, selector);
  ASSERT_TRUE(tree->hasValidData());
  // Text ranges compare byte-wise: dcm-10 lies between dcm-1 and dcm-3.
  EXPECT_EQ(tree->getDistinctSelectorColumnValues("dcmname"), (Texts{"dcm-1", "dcm-10", "dcm-2", "default"}));
  std::string value;
  // dcm-4 was never loaded, so the effective lookup falls back to the default row and gives "e",
  // where a true lookup would only match a stored key.
  EXPECT_TRUE(tree->getEffectiveValueFor2Keys<std::string>(std::string("dcm-4"), 1, "setting", value));
  EXPECT_EQ(value, "e");
}

// With two ranged selectors a row holding the first at its default and a
// later one real is never loaded.
TEST_F(ConfigDataTreeTest, DefaultPassesSkipARealValueAfterADefault) {
  // febid is NULL in every row, but febid is not a selector in this test, so the NULL does not
  // invalidate the tree.
  Rows(1, {{"", "A", "h1", "NULL", "specific", "1"},
           {"", "default", "h1", "NULL", "skipped", "2"},
           {"", "A", "default", "NULL", "dcm default", "3"},
           {"", "default", "default", "NULL", "all default", "4"}});
  ConfigDataSelector selector;
  // Both selectors are ranged, so each is read over its range together with its default.
  selector.addSelectionColumn("dcmname", "A", "B");
  selector.addSelectionColumn("hostname", "h1", "h2");
  const auto tree = Tree({1}, selector);
  ASSERT_TRUE(tree->hasValidData());
  std::string value;
  // default/h1 (the second row) is the combination that is never loaded.
  EXPECT_FALSE(tree->getTrueValueFor2Keys<std::string>(std::string("default"), std::string("h1"), "setting", value));
  // The other three combinations are all stored: both real, real then default, and both default.
  for (const auto& key : std::vector<Texts>{{"A", "h1"}, {"A", "default"}, {"default", "default"}})
    EXPECT_TRUE(tree->getTrueValueFor2Keys<std::string>(key[0], key[1], "setting", value)) << key[0] << "/" << key[1];
}

TEST_F(ConfigDataTreeTest, QuoteInARangeIsPlainText) {
  Rows(1, {{"", "O'Brien", "", "1", "quoted", "1"}, {"", "Other", "", "1", "other", "2"}});
  ConfigDataSelector selector;
  // Equal bounds select exactly one value. The quote is matched as text, so "Other" stays out and
  // the load stays valid.
  selector.addSelectionColumn("dcmname", "O'Brien", "O'Brien");
  const auto tree = Tree({1}, selector);
  ASSERT_TRUE(tree->hasValidData());
  EXPECT_EQ(tree->getDistinctSelectorColumnValues("dcmname"), Texts{"O'Brien"});
  std::string value;
  EXPECT_TRUE(tree->getTrueValueFor1Key<std::string>(std::string("O'Brien"), "setting", value));
  EXPECT_EQ(value, "quoted");
}

TEST_F(ConfigDataTreeTest, ColumnTheTableLacksLeavesTheTreeInvalid) {
  Rows(1, {{"", "A", "", "1", "a", "1"}});
  struct Case {
    const char* name;
    Texts selectors, data;
  } cases[] = {
      {"selector", {"dcmname", "nosuch"}, {"setting"}},
      {"data column", {"dcmname"}, {"setting", "nosuch"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConfigDataSelector selector;
    for (const std::string& s : c.selectors) selector.addSelectionColumn(s);
    std::unique_ptr<ConfigDataTree> tree;
    // An unknown selector or data column must not throw; the tree is only marked invalid.
    EXPECT_NO_THROW(tree =
                        std::make_unique<ConfigDataTree>(Definition("TreeValues.xml"), Lineage{1}, selector, c.data));
    EXPECT_FALSE(tree->hasValidData());
  }
}

TEST_F(ConfigDataTreeTest, NoConnectionOrNoTableGivesAnEmptyInvalidTree) {
  // This test never creates the TreePlain table; AutomaticSelectorsFollowTheColumnRules makes it
  // later with MakeTable.
  const auto noTable =
      std::make_unique<ConfigDataTree>(Definition("TreePlain.xml"), Lineage{1}, ConfigDataSelector(), Texts{"setting"});
  EXPECT_FALSE(noTable->hasValidData());
  // Without the table, even the "setting" column that was asked for is not reported as a data
  // column.
  EXPECT_TRUE(noTable->getDataColumnNames().empty());

  // For this scope the environment names a database the server lacks, so no connection can be
  // opened.
  ScopedDbEnvironment elsewhere(db->name() + "_absent", "Kovra");
  // Built with no selector or column lists, which is the form whose selectors the next test shows
  // being chosen automatically.
  const auto noConnection = std::make_unique<ConfigDataTree>(Definition("TreeValues.xml"), Lineage{1});
  EXPECT_FALSE(noConnection->hasValidData());
  EXPECT_TRUE(noConnection->getSelectorColumnNames().empty());
}

TEST_F(ConfigDataTreeTest, AutomaticSelectorsFollowTheColumnRules) {
  struct Case {
    const char* definition;
    bool shipped;
    Texts selectors, data;
  } cases[] = {
      {"QuorDatabase/tables/DAQConfig/PixelThresholds.xml", true, {"dcmname", "febid", "pixelid"}, {"threshold"}},
      {"QuorDatabase/tables/DCS/APDHighVoltages.xml", true, {"coolingstate", "dcmname", "febid"}, {"voltage"}},
      // pixelid, febid, DCMName, coolingstate in definition order: each
      // inserted where the rule says, names lower-cased.
      {"TreeAutoOrder.xml",
       false,
       {"coolingstate", "dcmname", "pixelid", "febid"},
       {"setting", "tduname", "delaytype"}},
      {"TreePlain.xml", false, {}, {"setting", "amount"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.definition);
    // Shipped definitions are read from the source tree and their tables made from them. Test
    // definitions come from Definition and are created with MakeTable.
    const std::string path = c.shipped ? SourcePath(c.definition) : Definition(c.definition);
    if (c.shipped)
      db->MakeShippedTable(c.definition);
    else
      db->MakeTable(path);
    // No selectors are given, so they are chosen from the table's columns. Columns that are not
    // selectors, tduname included, become data columns in definition order.
    const ConfigDataTree tree(path, Lineage{1});
    EXPECT_TRUE(tree.hasValidData());
    EXPECT_EQ(tree.getSelectorColumnNames(), c.selectors);
    EXPECT_EQ(tree.getDataColumnNames(), c.data);
  }
}

TEST_F(ConfigDataTreeTest, DataColumnTypesKnownOnceARowIsStored) {
  Rows(1, {{"", "A", "", "1", "a", "7"}});
  const auto tree = Tree({1}, Texts{"dcmname", "febid"});
  // Once a row is stored, setting ("a") is typed as string and amount ("7") as int.
  EXPECT_EQ(tree->getDataColumnTypes(), (Texts{"string", "int"}));
}

TEST_F(ConfigDataTreeTest, DebugOutputFollowsTheVariable) {
  Rows(1, {{"", "A", "", "1", "a", "1"}});
  const auto build = [] { return Tree({1}, Texts{"dcmname"}); };
  // With debug 3 the header is printed before the single key and again before the selector
  // listing.
  EXPECT_EQ(PrintedWhileBuilding("3", build),
            std::string(kHeader) + "  Key=A, amount=1, setting=a\n" + kHeader +
                "  Selector = \"dcmname\", default = \"default\"\n    Distinct values = A\n");
  // A value that is not a number ("three") or an empty value prints nothing at all.
  EXPECT_EQ(PrintedWhileBuilding("three", build), "");
  EXPECT_EQ(PrintedWhileBuilding("", build), "");
  const std::string traced = PrintedWhileBuilding("8", build);
  // rfind with position 0 tests for a prefix: with 8, output starts with trace lines, and the
  // absence of "***" shows that bit 8 alone prints neither listing.
  EXPECT_EQ(traced.rfind("ConfigDataTree line=", 0), 0u) << traced;
  EXPECT_EQ(traced.find("***"), std::string::npos);
}

TEST_F(ConfigDataTreeTest, SaveValuesWritesEveryRow) {
  // Saving does not need loaded data: this tree read nothing from an empty lineage.
  const auto tree = Tree({}, Texts{"dcmname"});
  dbutils::SimpleParameterSet a, b;
  a.put("subsyscfgid", "5");
  a.put("dcmname", "A");
  // The quote in "it's" has to reach the table intact, as the query below checks.
  a.put("setting", "it's");
  b.put("subsyscfgid", "5");
  // Mixed-case "DCMName" still fills the dcmname column; the query below finds B.
  b.put("DCMName", "B");
  b.put("amount", "9");
  {
    // Debug 4 prints the rows being stored, one line per parameter set. As expected, each line
    // lists its names in byte order, so "DCMName" sorts before "amount".
    ScopedDebug printing("4");
    testing::internal::CaptureStdout();
    EXPECT_TRUE(tree->saveValues({a, b}));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "*** ConfigDataTree for treevalues, storing values:\n"
              "  dcmname=A;setting=it's;subsyscfgid=5\n  DCMName=B;amount=9;subsyscfgid=5\n");
  }
  // Each set writes only its own names. A has no amount, so coalesce shows 0; B has no setting, so
  // coalesce shows '-'.
  EXPECT_EQ(db->Query("SELECT string_agg(dcmname || ':' || coalesce(setting, '-') || ':' || coalesce(amount, 0), ',' "
                      "ORDER BY dcmname) FROM treevalues WHERE subsyscfgid = 5"),
            "A:it's:0,B:-:9");

  // A name the table lacks: the other values are still written, but false.
  dbutils::SimpleParameterSet c;
  c.put("subsyscfgid", "6");
  c.put("dcmname", "C");
  c.put("nosuch", "x");
  // The unknown name makes the call return false, yet the row is still written with its other
  // values.
  EXPECT_FALSE(tree->saveValues({c}));
  EXPECT_EQ(db->Query("SELECT dcmname FROM treevalues WHERE subsyscfgid = 6"), "C");

  ScopedDbEnvironment elsewhere(db->name() + "_absent", "Kovra");
  // Without a connection, saving returns false.
  EXPECT_FALSE(tree->saveValues({a}));
}

}  // namespace
}  // namespace quortest
