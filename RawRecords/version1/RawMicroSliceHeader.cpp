/*
 * Gives the version-1 microslice header word its Status field, and a printout that shows it.
 */
#include "RawRecords/version1/RawMicroSliceHeader.h"

namespace rawrecords {
namespace version1 {

RawMicroSliceHeader::RawMicroSliceHeader(version_t version, SizeSlot sizeofdata)
    : version0::RawMicroSliceHeader(version, sizeofdata) {}

RawMicroSliceHeader::~RawMicroSliceHeader() {}

// Copies version 0's row and overrides print and the two Status accessors; the other entries stay
// as version 0 has them.
version0::RawMicroSliceHeader::Ops RawMicroSliceHeader::operations() {
  typedef RawMicroSliceHeader H;
  Ops row = version0::RawMicroSliceHeader::operations();
  row.base.print = slot_cast<RawDAQData>(&H::print);
  row.getStatus = slot_cast<version0::RawMicroSliceHeader>(&H::getStatusField);
  row.setStatus = slot_cast<version0::RawMicroSliceHeader>(&H::setStatusField);
  return row;
}

void RawMicroSliceHeader::print(std::ostream& out) const {
  // Status and the binary dump of word 0 are printed only for versions other than 0.
  if (_version == 0) {
    version0::RawMicroSliceHeader::print(out);
    return;
  }
  printFields(out, "Status", getStatus());
  out << "RAW(binary):";
  printWordBinary(_Buffer[0], out);
  out << "\n";
}

}  // namespace version1
}  // namespace rawrecords
