/*
 * Answers each ReadoutTopology question for Kovra through the process's legacy map, which
 * legacyMap fetches once and keeps in the file's pointer. Only the two word conversions differ:
 * they read tables filled at construction for Kovra's own words and ask the legacy map for any
 * other word.
 */
#include "ReadoutTopology/KovraReadoutTopology.h"

#include "ReadoutTopology/ReadoutTopologyOLD.h"

namespace readouttopology {

namespace {
const int kKovra = 3;
// The legacy map of the process, set by the first Kovra map.
ReadoutTopologyOLD* legacy = nullptr;
const uint32_t kDCMs = 3;  // DCMs of the widest diblock

ReadoutTopologyOLD* legacyMap() {
  if (!legacy) legacy = ReadoutTopologyOLD::getInstance();
  return legacy;
}
}  // namespace

// _toDAQ is declared first and so initialised first, so its legacyMap() call sets legacy before
// the lambdas and the _toOffline arguments read it.
KovraReadoutTopology::KovraReadoutTopology()
    : _toDAQ(kKovra, legacyMap()->getTotalNumberOfPlanes(kKovra),
             [](uint32_t lchan) { return legacy->encodeDChan(lchan); }),
      _toOffline(kKovra, legacy->getTotalNumberOfDiblocks(kKovra), kDCMs,
                 [](uint32_t dchan) { return legacy->encodeLChan(dchan); }) {}

uint32_t KovraReadoutTopology::encodeDChan(uint32_t lchan) const {
  return _toDAQ.holds(lchan) ? _toDAQ[lchan] : legacy->encodeDChan(lchan);
}

uint32_t KovraReadoutTopology::encodeLChan(uint32_t dchan) const {
  return _toOffline.holds(dchan) ? _toOffline[dchan] : legacy->encodeLChan(dchan);
}

DetView_TYPE KovraReadoutTopology::getView(uint32_t dchan) const { return legacy->getView(dchan); }

uint32_t KovraReadoutTopology::computeBlock(uint32_t lchan) const { return legacy->getBlockOffline(lchan); }

uint32_t KovraReadoutTopology::computePlaneInBlock(uint32_t lchan) const {
  return legacy->getLocalPlaneInBlockOffline(lchan);
}

// Cells per module are 32: cell 70 gives 70 >> 5 = 2.
uint32_t KovraReadoutTopology::computeModule(uint32_t lchan) const { return getCell(lchan) >> 5; }

// The legacy map's pixel field, turned into a fiber by p2f.
uint32_t KovraReadoutTopology::computeFiberInModule(uint32_t dchan) const {
  return PixelToFiber(legacy->getPixel(dchan));
}

uint32_t KovraReadoutTopology::getTotalNumberOfDiblocks() const { return legacy->getTotalNumberOfDiblocks(kKovra); }

uint32_t KovraReadoutTopology::getNumberOfDCM(DiBlock_TYPE type) const { return legacy->getNumberOfDCM(kKovra, type); }

DiBlock_TYPE KovraReadoutTopology::getDiBlockType(uint32_t dchan) const { return legacy->getDiBlockType(dchan); }

}  // namespace readouttopology
