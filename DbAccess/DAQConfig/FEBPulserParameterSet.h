#ifndef DBACCESS_DAQCONFIG_FEBPULSERPARAMETERSET_H
#define DBACCESS_DAQCONFIG_FEBPULSERPARAMETERSET_H

#include <cstdint>

namespace dbutils {
namespace daqconfig {

// The test-pulser settings of one FEB. Plain value.
class FEBPulserParameterSet {
 public:
  FEBPulserParameterSet(int16_t pulserEnable, int32_t pulserPeriod, int32_t pulserWidth);

  int16_t getPulserEnable() const { return _pulserEnable; }
  int32_t getPulserPeriod() const { return _pulserPeriod; }
  int32_t getPulserWidth() const { return _pulserWidth; }

  // All three values equal.
  bool operator==(const FEBPulserParameterSet& other) const;
  bool operator!=(const FEBPulserParameterSet& other) const { return !(*this == other); }

 private:
  int16_t _pulserEnable;
  int32_t _pulserPeriod;
  int32_t _pulserWidth;
};

}  // namespace daqconfig
}  // namespace dbutils

#endif
