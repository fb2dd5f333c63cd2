#include "ReadoutTopology/DuvoRerReadoutTopology.h"

namespace readouttopology {

namespace {
// Fibers count from the DCM's side: c on odd planes, 95 - c (63 - c in the
// muon catcher) on even ones.
inline uint32_t fiberOf(uint32_t plane, uint32_t cell, uint32_t diblock) {
  if (plane & 1) return cell;
  return (diblock <= 3 ? 95 : 63) - cell;
}
}  // namespace

uint32_t DuvoRerReadoutTopology::computeDCM(uint32_t plane, uint32_t fiber, uint32_t diblock) const {
  const bool odd = plane & 1;
  if (diblock > 3) return odd ? 1 : 2;
  return odd ? (fiber < 32 ? 1 : 2) : (fiber < 64 ? 3 : 4);
}

uint32_t DuvoRerReadoutTopology::computeFEB(uint32_t plane, uint32_t fiber, uint32_t diblock) const {
  const uint32_t b = (plane & 63) >> 1;
  const bool odd = plane & 1;
  if (diblock <= 3) {
    if (odd) return fiber < 64 ? b : b + 32;
    return fiber < 32 ? b + 32 : b;
  }
  if (diblock == 4) {
    const uint32_t group = fiber < 32 ? 0 : (fiber < 64 || !odd ? 1 : 2);
    return b + 11 * group;
  }
  return 0xFFFFFFFFu;
}

uint32_t DuvoRerReadoutTopology::computePixel(uint32_t fiber) const { return f2p[fiber & 31]; }

uint32_t DuvoRerReadoutTopology::computePlane(uint32_t diblock, uint32_t dcm, uint32_t feb) const {
  if (diblock <= 3) return ((diblock - 1) * 32 + (feb & 31)) * 2 + (dcm <= 2 ? 1 : 0);
  return ((diblock - 1) * 32 + feb % 11) * 2 + (dcm == 1 ? 1 : 0);
}

uint32_t DuvoRerReadoutTopology::computeCell(uint32_t diblock, uint32_t dcm, uint32_t feb,
                                             uint32_t pixel) const {
  const uint32_t f = p2f[pixel & 31];
  if (diblock <= 3) {
    if (dcm <= 2) return (dcm - 1) * 32 + (feb & ~31u) + f;
    return 95 - ((2 * (dcm - 3) + 1 - (feb >> 5) - (dcm >> 2)) * 32 + f);
  }
  const uint32_t fromSide = (feb / 11) * 32 + f;
  return dcm == 1 ? fromSide : 63 - fromSide;
}

uint32_t DuvoRerReadoutTopology::encodeDChan(uint32_t lchan) const {
  const uint32_t plane = getPlane(lchan);
  const uint32_t diblock = plane / 64 + 1;
  const uint32_t fiber = fiberOf(plane, getCell(lchan), diblock);
  return encodeDChan(static_cast<int>(getDetector(lchan)), diblock, computeDCM(plane, fiber, diblock),
                     computeFEB(plane, fiber, diblock), computePixel(fiber));
}

uint32_t DuvoRerReadoutTopology::encodeLChan(uint32_t dchan) const {
  const uint32_t diblock = getDiBlock(dchan);
  const uint32_t dcm = getDCM(dchan);
  const uint32_t feb = getFEB(dchan);
  return encodeLChan(static_cast<int>(getDetector(dchan)), computePlane(diblock, dcm, feb),
                     computeCell(diblock, dcm, feb, getPixel(dchan)));
}

DetView_TYPE DuvoRerReadoutTopology::getView(uint32_t dchan) const {
  const uint32_t lastX = getDiBlock(dchan) <= 3 ? 2 : 1;
  return getDCM(dchan) <= lastX ? X_VIEW : Y_VIEW;
}

uint32_t DuvoRerReadoutTopology::computeBlock(uint32_t lchan) const { return getPlane(lchan) / 24; }

uint32_t DuvoRerReadoutTopology::computePlaneInBlock(uint32_t lchan) const {
  return getPlane(lchan) % 24;
}

uint32_t DuvoRerReadoutTopology::computeModule(uint32_t lchan) const { return getCell(lchan) >> 5; }

uint32_t DuvoRerReadoutTopology::computeFiberInModule(uint32_t dchan) const {
  return PixelToFiber(getPixel(dchan));
}

uint32_t DuvoRerReadoutTopology::getTotalNumberOfDiblocks() const {
  return static_cast<uint32_t>(ND_NUM_DIBLOCKS);
}

uint32_t DuvoRerReadoutTopology::getNumberOfDCM(DiBlock_TYPE) const {
  return static_cast<uint32_t>(ND_NUM_DCMS);
}

DiBlock_TYPE DuvoRerReadoutTopology::getDiBlockType(uint32_t dchan) const {
  return getDiBlock(dchan) > 3 ? MC_ND_DIBLOCK : AFULLAFULL_DIBLOCK;
}

}  // namespace readouttopology
