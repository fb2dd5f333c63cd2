// Column rules, default key elements, selectors and the sorting rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DbAccess/DAQConfig/ConfigDataSelector.h"
#include "DbAccess/DAQConfig/ConfigDataTree.h"
#include "DbAccess/DAQConfig/DBColumnParams.h"
#include "DbAccess/DAQConfig/DBColumnUtils.h"

namespace {

using dbutils::daqconfig::ConfigDataSelector;
using dbutils::daqconfig::DBColumnParams;
using dbutils::daqconfig::DBColumnUtils;

// Each known key column gives its default element. Unknown columns return false and leave the
// out-argument alone, including the capitalised "DCMName" and the empty name.
TEST(ColumnRulesTest, DefaultKeyElements) {
  struct Case {
    const char* column;
    bool known;
    const char* element;
  } cases[] = {
      {"dcmname", true, "default"}, {"febid", true, "-1"},
      {"pixelid", true, "-1"},      {"hostname", true, "default"},
      {"tduname", true, "default"}, {"delaytype", true, "default"},
      {"coolingstate", false, ""},  {"pvname", false, ""},
      {"DCMName", false, ""},       {"", false, ""},
  };
  const DBColumnParams& params = DBColumnParams::getInstance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    // The sentinel shows that the element is written only when the column is known.
    std::string element = "untouched";
    EXPECT_EQ(params.columnKeyToGetDefaultValue(c.column, element), c.known);
    EXPECT_EQ(element, c.known ? c.element : "untouched");
  }
  // getInstance returns the same object each time.
  EXPECT_EQ(&DBColumnParams::getInstance(), &params);
  // The DCM id and DCM name constants name the same column.
  EXPECT_EQ(DBColumnParams::DCMID_COLUMN_NAME, DBColumnParams::DCMNAME_COLUMN_NAME);
  EXPECT_EQ(DBColumnParams::HIGH_FEB_ID, 63);
  EXPECT_EQ(DBColumnParams::HIGH_PIXEL_ID, 31);
}

// Matching is exact. Capitals or a trailing space match no class, and subsyscfgid counts both as a
// subsystem reference and as a named reference.
TEST(ColumnRulesTest, ColumnClassesAreExactAndCaseSensitive) {
  struct Case {
    const char* column;
    bool infrastructure, subsystemReference, namedReference;
  } cases[] = {
      {"id", true, false, false},           {"inserttime", true, false, false}, {"insertuser", true, false, false},
      {"updatetime", true, false, false},   {"updateuser", true, false, false}, {"subsyscfgid", false, true, true},
      {"globalcfgid", false, false, true},  {"parentid", false, false, true},   {"ID", false, false, false},
      {"SubsysCfgId", false, false, false}, {"dcmname", false, false, false},   {"id ", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    EXPECT_EQ(DBColumnUtils::isInfrastructureColumn(c.column), c.infrastructure);
    EXPECT_EQ(DBColumnUtils::isSubsystemConfigReferenceColumn(c.column), c.subsystemReference);
    EXPECT_EQ(DBColumnUtils::isNamedConfigReferenceColumn(c.column), c.namedReference);
  }
}

// Columns keep insertion order. An unranged column reports no values and an empty low value, and
// indexes past the end answer false or an empty string instead of throwing.
TEST(ColumnRulesTest, SelectorListsAndOutOfRangeIndexes) {
  ConfigDataSelector selector;
  selector.addSelectionColumn("DcmName", "a", "c");
  selector.addSelectionColumn("febid");
  EXPECT_EQ(selector.getSelectionCount(), 2u);
  EXPECT_EQ(selector.getSelectionColumns(), (std::vector<std::string>{"DcmName", "febid"}));
  EXPECT_TRUE(selector.hasSelectionValues(0));
  EXPECT_EQ(selector.getSelectionLowValue(0), "a");
  EXPECT_EQ(selector.getSelectionHighValue(0), "c");
  EXPECT_FALSE(selector.hasSelectionValues(1));
  EXPECT_EQ(selector.getSelectionLowValue(1), "");
  EXPECT_FALSE(selector.hasSelectionValues(2));
  EXPECT_EQ(selector.getSelectionColumn(2), "");
  EXPECT_EQ(selector.getSelectionHighValue(7), "");
}

// Numbers compare numerically, so "9" sorts before "10". Other pairs compare byte-wise: "B" before
// "a", "dcm-10" before "dcm-2", and "3000000000", which exceeds 32 bits, before "9".
TEST(ColumnRulesTest, SortingIsNumericOnlyWhenBothAre32BitIntegers) {
  struct Case {
    const char* left;
    const char* right;
    bool before;
  } cases[] = {
      {"9", "10", true},         {"10", "9", false}, {"-1", "9", true},   {"9", "9", false},
      {"9", "a", true},          {"10", "9a", true}, {"B", "a", true},    {"dcm-10", "dcm-2", true},
      {"3000000000", "9", true}, {" 9", "10", true}, {"007", "10", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.left) + " < " + c.right);
    EXPECT_EQ(dbutils::daqconfig::sortingFunction(c.left, c.right), c.before);
  }
}

}  // namespace
