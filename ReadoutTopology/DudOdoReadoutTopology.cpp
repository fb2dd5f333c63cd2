/*
 * Converts between offline and DAQ channel words for the far detector. computeDChan and
 * computeLChan derive each field by arithmetic, with fibers counted from the DCM's side of the
 * plane. The constructor runs them over every word of detector 0's first diblock to fill two
 * tables. encodeDChan and encodeLChan look the answer up within one diblock and add back the
 * detector and diblock. encodeLChan falls back to arithmetic for a DAQ word the table lacks.
 */
#include "ReadoutTopology/DudOdoReadoutTopology.h"

namespace readouttopology {

namespace {
// The plane's place in its diblock (the plane's low six bits) and the cell.
const uint32_t kPlaceInDiblock = 0xFFFFu;
}  // namespace

// The lambdas call only the compute methods, which build words with the base class's field-wise
// encode overloads, so filling a table never reads the tables under construction.
DudOdoReadoutTopology::DudOdoReadoutTopology()
    : _toDAQInDiblock(0, static_cast<uint32_t>(FD_NUM_PLANES_DIBLOCK),
                      [this](uint32_t lchan) { return computeDChan(lchan) & ~(MASK_DETECTOR | MASK_DIBLOCK); }),
      _toOfflineInDiblock(0, 1, static_cast<uint32_t>(FD_NUM_DCMS),
                          [this](uint32_t dchan) { return computeLChan(dchan); }) {}

uint32_t DudOdoReadoutTopology::computeDCM(uint32_t plane, uint32_t fiber) const {
  // Plane 3, fiber 130: 130 / 64 + 1 = DCM 3; plane 4 gives 130 / 64 + 7 = DCM 9.
  return fiber / 64 + select(plane & 1, 1, 7);
}

uint32_t DudOdoReadoutTopology::computeFEB(uint32_t plane, uint32_t fiber) const {
  // Plane 3, fiber 160: 3 >> 1 = 1, and bit 5 of 160 is set, so FEB 33; fiber 130 gives FEB 1.
  return ((plane & 63) >> 1) + 32 * ((fiber >> 5) & 1);
}

uint32_t DudOdoReadoutTopology::computePixel(uint32_t fiber) const { return f2p[fiber & 31]; }

uint32_t DudOdoReadoutTopology::computePlane(uint32_t diblock, uint32_t dcm, uint32_t feb) const {
  // Undoes computeDCM and computeFEB: diblock 1, DCM 3, FEB 1 gives 0 + 2 * 1 + 1 = plane 3.
  return (diblock - 1) * 64 + 2 * (feb & 31) + (dcm <= 6 ? 1u : 0u);
}

uint32_t DudOdoReadoutTopology::computeCell(uint32_t dcm, uint32_t feb, uint32_t pixel) const {
  const bool xView = dcm <= 6;
  const uint32_t fromSide = (dcm - select(xView, 1, 7)) * 64 + (feb & ~31u) + p2f[pixel & 31];
  // Even planes count from the other side, so their position is mirrored into 383 - fromSide.
  return select(xView, fromSide, 383 - fromSide);
}

uint32_t DudOdoReadoutTopology::computeDChan(uint32_t lchan) const {
  const uint32_t plane = getPlane(lchan);
  // Fibers count from the DCM's side: c on odd planes, 383 - c on even ones.
  const uint32_t cell = getCell(lchan);
  const uint32_t fiber = select(plane & 1, cell, 383 - cell);
  return encodeDChan(static_cast<int>(getDetector(lchan)), plane / 64 + 1, computeDCM(plane, fiber),
                     computeFEB(plane, fiber), computePixel(fiber));
}

uint32_t DudOdoReadoutTopology::computeLChan(uint32_t dchan) const {
  const uint32_t dcm = getDCM(dchan);
  const uint32_t feb = getFEB(dchan);
  return encodeLChan(static_cast<int>(getDetector(dchan)), computePlane(getDiBlock(dchan), dcm, feb),
                     computeCell(dcm, feb, getPixel(dchan)));
}

// Only the detector and the diblock (its first plane) change from one diblock
// to the next; the rest of each answer is read from the tables of one diblock.

uint32_t DudOdoReadoutTopology::encodeDChan(uint32_t lchan) const {
  const uint32_t diblock = getPlane(lchan) / 64 + 1;
  return (lchan & MASK_OFFLINE_DETECTOR) | ((diblock << SHIFT_DIBLOCK) & MASK_DIBLOCK) |
         _toDAQInDiblock[lchan & kPlaceInDiblock];
}

uint32_t DudOdoReadoutTopology::encodeLChan(uint32_t dchan) const {
  // Rewritten as the same DCM, FEB and pixel in diblock 1, the only diblock the table holds.
  const uint32_t inDiblock1 = (dchan & ~(MASK_DETECTOR | MASK_DIBLOCK)) | (1u << SHIFT_DIBLOCK);
  if (!_toOfflineInDiblock.holds(inDiblock1)) return computeLChan(dchan);
  // firstPlane is a multiple of 64 and a diblock-1 answer's plane is below 64, so OR-ing them
  // adds: diblock 3 with table plane 5 gives plane 133.
  const uint32_t firstPlane = (getDiBlock(dchan) - 1) * 64;
  return (dchan & MASK_DETECTOR) | ((firstPlane << SHIFT_OFFLINE_PLANE) & MASK_OFFLINE_PLANE) |
         _toOfflineInDiblock[inDiblock1];
}

DetView_TYPE DudOdoReadoutTopology::getView(uint32_t dchan) const {
  return static_cast<DetView_TYPE>(select(getDCM(dchan) > 6, Y_VIEW, X_VIEW));
}

uint32_t DudOdoReadoutTopology::computeBlock(uint32_t lchan) const { return getPlane(lchan) / 32; }

uint32_t DudOdoReadoutTopology::computePlaneInBlock(uint32_t lchan) const { return getPlane(lchan) & 31; }

uint32_t DudOdoReadoutTopology::computeModule(uint32_t lchan) const { return getCell(lchan) >> 5; }

uint32_t DudOdoReadoutTopology::computeFiberInModule(uint32_t dchan) const { return PixelToFiber(getPixel(dchan)); }

uint32_t DudOdoReadoutTopology::getTotalNumberOfDiblocks() const { return static_cast<uint32_t>(FD_NUM_DIBLOCKS); }

uint32_t DudOdoReadoutTopology::getNumberOfDCM(DiBlock_TYPE) const { return static_cast<uint32_t>(FD_NUM_DCMS); }

DiBlock_TYPE DudOdoReadoutTopology::getDiBlockType(uint32_t) const { return AFULLAFULL_DIBLOCK; }

}  // namespace readouttopology
