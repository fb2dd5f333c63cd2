#ifndef READOUTTOPOLOGY_DUVORERREADOUTTOPOLOGY_H
#define READOUTTOPOLOGY_DUVORERREADOUTTOPOLOGY_H

#include "ReadoutTopology/DAQWordTable.h"
#include "ReadoutTopology/OfflineWordTable.h"
#include "ReadoutTopology/ReadoutTopology.h"

namespace readouttopology {

// The near detector: diblocks 1 to 3 of 64 planes of 96 cells read by 4 DCMs
// (1 and 2 on the odd planes), and the muon catcher, diblock 4, planes 192 to
// 213, read by 2 DCMs whose FEBs step by 11 per group of 32 cells.
class DuvoRerReadoutTopology : public ReadoutTopology {
 public:
  using ReadoutTopology::encodeDChan;
  using ReadoutTopology::encodeLChan;

  DuvoRerReadoutTopology();

  uint32_t encodeDChan(uint32_t lchan) const override;
  uint32_t encodeLChan(uint32_t dchan) const override;
  DetView_TYPE getView(uint32_t dchan) const override;
  uint32_t computeBlock(uint32_t lchan) const override;
  uint32_t computePlaneInBlock(uint32_t lchan) const override;
  uint32_t computeModule(uint32_t lchan) const override;
  uint32_t computeFiberInModule(uint32_t dchan) const override;
  uint32_t getTotalNumberOfDiblocks() const override;
  uint32_t getNumberOfDCM(DiBlock_TYPE type) const override;
  DiBlock_TYPE getDiBlockType(uint32_t dchan) const override;
  virtual ~DuvoRerReadoutTopology() = default;

  // The two conversions by arithmetic, for any word; encodeDChan and
  // encodeLChan give the same answers, read from tables for the detector's
  // own fields.
  uint32_t computeDChan(uint32_t lchan) const;
  uint32_t computeLChan(uint32_t dchan) const;
  uint32_t computeDCM(uint32_t plane, uint32_t fiber, uint32_t diblock) const;
  uint32_t computeFEB(uint32_t plane, uint32_t fiber, uint32_t diblock) const;
  uint32_t computePixel(uint32_t fiber) const;
  uint32_t computePlane(uint32_t diblock, uint32_t dcm, uint32_t feb) const;
  uint32_t computeCell(uint32_t diblock, uint32_t dcm, uint32_t feb, uint32_t pixel) const;

 private:
  OfflineWordTable _toDAQ;
  DAQWordTable _toOffline;
};

}  // namespace readouttopology

#endif
