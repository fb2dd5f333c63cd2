/*
 * Gives access to the 7 header words of a configuration block. Every getter and setter passes
 * through get or set, which check that the version is known before touching a field. init stamps
 * the version and the start markers, and printStandard lists every field.
 */
#include "RawRecords/version0/RawConfigurationHeader.h"

#include <boost/format.hpp>

namespace rawrecords {
namespace version0 {

using namespace rawconfhdr;
namespace markers = ::rawrecords::rawconfhdr;

RawConfigurationHeader::RawConfigurationHeader(version_t version) : RawDAQData(version) {}

RawConfigurationHeader::RawConfigurationHeader(const RawConfigurationHeader& other) : RawDAQData(other) {}

RawConfigurationHeader::~RawConfigurationHeader() {}

// Guards every generated getter, so a header made with an unknown version reports misuse instead
// of reading.
uint32_t RawConfigurationHeader::get(const RawField& field) const {
  if (isVersionUnknown()) functionIsNotAllowed("", "The header has not learnt its version yet.");
  return getField(field);
}

bool RawConfigurationHeader::set(const RawField& field, uint32_t value) {
  if (isVersionUnknown()) functionIsNotAllowed("", "The header has not learnt its version yet.");
  return setField(field, value);
}

// Only these three fields are written, so a block's init keeps the run identity already present in
// the words.
void RawConfigurationHeader::init() {
  setConfigurationHeaderVersion(static_cast<uint32_t>(_version));
  setMarkerHi1(markers::MARKER_CONF);
  setMarkerHi2(markers::MARKER_STRT);
}

void RawConfigurationHeader::printStandard(std::ostream& out) const {
  typedef uint32_t (RawConfigurationHeader::*Getter)() const;
  struct Item {
    const char* format;
    Getter get;
  };
  // A table of member pointers in word order keeps the printed field order in one place.
  static const Item kItems[] = {
      {" MarkerHi1=%u", &RawConfigurationHeader::getMarkerHi1},
      {" MarkerHi2=%u", &RawConfigurationHeader::getMarkerHi2},
      {" ConfigurationHeaderVersion=%u", &RawConfigurationHeader::getConfigurationHeaderVersion},
      {" DetectorID=%u", &RawConfigurationHeader::getDetectorID},
      {" ConfigurationBlockSize=%u", &RawConfigurationHeader::getConfigurationBlockSize},
      {" ResourceManagerID=%u", &RawConfigurationHeader::getResourceManagerID},
      {" RunNumber=%u", &RawConfigurationHeader::getRunNumber},
      {" RunType=%u", &RawConfigurationHeader::getRunType},
      {" ConfigurationIDX=%u", &RawConfigurationHeader::getConfigurationIDX},
      {" Partition=%u", &RawConfigurationHeader::getPartition},
      {" Subrun=%u", &RawConfigurationHeader::getSubrun},
      {" SystemNumber=%u", &RawConfigurationHeader::getSystemNumber},
      {" SystemVersionIDX=%u", &RawConfigurationHeader::getSystemVersionIDX},
  };
  // The size printed is always 7, from sizeofdata.
  out << boost::format("\n---RawConfigurationHeader%ssize = %u words\n") % std::string(45, '-') % sizeofdata();
  // Each entry calls its getter through the member pointer and feeds the value to its own format
  // string.
  for (const Item& item : kItems) out << boost::format(item.format) % (this->*item.get)();
}

}  // namespace version0
}  // namespace rawrecords
