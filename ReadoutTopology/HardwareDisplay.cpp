/*
 * Converts a detector's DAQ address (diblock, DCM, FEB, pixel) to a point on a display grid and
 * back, and converts either address to offline block, plane, view, module and cell through the
 * detector's ReadoutTopology. A Setup call fills the grid sizes and setup derives the rest; every
 * conversion gives 0 until fDetId is nonzero. DAQToXY adds the x and y offsets of the four levels,
 * and XYToDAQ recovers each level by division and remainder by the same sizes.
 */
#include "ReadoutTopology/HardwareDisplay.h"

#include <initializer_list>
#include <iostream>

#include "ReadoutTopology/ReadoutTopology.h"

namespace readouttopology {

namespace {

// Row of each pixel inside its FEB (the column is 3 - pixel / 8), and the pixel
// at column x, row y, indexed by x + 4 y.
const uint32_t kPixelRow[32] = {1, 0, 3, 2, 5, 4, 7, 6, 1, 0, 3, 2, 5, 4, 6, 7,
                                7, 6, 4, 5, 2, 3, 0, 1, 6, 7, 4, 5, 2, 3, 0, 1};
const uint32_t kPixelAt[32] = {30, 22, 9,  1, 31, 23, 8,  0, 28, 20, 11, 3, 29, 21, 10, 2,
                               26, 18, 13, 5, 27, 19, 12, 4, 24, 17, 14, 7, 25, 16, 15, 6};

// Reported with an unknown detector id.
const char kSourceName[] = "HardwareDisplay.cpp";
const int kSetupLine = 22;

// Writes 0 through each pointer given; the conversions return its void result so that one
// statement clears their outputs and leaves.
void zero(std::initializer_list<uint32_t*> outputs) {
  for (uint32_t* out : outputs) *out = 0;
}

}  // namespace

void HardwareDisplay::setup(const Layout& l) {
  fDetId = l.detId;
  fNdiblocks = l.diblocks;
  fNdcmTop = l.dcmTop;
  fNdcmSide = l.dcmSide;
  fNfebCols = l.febCols;
  fNfebRows = l.febRows;
  fNpixCols = l.pixCols;
  fNpixRows = l.pixRows;
  // Near setup: a diblock is 16 * 4 = 64 points wide and a DCM is 4 * 8 = 32 high, so the grid is
  // 4 * 64 = 256 by (2 + 2) * 32 = 128.
  fNxPerDB = fNfebCols * fNpixCols;
  fNyPerDCM = fNfebRows * fNpixRows;
  fXmax = fNdiblocks * fNxPerDB;
  fYmax = (fNdcmTop + fNdcmSide) * fNyPerDCM;
  fNplanesPerBL = l.planesPerBL;
  fNplanes = fNdiblocks * fNplanesPerBL * 2;
  fNxcells = l.xcells;
  fNycells = l.ycells;
  fNcellPerMod = l.cellPerMod;
}

//                                      id db top side fc fr pc pr perBL xc  yc  mod
void HardwareDisplay::SetupKovra() { setup({3, 4, 1, 2, 16, 4, 4, 8, 31, 64, 96, 32}); }
void HardwareDisplay::SetupDuvoRer() { setup({1, 4, 2, 2, 16, 4, 4, 8, 32, 96, 96, 32}); }
void HardwareDisplay::SetupDudOdo() { setup({2, 14, 6, 6, 16, 4, 4, 8, 32, 384, 384, 32}); }

// An unknown id changes no field, so an earlier setup stays in force.
bool HardwareDisplay::SetupDet(uint32_t det) {
  switch (det) {
    case 2:
      SetupDudOdo();
      return true;
    case 3:
      SetupKovra();
      return true;
    case 1:
      SetupDuvoRer();
      return true;
    default:
      std::cerr << kSourceName << " : " << kSetupLine << " Invalid detector type " << det << std::endl;
      return false;
  }
}

// Diblocks count from 1, right to left: near diblock 4 starts at x 0 and diblock 1 at x 192.
// Before setup fNxPerDB is 0, so this gives 0 too.
void HardwareDisplay::DiblockXY(uint32_t db, uint32_t* ix, uint32_t* iy) const {
  *ix = fNxPerDB * (fNdiblocks - db);
  *iy = 0;
}

// DCMs count from 1, top down: near DCM 1 starts at y 96 and DCM 4 at y 0.
void HardwareDisplay::DCMXY(uint32_t dcm, uint32_t* ix, uint32_t* iy) const {
  *ix = 0;
  *iy = fYmax - fNyPerDCM * dcm;
}

// FEB 0 lies in the top row of its DCM: near FEB 17 gives x 1 * 4 = 4 and y (4 - 1 - 1) * 8 = 16.
void HardwareDisplay::FEBXY(uint32_t feb, uint32_t* ix, uint32_t* iy) const {
  if (!ready()) return zero({ix, iy});
  *ix = (feb % fNfebCols) * fNpixCols;
  *iy = (fNfebRows - feb / fNfebCols - 1) * fNpixRows;
}

void HardwareDisplay::PixXY(uint32_t pix, uint32_t* ix, uint32_t* iy) const {
  if (!ready()) return zero({ix, iy});
  *ix = 3 - (pix & 31) / 8;
  *iy = kPixelRow[pix & 31];
}

void HardwareDisplay::DAQToXY(uint32_t db, uint32_t dcm, uint32_t feb, uint32_t pix, uint32_t* ix, uint32_t* iy) const {
  uint32_t x[4], y[4];
  DiblockXY(db, &x[0], &y[0]);
  DCMXY(dcm, &x[1], &y[1]);
  FEBXY(feb, &x[2], &y[2]);
  PixXY(pix, &x[3], &y[3]);
  *ix = x[0] + x[1] + x[2] + x[3];
  *iy = y[0] + y[1] + y[2] + y[3];
  if (!ready()) zero({ix, iy});
}

void HardwareDisplay::XYDiblock(uint32_t* db, uint32_t ix) const { *db = ready() ? fNdiblocks - ix / fNxPerDB : 0; }

void HardwareDisplay::XYDCM(uint32_t* dcm, uint32_t iy) const {
  *dcm = ready() ? (fNdcmTop + fNdcmSide) - iy / fNyPerDCM : 0;
}

// Undoes FEBXY inside the diblock and DCM: x 4, y 16 gives 16 * (4 - 2 - 1) + 1 = 17.
void HardwareDisplay::XYFEB(uint32_t* feb, uint32_t ix, uint32_t iy) const {
  if (!ready()) return zero({feb});
  *feb = fNfebCols * (fNfebRows - (iy % fNyPerDCM) / fNpixRows - 1) + (ix % fNxPerDB) / fNpixCols;
}

void HardwareDisplay::XYPix(uint32_t* pix, uint32_t ix, uint32_t iy) const {
  if (!ready()) return zero({pix});
  *pix = kPixelAt[((ix % fNpixCols) + 4 * (iy % fNpixRows)) & 31];
}

void HardwareDisplay::XYToDAQ(uint32_t* db, uint32_t* dcm, uint32_t* feb, uint32_t* pix, uint32_t ix,
                              uint32_t iy) const {
  XYDiblock(db, ix);
  XYDCM(dcm, iy);
  XYFEB(feb, ix, iy);
  XYPix(pix, ix, iy);
}

const ReadoutTopology* HardwareDisplay::map() const {
  return ready() ? ReadoutTopology::getInstance(static_cast<int>(fDetId)) : nullptr;
}

void HardwareDisplay::DAQToPlaneModCell(uint32_t* block, uint32_t* plane, uint32_t* view, uint32_t* module,
                                        uint32_t* cell, uint32_t db, uint32_t dcm, uint32_t feb, uint32_t pix) const {
  uint32_t pinb = 0;
  DAQToPlaneInBlockModCell(block, &pinb, view, module, cell, db, dcm, feb, pix);
  *plane = 0;
  // Reuses the DAQ word of the other fields; with no map, the callee has already cleared every
  // other output.
  if (const ReadoutTopology* m = map())
    *plane = m->getPlane(m->encodeLChan(m->encodeDChan(static_cast<int>(fDetId), db, dcm, feb, pix)));
}

void HardwareDisplay::DAQToPlaneInBlockModCell(uint32_t* block, uint32_t* pinb, uint32_t* view, uint32_t* module,
                                               uint32_t* cell, uint32_t db, uint32_t dcm, uint32_t feb,
                                               uint32_t pix) const {
  const ReadoutTopology* m = map();
  if (!m) return zero({block, pinb, view, module, cell});
  const uint32_t dchan = m->encodeDChan(static_cast<int>(fDetId), db, dcm, feb, pix);
  const uint32_t lchan = m->encodeLChan(dchan);
  *block = m->computeBlock(lchan);
  *pinb = m->computePlaneInBlock(lchan);
  *cell = m->getCell(lchan);
  *view = m->getView(dchan);
  *module = *cell / fNcellPerMod;
}

void HardwareDisplay::PlaneCellToDAQ(uint32_t plane, uint32_t* pinb, uint32_t* view, uint32_t* module, uint32_t cell,
                                     uint32_t* db, uint32_t* block, uint32_t* dcm, uint32_t* feb, uint32_t* pix) const {
  const ReadoutTopology* map = this->map();
  if (!map) return zero({pinb, view, module, db, block, dcm, feb, pix});
  // Goes to the offline word first and then to the DAQ word, so block and plane-in-block come from
  // the offline side and the DAQ fields from the converted word.
  const uint32_t lchan = map->encodeLChan(static_cast<int>(fDetId), plane, cell);
  const uint32_t dchan = map->encodeDChan(lchan);
  *pinb = map->computePlaneInBlock(lchan);
  *view = map->getView(dchan);
  *db = map->getDiBlock(dchan);
  *block = map->computeBlock(lchan);
  *dcm = map->getDCM(dchan);
  *feb = map->getFEB(dchan);
  *pix = map->getPixel(dchan);
  *module = cell / fNcellPerMod;
}

}  // namespace readouttopology
