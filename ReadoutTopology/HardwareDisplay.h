#ifndef READOUTTOPOLOGY_HARDWAREDISPLAY_H
#define READOUTTOPOLOGY_HARDWAREDISPLAY_H

#include <cstdint>

namespace readouttopology {

class ReadoutTopology;

// Lays one detector's readout hardware on a grid of screen points: diblocks
// side by side along x, DCMs stacked along y, 16 x 4 FEBs per DCM and 4 x 8
// pixels per FEB. Until a setup has run every conversion gives 0.
class HardwareDisplay {
 public:
  HardwareDisplay() = default;

  // 1 near, 2 far, 3 Kovra; any other id leaves the fields as they were and
  // gives false after a message on standard error.
  bool SetupDet(uint32_t det);
  void SetupKovra();
  void SetupDuvoRer();
  void SetupDudOdo();

  void DiblockXY(uint32_t db, uint32_t* ix, uint32_t* iy) const;
  void DCMXY(uint32_t dcm, uint32_t* ix, uint32_t* iy) const;
  void FEBXY(uint32_t feb, uint32_t* ix, uint32_t* iy) const;
  void PixXY(uint32_t pix, uint32_t* ix, uint32_t* iy) const;
  void DAQToXY(uint32_t db, uint32_t dcm, uint32_t feb, uint32_t pix, uint32_t* ix, uint32_t* iy) const;

  void XYDiblock(uint32_t* db, uint32_t ix) const;
  void XYDCM(uint32_t* dcm, uint32_t iy) const;
  void XYFEB(uint32_t* feb, uint32_t ix, uint32_t iy) const;
  void XYPix(uint32_t* pix, uint32_t ix, uint32_t iy) const;
  void XYToDAQ(uint32_t* db, uint32_t* dcm, uint32_t* feb, uint32_t* pix, uint32_t ix, uint32_t iy) const;

  void DAQToPlaneModCell(uint32_t* block, uint32_t* plane, uint32_t* view, uint32_t* module, uint32_t* cell,
                         uint32_t db, uint32_t dcm, uint32_t feb, uint32_t pix) const;
  void DAQToPlaneInBlockModCell(uint32_t* block, uint32_t* pinb, uint32_t* view, uint32_t* module, uint32_t* cell,
                                uint32_t db, uint32_t dcm, uint32_t feb, uint32_t pix) const;
  void PlaneCellToDAQ(uint32_t plane, uint32_t* pinb, uint32_t* view, uint32_t* module, uint32_t cell, uint32_t* db,
                      uint32_t* block, uint32_t* dcm, uint32_t* feb, uint32_t* pix) const;

  uint32_t fDetId = 0;
  uint32_t fNdiblocks = 0;
  uint32_t fNdcmTop = 0;
  uint32_t fNdcmSide = 0;
  uint32_t fNfebCols = 0;
  uint32_t fNfebRows = 0;
  uint32_t fNpixCols = 0;
  uint32_t fNpixRows = 0;
  uint32_t fNxPerDB = 0;
  uint32_t fNyPerDCM = 0;
  uint32_t fNplanes = 0;
  uint32_t fNplanesPerBL = 0;
  uint32_t fNxcells = 0;
  uint32_t fNycells = 0;
  uint32_t fXmax = 0;
  uint32_t fYmax = 0;
  uint32_t fNcellPerMod = 0;

 private:
  // The plain values of one detector's grid; the rest is derived from them.
  struct Layout {
    uint32_t detId, diblocks, dcmTop, dcmSide, febCols, febRows, pixCols, pixRows, planesPerBL, xcells, ycells,
        cellPerMod;
  };
  void setup(const Layout& layout);
  bool ready() const { return fDetId != 0; }
  // The detector's map; null before a setup.
  const ReadoutTopology* map() const;
};

}  // namespace readouttopology

#endif
