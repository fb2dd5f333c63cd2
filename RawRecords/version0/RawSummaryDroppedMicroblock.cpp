/*
 * Implements the version-0 dropped-microblock summary of four words: the low 32 time-stamp bits in
 * word 0, 24 high bits plus the version byte in word 1, the window's microseconds and seconds
 * sharing word 2, and the dropped count in word 3. The 32-bit accessors go straight to getField
 * and setField; the 64-bit time stamp and the time_t, suseconds_t and timeval accessors are built
 * on them by joining, splitting and casting. The constructor binds all twenty slots to refusing
 * template instances, and printStandard shows the window seconds as calendar text.
 */
#include "RawRecords/version0/RawSummaryDroppedMicroblock.h"

#include <boost/format.hpp>
#include <cstdio>

namespace rawrecords {
namespace version0 {

using namespace summarydroppedmicroblock;

// Each slot takes refusedConst or refused instantiated for its own return and argument types, so a
// refused call returns a value-initialized result.
RawSummaryDroppedMicroblock::RawSummaryDroppedMicroblock(version_t version)
    : RawDAQData(version),
      _function_getVersion(&RawSummaryDroppedMicroblock::refusedConst<uint32_t>),
      _function_setVersion(&RawSummaryDroppedMicroblock::refused<bool, uint32_t>),
      _function_getTimeStampLow(&RawSummaryDroppedMicroblock::refusedConst<uint32_t>),
      _function_setTimeStampLow(&RawSummaryDroppedMicroblock::refused<bool, uint32_t>),
      _function_getTimeStampHigh(&RawSummaryDroppedMicroblock::refusedConst<uint32_t>),
      _function_setTimeStampHigh(&RawSummaryDroppedMicroblock::refused<bool, uint32_t>),
      _function_getTimeWindow_sec(&RawSummaryDroppedMicroblock::refusedConst<uint32_t>),
      _function_setTimeWindow_sec(&RawSummaryDroppedMicroblock::refused<bool, uint32_t>),
      _function_getTimeWindow_usec(&RawSummaryDroppedMicroblock::refusedConst<uint32_t>),
      _function_setTimeWindow_usec(&RawSummaryDroppedMicroblock::refused<bool, uint32_t>),
      _function_getNumDroppedMicroblocks(&RawSummaryDroppedMicroblock::refusedConst<uint32_t>),
      _function_setNumDroppedMicroblocks(&RawSummaryDroppedMicroblock::refused<bool, uint32_t>),
      _function_getTimeStamp(&RawSummaryDroppedMicroblock::refusedConst<uint64_t>),
      _function_setTimeStamp(&RawSummaryDroppedMicroblock::refused<bool, uint64_t>),
      _function_getTimeWindowTvSec(&RawSummaryDroppedMicroblock::refusedConst<time_t>),
      _function_setTimeWindowTvSec(&RawSummaryDroppedMicroblock::refused<bool, time_t>),
      _function_getTimeWindowTvUsec(&RawSummaryDroppedMicroblock::refusedConst<suseconds_t>),
      _function_setTimeWindowTvUsec(&RawSummaryDroppedMicroblock::refused<bool, suseconds_t>),
      _function_getTimeWindowTv(&RawSummaryDroppedMicroblock::refusedConst<timeval>),
      _function_setTimeWindowTv(&RawSummaryDroppedMicroblock::refused<bool, timeval>) {}

RawSummaryDroppedMicroblock::~RawSummaryDroppedMicroblock() {}

// Writes only the version byte of word 1; every other field keeps what the buffer holds.
void RawSummaryDroppedMicroblock::init() { setVersion(static_cast<uint32_t>(_version)); }

uint32_t RawSummaryDroppedMicroblock::getVersion() const { return getField(FIELD_Version); }
bool RawSummaryDroppedMicroblock::setVersion(uint32_t v) { return setField(FIELD_Version, v); }
uint32_t RawSummaryDroppedMicroblock::getTimeStampLow() const { return getField(FIELD_TimeStampLow); }
bool RawSummaryDroppedMicroblock::setTimeStampLow(uint32_t v) { return setField(FIELD_TimeStampLow, v); }
uint32_t RawSummaryDroppedMicroblock::getTimeStampHigh() const { return getField(FIELD_TimeStampHigh); }
bool RawSummaryDroppedMicroblock::setTimeStampHigh(uint32_t v) { return setField(FIELD_TimeStampHigh, v); }
uint32_t RawSummaryDroppedMicroblock::getTimeWindow_sec() const { return getField(FIELD_TimeWindow_sec); }
bool RawSummaryDroppedMicroblock::setTimeWindow_sec(uint32_t v) { return setField(FIELD_TimeWindow_sec, v); }
uint32_t RawSummaryDroppedMicroblock::getTimeWindow_usec() const { return getField(FIELD_TimeWindow_usec); }
bool RawSummaryDroppedMicroblock::setTimeWindow_usec(uint32_t v) { return setField(FIELD_TimeWindow_usec, v); }
uint32_t RawSummaryDroppedMicroblock::getNumDroppedMicroblocks() const { return getField(FIELD_NumDroppedMicroblocks); }
bool RawSummaryDroppedMicroblock::setNumDroppedMicroblocks(uint32_t v) {
  return setField(FIELD_NumDroppedMicroblocks, v);
}

// Word 1 is read through FIELD_TimeStampHigh, whose mask leaves out the version byte, and joined
// to word 0 by getUint64_t.
uint64_t RawSummaryDroppedMicroblock::getTimeStamp() const {
  return getUint64_t(getTimeStampLow(), getTimeStampHigh());
}

bool RawSummaryDroppedMicroblock::setTimeStamp(uint64_t value) {
  uint32_t low = 0, high = 0;
  getLoAndHi(value, low, high);
  setTimeStampHigh(high);  // bits 56-63 are cut; the version byte stays
  // Only the low word's result is returned.
  return setTimeStampLow(low);
}

time_t RawSummaryDroppedMicroblock::getTimeWindowTvSec() const { return static_cast<time_t>(getTimeWindow_sec()); }
// The cast keeps the low 32 bits: a time_t of 4294967301 (2^32 + 5) becomes 5 before setField sees
// it.
bool RawSummaryDroppedMicroblock::setTimeWindowTvSec(time_t value) {
  return setTimeWindow_sec(static_cast<uint32_t>(value));
}
suseconds_t RawSummaryDroppedMicroblock::getTimeWindowTvUsec() const {
  return static_cast<suseconds_t>(getTimeWindow_usec());
}
// A negative value wraps in the cast, e.g. -1 becomes 4294967295.
bool RawSummaryDroppedMicroblock::setTimeWindowTvUsec(suseconds_t value) {
  return setTimeWindow_usec(static_cast<uint32_t>(value));
}

// Fills both timeval members from the typed getters; microseconds are not normalized into seconds.
timeval RawSummaryDroppedMicroblock::getTimeWindowTv() const {
  timeval tv;
  tv.tv_sec = getTimeWindowTvSec();
  tv.tv_usec = getTimeWindowTvUsec();
  return tv;
}

bool RawSummaryDroppedMicroblock::setTimeWindowTv(timeval value) {
  setTimeWindowTvUsec(value.tv_usec);
  // Returns only the seconds write's result.
  return setTimeWindowTvSec(value.tv_sec);
}

void RawSummaryDroppedMicroblock::printStandard(std::ostream& out) const {
  // The window's seconds are shown as a calendar time, as the format has it.
  const time_t seconds = getTimeWindowTvSec();
  // Large enough for ctime_r, which needs at least 26 bytes.
  char calendar[64] = "";
  // ctime_r's text ends in a newline, which is why the TimeWindow format below has none; on
  // failure a lone newline keeps the next line separate.
  if (ctime_r(&seconds, calendar) == nullptr) std::snprintf(calendar, sizeof calendar, "\n");
  // The dropped count is shown in hex with at least two digits, e.g. 10 prints as 0x0a.
  out << "++++ Summary Dropped Microblock ++++\n"
      << boost::format("Dropped Microblock Version:\t%u\n") % getVersion()
      << boost::format("Gen Timestamp Low:\t%u\n") % getTimeStampLow()
      << boost::format("Gen Timestamp High:\t%u\n") % getTimeStampHigh()
      << boost::format("Gen Timestamp:\t\t%u\n") % getTimeStamp() << boost::format("TimeWindow:\t\t%s") % calendar
      << boost::format("TimeWindow usec:\t\t%d\n") % getTimeWindowTvUsec()
      << boost::format("Num Dropped Microblocks:\t\t0x%02x\n") % getNumDroppedMicroblocks();
}

}  // namespace version0
}  // namespace rawrecords
