/*
 * Binds the dropped-microblock summary to its version-0 layout. operations() builds the one slot
 * row: the base record operations, get/set pairs for version, both time-stamp halves, the time
 * window in seconds and microseconds, and the dropped-microblock count. It also holds the 64-bit
 * time stamp and the time window as tv seconds, tv microseconds and whole tv values.
 * setFunctionPointers copies that row into the object's slots. Unlike the other summary records,
 * Ops is a member struct defined here, so operations() can name it as its return type.
 */
#include "RawRecords/RawSummaryDroppedMicroblock.h"

namespace rawrecords {

namespace {
typedef version0::RawSummaryDroppedMicroblock Layout;
}  // namespace

// Member order fixes the order in which operations() must list the slots, since the row is built
// by aggregate initialization.
struct RawSummaryDroppedMicroblock::Ops {
  RawDAQData::BaseSlots base;
  Layout::GetSlot getVersion;
  Layout::SetSlot setVersion;
  Layout::GetSlot getTimeStampLow;
  Layout::SetSlot setTimeStampLow;
  Layout::GetSlot getTimeStampHigh;
  Layout::SetSlot setTimeStampHigh;
  Layout::GetSlot getTimeWindow_sec;
  Layout::SetSlot setTimeWindow_sec;
  Layout::GetSlot getTimeWindow_usec;
  Layout::SetSlot setTimeWindow_usec;
  Layout::GetSlot getNumDroppedMicroblocks;
  Layout::SetSlot setNumDroppedMicroblocks;
  Layout::Get64Slot getTimeStamp;
  Layout::Set64Slot setTimeStamp;
  Layout::GetSecSlot getTimeWindowTvSec;
  Layout::SetSecSlot setTimeWindowTvSec;
  Layout::GetUsecSlot getTimeWindowTvUsec;
  Layout::SetUsecSlot setTimeWindowTvUsec;
  Layout::GetTvSlot getTimeWindowTv;
  Layout::SetTvSlot setTimeWindowTv;
};

RawSummaryDroppedMicroblock::Ops RawSummaryDroppedMicroblock::operations() {
  // Getters and setters alternate, so a slot put in a setter's place fails to compile. Two getters
  // of one type swapped, for example the time-stamp halves, would still compile and read the wrong
  // fields.
  return Ops{{slot_cast<RawDAQData>(&Layout::init), slot_cast<RawDAQData>(&Layout::sizeofdata),
              slot_cast<RawDAQData>(&Layout::printStandard), slot_cast<RawDAQData>(&Layout::readDataFromBuffer),
              &RawDAQData::setBufferSource},
             &Layout::getVersion,
             &Layout::setVersion,
             &Layout::getTimeStampLow,
             &Layout::setTimeStampLow,
             &Layout::getTimeStampHigh,
             &Layout::setTimeStampHigh,
             &Layout::getTimeWindow_sec,
             &Layout::setTimeWindow_sec,
             &Layout::getTimeWindow_usec,
             &Layout::setTimeWindow_usec,
             &Layout::getNumDroppedMicroblocks,
             &Layout::setNumDroppedMicroblocks,
             &Layout::getTimeStamp,
             &Layout::setTimeStamp,
             &Layout::getTimeWindowTvSec,
             &Layout::setTimeWindowTvSec,
             &Layout::getTimeWindowTvUsec,
             &Layout::setTimeWindowTvUsec,
             &Layout::getTimeWindowTv,
             &Layout::setTimeWindowTv};
}

RawSummaryDroppedMicroblock::RawSummaryDroppedMicroblock(version_t version)
    : version0::RawSummaryDroppedMicroblock(version) {
  defaultConstructorFixedSize();
}

RawSummaryDroppedMicroblock::RawSummaryDroppedMicroblock(const void* buffer, version_t version)
    : version0::RawSummaryDroppedMicroblock(version) {
  copy(buffer);
}

RawSummaryDroppedMicroblock::RawSummaryDroppedMicroblock(const RawSummaryDroppedMicroblock& other)
    : version0::RawSummaryDroppedMicroblock(other) {
  lastOperationsInDeepCopy(other);
}

RawSummaryDroppedMicroblock::~RawSummaryDroppedMicroblock() {}

version_t RawSummaryDroppedMicroblock::figureOutTheVersionStatic(const void* buffer) {
  return static_cast<version_t>(readField(buffer, version0::summarydroppedmicroblock::FIELD_Version));
}

version_t RawSummaryDroppedMicroblock::figureOutTheVersion(const void* buffer) const {
  return figureOutTheVersionStatic(buffer);
}

bool RawSummaryDroppedMicroblock::setFunctionPointers() {
  // A function-local static: operations() runs once, on the first call, and later calls reuse the
  // same row.
  static const Ops kOps[] = {operations()};
  // Only one row, so this compiles only while SUMMARYDROPPEDMICROBLOCK_LATEST_VERSION is 0; a new
  // version needs another row built from its own layout.
  static_assert(sizeof(kOps) / sizeof(kOps[0]) == summarydroppedmicroblock::SUMMARYDROPPEDMICROBLOCK_LATEST_VERSION + 1,
                "one row per dropped-microblock summary version");
  const Ops& row = RAWRECORDS_VERSION_ROW(kOps);
  // Every member of the row must be copied below; a member added to Ops but not assigned here
  // leaves its slot as it was.
  bindBaseSlots(row.base);
  _function_getVersion = row.getVersion;
  _function_setVersion = row.setVersion;
  _function_getTimeStampLow = row.getTimeStampLow;
  _function_setTimeStampLow = row.setTimeStampLow;
  _function_getTimeStampHigh = row.getTimeStampHigh;
  _function_setTimeStampHigh = row.setTimeStampHigh;
  _function_getTimeWindow_sec = row.getTimeWindow_sec;
  _function_setTimeWindow_sec = row.setTimeWindow_sec;
  _function_getTimeWindow_usec = row.getTimeWindow_usec;
  _function_setTimeWindow_usec = row.setTimeWindow_usec;
  _function_getNumDroppedMicroblocks = row.getNumDroppedMicroblocks;
  _function_setNumDroppedMicroblocks = row.setNumDroppedMicroblocks;
  _function_getTimeStamp = row.getTimeStamp;
  _function_setTimeStamp = row.setTimeStamp;
  _function_getTimeWindowTvSec = row.getTimeWindowTvSec;
  _function_setTimeWindowTvSec = row.setTimeWindowTvSec;
  _function_getTimeWindowTvUsec = row.getTimeWindowTvUsec;
  _function_setTimeWindowTvUsec = row.setTimeWindowTvUsec;
  _function_getTimeWindowTv = row.getTimeWindowTv;
  _function_setTimeWindowTv = row.setTimeWindowTv;
  return true;
}

}  // namespace rawrecords
