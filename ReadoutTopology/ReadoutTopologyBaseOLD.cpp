/*
 * Builds the legacy description of each detector from a diblock-type sequence and fixed per-type
 * tables, then answers counts and lookups by detector, diblock, block, plane and type. The
 * constructor runs its init steps in a fixed order, each reading what the steps before it filled,
 * and ends the process if any step fails. Per-detector vectors carry a leading placeholder so
 * diblocks index from 1, while blocks and planes index from 0. Most getters return 0 (or type 0)
 * outside their tables; the block and diblock lookups by plane return one past the last number.
 */
#include "ReadoutTopology/ReadoutTopologyBaseOLD.h"

#include <cstdlib>
#include <iostream>

namespace readouttopology {

using Base = ReadoutTopologyBaseOLD;

//                                              0  1    2    3   4   5   6   7   8
const uint32_t Base::NUM_XCHAN_PLANE[NUM_DETECTOR_TABLE] = {0, 96, 384, 64, 32, 32, 64, 64, 64};
const uint32_t Base::NUM_YCHAN_PLANE[NUM_DETECTOR_TABLE] = {0, 96, 384, 96, 32, 32, 64, 64, 96};
const uint32_t Base::NUM_DIBLOCK_DET[NUM_DETECTOR_TABLE] = {0, 4, 15, 4, 1, 2, 1, 2, 2};
// For every detector column, NUM_DCMS_DIBLOCK equals NUM_X_DCMS plus NUM_Y_DCMS, for example 3 = 1
// + 2 in column 3.
const uint32_t Base::NUM_DCMS_DIBLOCK[NUM_DETECTOR_TABLE] = {0, 4, 12, 3, 2, 2, 2, 2, 3};
const uint32_t Base::NUM_X_DCMS[NUM_DETECTOR_TABLE] = {0, 2, 6, 1, 1, 1, 1, 1, 1};
const uint32_t Base::NUM_Y_DCMS[NUM_DETECTOR_TABLE] = {0, 2, 6, 2, 1, 1, 1, 1, 2};

// Element 0 is a placeholder so that diblock n is element n, and the list ends at TERM_CHAR. The
// near list has three AFULLAFULL diblocks (type 4) and then one MC_ND diblock (type 6).
const uint32_t Base::DetectorDiBlockConfig_DUVORER[] = {0, 4, 4, 4, 6, TERM_CHAR};
const uint32_t Base::DetectorDiBlockConfig_DUDODO[] = {0, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, TERM_CHAR};
const uint32_t Base::DetectorDiBlockConfig_Kovra[] = {0, 1, 1, 3, 5, TERM_CHAR};
const uint32_t Base::DetectorDiBlockConfig_Pelko[] = {0, 1, 1, TERM_CHAR};
const uint32_t Base::DetectorDiBlockConfig_TESTBEAM_2Block_1x1[] = {0, 4, TERM_CHAR};
const uint32_t Base::DetectorDiBlockConfig_TESTBEAM_2Block_2x2[] = {0, 4, TERM_CHAR};
const uint32_t Base::DetectorDiBlockConfig_TESTBEAM_3Block_1x1[] = {0, 4, 4, TERM_CHAR};
const uint32_t Base::DetectorDiBlockConfig_TESTBEAM_3Block_2x2[] = {0, 4, 4, TERM_CHAR};

// These alias p2f and f2p, so initAPDPixelTables copies the same tables used by PixelToFiber and
// FiberToPixel.
const uint32_t (&Base::apd_pixel2cell_v0)[32] = p2f;
const uint32_t (&Base::apd_cell2pixel_v0)[32] = f2p;

namespace {

// Detector 0 has only the placeholder, which keeps its list non-empty for initDiBlockConfig and
// gives it 0 diblocks.
const uint32_t kNoDiblocks[] = {0, ReadoutTopologyBaseOLD::TERM_CHAR};

// The diblock sequence of each legacy detector id 0 to 5.
const uint32_t* const kSequences[] = {kNoDiblocks,
                                      Base::DetectorDiBlockConfig_DUVORER,
                                      Base::DetectorDiBlockConfig_DUDODO,
                                      Base::DetectorDiBlockConfig_Kovra,
                                      Base::DetectorDiBlockConfig_DUVORER,
                                      Base::DetectorDiBlockConfig_TESTBEAM_2Block_1x1};

// Bounds the search for TERM_CHAR; a list without it within this many entries fails
// initDiBlockConfig. initDiBlockConfig indexes kSequences by id, so kSequences needs one entry per
// id below NUM_LEGACY_DET.
const uint32_t kMaxSequence = 1000000;

// Per block type 1 to 5: planes, Y planes, first plane type.
struct BlockRow {
  DetBlock_TYPE type;
  uint32_t planes;
  uint32_t yPlanes;
  DetPlane_TYPE firstPlane;
};
// Each Y count agrees with planes alternating from firstPlane: A has 31 planes starting with XZ,
// so XZ at local 0, 2 ... 30 gives 16 X and 15 Y; M has 13 planes starting with YZ, giving 7 Y.
const BlockRow kBlocks[] = {{A_BLOCK, 31, 15, XZ_PLANE},
                            {B_BLOCK, 31, 16, YZ_PLANE},
                            {AFULL_BLOCK, 32, 16, YZ_PLANE},
                            {M_BLOCK, 13, 7, YZ_PLANE},
                            {MC_ND_BLOCK, 22, 11, YZ_PLANE}};

// Per diblock type 1 to 6: its two blocks and cells per DCM.
struct DiblockRow {
  DiBlock_TYPE type;
  DetBlock_TYPE first;
  DetBlock_TYPE second;
  uint32_t cellsPerDCM;
};
// Planes per diblock are the sum of its two blocks: AFULLAFULL has 32 + 32 = 64 and MC_ND has 22 +
// 22 = 44.
const DiblockRow kDiblocks[] = {{AB_DIBLOCK, A_BLOCK, B_BLOCK, 64},  {BA_DIBLOCK, B_BLOCK, A_BLOCK, 64},
                                {AA_DIBLOCK, A_BLOCK, A_BLOCK, 64},  {AFULLAFULL_DIBLOCK, AFULL_BLOCK, AFULL_BLOCK, 64},
                                {MC_DIBLOCK, M_BLOCK, M_BLOCK, 128}, {MC_ND_DIBLOCK, MC_ND_BLOCK, MC_ND_BLOCK, 128}};

// Overrides of the X/Y DCM counts: detector, diblock type, X DCMs, Y DCMs.
struct DCMOverride {
  int det;
  DiBlock_TYPE type;
  uint32_t x;
  uint32_t y;
};
// These replace the default split for two detector and type pairs: the near MC_ND diblock gets 1 +
// 1 = 2 DCMs instead of 2 + 2.
const DCMOverride kDCMOverrides[] = {{3, MC_DIBLOCK, 1, 1}, {1, MC_ND_DIBLOCK, 1, 1}};

struct ErrorText {
  DAQChanMapErrorCodes code;
  const char* text;
};
const ErrorText kErrorTexts[] = {{ERROR_GENERAL, "General Error"},
                                 {ERROR_UNKNOWN, "Unknown Error"},
                                 {ERROR_UNDEFINED, "Undefined Error"},
                                 {ERROR_CHAN_OUTRANGE, "Channel Out of Range"},
                                 {ERROR_PLANE_OUTRANGE, "Plane Out of Range"},
                                 {ERROR_BLOCK_OUTRANGE, "Block Out of Range"},
                                 {ERROR_DIBLOCK_OUTRANGE, "DiBlock Out of Range"},
                                 {ERROR_DCM_OUTRANGE, "DCM Out of Range"},
                                 {ERROR_PORT_OUTRANGE, "Port Out of Range"},
                                 {ERROR_PIXEL_OUTRANGE, "Pixel Out of Range"},
                                 {ERROR_CELL_OUTRANGE, "Cell Out of Range"},
                                 {ERROR_MODULE_OUTRANGE, "Module Out of Range"},
                                 {ERROR_UNKNOWN_DIBLOCK, "Unknown Diblock"},
                                 {ERROR_UNKNOWN_DIBLOCK_TYPE, "Unknown Diblock Type"},
                                 {ERROR_UNKNOWN_DCM, "Unknown DCM"},
                                 {ERROR_UNKNOWN_LINK, "Unknown Link"},
                                 {ERROR_UNKNOWN_VIEW, "Unknown Readout View"},
                                 {ERROR_UNKNOWN_DET, "Unknown Detector"},
                                 {ERROR_UNKNOWN_CELL, "Unknown Cell"}};

// Element i of a list, or 0 past its end.
inline uint32_t at(const std::vector<uint32_t>& list, uint32_t i) { return i < list.size() ? list[i] : 0; }

}  // namespace

// Order matters: the per-type plane counts come before the X/Y splits and diblock sums that read
// them, and the per-detector tables come after the type tables and sequences they are built from.
ReadoutTopologyBaseOLD::ReadoutTopologyBaseOLD() {
  // The construction steps in order; a failed step ends the process.
  struct Step {
    bool (ReadoutTopologyBaseOLD::*run)();
    const char* table;
  };
  static const Step kSteps[] = {{&Base::initDiBlockConfig, "_diBlockConfigVector"},
                                {&Base::initAPDPixelTables, "_apdPixelTables"},
                                {&Base::initNumberOfCellsPerDCMInDiblock, "initNumberOfCellsPerDCMInDiblock"},
                                {&Base::initBlockOrderInDiblock, "BlockOrderInDiblock"},
                                {&Base::initPlanesInBlockType, "_planesInBlockType"},
                                {&Base::initTypePlanesInBlock, "_numberOfTypePlanesInBlock"},
                                {&Base::initTypePlanesInDiBlock, "_numberOfTypePlanesInDiBlock"},
                                {&Base::initStartPlaneTypeInBlock, "_startPlaneTypeInBlock"},
                                {&Base::initPlanesInBlockDetector, "_planesInBlockDetector"},
                                {&Base::initXYDCMsInDiblockDetector, "_numberOfXDCMsInDiblockDetector"},
                                {&Base::initPlaneTypeDetector, "_planeTypeDetector"}};
  for (const Step& step : kSteps) {
    if (!(this->*step.run)()) {
      std::cerr << step.table << " can not be initialized" << std::endl;
      // No partial map survives: the process exits with status 1 after naming the step's table.
      std::exit(1);
    }
  }
}

bool ReadoutTopologyBaseOLD::initDiBlockConfig() {
  for (int det = 0; det < NUM_LEGACY_DET; ++det) {
    std::vector<uint32_t>& types = _detectors[det].diblockTypes;
    const uint32_t* seq = kSequences[det];
    uint32_t i = 0;
    // Appends the placeholder and every type before TERM_CHAR; the vectors are appended to, not
    // cleared, so this runs once per object.
    for (; i < kMaxSequence && seq[i] != TERM_CHAR; ++i) types.push_back(seq[i]);
    // The list is empty only if a sequence starts with TERM_CHAR.
    if (i == kMaxSequence || types.empty()) return false;
  }
  return true;
}

bool ReadoutTopologyBaseOLD::initAPDPixelTables() {
  for (uint32_t p = 0; p < 32; ++p) {
    _apdPixel2Pixel[p] = apd_pixel2cell_v0[p];
    _pixel2APDPixel[p] = apd_cell2pixel_v0[p];
  }
  return true;
}

bool ReadoutTopologyBaseOLD::initNumberOfCellsPerDCMInDiblock() {
  // Tables are indexed by the type value 1 to 6; slot 0 is never written here.
  for (const DiblockRow& row : kDiblocks) _cellsPerDCM[row.type] = row.cellsPerDCM;
  return true;
}

bool ReadoutTopologyBaseOLD::initBlockOrderInDiblock() {
  for (const DiblockRow& row : kDiblocks) {
    _blockOrder[row.type][0] = row.first;
    _blockOrder[row.type][1] = row.second;
  }
  return true;
}

bool ReadoutTopologyBaseOLD::initPlanesInBlockType() {
  for (const BlockRow& row : kBlocks) _planesInBlockType[row.type] = row.planes;
  return true;
}

bool ReadoutTopologyBaseOLD::initTypePlanesInBlock() {
  for (const BlockRow& row : kBlocks) {
    // Refusing a Y count above the total keeps the X count, computed by unsigned subtraction, from
    // wrapping.
    if (row.yPlanes > _planesInBlockType[row.type]) return false;
    _typePlanesInBlock[row.type][YZ_PLANE] = row.yPlanes;
    _typePlanesInBlock[row.type][XZ_PLANE] = _planesInBlockType[row.type] - row.yPlanes;
  }
  return true;
}

bool ReadoutTopologyBaseOLD::initTypePlanesInDiBlock() {
  for (const DiblockRow& row : kDiblocks) {
    // For AFULLAFULL the X count is 16 + 16 = 32.
    _planesInDiblockType[row.type] = _planesInBlockType[row.first] + _planesInBlockType[row.second];
    for (DetPlane_TYPE pt : {XZ_PLANE, YZ_PLANE})
      _typePlanesInDiblock[row.type][pt] = _typePlanesInBlock[row.first][pt] + _typePlanesInBlock[row.second][pt];
  }
  return true;
}

bool ReadoutTopologyBaseOLD::initStartPlaneTypeInBlock() {
  for (const BlockRow& row : kBlocks) _startPlaneType[row.type] = row.firstPlane;
  return true;
}

bool ReadoutTopologyBaseOLD::initPlanesInBlockDetector() {
  for (Detector& d : _detectors) {
    // Leading entries make each index equal its number: planesInDiblock[n] is diblock n,
    // planesBeforeDiblock[n] is the planes ahead of diblock n, and planesBeforeBlock[b] is the
    // planes ahead of 0-based block b.
    d.planesInDiblock = {0};
    d.planesBeforeDiblock = {0, 0};
    d.planesBeforeBlock = {0};
    d.totalPlanes = 0;
    // Starts at 1 to skip the placeholder. Near (types 4, 4, 4, 6) gives planesInBlock of 32 six
    // times then 22 twice, planesBeforeBlock of 0, 32 ... 192, 214, 236, planesBeforeDiblock of 0,
    // 0, 64, 128, 192, 236, and 236 planes in all.
    for (std::size_t i = 1; i < d.diblockTypes.size(); ++i) {
      const uint32_t type = d.diblockTypes[i];
      // A type outside 1 to 6 fails the constructor.
      if (!diblockTypeOk(type)) return false;
      d.planesInDiblock.push_back(_planesInDiblockType[type]);
      for (const DetBlock_TYPE block : _blockOrder[type]) {
        d.planesInBlock.push_back(_planesInBlockType[block]);
        d.planesBeforeBlock.push_back(d.planesBeforeBlock.back() + _planesInBlockType[block]);
      }
      d.totalPlanes += _planesInDiblockType[type];
      d.planesBeforeDiblock.push_back(d.totalPlanes);
    }
  }
  return true;
}

bool ReadoutTopologyBaseOLD::initXYDCMsInDiblockDetector() {
  for (uint32_t det = 0; det < NUM_DCM_DET; ++det) {
    for (uint32_t type = MIN_DIBLOCK_TYPE; type <= MAX_DIBLOCK_TYPE; ++type) {
      _xDCMs[det][type] = NUM_X_DCMS[det];
      _yDCMs[det][type] = NUM_Y_DCMS[det];
    }
  }
  // Overrides must name a detector below NUM_DCM_DET; they are applied after the defaults so they
  // take precedence.
  for (const DCMOverride& o : kDCMOverrides) {
    _xDCMs[o.det][o.type] = o.x;
    _yDCMs[o.det][o.type] = o.y;
  }
  return true;
}

// Walks every plane once through its blocks and diblocks, so that the lookups
// by plane read one element afterwards.
bool ReadoutTopologyBaseOLD::initPlaneTypeDetector() {
  for (Detector& d : _detectors) {
    for (uint32_t block = 0; block < d.planesInBlock.size(); ++block) {
      // Blocks are 0-based and paired: blocks 0 and 1 form diblock 1, and block & 1 is the
      // position inside the diblock.
      const uint32_t diblock = block / 2 + 1;
      const DetBlock_TYPE type = _blockOrder[d.diblockTypes[diblock]][block & 1];
      // Planes of the second block follow those of the first: near block 7 numbers its planes 22
      // to 43 within diblock 4.
      const uint32_t firstInDiblock = (block & 1) ? d.planesInBlock[block - 1] : 0;
      for (uint32_t local = 0; local < d.planesInBlock[block]; ++local) {
        d.blockOfPlane.push_back(block);
        d.diblockOfPlane.push_back(diblock);
        d.planeInBlock.push_back(local);
        d.planeInDiblock.push_back(firstInDiblock + local);
        const DetPlane_TYPE start = _startPlaneType[type];
        // Odd local planes take the other type, so each block alternates from its start type.
        d.planeType.push_back((local & 1) ? getOtherPlaneType(start) : start);
      }
    }
    // The plane walk must produce exactly totalPlanes entries, or construction fails.
    if (d.planeType.size() != d.totalPlanes) return false;
  }
  return true;
}

DiBlock_TYPE ReadoutTopologyBaseOLD::getDiBlockType(int det, uint32_t diblock) const {
  const Detector* d = detector(det);
  // Diblock 0 is the placeholder and is refused like any number past the last.
  if (!d || diblock == 0 || diblock >= d->diblockTypes.size()) return DiBlock_TYPE(0);
  return static_cast<DiBlock_TYPE>(d->diblockTypes[diblock]);
}

uint32_t ReadoutTopologyBaseOLD::getNumberOfPlanesInBlock(int det, uint32_t block) const {
  const Detector* d = detector(det);
  return d ? at(d->planesInBlock, block) : 0;
}

uint32_t ReadoutTopologyBaseOLD::getNumberOfPlanesInDiblock(int det, uint32_t diblock) const {
  const Detector* d = detector(det);
  return d ? at(d->planesInDiblock, diblock) : 0;
}

uint32_t ReadoutTopologyBaseOLD::getNumberOfPlanesBeforeDiblock(int det, uint32_t diblock) const {
  const Detector* d = detector(det);
  // The bound is planesInDiblock, which is one shorter than planesBeforeDiblock, so the final
  // running total is not reachable: near diblock 4 gives 192 and diblock 5 gives 0.
  if (!d || diblock == 0 || diblock >= d->planesInDiblock.size()) return 0;
  return d->planesBeforeDiblock[diblock];
}

uint32_t ReadoutTopologyBaseOLD::getNumberOfPlanesBeforeBlock(int det, uint32_t block) const {
  const Detector* d = detector(det);
  // Through at, a block equal to the block count gives the total (near block 8 gives 236), and any
  // further block gives 0.
  return d ? at(d->planesBeforeBlock, block) : 0;
}

uint32_t ReadoutTopologyBaseOLD::getNumberOfPlanesInBlock(DetBlock_TYPE type) const {
  return blockTypeOk(type) ? _planesInBlockType[type] : 0;
}

uint32_t ReadoutTopologyBaseOLD::getNumberOfPlanesInDiblock(DiBlock_TYPE type) const {
  return diblockTypeOk(type) ? _planesInDiblockType[type] : 0;
}

uint32_t ReadoutTopologyBaseOLD::getNumberOfPlaneTypeInBlock(DetBlock_TYPE type, DetPlane_TYPE pt) const {
  if (!blockTypeOk(type) || !planeTypeOk(pt)) return 0;
  return _typePlanesInBlock[type][pt];
}

uint32_t ReadoutTopologyBaseOLD::getNumberOfPlaneTypeInDiblock(DiBlock_TYPE type, DetPlane_TYPE pt) const {
  if (!diblockTypeOk(type) || !planeTypeOk(pt)) return 0;
  return _typePlanesInDiblock[type][pt];
}

DetBlock_TYPE ReadoutTopologyBaseOLD::getBlockType(DiBlock_TYPE type, uint32_t position) const {
  if (!diblockTypeOk(type) || position > 1) return DetBlock_TYPE(0);
  return _blockOrder[type][position];
}

DetPlane_TYPE ReadoutTopologyBaseOLD::getStartPlaneTypeInBlock(DetBlock_TYPE type) const {
  return blockTypeOk(type) ? _startPlaneType[type] : DetPlane_TYPE(0);
}

uint32_t ReadoutTopologyBaseOLD::getNumberOfCellsPerDCM(DiBlock_TYPE type) const {
  return diblockTypeOk(type) ? _cellsPerDCM[type] : 0;
}

uint32_t ReadoutTopologyBaseOLD::getNumberOfXDCM(int det, DiBlock_TYPE type) const {
  if (det < 0 || det >= static_cast<int>(NUM_DCM_DET) || !diblockTypeOk(type)) return 0;
  return _xDCMs[det][type];
}

uint32_t ReadoutTopologyBaseOLD::getNumberOfYDCM(int det, DiBlock_TYPE type) const {
  if (det < 0 || det >= static_cast<int>(NUM_DCM_DET) || !diblockTypeOk(type)) return 0;
  return _yDCMs[det][type];
}

uint32_t ReadoutTopologyBaseOLD::getNumberOfDCM(int det, DiBlock_TYPE type) const {
  // Near AFULLAFULL gives 2 + 2 = 4, MC_ND gives 1 + 1 = 2, and a bad detector or type gives 0 + 0
  // = 0.
  return getNumberOfXDCM(det, type) + getNumberOfYDCM(det, type);
}

uint32_t ReadoutTopologyBaseOLD::getNumberOfChannelsInXPlane(int det) const {
  return det >= 0 && det < static_cast<int>(NUM_DETECTOR_TABLE) ? NUM_XCHAN_PLANE[det] : 0;
}

uint32_t ReadoutTopologyBaseOLD::getNumberOfChannelsInYPlane(int det) const {
  return det >= 0 && det < static_cast<int>(NUM_DETECTOR_TABLE) ? NUM_YCHAN_PLANE[det] : 0;
}

uint32_t ReadoutTopologyBaseOLD::getNumberOfChannelsInPlane(int det, DetPlane_TYPE pt) const {
  // Any plane type other than XZ, including 0, reads the Y count; the plane overload below filters
  // out 0 first.
  return pt == XZ_PLANE ? getNumberOfChannelsInXPlane(det) : getNumberOfChannelsInYPlane(det);
}

uint32_t ReadoutTopologyBaseOLD::getNumberOfChannelsInPlane(int det, uint32_t plane) const {
  const DetPlane_TYPE pt = getPlaneType(det, plane);
  // A plane outside the detector has type 0 and so 0 channels.
  return pt == 0 ? 0 : getNumberOfChannelsInPlane(det, pt);
}

uint32_t ReadoutTopologyBaseOLD::getTotalNumberOfDiblocks(int det) const {
  const Detector* d = detector(det);
  // The placeholder is not counted: near gives 5 - 1 = 4 and detector 0 gives 0.
  return d ? static_cast<uint32_t>(d->planesInDiblock.size() - 1) : 0;
}

uint32_t ReadoutTopologyBaseOLD::getTotalNumberOfBlocks(int det) const { return 2 * getTotalNumberOfDiblocks(det); }

uint32_t ReadoutTopologyBaseOLD::getTotalNumberOfPlanes(int det) const {
  const Detector* d = detector(det);
  return d ? d->totalPlanes : 0;
}

uint32_t ReadoutTopologyBaseOLD::getBlockNumber(int det, uint32_t plane) const {
  const Detector* d = detector(det);
  if (!d) return 0;
  // A plane past the end gives the block count, one past the last block (near plane 236 gives 8).
  return plane < d->totalPlanes ? d->blockOfPlane[plane] : static_cast<uint32_t>(d->planesInBlock.size());
}

uint32_t ReadoutTopologyBaseOLD::getDiblockNumber(int det, uint32_t plane) const {
  const Detector* d = detector(det);
  if (!d) return 0;
  // Likewise this gives the diblock count plus one here, with near plane 236 giving 5.
  return plane < d->totalPlanes ? d->diblockOfPlane[plane] : static_cast<uint32_t>(d->planesInDiblock.size());
}

uint32_t ReadoutTopologyBaseOLD::getLocalPlaneInBlock(int det, uint32_t plane) const {
  const Detector* d = detector(det);
  // A result of 0 out of range cannot be told from local plane 0; check the plane against
  // getTotalNumberOfPlanes first.
  return d && plane < d->totalPlanes ? d->planeInBlock[plane] : 0;
}

uint32_t ReadoutTopologyBaseOLD::getLocalPlaneInDiblock(int det, uint32_t plane) const {
  const Detector* d = detector(det);
  return d && plane < d->totalPlanes ? d->planeInDiblock[plane] : 0;
}

DetPlane_TYPE ReadoutTopologyBaseOLD::getPlaneType(int det, uint32_t plane) const {
  const Detector* d = detector(det);
  return d && plane < d->totalPlanes ? d->planeType[plane] : DetPlane_TYPE(0);
}

std::string ReadoutTopologyBaseOLD::errorString(DAQChanMapErrorCodes code) {
  // Linear search; any code not listed gets the fallback text.
  for (const ErrorText& e : kErrorTexts)
    if (e.code == code) return e.text;
  return "Error Code Not Found";
}

bool ReadoutTopologyBaseOLD::print() const {
  std::cout << "bool readouttopology::ReadoutTopologyBaseOLD::print() const" << std::endl;
  // Prints every plane of every id from the minimum to the maximum, one line each.
  for (int det = getDetectorIDMinimum(); det <= getDetectorIDMaximum(); ++det) {
    std::cout << "Detector ID" << det << std::endl;
    for (uint32_t plane = 0; plane < getTotalNumberOfPlanes(det); ++plane) {
      print(det, plane);
      std::cout << std::endl;
    }
  }
  return true;
}

bool ReadoutTopologyBaseOLD::print(int det, uint32_t plane) const {
  const uint32_t block = getBlockNumber(det, plane);
  const DiBlock_TYPE diblockType = getDiBlockType(det, getDiblockNumber(det, plane));
  // block & 1 picks the first or second block of the plane's diblock.
  std::cout << "Plane=" << plane << " Diblock type=" << diblockType
            << " Block type=" << getBlockType(diblockType, block & 1)
            << " local_block_number_in_diblock=" << getLocalBlockInDiblock(block)
            << " Plane type=" << getPlaneType(det, plane)
            << " NumberOfChannels=" << getNumberOfChannelsInPlane(det, plane);
  return true;
}

bool ReadoutTopologyBaseOLD::printDiBlockConfigVector() const {
  std::cout << "Printing DiBlockConfigVector" << std::endl;
  for (int det = 0; det < NUM_LEGACY_DET; ++det)
    std::cout << "Detector " << det << std::endl << "N diblocks = " << _detectors[det].diblockTypes.size() << std::endl;
  return true;
}

}  // namespace readouttopology
