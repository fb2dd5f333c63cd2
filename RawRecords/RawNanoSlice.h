#ifndef RAWRECORDS_RAWNANOSLICE_H
#define RAWRECORDS_RAWNANOSLICE_H

#include <cstdint>
#include <ostream>

#include "RawRecords/RawNanoSliceHeader.h"
#include "RawRecords/version4/RawNanoSlice.h"

namespace rawrecords {

/// Parameters of a nanoslice; which fields a version uses is up to the version.
struct NanoSlice {
  NanoSliceHeader Header;
  uint32_t TimeStamp;
  uint32_t PulseHeight;
  uint32_t Reserved;
  uint32_t Value1;
  uint32_t Value2;
};

/// One hit of one detector channel: header word, time stamp, then a pulse
/// height or a train of 16-bit samples, laid out by the nanoslice's version.
class RawNanoSlice : public version4::RawNanoSlice {
 public:
  /// Own buffer of the version's size; the unknown version gives one
  /// placeholder word and no header view.
  explicit RawNanoSlice(version_t version);
  /// Own buffer filled from `nanoslice`; the version is its Header.Version.
  explicit RawNanoSlice(const NanoSlice& nanoslice);
  RawNanoSlice(const RawNanoSlice& other);
  /// View on the nanoslice at `buffer`; the unknown version is read from its header word.
  RawNanoSlice(const void* buffer, version_t version);
  RawNanoSlice& operator=(const RawNanoSlice& other);
  ~RawNanoSlice();

  using RawDAQData::print;
  using RawDAQData::readData;
  using RawDAQData::sizeofdata;

  uint32_t getTimeStamp() const {
    const GetSlot slot = _function_getTimeStamp;
    return (this->*slot)();
  }
  bool setTimeStamp(uint32_t value);
  uint32_t getPulseHeight() const {
    const GetSlot slot = _function_getPulseHeight;
    return (this->*slot)();
  }
  bool setPulseHeight(uint32_t value);
  uint32_t getReserved() const;
  uint32_t getValue1() const {
    const GetSlot slot = _function_getValue1;
    return (this->*slot)();
  }
  bool setValue1(uint32_t value);
  uint32_t getValue(uint32_t index) const {
    const GetValueSlot slot = _function_getValue;
    return (this->*slot)(index);
  }
  bool setValue(uint32_t index, uint32_t value);
  bool checkReservedForCafe() const;
  void initWithData(const NanoSlice& nanoslice);
  bool setParameters(const NanoSlice& nanoslice);
  void init();
  /// Points the nanoslice and its header view at `buffer`; a nanoslice of
  /// unknown version first learns it from the header word there.
  bool setBufferSource(const void* buffer) {
    const RepointSlot slot = _function_setBufferSource;
    return (this->*slot)(buffer);
  }

  version_t figureOutTheVersion(const void* buffer) const override;
  static version_t figureOutTheVersionStatic(const void* buffer);
  bool setFunctionPointers() override;

 private:
  struct Ops {
    BaseSlots base;
    GetSlot getPulseHeight;
    SetSlot setPulseHeight;
    GetSlot getTimeStamp;
    SetSlot setTimeStamp;
    GetSlot getReserved;
    SetSlot setReserved;
    InitWithDataSlot initWithData;
    SetParametersSlot setParameters;
    CheckSlot checkReservedForCafe;
    GetSlot getValue1;
    SetSlot setValue1;
    GetValueSlot getValue;
    SetValueSlot setValue;
  };
  /// The row of one version: every slot bound to Layout's member of that name.
  template <class Layout>
  static Ops opsOf();
  void bindFamilySlots(const Ops& row);
  Ops familySlots() const;

  /// Only construction writes the reserved half-word.
  bool setReserved(uint32_t value);
  void initWithDataInternal();

  /// The caller's parameters while constructing from them; never owned.
  const NanoSlice* _nanoSliceParameters;
};

}  // namespace rawrecords

#endif
