/*
 * Builds a pulser setting from its three values and compares two settings field by field, which is
 * the basis of both equality operators.
 */
#include "DbAccess/DAQConfig/FEBPulserParameterSet.h"

namespace dbutils {
namespace daqconfig {

FEBPulserParameterSet::FEBPulserParameterSet(int16_t pulserEnable, int32_t pulserPeriod, int32_t pulserWidth)
    : _pulserEnable(pulserEnable), _pulserPeriod(pulserPeriod), _pulserWidth(pulserWidth) {}

bool FEBPulserParameterSet::operator==(const FEBPulserParameterSet& other) const {
  return _pulserEnable == other._pulserEnable && _pulserPeriod == other._pulserPeriod &&
         _pulserWidth == other._pulserWidth;
}

}  // namespace daqconfig
}  // namespace dbutils
