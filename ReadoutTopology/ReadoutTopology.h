#ifndef READOUTTOPOLOGY_READOUTTOPOLOGY_H
#define READOUTTOPOLOGY_READOUTTOPOLOGY_H

#include <cstdint>

namespace readouttopology {

// DAQ channel word: detector, diblock, DCM, DCM port (FEB), pixel.
enum DAQChanMASKS : uint32_t {
  MASK_DETECTOR = 0xF0000000u,
  SHIFT_DETECTOR = 28,
  MASK_DIBLOCK = 0x0FC00000u,
  SHIFT_DIBLOCK = 22,
  MASK_DCMID = 0x003F0000u,
  SHIFT_DCMID = 16,
  MASK_DCMPORT = 0x0000FF00u,
  SHIFT_DCMPORT = 8,
  MASK_PIXELID = 0x000000FFu,
  SHIFT_PIXELID = 0
};

// Offline channel word: detector, plane, cell.
enum OfflineChanMASKS : uint32_t {
  MASK_OFFLINE_DETECTOR = 0xF0000000u,
  SHIFT_OFFLINE_DETECTOR = 28,
  MASK_OFFLINE_PLANE = 0x0FFFFC00u,
  SHIFT_OFFLINE_PLANE = 10,
  MASK_OFFLINE_CELL = 0x000003FFu,
  SHIFT_OFFLINE_CELL = 0
};

enum DetView_TYPE { INIT = 0, X_VIEW = 1, Y_VIEW = 2 };

enum DetPlane_TYPE { XZ_PLANE = 1, YZ_PLANE = 2 };

enum DiBlock_TYPE {
  MIN_DIBLOCK_TYPE = 1,
  AB_DIBLOCK = 1,
  BA_DIBLOCK = 2,
  AA_DIBLOCK = 3,
  AFULLAFULL_DIBLOCK = 4,
  MC_DIBLOCK = 5,
  MC_ND_DIBLOCK = 6,
  MAX_DIBLOCK_TYPE = 6
};

enum DetBlock_TYPE {
  MIN_BLOCK_TYPE = 1,
  A_BLOCK = 1,
  B_BLOCK = 2,
  AFULL_BLOCK = 3,
  M_BLOCK = 4,
  MC_ND_BLOCK = 5,
  MAX_BLOCK_TYPE = 5
};

// Geometry of the far and near detectors, exported for users.
extern const int FD_NUM_CELLS_DCM;
extern const int FD_NUM_PLANES_DIBLOCK;
extern const int FD_NUM_PLANES_BLOCK;
extern const int FD_NUM_CELLS_PLANE;
extern const int FD_NUM_DIBLOCKS;
extern const int FD_NUM_DCMS;
extern const int ND_NUM_CELLS_DCM;
extern const int ND_NUM_PLANES_DIBLOCK;
extern const int ND_NUM_PLANES_BLOCK;
extern const int ND_NUM_CELLS_PLANE;
extern const int ND_NUM_CELLS_YPLANE_MC;
extern const int ND_NUM_CELLS_XPLANE_MC;
extern const int ND_NUM_DIBLOCKS;
extern const int ND_NUM_DCMS;
extern const int ND_MC_NUM_DCMS;

// Pixel of an FEB's photodiode to fiber (p2f) and back (f2p); f2p[p2f[p]] == p.
extern const uint32_t p2f[32];
extern const uint32_t f2p[32];

// The map between DAQ and offline channel words of one detector.
class ReadoutTopology {
 public:
  virtual uint32_t encodeDChan(uint32_t lchan) const = 0;
  virtual uint32_t encodeLChan(uint32_t dchan) const = 0;
  virtual DetView_TYPE getView(uint32_t dchan) const = 0;
  virtual uint32_t computeBlock(uint32_t lchan) const = 0;
  virtual uint32_t computePlaneInBlock(uint32_t lchan) const = 0;
  virtual uint32_t computeModule(uint32_t lchan) const = 0;
  virtual uint32_t computeFiberInModule(uint32_t dchan) const = 0;
  virtual uint32_t getTotalNumberOfDiblocks() const = 0;
  virtual uint32_t getNumberOfDCM(DiBlock_TYPE type) const = 0;
  virtual DiBlock_TYPE getDiBlockType(uint32_t dchan) const = 0;

  // Fields wider than their place are cut to it.
  uint32_t encodeDChan(int detector, uint32_t diblock, uint32_t dcm, uint32_t feb, uint32_t pixel) const {
    return detectorBits(detector) | ((diblock << SHIFT_DIBLOCK) & MASK_DIBLOCK) | ((dcm << SHIFT_DCMID) & MASK_DCMID) |
           ((feb << SHIFT_DCMPORT) & MASK_DCMPORT) | (pixel & MASK_PIXELID);
  }
  uint32_t encodeLChan(int detector, uint32_t plane, uint32_t cell) const {
    return detectorBits(detector) | ((plane << SHIFT_OFFLINE_PLANE) & MASK_OFFLINE_PLANE) | (cell & MASK_OFFLINE_CELL);
  }

  uint32_t getDetector(uint32_t word) const { return word >> SHIFT_DETECTOR; }
  uint32_t getDiBlock(uint32_t dchan) const { return (dchan & MASK_DIBLOCK) >> SHIFT_DIBLOCK; }
  uint32_t getDCM(uint32_t dchan) const { return (dchan & MASK_DCMID) >> SHIFT_DCMID; }
  uint32_t getFEB(uint32_t dchan) const { return (dchan & MASK_DCMPORT) >> SHIFT_DCMPORT; }
  uint32_t getPixel(uint32_t dchan) const { return (dchan & MASK_PIXELID) >> SHIFT_PIXELID; }
  uint32_t getPlane(uint32_t lchan) const { return (lchan & MASK_OFFLINE_PLANE) >> SHIFT_OFFLINE_PLANE; }
  uint32_t getCell(uint32_t lchan) const { return (lchan & MASK_OFFLINE_CELL) >> SHIFT_OFFLINE_CELL; }

  // Only the low five bits of a pixel or fiber index count.
  static uint32_t PixelToFiber(uint32_t pixel) { return p2f[pixel & 31]; }
  static uint32_t FiberToPixel(uint32_t fiber) { return f2p[fiber & 31]; }

  // The map of detector 1 (near), 2 (far) or 3 (Kovra), made on first request and
  // kept to the end of the process; null (after a message) for any other id.
  static ReadoutTopology* getInstance(int detector);

 protected:
  ReadoutTopology() = default;

  // a when cond holds, else b, without a branch: the maps see channels in any
  // order, where a branch on a channel's fields is mispredicted half the time.
  static uint32_t select(bool cond, uint32_t a, uint32_t b) {
    return b ^ ((a ^ b) & (0u - static_cast<uint32_t>(cond)));
  }
  ~ReadoutTopology() = default;

  // Unsigned, from the detector's low four bits.
  static uint32_t detectorBits(int detector) { return (static_cast<uint32_t>(detector) & 0xFu) << SHIFT_DETECTOR; }
};

}  // namespace readouttopology

#endif
