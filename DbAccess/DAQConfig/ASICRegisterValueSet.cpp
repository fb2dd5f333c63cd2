/*
 * Copies each constructor argument unchanged into its field and compares two sets field by field.
 * There are no range checks, so any int16_t or int32_t value is stored exactly as given.
 */
#include "DbAccess/DAQConfig/ASICRegisterValueSet.h"

#include <tuple>

namespace dbutils {
namespace daqconfig {

ASICRegisterValueSet::ASICRegisterValueSet(int16_t spareValue, int16_t vtselValue, int16_t refselValue,
                                           int16_t iselValue, int16_t bwselValue, int16_t gselValue, int16_t tfselValue,
                                           int16_t mux2to1Value, int16_t mux8to1Value, int32_t qInjPixelMask)
    : _spareValue(spareValue),
      _vtselValue(vtselValue),
      _refselValue(refselValue),
      _iselValue(iselValue),
      _bwselValue(bwselValue),
      _gselValue(gselValue),
      _tfselValue(tfselValue),
      _mux2to1Value(mux2to1Value),
      _mux8to1Value(mux8to1Value),
      _qInjPixelMask(qInjPixelMask) {}

bool ASICRegisterValueSet::operator==(const ASICRegisterValueSet& other) const {
  // Both sides are tied in the same field order; a new field left out of this list would not count
  // toward equality.
  const auto values = [](const ASICRegisterValueSet& s) {
    return std::tie(s._spareValue, s._vtselValue, s._refselValue, s._iselValue, s._bwselValue, s._gselValue,
                    s._tfselValue, s._mux2to1Value, s._mux8to1Value, s._qInjPixelMask);
  };
  return values(*this) == values(other);
}

}  // namespace daqconfig
}  // namespace dbutils
