#ifndef RAWRECORDS_RAWMICROSLICEHEADER_H
#define RAWRECORDS_RAWMICROSLICEHEADER_H

#include "RawRecords/version1/RawMicroSliceHeader.h"

namespace rawrecords {

namespace rawmuhdr {
const version_t RAWMICROSLICE_LATEST_VERSION = 1;
const version_t RAWMICROSLICE_DEFAULT_VERSION = 0;
}  // namespace rawmuhdr

class RawMicroSlice;

/// The one-word header of every microslice: data-present, simulation and
/// time-out flags, the header version and the byte count behind the header.
class RawMicroSliceHeader : public version1::RawMicroSliceHeader {
 public:
  explicit RawMicroSliceHeader(version_t version);
  RawMicroSliceHeader(const void* buffer, version_t version);
  RawMicroSliceHeader(const RawMicroSliceHeader& other);
  RawMicroSliceHeader& operator=(const RawMicroSliceHeader& other) = default;
  ~RawMicroSliceHeader();

  /// -1 sets only the object's version; otherwise writes the Version bits,
  /// takes the version and binds it (throws for a version the family lacks).
  bool setVersion(version_t version);

  void print(std::ostream& out) const { RawDAQData::print(out); }
  void print(std::string& out) const { RawDAQData::print(out); }

  version_t figureOutTheVersion(const void* buffer) const;
  bool setFunctionPointers();

 protected:
  friend class RawMicroSlice;
  /// Takes and binds a version without touching the word.
  bool setVersionSoft(version_t version);
  /// The version-1 print, which the microslice uses for headers of both versions.
  void printHeader(std::ostream& out) const { version1::RawMicroSliceHeader::print(out); }
};

}  // namespace rawrecords

#endif
