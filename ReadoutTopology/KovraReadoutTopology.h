#ifndef READOUTTOPOLOGY_KOVRAREADOUTTOPOLOGY_H
#define READOUTTOPOLOGY_KOVRAREADOUTTOPOLOGY_H

#include <vector>

#include "ReadoutTopology/ReadoutTopology.h"

namespace readouttopology {

// The prototype detector Kovra: every operation is answered by the legacy
// channel map of the process, which this map never destroys. The two
// conversions of Kovra's own channels read arrays that the constructor fills
// from the legacy map (same answers, read only afterwards); every other word
// goes to the legacy map itself.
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
  static const uint32_t kCells = 96;  // cells of the widest plane
  static const uint32_t kDCMs = 3;    // DCMs of the widest diblock
  static const uint32_t kLinks = 64;
  static const uint32_t kPixels = 32;
  // Index of a DAQ word in _offline; past its end when the word is not
  // one of Kovra's own fields.
  uint32_t daqIndex(uint32_t dchan) const;

  uint32_t _planes = 0;
  uint32_t _diblocks = 0;
  std::vector<uint32_t> _daq;      // [plane * kCells + cell]
  std::vector<uint32_t> _offline;  // [daqIndex(dchan)]
};

}  // namespace readouttopology

#endif
