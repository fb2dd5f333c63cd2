/*
 * Implements version 0 of the DCM-data summary: a two-word header followed by three-word data
 * points in one buffer, with an owned header view laid on its first two words. setBufferSource
 * creates or re-points that view. init, addDataPoints and readDataFromBuffer all take the record's
 * length from the header's NumEntries, so the view must exist before any of them is called.
 */
#include "RawRecords/version0/RawSummaryDCMData.h"

#include <boost/format.hpp>

namespace rawrecords {
namespace version0 {

namespace {
const char kNotLearnt[] = "The summary has not learnt its version yet.";
}  // namespace

RawSummaryDCMData::RawSummaryDCMData(version_t version)
    : RawDAQData(version, true, slot_cast<RawDAQData>(&RawSummaryDCMData::getPredefinedSize)),
      _function_getVersion(&RawSummaryDCMData::getVersionBeforeVersionKnown),
      _function_addDataPoints(&RawSummaryDCMData::addDataPointsBeforeVersionKnown) {}

// _Header is not in this list, so a copy has no header view until setBufferSource lays one.
RawSummaryDCMData::RawSummaryDCMData(const RawSummaryDCMData& other)
    : RawDAQData(other),
      _function_getVersion(other._function_getVersion),
      _function_addDataPoints(other._function_addDataPoints) {}

RawSummaryDCMData& RawSummaryDCMData::operator=(const RawSummaryDCMData& other) {
  _Header.reset();
  copyBaseMembers(other);
  _function_getVersion = other._function_getVersion;
  _function_addDataPoints = other._function_addDataPoints;
  return *this;
}

RawSummaryDCMData::~RawSummaryDCMData() {}

uint32_t RawSummaryDCMData::getVersionBeforeVersionKnown() const { return functionIsNotAllowed("", kNotLearnt); }

bool RawSummaryDCMData::addDataPointsBeforeVersionKnown(const DCMDataPointList&, uint8_t) {
  return functionIsNotAllowed("", kNotLearnt);
}

uint64_t RawSummaryDCMData::summarySize() const {
  if (!_Header) return 0;
  // Uses 64-bit arithmetic: 4 entries give 2 + 12 = 14 words, and no 32-bit entry count can wrap
  // it.
  return kHeaderWords + uint64_t{kPointWords} * _Header->getNumEntries();
}

uint32_t RawSummaryDCMData::sizeofdata() const {
  const uint64_t size = summarySize();
  return size > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(size);
}

uint32_t RawSummaryDCMData::getVersion() const { return _Header->getVersion(); }

// The base re-points first, so isInternalBuffer reflects the new source. A new view gets the
// object's version, and an internal buffer is cut to the two header words. In both branches,
// placeSubView then ties the view to this buffer.
bool RawSummaryDCMData::setBufferSource(const void* pointer) {
  RawDAQData::setBufferSource(pointer);
  _shouldBufferBeInternal = isInternalBuffer();
  if (_Header) {
    _Header->setBufferSource(pointer);
  } else {
    _Header.reset(new ::rawrecords::RawSummaryDCMDataHeader(pointer, _version));
    if (_shouldBufferBeInternal) {
      resizeInternalBuffer(kHeaderWords);
      checkBufferInternalness();
    }
  }
  placeSubView(*_Header);
  return true;
}

// Needs the view created by setBufferSource. An internal buffer is cut to the two header words,
// dropping any points, before the header itself is initialised.
void RawSummaryDCMData::init() {
  if (isInternalBuffer()) {
    resizeInternalBuffer(kHeaderWords);
    checkBufferInternalness();
  }
  _Header->init();
}

bool RawSummaryDCMData::addDataPoints(const DCMDataPointList& list, uint8_t type) {
  // The grown size is checked in 64 bits before anything changes: 4 entries plus 2 new points give
  // 14 + 6 = 20 words. Past UINT32_MAX, the call returns false and leaves the summary as it was.
  const uint64_t grown = summarySize() + uint64_t{kPointWords} * list.size();
  if (grown > UINT32_MAX) return false;
  if (isInternalBuffer()) {
    resizeInternalBuffer(static_cast<uint32_t>(grown));
    checkBufferInternalness();
  }
  for (const auto& entry : list) {
    ::rawrecords::RawSummaryDCMDataPoint point(0);
    point.setTimeStamp(entry.first);
    point.setDCMID(entry.second);
    point.setDataType(type);
    // sizeofdata() is still the old end here, because NumEntries advances only after the copy.
    // Each point therefore lands right after the last one, and the next lands three words further
    // on.
    readDataGeneral(point.getBuffer(), kPointWords, sizeofdata());
    checkBufferInternalness();
    _Header->advanceNumEntries();
  }
  return true;
}

::rawrecords::RawSummaryDCMDataPoint* RawSummaryDCMData::getDataPoint(uint32_t idx) const {
  if (!_Header || idx >= _Header->getNumEntries()) return nullptr;
  // Point idx ends at word 2 + 3 * (idx + 1). For point 0, end is 5, so the view starts at word 2
  // and spans words 2-4.
  const uint64_t end = kHeaderWords + uint64_t{kPointWords} * (uint64_t{idx} + 1);
  if (wordsHeld(static_cast<uint32_t>(end)) < end) return nullptr;
  return new ::rawrecords::RawSummaryDCMDataPoint(_Buffer + (end - kPointWords), 0);
}

void* RawSummaryDCMData::readDataFromBuffer(const void* source) {
  if (source == nullptr) return nullptr;
  const uint32_t* words = static_cast<const uint32_t*>(source);
  // The header is read first, so NumEntries, and with it the full size, is known before the body
  // is read.
  readDataGeneral(words, kHeaderWords, 0);
  checkBufferInternalness();
  const uint64_t size = summarySize();
  // Sizes come from data: none longer than the largest data block is taken.
  if (size > summarydcmdata::MAXIMUM_SUMMARYDCMDATA_SIZE) return nullptr;
  readDataGeneral(words + kHeaderWords, static_cast<uint32_t>(size) - kHeaderWords, kHeaderWords);
  checkBufferInternalness();
  // Returns the position just past this summary (words + 8 for two points), so the caller can go
  // on to the next record.
  return const_cast<uint32_t*>(words + size);
}

void RawSummaryDCMData::printStandard(std::ostream& out) const {
  out << boost::format(
             "\n---SummaryDCMData---------------------------------------------(size=%u, "
             "version=%u)\n") %
             sizeofdata() % _version;
  printBuffer(out, true, true, false, false, false, "\n", 4);
  const uint32_t held = wordsHeld(sizeofdata());
  for (uint32_t i = 0; i < held; ++i) {
    out << " ";
    printWord(i, false, out);
    out << "\n";
  }
  _Header->print(out);
  printBinary(_Buffer, kHeaderWords, out);
}

}  // namespace version0
}  // namespace rawrecords
