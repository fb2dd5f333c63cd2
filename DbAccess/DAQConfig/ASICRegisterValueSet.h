/*
 * Declares a value type that the constructor fills once. It offers getters but no setters, so a
 * set cannot change after construction, and it supports equality but no ordering.
 */
#ifndef DBACCESS_DAQCONFIG_ASICREGISTERVALUESET_H
#define DBACCESS_DAQCONFIG_ASICREGISTERVALUESET_H

#include <cstdint>

namespace dbutils {
namespace daqconfig {

// The ASIC register settings of one FEB. Plain value.
class ASICRegisterValueSet {
 public:
  // Ten arguments of one type in a row, except the last, so a swapped pair of int16_t values
  // compiles without error.
  ASICRegisterValueSet(int16_t spareValue, int16_t vtselValue, int16_t refselValue, int16_t iselValue,
                       int16_t bwselValue, int16_t gselValue, int16_t tfselValue, int16_t mux2to1Value,
                       int16_t mux8to1Value, int32_t qInjPixelMask);

  int16_t getSpareValue() const { return _spareValue; }
  int16_t getVtSelValue() const { return _vtselValue; }
  int16_t getRefSelValue() const { return _refselValue; }
  int16_t getISelValue() const { return _iselValue; }
  int16_t getBWSelValue() const { return _bwselValue; }
  int16_t getGSelValue() const { return _gselValue; }
  int16_t getTfSelValue() const { return _tfselValue; }
  int16_t getMux2to1Value() const { return _mux2to1Value; }
  int16_t getMux8to1Value() const { return _mux8to1Value; }
  int32_t getQInjPixelMask() const { return _qInjPixelMask; }

  // All ten values equal.
  bool operator==(const ASICRegisterValueSet& other) const;
  bool operator!=(const ASICRegisterValueSet& other) const { return !(*this == other); }

 private:
  int16_t _spareValue;
  int16_t _vtselValue;
  int16_t _refselValue;
  int16_t _iselValue;
  int16_t _bwselValue;
  int16_t _gselValue;
  int16_t _tfselValue;
  int16_t _mux2to1Value;
  int16_t _mux8to1Value;
  // The only 32-bit field; all the others are int16_t.
  int32_t _qInjPixelMask;
};

}  // namespace daqconfig
}  // namespace dbutils

#endif
