/*
 * Declares the legacy channel map, which converts between two packed 32-bit channel words. The DAQ
 * word holds the detector in bits 28 to 31, the diblock in 22 to 27, the DCM in 16 to 21, the link
 * in 8 to 15 and the pixel in 0 to 7. The offline word holds the detector in bits 28 to 31, the
 * plane in 10 to 27 and the cell in 0 to 9. Fields are read by inline shifts and masks, and the
 * step methods split each conversion into plane-type, DCM, link, pixel and cell lookups. The one
 * object comes from getInstance, since the constructor is private and copying is deleted.
 */
#ifndef READOUTTOPOLOGY_READOUTTOPOLOGYOLD_H
#define READOUTTOPOLOGY_READOUTTOPOLOGYOLD_H

#include <cstdint>

#include "ReadoutTopology/ReadoutTopologyBaseOLD.h"

namespace readouttopology {

// The table-driven channel map of the legacy detector ids 1 to 5; one object per
// process, made on first use and never destroyed. Its DAQ word calls the DCM port
// the DCM link and carries the photodiode's own (APD) pixel number. A conversion
// whose plane, diblock or detector lies outside the tables gives 0.
class ReadoutTopologyOLD : public ReadoutTopologyBaseOLD {
 public:
  // Every call returns the same object, so whatever it holds is shared by all callers; the legacy
  // tests compare the pointers of two calls.
  static ReadoutTopologyOLD* getInstance();

  // Deleted along with the private constructor, so no second map can exist beside the one
  // getInstance hands out.
  ReadoutTopologyOLD(const ReadoutTopologyOLD&) = delete;
  ReadoutTopologyOLD& operator=(const ReadoutTopologyOLD&) = delete;
  virtual ~ReadoutTopologyOLD() = default;

  using ReadoutTopologyBaseOLD::getBlockType;
  using ReadoutTopologyBaseOLD::getDiBlockType;
  using ReadoutTopologyBaseOLD::getLocalBlockInDiblock;
  using ReadoutTopologyBaseOLD::getLocalPlaneInDiblock;
  using ReadoutTopologyBaseOLD::getPlaneType;

  // Words from their fields.
  uint32_t encodeDChan(int det, uint32_t diblock, uint32_t dcm, uint32_t link, uint32_t pixel) const;
  // Packs the detector, plane and cell into the layout that the Offline getters read back;
  // detector 3, plane 0, cell 0 gives 0x30000000.
  uint32_t encodeLChan(int det, uint32_t plane, uint32_t cell) const;
  // Offline word to DAQ word: 0x30000000 (detector 3, plane 0, cell 0) gives 0x3041001E.
  uint32_t encodeDChan(uint32_t lchan);
  uint32_t encodeDChan(int det, uint32_t plane, uint32_t cell);
  // DAQ word to offline word: 0x3041001E gives back 0x30000000.
  uint32_t encodeLChan(uint32_t dchan);

  // Fields of a DAQ word.
  int getDetector(uint32_t dchan) const { return static_cast<int>(dchan >> 28); }
  // For example, 0x3041001E reads as detector 3, diblock 1, DCM 1, link 0, pixel 30. Diblock and
  // DCM are 6 bits each, so each reads 0 to 63, while link and pixel read 0 to 255.
  uint32_t getDiBlock(uint32_t dchan) const { return (dchan >> 22) & 0x3F; }
  uint32_t getDCM(uint32_t dchan) const { return (dchan >> 16) & 0x3F; }
  uint32_t getDCMLink(uint32_t dchan) const { return (dchan >> 8) & 0xFF; }
  uint32_t getPixel(uint32_t dchan) const { return dchan & 0xFF; }
  // Fields of an offline word.
  int getDetectorOffline(uint32_t lchan) const { return static_cast<int>(lchan >> 28); }
  // The plane field is 18 bits and the cell field 10, so these read planes 0 to 0x3FFFF and cells
  // 0 to 1023.
  uint32_t getPlaneOffline(uint32_t lchan) const { return (lchan >> 10) & 0x3FFFF; }
  uint32_t getCellOffline(uint32_t lchan) const { return lchan & 0x3FF; }

  // Derived from a DAQ word.
  DetView_TYPE getView(uint32_t dchan) const;
  DiBlock_TYPE getDiBlockType(uint32_t dchan) const;
  uint32_t getPlane(uint32_t dchan);
  uint32_t getCell(uint32_t dchan) const;

  // Derived from an offline word.
  uint32_t getBlockOffline(uint32_t lchan) const;
  uint32_t getDiBlockOffline(uint32_t lchan) const;
  DetBlock_TYPE getBlockType(uint32_t lchan) const;
  DiBlock_TYPE getDiBlockTypeOffline(uint32_t lchan) const;
  uint32_t getLocalPlaneInDiblockOffline(uint32_t lchan) const;
  uint32_t getLocalPlaneInBlockOffline(uint32_t lchan) const;
  uint32_t getLocalBlockInDiblockOffline(uint32_t lchan) const;
  DetView_TYPE getViewOffline(uint32_t lchan) const;
  DetPlane_TYPE getPlaneTypeOffline(uint32_t lchan) const;
  uint32_t getLocalPlaneInDiblockViewOffline(uint32_t lchan) const;
  uint32_t getPlaneViewOffline(uint32_t lchan);
  uint32_t getDCMOffline(uint32_t lchan) const;
  uint32_t getDCMLinkOffline(uint32_t lchan) const;
  uint32_t getPixelOffline(uint32_t lchan) const;
  // On a Kovra Y plane of 96 channels, offline cell 70 gives online cell 95 - 70 = 25.
  uint32_t getOnlineCellOffline(uint32_t lchan) const;
  uint32_t getLocalModuleInDCMOffline(uint32_t lchan) const;
  uint32_t getFirstDCMInViewOffline(uint32_t lchan) const;
  uint32_t getLastDCMInViewOffline(uint32_t lchan) const;

  // Steps of the conversions.
  uint32_t getPlane(int det, uint32_t diblock, uint32_t dcm, uint32_t link) const;
  uint32_t getCell(int det, uint32_t diblock, uint32_t dcm, uint32_t link, uint32_t pixel) const;
  uint32_t getDCM(int det, uint32_t plane, uint32_t cell) const;
  uint32_t getDCM(int det, DetPlane_TYPE pt, DiBlock_TYPE dt, uint32_t onlineCell) const;
  uint32_t getDCMLink(int det, uint32_t plane, uint32_t cell) const;
  uint32_t getDCMLink(int det, uint32_t plane, uint32_t onlineCell, DiBlock_TYPE dt, uint32_t block,
                      DetPlane_TYPE pt) const;
  uint32_t getPixel(int det, uint32_t plane, uint32_t cell) const;
  uint32_t getPixel(uint32_t onlineCell, DiBlock_TYPE dt) const;
  DetPlane_TYPE getPlaneType(int det, uint32_t dcm, DiBlock_TYPE dt) const;
  // Also writes the X-view DCM count through the pointer; the numberOfXDCMs overloads of
  // getOnlineCell and getFirstDCMInView take that count.
  DetPlane_TYPE getPlaneType(int det, uint32_t dcm, DiBlock_TYPE dt, uint32_t* numberOfXDCMs) const;
  uint32_t getLocalPlaneInDiblockView(int det, uint32_t link, DiBlock_TYPE dt) const;
  uint32_t getLocalPlaneInDiblockView(int det, uint32_t plane, uint32_t block, DetPlane_TYPE pt) const;
  uint32_t getLocalPlaneInDiblock(uint32_t viewPlane, DiBlock_TYPE dt, DetPlane_TYPE pt) const;
  uint32_t getLocalBlockInDiblock(uint32_t viewPlane, DiBlock_TYPE dt, DetPlane_TYPE pt) const;
  uint32_t getLocalBlockInDiblock(int det, uint32_t plane) const;
  uint32_t getLocalModuleInDCM(int det, uint32_t dcm, uint32_t link, DiBlock_TYPE dt) const;
  uint32_t getLocalModuleInDCMOffline(uint32_t onlineCell, DiBlock_TYPE dt) const;
  uint32_t getLocalCellInDCM(uint32_t onlineCell, DiBlock_TYPE dt) const;
  uint32_t getOnlineCell(int det, uint32_t dcm, uint32_t link, uint32_t pixel, DiBlock_TYPE dt) const;
  uint32_t getOnlineCell(int det, uint32_t dcm, uint32_t link, uint32_t pixel, DiBlock_TYPE dt,
                         uint32_t numberOfXDCMs) const;
  uint32_t getFirstDCMInView(int det, DetPlane_TYPE pt, DiBlock_TYPE dt) const;
  uint32_t getFirstDCMInView(DetPlane_TYPE pt, uint32_t numberOfXDCMs) const;
  uint32_t getLastDCMInView(int det, DetPlane_TYPE pt, DiBlock_TYPE dt) const;
  uint32_t onlineCellToOfflineCell(uint32_t cell, int det, DetPlane_TYPE pt, DiBlock_TYPE dt) const;
  uint32_t offlineCellToOnlineCell(uint32_t cell, int det, DetPlane_TYPE pt, DiBlock_TYPE dt) const;
  uint32_t ConvertCell(uint32_t cell, int det, DetPlane_TYPE pt, DiBlock_TYPE dt) const;

  // Gives the same word as encodeDChan(det, plane, cell), but with the detector last; passing the
  // arguments in the wrong order still compiles, because int and uint32_t convert implicitly.
  uint32_t l2d(uint32_t plane, uint32_t cell, int detector);

  // Diagnostics on standard output.
  bool print(uint32_t dchan);
  bool printOffline(uint32_t lchan);
  bool printBinary(uint32_t word);
  bool printHex(uint32_t word);
  using ReadoutTopologyBaseOLD::print;

 private:
  // Where an offline plane and cell lie; not valid when the plane or the
  // detector is outside the tables.
  struct Place {
    uint32_t block = 0;
    uint32_t diblock = 0;
    DiBlock_TYPE dt = DiBlock_TYPE(0);
    DetPlane_TYPE pt = DetPlane_TYPE(0);
    // The readout-side cell number, which can differ from the offline cell passed to placeOf.
    uint32_t onlineCell = 0;
    // False when the plane or detector lies outside the tables; the other fields then describe no
    // location.
    bool valid = false;
  };
  Place placeOf(int det, uint32_t plane, uint32_t cell) const;

  // Private, so getInstance is the only way to make the object.
  ReadoutTopologyOLD() = default;
  static ReadoutTopologyOLD* _instanceID;
};

}  // namespace readouttopology

#endif
