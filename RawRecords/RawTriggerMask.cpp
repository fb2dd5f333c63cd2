/*
 * Binds the trigger mask record's operations. There is a single version, so setFunctionPointers
 * copies one Ops row of version-0 layout routines into the object's slots. The slots reach the
 * version, Monte-Carlo flag, modifier, three mask words and prescale, plus the combined trigger
 * value that getTriggerMask and setTriggerMask derive from those words. figureOutTheVersionStatic
 * reads the Version field from raw memory, and the constructors own a buffer, view given memory or
 * copy another record.
 */
#include "RawRecords/RawTriggerMask.h"

namespace rawrecords {

namespace {
typedef version0::RawTriggerMask Layout;
}  // namespace

// The initializer in operations() fills these fields by position. All GetSlot and all SetSlot
// fields share their types, so an out-of-order entry compiles and binds the wrong field.
struct RawTriggerMask::Ops {
  RawDAQData::BaseSlots base;
  Layout::GetSlot getVersion;
  Layout::SetSlot setVersion;
  Layout::GetSlot getMonteCarloFlag;
  Layout::SetSlot setMonteCarloFlag;
  Layout::GetSlot getTrigMod;
  Layout::SetSlot setTrigMod;
  Layout::GetSlot getTrigMask_Low;
  Layout::SetSlot setTrigMask_Low;
  Layout::GetSlot getTrigMask_High;
  Layout::SetSlot setTrigMask_High;
  Layout::GetSlot getTrigMask_High2;
  Layout::SetSlot setTrigMask_High2;
  Layout::GetSlot getPrescale;
  Layout::SetSlot setPrescale;
  // These are bound like any other field pair, although they read and write the mask words and the
  // modifier together.
  Layout::GetSlot getTriggerMask;
  Layout::SetSlot setTriggerMask;
};

RawTriggerMask::Ops RawTriggerMask::operations() {
  return Ops{{slot_cast<RawDAQData>(&Layout::init), slot_cast<RawDAQData>(&Layout::sizeofdata),
              slot_cast<RawDAQData>(&Layout::printStandard), slot_cast<RawDAQData>(&Layout::readDataFromBuffer),
              &RawDAQData::setBufferSource},
             &Layout::getVersion,
             &Layout::setVersion,
             &Layout::getMonteCarloFlag,
             &Layout::setMonteCarloFlag,
             &Layout::getTrigMod,
             &Layout::setTrigMod,
             &Layout::getTrigMask_Low,
             &Layout::setTrigMask_Low,
             &Layout::getTrigMask_High,
             &Layout::setTrigMask_High,
             &Layout::getTrigMask_High2,
             &Layout::setTrigMask_High2,
             &Layout::getPrescale,
             &Layout::setPrescale,
             &Layout::getTriggerMask,
             &Layout::setTriggerMask};
}

RawTriggerMask::RawTriggerMask(version_t version) : version0::RawTriggerMask(version) { defaultConstructorFixedSize(); }

RawTriggerMask::RawTriggerMask(const void* buffer, version_t version) : version0::RawTriggerMask(version) {
  copy(buffer);
}

RawTriggerMask::RawTriggerMask(const RawTriggerMask& other) : version0::RawTriggerMask(other) {
  lastOperationsInDeepCopy(other);
}

RawTriggerMask::~RawTriggerMask() {}

// Works on a bare pointer and checks nothing about the value read.
version_t RawTriggerMask::figureOutTheVersionStatic(const void* buffer) {
  return static_cast<version_t>(readField(buffer, version0::triggermask::FIELD_Version));
}

version_t RawTriggerMask::figureOutTheVersion(const void* buffer) const { return figureOutTheVersionStatic(buffer); }

// The single row exists because the latest mask version is 0. The static_assert fails the build
// once that changes without a second row.
bool RawTriggerMask::setFunctionPointers() {
  static const Ops kOps[] = {operations()};
  static_assert(sizeof(kOps) / sizeof(kOps[0]) == rawtriggermask::TRIGGERMASK_LATEST_VERSION + 1,
                "one row per version");
  const Ops& row = RAWRECORDS_VERSION_ROW(kOps);
  bindBaseSlots(row.base);
  _function_getVersion = row.getVersion;
  _function_setVersion = row.setVersion;
  _function_getMonteCarloFlag = row.getMonteCarloFlag;
  _function_setMonteCarloFlag = row.setMonteCarloFlag;
  _function_getTrigMod = row.getTrigMod;
  _function_setTrigMod = row.setTrigMod;
  _function_getTrigMask_Low = row.getTrigMask_Low;
  _function_setTrigMask_Low = row.setTrigMask_Low;
  _function_getTrigMask_High = row.getTrigMask_High;
  _function_setTrigMask_High = row.setTrigMask_High;
  _function_getTrigMask_High2 = row.getTrigMask_High2;
  _function_setTrigMask_High2 = row.setTrigMask_High2;
  _function_getPrescale = row.getPrescale;
  _function_setPrescale = row.setPrescale;
  _function_getTriggerMask = row.getTriggerMask;
  _function_setTriggerMask = row.setTriggerMask;
  return true;
}

}  // namespace rawrecords
