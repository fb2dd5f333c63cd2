// PixelEnableMasks and PixelThresholds against the server.
#include <gtest/gtest.h>

#include "DbAccess/DAQConfig/PixelEnableMasks.h"
#include "DbAccess/DAQConfig/PixelThresholds.h"
#include "ReaderFixture.h"

namespace quortest {
namespace {

using dbutils::daqconfig::PixelEnableMasks;
using dbutils::daqconfig::PixelThresholds;

// Global configuration 1 owns the hardware root 100, whose FEB mask 3
// enables FEBs 0 and 1 with pixel mask 15, threshold 300 everywhere.
class PixelReaders : public ReaderDb {
 protected:
  // Only these three reader tables are created, and ReaderDb seeds root defaults only for the
  // tables it holds.
  PixelReaders() : ReaderDb({"FEBEnableMasks", "PixelEnableMasks", "PixelThresholds"}) {}
  // Loads the masks for global 1, whose hardware configuration is root 100 with its default rows.
  static PixelEnableMasks Masks(std::vector<std::string> dcms) { return PixelEnableMasks(kBaseGlobal, dcms); }
};

TEST_F(PixelReaders, MasksAndCounts) {
  Row("febenablemasks", kHardware, {"dcmname", "mask"}, {"dcm-a", "5"});  // FEBs 0 and 2
  Rows("pixelenablemasks", kHardware, {"dcmname", "febid", "mask"},
       {{"dcm-a", "0", "65535"}, {"dcm-a", "1", "255"}, {"dcm-a", "2", "-1"}});
  const PixelEnableMasks masks = Masks({"dcm-b", "dcm-a"});
  ASSERT_TRUE(masks.hasValidData());
  int64_t febMask = 0;
  EXPECT_TRUE(masks.getFEBEnableMask("dcm-a", febMask));
  EXPECT_EQ(febMask, 5);
  // FEB 0 has its FEB bit set and 16 pixel bits, giving 16; FEB 2 gives all 32; the DCM total is
  // 16 + 32 = 48.
  EXPECT_EQ(masks.getEnabledPixelCountForFEB("dcm-a", 0), 16);
  EXPECT_EQ(masks.getEnabledPixelCountForFEB("dcm-a", 1), 0);  // FEB bit clear, pixel bits set
  EXPECT_EQ(masks.getEnabledPixelCountForFEB("dcm-a", 2), 32);
  EXPECT_EQ(masks.getEnabledPixelCountForDCM("dcm-a"), 48);
  // dcm-b has no rows of its own and takes the root defaults: FEB mask 3 enables FEBs 0 and 1,
  // each with pixel mask 15, so 4 + 4 = 8.
  EXPECT_EQ(masks.getEnabledPixelCountForDCM("dcm-b"), 8);  // the defaults
  // FEB ids outside the mask's range, 64 and -1, read as disabled.
  EXPECT_FALSE(masks.febIsEnabled("dcm-a", 64));
  EXPECT_FALSE(masks.febIsEnabled("dcm-a", -1));
  EXPECT_TRUE(masks.pixelIsEnabled("dcm-a", 2, 31));
  // Pixel 32 is past the last pixel of a FEB, so it reads as disabled even under mask -1.
  EXPECT_FALSE(masks.pixelIsEnabled("dcm-a", 2, 32));
  // The same names in another order load the same rows.
  EXPECT_EQ(Masks({"dcm-a", "dcm-b"}).getEnabledPixelCountForDCM("dcm-a"), 48);
  // Through the subsystem name too.
  EXPECT_EQ(PixelEnableMasks(SubsystemName("DCMApplication", "hardware", "root"), {"dcm-a"})
                .getEnabledPixelCountForDCM("dcm-a"),
            48);
}

TEST_F(PixelReaders, DcmRangeIsTakenInByteOrder) {
  Row("febenablemasks", kHardware, {"dcmname", "mask"}, {"DCM-Z", "1"});
  Row("febenablemasks", kHardware, {"dcmname", "mask"}, {"dcm-a", "2"});
  const PixelEnableMasks masks = Masks({"dcm-a", "DCM-Z"});  // byte order: "DCM-Z" < "dcm-a"
  int64_t mask = 0;
  EXPECT_TRUE(masks.getFEBEnableMask("DCM-Z", mask));
  EXPECT_EQ(mask, 1);
  EXPECT_TRUE(masks.getFEBEnableMask("dcm-a", mask));
  EXPECT_EQ(mask, 2);
}

TEST_F(PixelReaders, ThresholdsPerFeb) {
  Rows("pixelthresholds", kHardware, {"dcmname", "febid", "pixelid", "threshold"},
       {{"dcm-a", "3", "0", "410"}, {"dcm-a", "3", "-1", "400"}});
  const PixelThresholds thresholds(kBaseGlobal, {"dcm-a"});
  ASSERT_TRUE(thresholds.hasValidData());
  // The list starts with stale entries to show that the read replaces them.
  std::vector<short> list = {9, 9};
  EXPECT_TRUE(thresholds.getThresholdsForFEB("dcm-a", 3, list));
  ASSERT_EQ(list.size(), 32u);
  EXPECT_EQ(list[0], 410);
  // Pixel 31 has no row of its own and takes the FEB default of 400.
  EXPECT_EQ(list[31], 400);
  short threshold = 0;
  EXPECT_TRUE(thresholds.getThreshold("dcm-a", 4, 7, threshold));
  // FEB 4 has no rows, so the root's default row (FEB -1, pixel -1) gives 300.
  EXPECT_EQ(threshold, 300);
  // Pixel 5 of FEB 2 without a value nor a default.
  db->Query("DELETE FROM pixelthresholds");
  std::vector<Texts> rows;
  // Only pixels 0 to 4 of FEB 2 get a threshold, and the root default went with the delete.
  for (int pixel = 0; pixel < 5; ++pixel) rows.push_back({"dcm-a", "2", std::to_string(pixel), "1"});
  Rows("pixelthresholds", kHardware, {"dcmname", "febid", "pixelid", "threshold"}, rows);
  EXPECT_FALSE(PixelThresholds(kBaseGlobal, {"dcm-a"}).getThresholdsForFEB("dcm-a", 2, list));
  // The failing read leaves the five thresholds it found before pixel 5.
  EXPECT_EQ(list.size(), 5u);
}

TEST_F(PixelReaders, NoConfigurationOrNoDcmGivesNoData) {
  for (const std::vector<std::string>& dcms : {std::vector<std::string>{}, std::vector<std::string>{"dcm-a"}}) {
    // The first case uses a known global with no DCM names; the second uses a DCM name with global
    // 99, which is never seeded.
    const int64_t global = dcms.empty() ? kBaseGlobal : 99;
    const PixelEnableMasks masks(global, dcms);
    const PixelThresholds thresholds(global, dcms);
    EXPECT_FALSE(masks.hasValidData());
    EXPECT_FALSE(thresholds.hasValidData());
    int64_t febMask = 7;
    int mask = 7;
    short threshold = 7;
    // The out values start at 7 and the list starts non-empty, to show which ones a failed read
    // touches: only the list is cleared.
    std::vector<short> list = {1};
    EXPECT_FALSE(masks.getFEBEnableMask("dcm-a", febMask));
    EXPECT_FALSE(masks.getPixelEnableMask("dcm-a", 0, mask));
    EXPECT_FALSE(masks.febIsEnabled("dcm-a", 0));
    EXPECT_EQ(masks.getEnabledPixelCountForDCM("dcm-a"), 0);
    EXPECT_FALSE(thresholds.getThreshold("dcm-a", 0, 0, threshold));
    EXPECT_FALSE(thresholds.getThresholdsForFEB("dcm-a", 0, list));
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(febMask, 7);
    EXPECT_EQ(mask, 7);
    EXPECT_EQ(threshold, 7);
  }
}

}  // namespace
}  // namespace quortest
