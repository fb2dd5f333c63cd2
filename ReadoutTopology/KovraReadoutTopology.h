#ifndef READOUTTOPOLOGY_KOVRAREADOUTTOPOLOGY_H
#define READOUTTOPOLOGY_KOVRAREADOUTTOPOLOGY_H

#include "ReadoutTopology/DAQWordTable.h"
#include "ReadoutTopology/OfflineWordTable.h"
#include "ReadoutTopology/ReadoutTopology.h"

namespace readouttopology {

// The prototype detector Kovra: every operation is answered by the legacy
// channel map of the process, which this map never destroys. The two
// conversions of words with Kovra's own planes or DAQ fields read tables that
// the constructor fills from the legacy map (same answers, read only
// afterwards); every other word goes to the legacy map itself.
class KovraReadoutTopology : public ReadoutTopology {
 public:
  using ReadoutTopology::encodeDChan;
  using ReadoutTopology::encodeLChan;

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
  KovraReadoutTopology();
  virtual ~KovraReadoutTopology() = default;

 private:
  OfflineWordTable _toDAQ;
  DAQWordTable _toOffline;
};

}  // namespace readouttopology

#endif
