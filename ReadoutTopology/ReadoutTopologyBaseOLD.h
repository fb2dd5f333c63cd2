/*
 * Declares the legacy readout geometry: error codes, valid DAQ ranges and size constants, plus a
 * base class that answers block, diblock, plane, DCM and channel-count queries for legacy detector
 * ids. The class holds two layers of data. Fixed tables are indexed by block or diblock type. Each
 * detector has a Detector record whose lists hold running plane sums and precomputed per-plane
 * answers. Per-detector queries go through detector(), which yields nullptr for an id outside 0 to
 * 5, while the DCM tables keep a seventh row of their own.
 */
#ifndef READOUTTOPOLOGY_READOUTTOPOLOGYBASEOLD_H
#define READOUTTOPOLOGY_READOUTTOPOLOGYBASEOLD_H

#include <cstdint>
#include <string>
#include <vector>

#include "ReadoutTopology/ReadoutTopology.h"

namespace readouttopology {

// Published for users; no lookup of the library returns them.
enum DAQChanMapErrorCodes {
  // Apart from ERROR_GENERAL, the codes run one apart from ERROR_UNKNOWN upward; errorString maps
  // one of them to text.
  ERROR_GENERAL = 0x7000FFFF,
  ERROR_UNKNOWN = 0x70010000,
  ERROR_UNDEFINED = 0x70010001,
  ERROR_CHAN_OUTRANGE = 0x70010002,
  ERROR_PLANE_OUTRANGE = 0x70010003,
  ERROR_BLOCK_OUTRANGE = 0x70010004,
  ERROR_DIBLOCK_OUTRANGE = 0x70010005,
  ERROR_DCM_OUTRANGE = 0x70010006,
  ERROR_PORT_OUTRANGE = 0x70010007,
  ERROR_PIXEL_OUTRANGE = 0x70010008,
  ERROR_CELL_OUTRANGE = 0x70010009,
  ERROR_MODULE_OUTRANGE = 0x7001000A,
  ERROR_UNKNOWN_DIBLOCK = 0x7001000B,
  ERROR_UNKNOWN_DIBLOCK_TYPE = 0x7001000C,
  ERROR_UNKNOWN_DCM = 0x7001000D,
  ERROR_UNKNOWN_LINK = 0x7001000E,
  ERROR_UNKNOWN_VIEW = 0x7001000F,
  ERROR_UNKNOWN_DET = 0x70010010,
  ERROR_UNKNOWN_CELL = 0x70010011
};

// Each MIN/MAX pair is an inclusive range. DCMs and diblocks count from 1, while pixels, ports,
// cells and planes count from 0. Several enumerators share a value, so a switch on this type
// cannot tell them apart.
enum DAQValidRange {
  MIN_PIXEL = 0,
  MAX_PIXEL = 31,
  MIN_PORT = 0,
  MAX_PORT = 63,
  MIN_DCM = 1,
  MAX_DCM = 12,
  MIN_DIBLOCK = 1,
  MAX_DIBLOCK = 17,
  MIN_DCMCELL = 0,
  MAX_DCMCELL = 63,
  MIN_DCMPLANE = 0,
  MAX_DCMPLANE = 31,
  MAX_MC_DCMPLANE = 6,
  MAX_MC_ND_DCMPLANE = 11
};

// Matches the numbering used throughout: blocks start at 0 and diblocks at 1, as in
// getDiblockNumber(block) = block / 2 + 1.
enum BlockNumerationOffset { BLOCK_OFFSET = 0, DIBLOCK_OFFSET = 1 };

// These are counts of diblocks, not ids; several names share a count, such as Kovra and Duvorer at
// 4.
enum DetDiBlockSizes {
  NUM_DIBLOCK_PELKO = 2,
  NUM_DIBLOCK_KOVRA = 4,
  NUM_DIBLOCK_DUVORER = 4,
  NUM_DIBLOCK_DUDODO = 15,
  NUM_DIBLOCK_DUDODO_16K = 16,
  NUM_DIBLOCK_DUDODO_17K = 17,
  NUM_DIBLOCK_TESTBEAM_2Block_1x1 = 1,
  NUM_DIBLOCK_TESTBEAM_3Block_1x1 = 2,
  NUM_DIBLOCK_TESTBEAM_2Block_2x2 = 1,
  NUM_DIBLOCK_TESTBEAM_3Block_2x2 = 2
};

// Module, DCM and channel counts, and the X/Y planes of each block type.
enum ModuleParameters {
  // NUM_DCM_PORTS equals MAX_PORT + 1 and NUM_PIXELS equals MAX_PIXEL + 1; the & 31 masks on
  // pixels rely on the 32.
  NUM_DCM_PORTS = 64,
  NUM_PIXELS = 32,
  NUM_CELLS = 32,
  NUM_CELLS_PER_DCM = 64,
  // An A block has 16 + 15 = 31 planes and a B block 15 + 16 = 31, so an A-then-B diblock has 62
  // planes, 31 of each type. An AFULL block has 32 planes, an M block 13, and an MC_ND block 22.
  NUM_XPLANES_A_BLOCK = 16,
  NUM_YPLANES_A_BLOCK = 15,
  NUM_XPLANES_B_BLOCK = 15,
  NUM_YPLANES_B_BLOCK = 16,
  NUM_XPLANES_AFULL_BLOCK = 16,
  NUM_YPLANES_AFULL_BLOCK = 16,
  NUM_XPLANES_M_BLOCK = 6,
  NUM_YPLANES_M_BLOCK = 7,
  NUM_XPLANES_MC_ND_BLOCK = 11,
  NUM_YPLANES_MC_ND_BLOCK = 11
};

// Table-driven geometry of the legacy detector ids 0 to 5 (0 none, 1 near,
// 2 far, 3 Kovra, 4 Belmik, 5 test beam). Built whole by the constructor and
// read only afterwards. Every lookup gives 0 for an index outside its table.
class ReadoutTopologyBaseOLD {
 public:
  // Row count of the six static per-detector tables. It differs from NUM_LEGACY_DET (6) and
  // NUM_DCM_DET (7), so each table family has its own bound.
  static const uint32_t NUM_DETECTOR_TABLE = 9;
  static const uint32_t NUM_XCHAN_PLANE[NUM_DETECTOR_TABLE];
  static const uint32_t NUM_YCHAN_PLANE[NUM_DETECTOR_TABLE];
  static const uint32_t NUM_DIBLOCK_DET[NUM_DETECTOR_TABLE];
  static const uint32_t NUM_DCMS_DIBLOCK[NUM_DETECTOR_TABLE];
  static const uint32_t NUM_X_DCMS[NUM_DETECTOR_TABLE];
  static const uint32_t NUM_Y_DCMS[NUM_DETECTOR_TABLE];

  static const uint32_t TERM_CHAR = 0xFDFCFBFAu;
  static const uint32_t NULL_TERM = 0;
  static const uint32_t DetectorDiBlockConfig_DUVORER[];
  static const uint32_t DetectorDiBlockConfig_DUDODO[];
  static const uint32_t DetectorDiBlockConfig_Kovra[];
  static const uint32_t DetectorDiBlockConfig_Pelko[];
  static const uint32_t DetectorDiBlockConfig_TESTBEAM_2Block_1x1[];
  static const uint32_t DetectorDiBlockConfig_TESTBEAM_2Block_2x2[];
  static const uint32_t DetectorDiBlockConfig_TESTBEAM_3Block_1x1[];
  static const uint32_t DetectorDiBlockConfig_TESTBEAM_3Block_2x2[];

  // The pixel/fiber permutation of ReadoutTopology.h under its legacy names.
  static const uint32_t (&apd_pixel2cell_v0)[32];
  static const uint32_t (&apd_cell2pixel_v0)[32];

  ReadoutTopologyBaseOLD();
  virtual ~ReadoutTopologyBaseOLD() = default;
  // Copying is disabled, so the derived class can only be used through a shared instance.
  ReadoutTopologyBaseOLD(const ReadoutTopologyBaseOLD&) = delete;
  ReadoutTopologyBaseOLD& operator=(const ReadoutTopologyBaseOLD&) = delete;

  // The public id range 1 to 5 leaves out id 0, although legacyDet and the Detector array accept
  // it.
  static int getDetectorIDMinimum() { return 1; }
  static int getDetectorIDMaximum() { return 5; }

  // Per-detector lists.
  DiBlock_TYPE getDiBlockType(int det, uint32_t diblock) const;
  uint32_t getNumberOfPlanesInBlock(int det, uint32_t block) const;
  uint32_t getNumberOfPlanesInDiblock(int det, uint32_t diblock) const;
  uint32_t getNumberOfPlanesBeforeDiblock(int det, uint32_t diblock) const;
  uint32_t getNumberOfPlanesBeforeBlock(int det, uint32_t block) const;

  // Type tables.
  uint32_t getNumberOfPlanesInBlock(DetBlock_TYPE type) const;
  uint32_t getNumberOfPlanesInDiblock(DiBlock_TYPE type) const;
  uint32_t getNumberOfPlaneTypeInBlock(DetBlock_TYPE type, DetPlane_TYPE pt) const;
  uint32_t getNumberOfPlaneTypeInDiblock(DiBlock_TYPE type, DetPlane_TYPE pt) const;
  DetBlock_TYPE getBlockType(DiBlock_TYPE type, uint32_t position) const;
  DetPlane_TYPE getStartPlaneTypeInBlock(DetBlock_TYPE type) const;
  uint32_t getNumberOfCellsPerDCM(DiBlock_TYPE type) const;

  uint32_t getNumberOfXDCM(int det, DiBlock_TYPE type) const;
  uint32_t getNumberOfYDCM(int det, DiBlock_TYPE type) const;
  uint32_t getNumberOfDCM(int det, DiBlock_TYPE type) const;

  uint32_t getNumberOfChannelsInXPlane(int det) const;
  uint32_t getNumberOfChannelsInYPlane(int det) const;
  uint32_t getNumberOfChannelsInPlane(int det, DetPlane_TYPE pt) const;
  uint32_t getNumberOfChannelsInPlane(int det, uint32_t plane) const;

  uint32_t getTotalNumberOfDiblocks(int det) const;
  uint32_t getTotalNumberOfBlocks(int det) const;
  uint32_t getTotalNumberOfPlanes(int det) const;

  // Blocks count from 0, diblocks from 1; a plane past the detector gives the
  // length of the block (diblock) list.
  uint32_t getBlockNumber(int det, uint32_t plane) const;
  uint32_t getDiblockNumber(int det, uint32_t plane) const;
  // Two blocks per diblock: blocks 0 and 1 give diblock 1, and block 5 gives diblock 3. The local
  // block is 0 for the first block of a pair and 1 for the second.
  uint32_t getDiblockNumber(uint32_t block) const { return block / 2 + 1; }
  uint32_t getLocalBlockInDiblock(uint32_t block) const { return block & 1; }
  uint32_t getLocalPlaneInBlock(int det, uint32_t plane) const;
  uint32_t getLocalPlaneInDiblock(int det, uint32_t plane) const;
  DetPlane_TYPE getPlaneType(int det, uint32_t plane) const;

  // Masking with & 31 keeps the index inside the 32-entry tables, so 33 is looked up as 1.
  uint32_t APDPixel2Pixel(uint32_t apdPixel) const { return _apdPixel2Pixel[apdPixel & 31]; }
  uint32_t pixel2APDPixel(uint32_t pixel) const { return _pixel2APDPixel[pixel & 31]; }

  // Any value other than the tested one, invalid values included, falls to the other branch; for
  // example, a plane type of 0 maps to Y_VIEW.
  static DetView_TYPE detPlaneToDetView(DetPlane_TYPE pt) { return pt == XZ_PLANE ? X_VIEW : Y_VIEW; }
  static DetPlane_TYPE detViewToDetPlane(DetView_TYPE v) { return v == X_VIEW ? XZ_PLANE : YZ_PLANE; }
  static DetView_TYPE getOtherView(DetView_TYPE v) { return v == X_VIEW ? Y_VIEW : X_VIEW; }
  static DetPlane_TYPE getOtherPlaneType(DetPlane_TYPE pt) { return pt == XZ_PLANE ? YZ_PLANE : XZ_PLANE; }

  static std::string errorString(DAQChanMapErrorCodes code);

  bool print() const;
  bool print(int det, uint32_t plane) const;
  bool printDiBlockConfigVector() const;

 protected:
  static const int NUM_LEGACY_DET = 6;  // ids 0 to 5 have a diblock sequence
  // Guards every index into _detectors; negative ids are rejected as well as ids of 6 and up.
  static bool legacyDet(int det) { return det >= 0 && det < NUM_LEGACY_DET; }

 private:
  // One detector's lists, built from its diblock sequence, and the per-plane
  // answers of the list walks.
  struct Detector {
    // The leading 0 lets a 1-based diblock number index this list directly.
    std::vector<uint32_t> diblockTypes;         // 0, then the type of each diblock
    std::vector<uint32_t> planesInDiblock;      // 0, then the planes of each diblock
    std::vector<uint32_t> planesInBlock;        // blocks from 0
    // Index d gives the planes before diblock d. For two 62-plane diblocks, the list reads 0, 0,
    // 62, 124.
    std::vector<uint32_t> planesBeforeDiblock;  // 0, 0, running sums
    // Index b gives the planes before block b; for 31-plane blocks it reads 0, 31, 62 and so on.
    std::vector<uint32_t> planesBeforeBlock;    // 0, running sums
    uint32_t totalPlanes = 0;
    // The lists below are indexed by absolute plane number and answer the per-plane queries
    // without walking the block lists.
    std::vector<uint32_t> blockOfPlane;
    std::vector<uint32_t> diblockOfPlane;
    std::vector<uint32_t> planeInBlock;
    std::vector<uint32_t> planeInDiblock;
    std::vector<DetPlane_TYPE> planeType;
  };

  bool initDiBlockConfig();
  bool initAPDPixelTables();
  bool initNumberOfCellsPerDCMInDiblock();
  bool initBlockOrderInDiblock();
  bool initPlanesInBlockType();
  bool initTypePlanesInBlock();
  bool initTypePlanesInDiBlock();
  bool initStartPlaneTypeInBlock();
  bool initPlanesInBlockDetector();
  bool initXYDCMsInDiblockDetector();
  bool initPlaneTypeDetector();

  // Returns nullptr outside ids 0 to 5, so every caller must check it before dereferencing.
  const Detector* detector(int det) const { return legacyDet(det) ? &_detectors[det] : nullptr; }
  static bool blockTypeOk(uint32_t t) { return t >= MIN_BLOCK_TYPE && t <= MAX_BLOCK_TYPE; }
  static bool diblockTypeOk(uint32_t t) { return t >= MIN_DIBLOCK_TYPE && t <= MAX_DIBLOCK_TYPE; }
  // Only the two real plane types pass; 0, which callers use as "unknown", fails.
  static bool planeTypeOk(uint32_t t) { return t == XZ_PLANE || t == YZ_PLANE; }

  // One row more than NUM_LEGACY_DET, so _xDCMs and _yDCMs accept ids 0 to 6 while _detectors
  // stops at 5.
  static const uint32_t NUM_DCM_DET = 7;  // detector rows 0 to 6 of the DCM tables
  Detector _detectors[NUM_LEGACY_DET];
  uint32_t _apdPixel2Pixel[32] = {};
  uint32_t _pixel2APDPixel[32] = {};
  // Indexed by block type 0 to 5 or diblock type 0 to 6; entry 0 is unused.
  uint32_t _cellsPerDCM[MAX_DIBLOCK_TYPE + 1] = {};
  // _blockOrder[diblock type][position] gives the block type at position 0 (first) or 1 (second);
  // getBlockType(type, position) reads it.
  DetBlock_TYPE _blockOrder[MAX_DIBLOCK_TYPE + 1][2] = {};
  uint32_t _planesInBlockType[MAX_BLOCK_TYPE + 1] = {};
  // Three columns, so a plane type value up to 2 indexes directly.
  uint32_t _typePlanesInBlock[MAX_BLOCK_TYPE + 1][3] = {};  // [type][plane type]
  uint32_t _planesInDiblockType[MAX_DIBLOCK_TYPE + 1] = {};
  uint32_t _typePlanesInDiblock[MAX_DIBLOCK_TYPE + 1][3] = {};
  // Gives the plane type that opens each block type; the derived class uses it to put a view's
  // planes on even or odd positions.
  DetPlane_TYPE _startPlaneType[MAX_BLOCK_TYPE + 1] = {};
  uint32_t _xDCMs[NUM_DCM_DET][MAX_DIBLOCK_TYPE + 1] = {};
  uint32_t _yDCMs[NUM_DCM_DET][MAX_DIBLOCK_TYPE + 1] = {};
};

}  // namespace readouttopology

#endif
