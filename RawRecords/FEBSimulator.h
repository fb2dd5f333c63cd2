#ifndef RAWRECORDS_FEBSIMULATOR_H
#define RAWRECORDS_FEBSIMULATOR_H

#include <cstdint>
#include <memory>
#include <vector>

#include "RawRecords/RawNanoSlice.h"
#include "RawRecords/RawRecordTypes.h"

namespace rawrecords {

typedef uint32_t link_id_t;

/// Probability that a simulated pixel has a hit, unless given.
const float DEFAULT_HIT_PROBABILITY = 0.1f;

/// One simulated front-end board: hit or empty nanoslices for its pixels,
/// hits chosen at random against a hit probability. rand() is never seeded here.
class FEBSimulator {
 public:
  explicit FEBSimulator(version_t versionNanoSlice);
  FEBSimulator(link_id_t linkID, version_t versionNanoSlice);
  FEBSimulator(link_id_t linkID, float probability, version_t versionNanoSlice);
  FEBSimulator(const FEBSimulator&) = delete;
  FEBSimulator& operator=(const FEBSimulator&) = delete;
  ~FEBSimulator();

  void advanceSEQ();
  void resetSEQ();
  bool setLinkID(link_id_t linkID);
  bool setHitProbability(float probability);

  /// For a random pixel 0 to 31.
  void generateNanoSlice();
  /// A hit with the hit probability, else an empty nanoslice.
  void generateNanoSlice(uint32_t PixelID);
  /// A hit at the time-stamp counter's time with a random pulse height.
  void generateNanoSlice(uint32_t PixelID, bool);
  void generateNanoSlice(uint32_t PixelID, uint32_t iTimeStamp, uint32_t iPulseHeight, bool);
  /// A hit with pulse height data[0] and, where the version has them, samples
  /// from data[1] on; nothing happens when the version needs more values.
  void generateNanoSlice(uint32_t PixelID, uint32_t TimeStamp, const std::vector<uint32_t>& data);

  /// The DataPresent bit of the last nanoslice.
  bool nonEmptyNanoSlice() const;
  RawNanoSlice* getLastNanoSlice() const { return fLastNanoSlice.get(); }

 private:
  /// Parameters of a nanoslice of this board for `PixelID`; all else 0.
  NanoSlice nanoSliceRecord(uint32_t PixelID, bool dataPresent, uint32_t timeStamp, uint32_t pulseHeight) const;

  uint32_t fSEQ;
  link_id_t fFEBLinkID;
  float fHitProbability;
  uint32_t fVersionNanoSlice;
  std::unique_ptr<RawNanoSlice> fLastNanoSlice;  ///< overwritten by every generation
};

}  // namespace rawrecords

#endif
