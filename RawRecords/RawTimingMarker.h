#ifndef RAWRECORDS_RAWTIMINGMARKER_H
#define RAWRECORDS_RAWTIMINGMARKER_H

#include <cstdint>

#include "RawRecords/RawDAQData.h"

namespace rawrecords {

namespace timmarker {
enum TimingMarkerMASKS : uint32_t { MASK_Lo = 0xFFFFFFFF, MASK_Hi = 0x00FFFFFF };
enum TimingMarkerWord : uint32_t { WORD_Lo = 0, WORD_Hi = 1 };
RAWRECORDS_FIELD(Lo)
RAWRECORDS_FIELD(Hi)
}  // namespace timmarker

/// The two-word time of a microslice: a 56-bit count, low word and 24-bit high word.
class RawTimingMarker : public RawDAQData {
 public:
  RawTimingMarker();
  explicit RawTimingMarker(const void* buffer);
  RawTimingMarker(const RawTimingMarker& other);
  RawTimingMarker& operator=(const RawTimingMarker& other) = default;
  ~RawTimingMarker();

  uint32_t getLowWord() const;
  uint32_t getHighWord() const;
  uint64_t getTime() const;
  bool setLowWord(uint32_t value);
  bool setHighWord(uint32_t value);
  bool setTime(uint64_t value);

  /// Sets the time from the processor's time-stamp counter.
  void generate();

  uint32_t sizeofdata() const { return 2; }

  version_t figureOutTheVersion(const void*) const { return 0; }
  bool setFunctionPointers() { return true; }

 protected:
  void printStandard(std::ostream& out) const;
  void* readDataFromBuffer(const void* buffer);
};

/// The processor's 64-bit time-stamp counter.
uint64_t tsc();
/// The processor clock in MHz from /proc/cpuinfo, or -1.0.
float CPUSpeed();

}  // namespace rawrecords

#endif
