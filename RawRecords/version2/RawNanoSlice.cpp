/*
 * Implements the sampled nanoslice layouts: after version 1's header and time stamp, 16-bit
 * samples sit two to a word from word 2 on, and Value1 is refused. getWordPointer turns a sample
 * index into the word, mask and shift that getValue and setValue pass to getField and setField, so
 * both reject the same indices. initWithData and setParameters write only the header and time
 * stamp, and the samples keep what they held.
 */
#include "RawRecords/version2/RawNanoSlice.h"

#include <boost/format.hpp>

#include "RawRecords/RawNanoSlice.h"

namespace rawrecords {
namespace version2 {

RawNanoSlice::RawNanoSlice(version_t version)
    : version1::RawNanoSlice(version),
      _function_getValue(slot_cast<version0::RawNanoSlice>(&RawNanoSlice::getValueUnknownVersion)),
      _function_setValue(slot_cast<version0::RawNanoSlice>(&RawNanoSlice::setValueUnknownVersion)) {}

RawNanoSlice::RawNanoSlice(const RawNanoSlice& other)
    : version1::RawNanoSlice(other),
      _function_getValue(other._function_getValue),
      _function_setValue(other._function_setValue) {}

RawNanoSlice::~RawNanoSlice() {}

uint32_t RawNanoSlice::getValue1() const { return functionIsNotAllowed("getValue1", ""); }
bool RawNanoSlice::setValue1(uint32_t) { return functionIsNotAllowed("setValue1", ""); }

bool RawNanoSlice::getWordPointer(uint32_t index, RawField& field) const {
  // Index 5 lies in word 2 + 5 / 2 = 4, in the low half because it is odd. With version 2's six
  // words, indices 0 to 7 fit, and index 8, in word 6, is refused. Version 3's four words give 4
  // samples; version 4's nine give 14.
  const uint32_t word = 2 + index / 2;
  // The bound size, not this layout's: versions 3 and 4 share these accessors.
  if (word >= RawDAQData::sizeofdata()) return false;
  if (index % 2 == 0)
    field = {word, version1::rawnano::MASK_Value1, version1::rawnano::SHIFT_Value1};
  else
    field = {word, rawnano::MASK_Value2, rawnano::SHIFT_Value2};
  return true;
}

uint32_t RawNanoSlice::getValue(uint32_t index) const {
  RawField field;
  // A refused index and a stored zero read alike.
  return getWordPointer(index, field) ? getField(field) : 0;
}

bool RawNanoSlice::setValue(uint32_t index, uint32_t value) {
  RawField field;
  return getWordPointer(index, field) && setField(field, value);
}

void RawNanoSlice::initWithData(const NanoSlice& nanoslice) {
  _Header->initWithData(nanoslice.Header);
  setTimeStamp(nanoslice.TimeStamp);
}

bool RawNanoSlice::setParameters(const NanoSlice& nanoslice) {
  _Header->setParameters(nanoslice.Header);
  setTimeStamp(nanoslice.TimeStamp);
  return true;
}

void RawNanoSlice::print(std::ostream& out) const {
  const uint32_t size = RawDAQData::sizeofdata();
  out << "NanoSlice Version " << _version << " has size " << size << "\n";
  printHexWords(out);
  out << "Printing Header\n";
  _Header->print(out);
  out << "Getting timestamp\n";
  out << boost::format(" NanoSlice Body: TimeStamp=%u") % getTimeStamp();
  const uint32_t samples = getNSamples();
  out << "\n Total of " << samples << " samples:";
  for (uint32_t i = 0; i < samples; ++i) out << " Sample " << i << ":" << getValue(i);
  printBinaryWords(out);
}

uint32_t RawNanoSlice::getValueUnknownVersion(uint32_t) const { return functionIsNotAllowed("getValue", ""); }
bool RawNanoSlice::setValueUnknownVersion(uint32_t, uint32_t) { return functionIsNotAllowed("setValue", ""); }

}  // namespace version2
}  // namespace rawrecords
