/*
 * Implements the version-0 DCM-data point of three words: word 0 packs the DCM id, data type and
 * version under their masks, and words 1 and 2 hold the low and high halves of the time stamp.
 * Each 32-bit accessor goes straight to getField or setField, while getTimeStamp and setTimeStamp
 * compose the two halves through getUint64_t and getLoAndHi. The constructor binds all twelve
 * slots to refusing methods, the two 64-bit slots to their 64-bit variants.
 */
#include "RawRecords/version0/RawSummaryDCMDataPoint.h"

#include <boost/format.hpp>

namespace rawrecords {
namespace version0 {

using namespace summarydcmdatapoint;

namespace {
// Shared message for the four refusing methods.
const char kNotLearnt[] = "The data point has not learnt its version yet.";
}  // namespace

// Slots are matched to refusers by signature: 32-bit getters and setters take the 32-bit pair, the
// time stamp slots the 64-bit pair.
RawSummaryDCMDataPoint::RawSummaryDCMDataPoint(version_t version)
    : RawDAQData(version),
      _function_getVersion(&RawSummaryDCMDataPoint::getBeforeVersionKnown),
      _function_setVersion(&RawSummaryDCMDataPoint::setBeforeVersionKnown),
      _function_getDataType(&RawSummaryDCMDataPoint::getBeforeVersionKnown),
      _function_setDataType(&RawSummaryDCMDataPoint::setBeforeVersionKnown),
      _function_getDCMID(&RawSummaryDCMDataPoint::getBeforeVersionKnown),
      _function_setDCMID(&RawSummaryDCMDataPoint::setBeforeVersionKnown),
      _function_getTimeStampLow(&RawSummaryDCMDataPoint::getBeforeVersionKnown),
      _function_setTimeStampLow(&RawSummaryDCMDataPoint::setBeforeVersionKnown),
      _function_getTimeStampHigh(&RawSummaryDCMDataPoint::getBeforeVersionKnown),
      _function_setTimeStampHigh(&RawSummaryDCMDataPoint::setBeforeVersionKnown),
      _function_getTimeStamp(&RawSummaryDCMDataPoint::get64BeforeVersionKnown),
      _function_setTimeStamp(&RawSummaryDCMDataPoint::set64BeforeVersionKnown) {}

RawSummaryDCMDataPoint::~RawSummaryDCMDataPoint() {}

uint32_t RawSummaryDCMDataPoint::getBeforeVersionKnown() const { return functionIsNotAllowed("", kNotLearnt); }
bool RawSummaryDCMDataPoint::setBeforeVersionKnown(uint32_t) { return functionIsNotAllowed("", kNotLearnt); }
// The 64-bit refusers convert functionIsNotAllowed's result to uint64_t or bool.
uint64_t RawSummaryDCMDataPoint::get64BeforeVersionKnown() const { return functionIsNotAllowed("", kNotLearnt); }
bool RawSummaryDCMDataPoint::set64BeforeVersionKnown(uint64_t) { return functionIsNotAllowed("", kNotLearnt); }

// Writes only the version; data type, DCM id and time stamp keep whatever words the buffer holds.
void RawSummaryDCMDataPoint::init() { setVersion(static_cast<uint32_t>(_version)); }

uint32_t RawSummaryDCMDataPoint::getVersion() const { return getField(FIELD_Version); }
bool RawSummaryDCMDataPoint::setVersion(uint32_t v) { return setField(FIELD_Version, v); }
uint32_t RawSummaryDCMDataPoint::getDataType() const { return getField(FIELD_DataType); }
bool RawSummaryDCMDataPoint::setDataType(uint32_t v) { return setField(FIELD_DataType, v); }
uint32_t RawSummaryDCMDataPoint::getDCMID() const { return getField(FIELD_DCMID); }
bool RawSummaryDCMDataPoint::setDCMID(uint32_t v) { return setField(FIELD_DCMID, v); }
uint32_t RawSummaryDCMDataPoint::getTimeStampLow() const { return getField(FIELD_TimeStampLow); }
bool RawSummaryDCMDataPoint::setTimeStampLow(uint32_t v) { return setField(FIELD_TimeStampLow, v); }
uint32_t RawSummaryDCMDataPoint::getTimeStampHigh() const { return getField(FIELD_TimeStampHigh); }
bool RawSummaryDCMDataPoint::setTimeStampHigh(uint32_t v) { return setField(FIELD_TimeStampHigh, v); }

// Reads words 1 and 2 separately through their fields and joins them with getUint64_t.
uint64_t RawSummaryDCMDataPoint::getTimeStamp() const { return getUint64_t(getTimeStampLow(), getTimeStampHigh()); }

bool RawSummaryDCMDataPoint::setTimeStamp(uint64_t value) {
  uint32_t low = 0, high = 0;
  getLoAndHi(value, low, high);
  setTimeStampHigh(high);
  // Only the result of the low-word write reaches the caller.
  return setTimeStampLow(low);
}

// Prints every field on one line, then each word in hex followed by a space, then each word in
// binary with four spaces between words.
void RawSummaryDCMDataPoint::printStandard(std::ostream& out) const {
  const uint32_t n = sizeofdata();
  out << boost::format("SummaryDCMDataPoint: Verion=%u Type=%u DCMID=%u TimeStampLow=%u TimeStampHigh=%u ") %
             getVersion() % getDataType() % getDCMID() % getTimeStampLow() % getTimeStampHigh()
      << "Data size = " << n << "\n";
  out << "\nRAW(hex):";
  for (uint32_t i = 0; i < n; ++i) {
    printWord(i, false, out);
    out << " ";
  }
  out << "\nRAW(binary):";
  for (uint32_t i = 0; i < n; ++i) {
    if (i > 0) out << "    ";
    printWord(i, true, out);
  }
}

}  // namespace version0
}  // namespace rawrecords
