/*
 * Converts between offline logical channel words (detector, plane, cell) and DAQ channel words
 * (detector, diblock, DCM, link, pixel) using the base geometry. Offline to DAQ, placeOf finds the
 * block, diblock, both types and the online cell. getDCM, getDCMLink and getPixel then place that
 * cell on the electronics. DAQ to offline, getPlane and getCell recover the plane from the link
 * and DCM and the cell from pixel, module and DCM offset, mirroring Y-view cells both ways.
 * Detector 1 and the MC_ND diblock type carry their own special cases, and any lookup with an
 * unknown diblock or plane type yields 0.
 */
#include "ReadoutTopology/ReadoutTopologyOLD.h"

#include <cstdio>
#include <iostream>

#include "QuorDAQConventions/DetInfo.h"

namespace readouttopology {

namespace {
// Returned by getLocalModuleInDCM when a link lies past the modules a detector-1 DCM serves.
const uint32_t kNoModule = 0xFFFFFFFFu;
const char kMiddleGap[] = "               ";  // fifteen blanks between the two halves of a print
}  // namespace

ReadoutTopologyOLD* ReadoutTopologyOLD::_instanceID = nullptr;

ReadoutTopologyOLD* ReadoutTopologyOLD::getInstance() {
  // The function-local static is initialised once, on the first call, and also records the pointer
  // in _instanceID; later calls return the same object.
  static ReadoutTopologyOLD* const made = (_instanceID = new ReadoutTopologyOLD);
  return made;
}

// Bits 0-7 hold the pixel, 8-15 the link, 16-21 the DCM, 22-27 the diblock and 28-31 the detector.
// Excess bits are dropped, so a DCM of 64 encodes as 0. Example: detector 2, diblock 3, DCM 4,
// link 5, pixel 6 gives 0x20C40506.
uint32_t ReadoutTopologyOLD::encodeDChan(int det, uint32_t diblock, uint32_t dcm, uint32_t link, uint32_t pixel) const {
  return (pixel & 0xFF) | (link & 0xFF) << 8 | (dcm & 0x3F) << 16 | (diblock & 0x3F) << 22 |
         (static_cast<uint32_t>(det) & 0xF) << 28;
}

// Bits 0-9 hold the cell, 10-27 the plane and 28-31 the detector. Example: detector 1, plane 2,
// cell 3 gives 0x10000803.
uint32_t ReadoutTopologyOLD::encodeLChan(int det, uint32_t plane, uint32_t cell) const {
  return (cell & 0x3FF) | (plane & 0x3FFFF) << 10 | (static_cast<uint32_t>(det) & 0xF) << 28;
}

// ---- offline to DAQ ----

uint32_t ReadoutTopologyOLD::ConvertCell(uint32_t cell, int det, DetPlane_TYPE pt, DiBlock_TYPE dt) const {
  // XZ cells keep their number, and YZ cells are mirrored as N - 1 - cell, where N is the Y-plane
  // channel count (63 - cell for MC_ND). With N = 64, cell 0 becomes 63. Since mirroring twice
  // gives back the input, one function serves both directions.
  if (pt == XZ_PLANE) return cell;
  if (dt == MC_ND_DIBLOCK) return 63 - cell;
  return getNumberOfChannelsInYPlane(det) - cell - 1;
}

uint32_t ReadoutTopologyOLD::onlineCellToOfflineCell(uint32_t cell, int det, DetPlane_TYPE pt, DiBlock_TYPE dt) const {
  return ConvertCell(cell, det, pt, dt);
}

uint32_t ReadoutTopologyOLD::offlineCellToOnlineCell(uint32_t cell, int det, DetPlane_TYPE pt, DiBlock_TYPE dt) const {
  return ConvertCell(cell, det, pt, dt);
}

// X-view DCMs are numbered 1 to nX and Y-view DCMs follow from nX + 1; with nX = 6, the Y view
// starts at DCM 7.
uint32_t ReadoutTopologyOLD::getFirstDCMInView(DetPlane_TYPE pt, uint32_t numberOfXDCMs) const {
  return pt == XZ_PLANE ? 1 : numberOfXDCMs + 1;
}

uint32_t ReadoutTopologyOLD::getFirstDCMInView(int det, DetPlane_TYPE pt, DiBlock_TYPE dt) const {
  return getFirstDCMInView(pt, getNumberOfXDCM(det, dt));
}

// With 6 X and 6 Y DCMs, the Y view runs from DCM 7 to 6 + 7 - 1 = 12.
uint32_t ReadoutTopologyOLD::getLastDCMInView(int det, DetPlane_TYPE pt, DiBlock_TYPE dt) const {
  if (pt == XZ_PLANE) return getNumberOfXDCM(det, dt);
  return getFirstDCMInView(det, pt, dt) + getNumberOfYDCM(det, dt) - 1;
}

// A diblock type with no cells-per-DCM entry gives 0, which is no valid DCM since DCMs start at 1.
uint32_t ReadoutTopologyOLD::getDCM(int det, DetPlane_TYPE pt, DiBlock_TYPE dt, uint32_t onlineCell) const {
  const uint32_t cellsPerDCM = getNumberOfCellsPerDCM(dt);
  if (cellsPerDCM == 0) return 0;
  // On detector 1, an MC_ND diblock has one DCM per view: DCM 1 for X and DCM 2 for Y.
  if (det == 1 && dt == MC_ND_DIBLOCK) return pt == XZ_PLANE ? 1 : 2;
  const uint32_t first = getFirstDCMInView(det, pt, dt);
  // On detector 1, a view that starts at DCM 1 splits at cell 32: cells 0-31 go to DCM 1 and the
  // rest to DCM 2. Otherwise, with 64 cells per DCM and a view starting at 7, online cell 130
  // lands on DCM 7 + 2 = 9.
  if (det == 1 && first == 1) return onlineCell < 32 ? 1 : 2;
  return first + onlineCell / cellsPerDCM;
}

uint32_t ReadoutTopologyOLD::getLocalCellInDCM(uint32_t onlineCell, DiBlock_TYPE dt) const {
  // MC_ND keeps the whole online cell as the local cell; other types take the remainder within one
  // DCM, or 0 for an unknown type.
  if (dt == MC_ND_DIBLOCK) return onlineCell;
  const uint32_t cellsPerDCM = getNumberOfCellsPerDCM(dt);
  return cellsPerDCM ? onlineCell % cellsPerDCM : 0;
}

// Each module carries 32 pixels, so local cell 45 is module 1, pixel 13.
uint32_t ReadoutTopologyOLD::getLocalModuleInDCMOffline(uint32_t onlineCell, DiBlock_TYPE dt) const {
  return getLocalCellInDCM(onlineCell, dt) >> 5;
}

uint32_t ReadoutTopologyOLD::getPixel(uint32_t onlineCell, DiBlock_TYPE dt) const {
  return getLocalCellInDCM(onlineCell, dt) & 31;
}

uint32_t ReadoutTopologyOLD::getLocalPlaneInDiblockView(int det, uint32_t plane, uint32_t block,
                                                        DetPlane_TYPE pt) const {
  // Planes in a block alternate views, so halving the local plane gives the position among planes
  // of one view.
  uint32_t view = getLocalPlaneInBlock(det, plane) >> 1;
  // In the second block of a pair, the count starts after the first block's planes of this view.
  // With 16 such planes, local plane 4 of the second block gives 2 + 16 = 18.
  if (block & 1) {
    const DiBlock_TYPE dt = ReadoutTopologyBaseOLD::getDiBlockType(det, getDiblockNumber(block));
    view += getNumberOfPlaneTypeInBlock(getBlockType(dt, 0), pt);
  }
  return view;
}

uint32_t ReadoutTopologyOLD::getDCMLink(int det, uint32_t plane, uint32_t onlineCell, DiBlock_TYPE dt, uint32_t block,
                                        DetPlane_TYPE pt) const {
  const uint32_t dcm = getDCM(det, pt, dt, onlineCell);
  // Adding 32 on detector 1, DCM 2 makes the module come out as 1; getOnlineCell takes the 32 off
  // again.
  const uint32_t cell = onlineCell + (det == 1 && dcm == 2 && dt != MC_ND_DIBLOCK ? 32 : 0);
  const uint32_t module = getLocalModuleInDCMOffline(cell, dt);
  const uint32_t view = getLocalPlaneInDiblockView(det, plane, block, pt);
  // Detectors 1 and 2 give each module 32 links, or 11 for detector 1 MC_ND; detector 2, view
  // plane 5, module 1 gives link 37. Other detectors give 16 links per module, and a view plane
  // above 15 moves up by 16, so view 20 in module 0 gives link 36.
  if (det == 1 || det == 2) return view + (det == 1 && dt == MC_ND_DIBLOCK ? 11 : 32) * module;
  return view + 16 * module + (view > 15 ? 16 : 0);
}

ReadoutTopologyOLD::Place ReadoutTopologyOLD::placeOf(int det, uint32_t plane, uint32_t cell) const {
  Place p;
  p.block = getBlockNumber(det, plane);
  p.diblock = getDiblockNumber(p.block);
  p.dt = ReadoutTopologyBaseOLD::getDiBlockType(det, p.diblock);
  p.pt = ReadoutTopologyBaseOLD::getPlaneType(det, plane);
  // The diblock and plane types must both be nonzero; otherwise the online cell is 0 and every
  // caller returns 0. A 0 from getDCM cannot be a real DCM, but a 0 link or pixel can.
  p.valid = p.dt != 0 && p.pt != 0;
  p.onlineCell = p.valid ? ConvertCell(cell, det, p.pt, p.dt) : 0;
  return p;
}

uint32_t ReadoutTopologyOLD::getDCM(int det, uint32_t plane, uint32_t cell) const {
  const Place p = placeOf(det, plane, cell);
  return p.valid ? getDCM(det, p.pt, p.dt, p.onlineCell) : 0;
}

uint32_t ReadoutTopologyOLD::getDCMLink(int det, uint32_t plane, uint32_t cell) const {
  const Place p = placeOf(det, plane, cell);
  return p.valid ? getDCMLink(det, plane, p.onlineCell, p.dt, p.block, p.pt) : 0;
}

uint32_t ReadoutTopologyOLD::getPixel(int det, uint32_t plane, uint32_t cell) const {
  const Place p = placeOf(det, plane, cell);
  // The pixel goes through pixel2APDPixel into the order the DAQ word uses; getOnlineCell undoes
  // it with APDPixel2Pixel.
  return p.valid ? pixel2APDPixel(getPixel(p.onlineCell, p.dt)) : 0;
}

uint32_t ReadoutTopologyOLD::encodeDChan(int det, uint32_t plane, uint32_t cell) {
  const Place p = placeOf(det, plane, cell);
  // A plane or diblock outside the detector gives a whole DAQ word of 0.
  if (!p.valid) return 0;
  return encodeDChan(det, p.diblock, getDCM(det, p.pt, p.dt, p.onlineCell),
                     getDCMLink(det, plane, p.onlineCell, p.dt, p.block, p.pt),
                     pixel2APDPixel(getPixel(p.onlineCell, p.dt)));
}

uint32_t ReadoutTopologyOLD::encodeDChan(uint32_t lchan) {
  // Unpacks the offline word and reuses the plane/cell path, so both entry points agree.
  return encodeDChan(getDetectorOffline(lchan), getPlaneOffline(lchan), getCellOffline(lchan));
}

// Arguments come as plane, cell, detector, unlike the detector-first order elsewhere.
uint32_t ReadoutTopologyOLD::l2d(uint32_t plane, uint32_t cell, int detector) {
  return encodeDChan(encodeLChan(detector, plane, cell));
}

// ---- DAQ to offline ----

DetPlane_TYPE ReadoutTopologyOLD::getPlaneType(int det, uint32_t dcm, DiBlock_TYPE dt, uint32_t* numberOfXDCMs) const {
  *numberOfXDCMs = getNumberOfXDCM(det, dt);
  // Any DCM numbered above the X-view count belongs to the Y view; the count is handed back
  // through the pointer for the caller's offset arithmetic.
  return dcm > *numberOfXDCMs ? YZ_PLANE : XZ_PLANE;
}

DetPlane_TYPE ReadoutTopologyOLD::getPlaneType(int det, uint32_t dcm, DiBlock_TYPE dt) const {
  uint32_t numberOfXDCMs = 0;
  return getPlaneType(det, dcm, dt, &numberOfXDCMs);
}

uint32_t ReadoutTopologyOLD::getLocalPlaneInDiblockView(int det, uint32_t link, DiBlock_TYPE dt) const {
  // This inverts the link arithmetic of getDCMLink. Link 37 on detector 2 gives view plane 5. On
  // other detectors, link 36 gives 4 + 16 = 20, and an MC_DIBLOCK always stays within 0-15.
  if (det == 1 || det == 2) return dt == MC_ND_DIBLOCK ? link % 11 : link & 31;
  if (link < 32 || dt == MC_DIBLOCK) return link & 15;
  return (link & 15) + 16;
}

uint32_t ReadoutTopologyOLD::getLocalBlockInDiblock(uint32_t viewPlane, DiBlock_TYPE dt, DetPlane_TYPE pt) const {
  // A view plane below the count of that view's planes in the first block lies in block 0; any
  // other lies in block 1.
  return viewPlane < getNumberOfPlaneTypeInBlock(getBlockType(dt, 0), pt) ? 0 : 1;
}

uint32_t ReadoutTopologyOLD::getLocalBlockInDiblock(int det, uint32_t plane) const {
  return getBlockNumber(det, plane) & 1;
}

uint32_t ReadoutTopologyOLD::getLocalPlaneInDiblock(uint32_t viewPlane, DiBlock_TYPE dt, DetPlane_TYPE pt) const {
  const DetBlock_TYPE first = getBlockType(dt, 0);
  const uint32_t inFirst = getNumberOfPlaneTypeInBlock(first, pt);
  // Within the first block, planes of the block's start type sit on even positions and the other
  // type on odd ones. If the first block starts with XZ, YZ view plane 3 is local plane 7.
  if (viewPlane < inFirst) return 2 * viewPlane + (pt != getStartPlaneTypeInBlock(first) ? 1 : 0);
  const DetBlock_TYPE second = getBlockType(dt, 1);
  // In the second block, the count continues after all planes of the first block. With a 31-plane
  // first block holding 16 XZ planes and a second block that starts with YZ, XZ view plane 18 is
  // local plane 31 + 4 + 1 = 36.
  return getNumberOfPlanesInBlock(first) + 2 * (viewPlane - inFirst) + (pt != getStartPlaneTypeInBlock(second) ? 1 : 0);
}

uint32_t ReadoutTopologyOLD::getLocalModuleInDCM(int det, uint32_t dcm, uint32_t link, DiBlock_TYPE dt) const {
  if (det == 1 && dt == MC_ND_DIBLOCK) {
    // On detector 1, MC_ND modules take 11 links each. DCM 1 accepts links up to 32 and DCM 2 up
    // to 21; anything else has no module.
    if (dcm == 1) return link > 32 ? kNoModule : link / 11;
    if (dcm == 2) return link > 21 ? kNoModule : link / 11;
    return kNoModule;
  }
  if (det == 1) {
    // On detector 1, DCM 3 swaps the halves: links 0-31 are module 1 and links 32-63 are module 0.
    if (dcm == 3 && link < 64) return link < 32 ? 1 : 0;
    return link >> 5;
  }
  // Detector 3 takes 16 links per module. For types other than MC_DIBLOCK the link is first cut to
  // its low 5 bits, so links 32-63 repeat modules 0 and 1.
  if (det == 3) return dt == MC_DIBLOCK ? link >> 4 : (link & 31) >> 4;
  return link >> 5;
}

uint32_t ReadoutTopologyOLD::getOnlineCell(int det, uint32_t dcm, uint32_t link, uint32_t pixel, DiBlock_TYPE dt,
                                           uint32_t numberOfXDCMs) const {
  const DetPlane_TYPE pt = dcm > numberOfXDCMs ? YZ_PLANE : XZ_PLANE;
  // The online cell is the fiber-order pixel, plus 32 per module, plus the cells of earlier DCMs
  // in the same view. With the view starting at DCM 7, DCM 8, module 1, fiber pixel 5 and 64 cells
  // per DCM, this gives 5 + 32 + 64 = 101.
  uint32_t cell = APDPixel2Pixel(pixel) + 32 * getLocalModuleInDCM(det, dcm, link, dt) +
                  (dcm - getFirstDCMInView(pt, numberOfXDCMs)) * getNumberOfCellsPerDCM(dt);
  if (det == 1 && dt != MC_ND_DIBLOCK) {
    // Removes the 32 that getDCMLink adds for detector-1 DCM 2. On DCM 1, a link above 31 yields
    // an all-ones cell instead.
    if (dcm == 2) cell -= 32;
    if (dcm == 1 && link > 31) cell = 0xFFFFFFFFu;
  }
  return cell;
}

uint32_t ReadoutTopologyOLD::getOnlineCell(int det, uint32_t dcm, uint32_t link, uint32_t pixel,
                                           DiBlock_TYPE dt) const {
  return getOnlineCell(det, dcm, link, pixel, dt, getNumberOfXDCM(det, dt));
}

uint32_t ReadoutTopologyOLD::getPlane(int det, uint32_t diblock, uint32_t dcm, uint32_t link) const {
  const DiBlock_TYPE dt = ReadoutTopologyBaseOLD::getDiBlockType(det, diblock);
  // An unknown diblock gives 0, the same number as the first real plane.
  if (dt == 0) return 0;
  return getNumberOfPlanesBeforeDiblock(det, diblock) +
         getLocalPlaneInDiblock(getLocalPlaneInDiblockView(det, link, dt), dt, getPlaneType(det, dcm, dt));
}

uint32_t ReadoutTopologyOLD::getCell(int det, uint32_t diblock, uint32_t dcm, uint32_t link, uint32_t pixel) const {
  const DiBlock_TYPE dt = ReadoutTopologyBaseOLD::getDiBlockType(det, diblock);
  if (dt == 0) return 0;
  // The pixel, module and DCM give the online cell, and the view then decides whether it is
  // mirrored back to the offline cell.
  return ConvertCell(getOnlineCell(det, dcm, link, pixel, dt), det, getPlaneType(det, dcm, dt), dt);
}

uint32_t ReadoutTopologyOLD::encodeLChan(uint32_t dchan) {
  const int det = getDetector(dchan);
  const uint32_t diblock = getDiBlock(dchan);
  // A DAQ word whose diblock is unknown for its detector decodes to an offline word of 0.
  if (ReadoutTopologyBaseOLD::getDiBlockType(det, diblock) == 0) return 0;
  const uint32_t dcm = getDCM(dchan);
  const uint32_t link = getDCMLink(dchan);
  return encodeLChan(det, getPlane(det, diblock, dcm, link), getCell(det, diblock, dcm, link, getPixel(dchan)));
}

DiBlock_TYPE ReadoutTopologyOLD::getDiBlockType(uint32_t dchan) const {
  return ReadoutTopologyBaseOLD::getDiBlockType(getDetector(dchan), getDiBlock(dchan));
}

DetView_TYPE ReadoutTopologyOLD::getView(uint32_t dchan) const {
  return detPlaneToDetView(getPlaneType(getDetector(dchan), getDCM(dchan), getDiBlockType(dchan)));
}

// Decodes the whole DAQ word and keeps only the plane.
uint32_t ReadoutTopologyOLD::getPlane(uint32_t dchan) { return getPlaneOffline(encodeLChan(dchan)); }

uint32_t ReadoutTopologyOLD::getCell(uint32_t dchan) const {
  return getCell(getDetector(dchan), getDiBlock(dchan), getDCM(dchan), getDCMLink(dchan), getPixel(dchan));
}

// ---- derived from an offline word ----

uint32_t ReadoutTopologyOLD::getBlockOffline(uint32_t lchan) const {
  return getBlockNumber(getDetectorOffline(lchan), getPlaneOffline(lchan));
}

uint32_t ReadoutTopologyOLD::getDiBlockOffline(uint32_t lchan) const {
  return getDiblockNumber(getDetectorOffline(lchan), getPlaneOffline(lchan));
}

DiBlock_TYPE ReadoutTopologyOLD::getDiBlockTypeOffline(uint32_t lchan) const {
  return ReadoutTopologyBaseOLD::getDiBlockType(getDetectorOffline(lchan), getDiBlockOffline(lchan));
}

DetBlock_TYPE ReadoutTopologyOLD::getBlockType(uint32_t lchan) const {
  return getBlockType(getDiBlockTypeOffline(lchan), getBlockOffline(lchan) & 1);
}

uint32_t ReadoutTopologyOLD::getLocalPlaneInDiblockOffline(uint32_t lchan) const {
  return getLocalPlaneInDiblock(getDetectorOffline(lchan), getPlaneOffline(lchan));
}

uint32_t ReadoutTopologyOLD::getLocalPlaneInBlockOffline(uint32_t lchan) const {
  return getLocalPlaneInBlock(getDetectorOffline(lchan), getPlaneOffline(lchan));
}

uint32_t ReadoutTopologyOLD::getLocalBlockInDiblockOffline(uint32_t lchan) const { return getBlockOffline(lchan) & 1; }

DetPlane_TYPE ReadoutTopologyOLD::getPlaneTypeOffline(uint32_t lchan) const {
  return ReadoutTopologyBaseOLD::getPlaneType(getDetectorOffline(lchan), getPlaneOffline(lchan));
}

DetView_TYPE ReadoutTopologyOLD::getViewOffline(uint32_t lchan) const {
  return detPlaneToDetView(getPlaneTypeOffline(lchan));
}

uint32_t ReadoutTopologyOLD::getLocalPlaneInDiblockViewOffline(uint32_t lchan) const {
  const int det = getDetectorOffline(lchan);
  const uint32_t plane = getPlaneOffline(lchan);
  return getLocalPlaneInDiblockView(det, plane, getBlockNumber(det, plane), getPlaneTypeOffline(lchan));
}

uint32_t ReadoutTopologyOLD::getPlaneViewOffline(uint32_t lchan) {
  const int det = getDetectorOffline(lchan);
  const DetPlane_TYPE pt = getPlaneTypeOffline(lchan);
  uint32_t before = 0;
  // Adds this view's planes from every earlier diblock, then the position inside the current one.
  // getDiBlockOffline is re-evaluated on every pass of the loop.
  for (uint32_t diblock = 1; diblock < getDiBlockOffline(lchan); ++diblock)
    before += getNumberOfPlaneTypeInDiblock(ReadoutTopologyBaseOLD::getDiBlockType(det, diblock), pt);
  return before + getLocalPlaneInDiblockViewOffline(lchan);
}

uint32_t ReadoutTopologyOLD::getDCMOffline(uint32_t lchan) const {
  return getDCM(getDetectorOffline(lchan), getPlaneOffline(lchan), getCellOffline(lchan));
}

uint32_t ReadoutTopologyOLD::getDCMLinkOffline(uint32_t lchan) const {
  return getDCMLink(getDetectorOffline(lchan), getPlaneOffline(lchan), getCellOffline(lchan));
}

uint32_t ReadoutTopologyOLD::getPixelOffline(uint32_t lchan) const {
  return getPixel(getDetectorOffline(lchan), getPlaneOffline(lchan), getCellOffline(lchan));
}

uint32_t ReadoutTopologyOLD::getOnlineCellOffline(uint32_t lchan) const {
  // The online cell is 0 when placeOf finds no valid place.
  return placeOf(getDetectorOffline(lchan), getPlaneOffline(lchan), getCellOffline(lchan)).onlineCell;
}

uint32_t ReadoutTopologyOLD::getLocalModuleInDCMOffline(uint32_t lchan) const {
  const Place p = placeOf(getDetectorOffline(lchan), getPlaneOffline(lchan), getCellOffline(lchan));
  return p.valid ? getLocalModuleInDCMOffline(p.onlineCell, p.dt) : 0;
}

uint32_t ReadoutTopologyOLD::getFirstDCMInViewOffline(uint32_t lchan) const {
  const Place p = placeOf(getDetectorOffline(lchan), getPlaneOffline(lchan), getCellOffline(lchan));
  return p.valid ? getFirstDCMInView(getDetectorOffline(lchan), p.pt, p.dt) : 0;
}

uint32_t ReadoutTopologyOLD::getLastDCMInViewOffline(uint32_t lchan) const {
  const Place p = placeOf(getDetectorOffline(lchan), getPlaneOffline(lchan), getCellOffline(lchan));
  return p.valid ? getLastDCMInView(getDetectorOffline(lchan), p.pt, p.dt) : 0;
}

// ---- diagnostics ----

bool ReadoutTopologyOLD::printHex(uint32_t word) {
  // "0x", eight hex digits and the terminator need 11 bytes, which this buffer holds.
  char text[16];
  std::snprintf(text, sizeof text, "0x%08x", word);
  std::cout << text;
  return true;
}

bool ReadoutTopologyOLD::printBinary(uint32_t word) {
  // Prints the most significant bit first, with a blank after each byte, including the last.
  for (int bit = 31; bit >= 0; --bit) {
    std::cout << ((word >> bit) & 1);
    if (bit % 8 == 0) std::cout << ' ';
  }
  return true;
}

bool ReadoutTopologyOLD::print(uint32_t dchan) {
  const int det = getDetector(dchan);
  // The DAQ word is decoded once, and the fields of the resulting offline word are printed beside
  // the DAQ fields.
  const uint32_t lchan = encodeLChan(dchan);
  std::cout << "DAQChannel=";
  printHex(dchan);
  std::cout << "(";
  printBinary(dchan);
  std::cout << ")" << std::endl;
  std::cout << " Detector=" << det << "(" << quordaq::cnv::DetInfo::GetName(det) << ")"
            << " Diblock=" << getDiBlock(dchan) << " DCM=" << getDCM(dchan) << " DCMLink=" << getDCMLink(dchan)
            << " Pixel=" << getPixel(dchan) << kMiddleGap << " Plane=" << getPlaneOffline(lchan)
            << " Cell=" << getCellOffline(lchan) << std::endl;
  std::cout << " OfflineChannel=";
  printHex(lchan);
  std::cout << "(";
  printBinary(lchan);
  std::cout << ")" << std::endl;
  return true;
}

bool ReadoutTopologyOLD::printOffline(uint32_t lchan) {
  const int det = getDetectorOffline(lchan);
  // Mirrors print: the offline word is encoded once and the DAQ fields are read back from the
  // result. Each part goes to std::cout, and the method always returns true.
  const uint32_t dchan = encodeDChan(lchan);
  std::cout << "OfflineChannel=";
  printHex(lchan);
  std::cout << "(";
  printBinary(lchan);
  std::cout << ")" << std::endl;
  std::cout << "Detector=" << det << "(" << quordaq::cnv::DetInfo::GetName(det) << ")"
            << " Plane=" << getPlaneOffline(lchan) << " Cell=" << getCellOffline(lchan) << kMiddleGap
            << " Diblock=" << getDiBlock(dchan) << " DCM=" << getDCM(dchan) << " DCMLink=" << getDCMLink(dchan)
            << " Pixel=" << getPixel(dchan) << std::endl;
  std::cout << "DAQChannel=";
  printHex(dchan);
  std::cout << "(";
  printBinary(dchan);
  std::cout << ")" << std::endl;
  return true;
}

}  // namespace readouttopology
