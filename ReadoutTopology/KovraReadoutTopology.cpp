#include "ReadoutTopology/KovraReadoutTopology.h"

#include "ReadoutTopology/ReadoutTopologyOLD.h"

namespace readouttopology {

namespace {
const int kKovra = 3;
// The legacy map of the process, set by the first Kovra map.
ReadoutTopologyOLD* legacy = nullptr;
}  // namespace

KovraReadoutTopology::KovraReadoutTopology() {
  if (!legacy) legacy = ReadoutTopologyOLD::getInstance();
  _planes = legacy->getTotalNumberOfPlanes(kKovra);
  _diblocks = legacy->getTotalNumberOfDiblocks(kKovra);
  _daq.resize(_planes * kCells);
  for (uint32_t plane = 0; plane < _planes; ++plane)
    for (uint32_t cell = 0; cell < kCells; ++cell)
      _daq[plane * kCells + cell] = legacy->encodeDChan(encodeLChan(kKovra, plane, cell));
  _offline.resize(_diblocks * kDCMs * kLinks * kPixels);
  for (uint32_t diblock = 1; diblock <= _diblocks; ++diblock)
    for (uint32_t dcm = 1; dcm <= kDCMs; ++dcm)
      for (uint32_t link = 0; link < kLinks; ++link)
        for (uint32_t pixel = 0; pixel < kPixels; ++pixel) {
          const uint32_t dchan = encodeDChan(kKovra, diblock, dcm, link, pixel);
          _offline[daqIndex(dchan)] = legacy->encodeLChan(dchan);
        }
}

uint32_t KovraReadoutTopology::daqIndex(uint32_t dchan) const {
  const uint32_t diblock = getDiBlock(dchan) - 1;
  const uint32_t dcm = getDCM(dchan) - 1;
  const uint32_t link = getFEB(dchan);
  const uint32_t pixel = getPixel(dchan);
  if (getDetector(dchan) != kKovra || diblock >= _diblocks || dcm >= kDCMs || link >= kLinks || pixel >= kPixels)
    return static_cast<uint32_t>(_offline.size());
  return ((diblock * kDCMs + dcm) * kLinks + link) * kPixels + pixel;
}

uint32_t KovraReadoutTopology::encodeDChan(uint32_t lchan) const {
  const uint32_t plane = getPlane(lchan);
  const uint32_t cell = getCell(lchan);
  if (getDetector(lchan) == kKovra && plane < _planes && cell < kCells) return _daq[plane * kCells + cell];
  return legacy->encodeDChan(lchan);
}

uint32_t KovraReadoutTopology::encodeLChan(uint32_t dchan) const {
  const uint32_t i = daqIndex(dchan);
  return i < _offline.size() ? _offline[i] : legacy->encodeLChan(dchan);
}

DetView_TYPE KovraReadoutTopology::getView(uint32_t dchan) const { return legacy->getView(dchan); }

uint32_t KovraReadoutTopology::computeBlock(uint32_t lchan) const { return legacy->getBlockOffline(lchan); }

uint32_t KovraReadoutTopology::computePlaneInBlock(uint32_t lchan) const {
  return legacy->getLocalPlaneInBlockOffline(lchan);
}

uint32_t KovraReadoutTopology::computeModule(uint32_t lchan) const { return getCell(lchan) >> 5; }

uint32_t KovraReadoutTopology::computeFiberInModule(uint32_t dchan) const {
  return PixelToFiber(legacy->getPixel(dchan));
}

uint32_t KovraReadoutTopology::getTotalNumberOfDiblocks() const { return legacy->getTotalNumberOfDiblocks(kKovra); }

uint32_t KovraReadoutTopology::getNumberOfDCM(DiBlock_TYPE type) const { return legacy->getNumberOfDCM(kKovra, type); }

DiBlock_TYPE KovraReadoutTopology::getDiBlockType(uint32_t dchan) const { return legacy->getDiBlockType(dchan); }

}  // namespace readouttopology
