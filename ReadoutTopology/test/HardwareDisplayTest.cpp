// The display grid of the readout hardware.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ReadoutTopology/HardwareDisplay.h"
#include "ReadoutTopology/ReadoutTopology.h"

namespace rt = readouttopology;

namespace {

// Expected geometry of one detector setup; dcms is the sum of the top and side DCMs.
struct Fields {
  uint32_t det, diblocks, dcms, xmax, ymax, planes, planesPerBL, xcells, ycells;
};

// Beyond the per-detector values, every setup must give 64 per diblock in x, 32 per DCM in y and
// 32 cells per module.
void expectFields(const rt::HardwareDisplay& d, const Fields& f) {
  EXPECT_EQ(d.fDetId, f.det);
  EXPECT_EQ(d.fNdiblocks, f.diblocks);
  EXPECT_EQ(d.fNdcmTop + d.fNdcmSide, f.dcms);
  EXPECT_EQ(d.fXmax, f.xmax);
  EXPECT_EQ(d.fYmax, f.ymax);
  EXPECT_EQ(d.fNplanes, f.planes);
  EXPECT_EQ(d.fNplanesPerBL, f.planesPerBL);
  EXPECT_EQ(d.fNxcells, f.xcells);
  EXPECT_EQ(d.fNycells, f.ycells);
  EXPECT_EQ(d.fNxPerDB, 64u);
  EXPECT_EQ(d.fNyPerDCM, 32u);
  EXPECT_EQ(d.fNcellPerMod, 32u);
}

// In each row xmax is the diblock count times 64 and ymax the DCM count times 32; for far, 14 × 64
// = 896 and 12 × 32 = 384.
const Fields kKovra{3, 4, 3, 256, 96, 248, 31, 64, 96};
const Fields kNear{1, 4, 4, 256, 128, 256, 32, 96, 96};
const Fields kFar{2, 14, 12, 896, 384, 896, 32, 384, 384};

}  // namespace

TEST(HardwareDisplayTest, SetupsFillTheirColumn) {
  const std::pair<uint32_t, Fields> cases[] = {{3, kKovra}, {1, kNear}, {2, kFar}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    rt::HardwareDisplay d;
    EXPECT_TRUE(d.SetupDet(c.first));
    expectFields(d, c.second);
  }
}

TEST(HardwareDisplayTest, SinglePoints) {
  rt::HardwareDisplay far;
  far.SetupDet(2);
  uint32_t ix = 0, iy = 0;
  // On the far setup, diblock 1, DCM 1, FEB 0, pixel 0 sits at (835, 377), and the reverse call
  // below recovers the address from that point.
  far.DAQToXY(1, 1, 0, 0, &ix, &iy);
  EXPECT_EQ(ix, 835u);
  EXPECT_EQ(iy, 377u);
  // Outputs start at 9, so a value left unwritten fails the checks.
  uint32_t db = 9, dcm = 9, feb = 9, pix = 9;
  far.XYToDAQ(&db, &dcm, &feb, &pix, 835, 377);
  EXPECT_EQ(db, 1u);
  EXPECT_EQ(dcm, 1u);
  EXPECT_EQ(feb, 0u);
  EXPECT_EQ(pix, 0u);

  struct PixelRow {
    uint32_t pixel, x, y;
  };
  // Pixel 62 lands where pixel 30 does, so only the pixel modulo 32 sets the position inside the
  // FEB.
  const PixelRow rows[] = {{30, 0, 0}, {0, 3, 1}, {31, 0, 1}, {22, 1, 0}, {32 + 30, 0, 0}};
  for (const PixelRow& r : rows) {
    far.PixXY(r.pixel, &ix, &iy);
    EXPECT_EQ(ix, r.x) << r.pixel;
    EXPECT_EQ(iy, r.y) << r.pixel;
  }
}

TEST(HardwareDisplayTest, EveryAddressRoundTripsThroughTheGrid) {
  for (uint32_t det : {1u, 2u, 3u}) {
    rt::HardwareDisplay d;
    d.SetupDet(det);
    int failures = 0;
    // Walks diblocks and DCMs from 1 and FEBs and pixels from 0; any point off the grid, or one
    // that does not convert back to its address, counts as a failure.
    for (uint32_t db = 1; db <= d.fNdiblocks; ++db)
      for (uint32_t dcm = 1; dcm <= d.fNdcmTop + d.fNdcmSide; ++dcm)
        for (uint32_t feb = 0; feb < 64; ++feb)
          for (uint32_t pix = 0; pix < 32; ++pix) {
            uint32_t ix, iy, b, m, f, p;
            d.DAQToXY(db, dcm, feb, pix, &ix, &iy);
            d.XYToDAQ(&b, &m, &f, &p, ix, iy);
            if (ix >= d.fXmax || iy >= d.fYmax || b != db || m != dcm || f != feb || p != pix) ++failures;
          }
    EXPECT_EQ(failures, 0) << det;
  }
}

TEST(HardwareDisplayTest, PlaneAndCellThroughTheMaps) {
  rt::HardwareDisplay near;
  near.SetupDet(1);
  uint32_t block, plane, view, module, cell, pinb;
  // Near diblock 4, DCM 1, FEB 22, pixel 24 is plane 193, cell 70, module 2 in the X view; the
  // block is the plane divided by 24, which is 8.
  near.DAQToPlaneModCell(&block, &plane, &view, &module, &cell, 4, 1, 22, 24);
  EXPECT_EQ(plane, 193u);
  EXPECT_EQ(cell, 70u);
  EXPECT_EQ(module, 2u);
  EXPECT_EQ(view, static_cast<uint32_t>(rt::X_VIEW));
  EXPECT_EQ(block, 193u / 24);
  near.DAQToPlaneInBlockModCell(&block, &pinb, &view, &module, &cell, 4, 1, 22, 24);
  // The plane within that block is the remainder, 193 - 8 × 24 = 1.
  EXPECT_EQ(pinb, 193u % 24);

  rt::HardwareDisplay kovra;
  kovra.SetupDet(3);
  uint32_t db, dcm, feb, pix;
  // Kovra plane 31, cell 0 gives the same diblock, DCM, FEB and pixel (1, 3, 15, 6) as the legacy
  // map's row for that plane.
  kovra.PlaneCellToDAQ(31, &pinb, &view, &module, 0, &db, &block, &dcm, &feb, &pix);
  EXPECT_EQ(db, 1u);
  EXPECT_EQ(block, 1u);
  EXPECT_EQ(pinb, 0u);
  EXPECT_EQ(dcm, 3u);
  EXPECT_EQ(feb, 15u);
  EXPECT_EQ(pix, 6u);
  EXPECT_EQ(view, static_cast<uint32_t>(rt::Y_VIEW));
}

// Before a setup, and after an unknown one, every conversion gives 0.
TEST(HardwareDisplayTest, NoSetupGivesZeros) {
  rt::HardwareDisplay d;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(d.SetupDet(7));
  // The exact standard-error text is compared, so rewording the message breaks this test.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "HardwareDisplay.cpp : 22 Invalid detector type 7\n");
  uint32_t out[10];
  // Every output starts at 99, so each conversion must write 0 itself.
  for (uint32_t& o : out) o = 99;
  d.DAQToXY(1, 1, 0, 0, &out[0], &out[1]);
  d.XYToDAQ(&out[2], &out[3], &out[4], &out[5], 835, 377);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(out[i], 0u) << i;
  for (uint32_t& o : out) o = 99;
  d.DAQToPlaneModCell(&out[0], &out[1], &out[2], &out[3], &out[4], 1, 1, 0, 0);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(out[i], 0u) << i;
  for (uint32_t& o : out) o = 99;
  d.PlaneCellToDAQ(1, &out[0], &out[1], &out[2], 0, &out[3], &out[4], &out[5], &out[6], &out[7]);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(out[i], 0u) << i;

  // An unknown id after a good setup leaves the fields as they were.
  d.SetupDet(1);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(d.SetupDet(0));
  // Captured only to keep the message off the console.
  testing::internal::GetCapturedStderr();
  expectFields(d, kNear);
}
