// The value sets of the DCM hardware reader: equality by value.
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include "DbAccess/DAQConfig/ASICRegisterValueSet.h"
#include "DbAccess/DAQConfig/FEBPulserParameterSet.h"
#include "DbAccess/DAQConfig/PixelParameterListWrapper.h"

namespace {

using dbutils::daqconfig::ASICRegisterValueSet;
using dbutils::daqconfig::FEBPulserParameterSet;
using dbutils::daqconfig::PixelParameterListWrapper;

// Equality takes all ten constructor arguments into account: changing only the first or only the
// last one breaks it.
TEST(ReaderValueSets, AsicSetsCompareAllTenValues) {
  const ASICRegisterValueSet base(1, 2, 3, 4, 5, 6, 7, 8, 9, 10);
  EXPECT_EQ(base, ASICRegisterValueSet(1, 2, 3, 4, 5, 6, 7, 8, 9, 10));
  EXPECT_NE(base, ASICRegisterValueSet(1, 2, 3, 4, 5, 6, 7, 8, 9, 11));  // only qInjPixelMask differs
  EXPECT_NE(base, ASICRegisterValueSet(0, 2, 3, 4, 5, 6, 7, 8, 9, 10));
  // The getters map to constructor positions: VtSel is the second argument, Mux8to1 the ninth and
  // QInjPixelMask the tenth.
  EXPECT_EQ(base.getVtSelValue(), 2);
  EXPECT_EQ(base.getMux8to1Value(), 9);
  EXPECT_EQ(base.getQInjPixelMask(), 10);
}

// Changing either the first or the third of the three arguments breaks equality. The period is the
// second argument.
TEST(ReaderValueSets, PulserSetsCompareAllThreeValues) {
  const FEBPulserParameterSet base(1, 100, 20);
  EXPECT_EQ(base, FEBPulserParameterSet(1, 100, 20));
  EXPECT_NE(base, FEBPulserParameterSet(1, 100, 21));
  EXPECT_NE(base, FEBPulserParameterSet(0, 100, 20));
  EXPECT_EQ(base.getPulserPeriod(), 100);
}

// Wrappers compare the lists they point to, not the pointers themselves. Two separately allocated
// lists with equal elements are equal, while a longer list or one different element makes them
// unequal.
TEST(ReaderValueSets, PixelListWrappersCompareContentsAndNulls) {
  typedef std::vector<int16_t> List;
  const PixelParameterListWrapper a(boost::make_shared<List>(List{1, 2, 3}));
  const PixelParameterListWrapper sameContents(boost::make_shared<List>(List{1, 2, 3}));
  const PixelParameterListWrapper longer(boost::make_shared<List>(List{1, 2, 3, 4}));
  const PixelParameterListWrapper other(boost::make_shared<List>(List{1, 2, 4}));
  // Braces are needed here: with parentheses, this line would declare a function instead of a
  // wrapper object (the most vexing parse).
  const PixelParameterListWrapper null1{boost::shared_ptr<List>()};
  const PixelParameterListWrapper null2{boost::shared_ptr<List>()};
  EXPECT_EQ(a, sameContents);
  EXPECT_NE(a, longer);
  EXPECT_NE(a, other);
  // Two null wrappers are equal. A null wrapper is unequal to a non-null one, whichever side it is
  // on.
  EXPECT_EQ(null1, null2);
  EXPECT_NE(null1, a);
  EXPECT_NE(a, null1);
  EXPECT_EQ(a.getListPtr()->size(), 3u);
}

}  // namespace
