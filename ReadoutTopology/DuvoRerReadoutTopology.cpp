/*
 * Converts between offline and DAQ channel words for the near detector. Its three regular diblocks
 * have cells 0 to 95, read by DCMs 1 and 2 on odd planes and 3 and 4 on even ones. The fourth
 * diblock, the muon catcher, has cells 0 to 63, read by DCM 1 or 2 with FEBs in steps of 11. The
 * constructor fills one table in each direction for detector 1 from the arithmetic. encodeDChan
 * and encodeLChan read those tables and fall back to the arithmetic for words outside them.
 */
#include "ReadoutTopology/DuvoRerReadoutTopology.h"

namespace readouttopology {

namespace {
const int kNear = 1;
const uint32_t kPlanes = 214;  // three diblocks and the muon catcher
}  // namespace

// The tables are filled by computeDChan and computeLChan, which use the field-wise encode
// overloads and never the tables.
DuvoRerReadoutTopology::DuvoRerReadoutTopology()
    : _toDAQ(kNear, kPlanes, [this](uint32_t lchan) { return computeDChan(lchan); }),
      _toOffline(kNear, static_cast<uint32_t>(ND_NUM_DIBLOCKS), static_cast<uint32_t>(ND_NUM_DCMS),
                 [this](uint32_t dchan) { return computeLChan(dchan); }) {}

// Every choice on a channel's fields is made with select (no branch); see
// ReadoutTopology::select.

uint32_t DuvoRerReadoutTopology::computeDCM(uint32_t plane, uint32_t fiber, uint32_t diblock) const {
  const uint32_t odd = plane & 1;
  const uint32_t regular = select(odd, 1 + (fiber >= 32), 3 + (fiber >= 64));
  // Plane 5, fiber 40: odd, so DCM 1 + 1 = 2; plane 4, fiber 70: 3 + 1 = DCM 4. In the muon
  // catcher, odd planes go to DCM 1 and even ones to DCM 2.
  return select(diblock > 3, 2 - odd, regular);
}

uint32_t DuvoRerReadoutTopology::computeFEB(uint32_t plane, uint32_t fiber, uint32_t diblock) const {
  const uint32_t b = (plane & 63) >> 1;
  const bool odd = plane & 1;
  const uint32_t regular = b + 32 * select(odd, fiber >= 64, fiber < 32);
  const uint32_t catcher = b + 11 * ((fiber >= 32) + (odd & (fiber >= 64)));
  // Plane 197 (diblock 4, odd), fiber 40: b = 5 >> 1 = 2, plus 11 for a fiber from 32 on, gives
  // FEB 13. Diblocks past 4 get FEB 0xFFFFFFFF.
  return select(diblock <= 3, regular, select(diblock == 4, catcher, 0xFFFFFFFFu));
}

uint32_t DuvoRerReadoutTopology::computePixel(uint32_t fiber) const { return f2p[fiber & 31]; }

uint32_t DuvoRerReadoutTopology::computePlane(uint32_t diblock, uint32_t dcm, uint32_t feb) const {
  const bool regular = diblock <= 3;
  // Undoes computeFEB: diblock 4, DCM 1, FEB 13 gives (96 + 13 % 11) * 2 + 1 = 197; diblock 1, DCM
  // 2, FEB 34 gives (0 + 2) * 2 + 1 = 5.
  return ((diblock - 1) * 32 + select(regular, feb & 31, feb % 11)) * 2 + select(regular, dcm <= 2, dcm == 1);
}

uint32_t DuvoRerReadoutTopology::computeCell(uint32_t diblock, uint32_t dcm, uint32_t feb, uint32_t pixel) const {
  const uint32_t f = p2f[pixel & 31];
  const uint32_t xRegular = (dcm - 1) * 32 + (feb & ~31u) + f;
  // For DCM 4, FEB 2 and fiber position 6: (2 * 1 + 1 - 0 - 1) * 32 + 6 = 70, so cell 95 - 70 =
  // 25, the cell whose fiber computeDChan made 95 - 25 = 70.
  const uint32_t yRegular = 95 - ((2 * (dcm - 3) + 1 - (feb >> 5) - (dcm >> 2)) * 32 + f);
  const uint32_t catcher = (feb / 11) * 32 + f;
  return select(diblock <= 3, select(dcm <= 2, xRegular, yRegular), select(dcm == 1, catcher, 63 - catcher));
}

uint32_t DuvoRerReadoutTopology::computeDChan(uint32_t lchan) const {
  const uint32_t plane = getPlane(lchan);
  const uint32_t diblock = plane / 64 + 1;
  // Fibers count from the DCM's side: c on odd planes, 95 - c (63 - c in the
  // muon catcher) on even ones.
  const uint32_t cell = getCell(lchan);
  const uint32_t fiber = select(plane & 1, cell, select(diblock <= 3, 95, 63) - cell);
  return encodeDChan(static_cast<int>(getDetector(lchan)), diblock, computeDCM(plane, fiber, diblock),
                     computeFEB(plane, fiber, diblock), computePixel(fiber));
}

uint32_t DuvoRerReadoutTopology::computeLChan(uint32_t dchan) const {
  const uint32_t diblock = getDiBlock(dchan);
  const uint32_t dcm = getDCM(dchan);
  const uint32_t feb = getFEB(dchan);
  return encodeLChan(static_cast<int>(getDetector(dchan)), computePlane(diblock, dcm, feb),
                     computeCell(diblock, dcm, feb, getPixel(dchan)));
}

uint32_t DuvoRerReadoutTopology::encodeDChan(uint32_t lchan) const {
  return _toDAQ.holds(lchan) ? _toDAQ[lchan] : computeDChan(lchan);
}

uint32_t DuvoRerReadoutTopology::encodeLChan(uint32_t dchan) const {
  return _toOffline.holds(dchan) ? _toOffline[dchan] : computeLChan(dchan);
}

DetView_TYPE DuvoRerReadoutTopology::getView(uint32_t dchan) const {
  // In a regular diblock, DCMs 1 and 2 read the X view; in the muon catcher, only DCM 1 does.
  const uint32_t lastX = select(getDiBlock(dchan) <= 3, 2, 1);
  return static_cast<DetView_TYPE>(select(getDCM(dchan) <= lastX, X_VIEW, Y_VIEW));
}

uint32_t DuvoRerReadoutTopology::computeBlock(uint32_t lchan) const { return getPlane(lchan) / 24; }

uint32_t DuvoRerReadoutTopology::computePlaneInBlock(uint32_t lchan) const { return getPlane(lchan) % 24; }

uint32_t DuvoRerReadoutTopology::computeModule(uint32_t lchan) const { return getCell(lchan) >> 5; }

uint32_t DuvoRerReadoutTopology::computeFiberInModule(uint32_t dchan) const { return PixelToFiber(getPixel(dchan)); }

uint32_t DuvoRerReadoutTopology::getTotalNumberOfDiblocks() const { return static_cast<uint32_t>(ND_NUM_DIBLOCKS); }

uint32_t DuvoRerReadoutTopology::getNumberOfDCM(DiBlock_TYPE) const { return static_cast<uint32_t>(ND_NUM_DCMS); }

DiBlock_TYPE DuvoRerReadoutTopology::getDiBlockType(uint32_t dchan) const {
  return getDiBlock(dchan) > 3 ? MC_ND_DIBLOCK : AFULLAFULL_DIBLOCK;
}

}  // namespace readouttopology
