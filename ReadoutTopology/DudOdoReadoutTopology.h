#ifndef READOUTTOPOLOGY_DUDODOREADOUTTOPOLOGY_H
#define READOUTTOPOLOGY_DUDODOREADOUTTOPOLOGY_H

#include "ReadoutTopology/DAQWordTable.h"
#include "ReadoutTopology/OfflineWordTable.h"
#include "ReadoutTopology/ReadoutTopology.h"

namespace readouttopology {

// The far detector: 14 diblocks of 64 planes of 384 cells, 12 DCMs per diblock
// (1 to 6 on the odd planes, 7 to 12 on the even ones).
class DudOdoReadoutTopology : public ReadoutTopology {
 public:
  using ReadoutTopology::encodeDChan;
  using ReadoutTopology::encodeLChan;

  DudOdoReadoutTopology();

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
  virtual ~DudOdoReadoutTopology() = default;

  // The two conversions by arithmetic, for any word; encodeDChan and
  // encodeLChan give the same answers, read from tables for the detector's
  // own fields.
  uint32_t computeDChan(uint32_t lchan) const;
  uint32_t computeLChan(uint32_t dchan) const;
  uint32_t computeDCM(uint32_t plane, uint32_t fiber) const;
  uint32_t computeFEB(uint32_t plane, uint32_t fiber) const;
  uint32_t computePixel(uint32_t fiber) const;
  uint32_t computePlane(uint32_t diblock, uint32_t dcm, uint32_t feb) const;
  uint32_t computeCell(uint32_t dcm, uint32_t feb, uint32_t pixel) const;

 private:
  // The answers for detector 0's diblock 1: DAQ words without the diblock
  // field, and offline words.
  OfflineWordTable _toDAQInDiblock;
  DAQWordTable _toOfflineInDiblock;
};

}  // namespace readouttopology

#endif
