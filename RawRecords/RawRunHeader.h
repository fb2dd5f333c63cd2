#ifndef RAWRECORDS_RAWRUNHEADER_H
#define RAWRECORDS_RAWRUNHEADER_H

#include <cstdint>
#include <ostream>

#include "RawRecords/version0/RawRunHeader.h"

namespace rawrecords {

/// The 25-word record that opens a raw run file ("Quor" "B3C7"); with the
/// tail markers (RawRunTail) the same record closes it.
class RawRunHeader : public version0::RawRunHeader {
 public:
  /// Own buffer of 25 words with version, run size and markers; with version
  /// -1 one word 0 that learns its version from `readData(const void*)`.
  explicit RawRunHeader(version_t version);
  /// View of the header at `buffer`; version -1 learns it from word 4.
  RawRunHeader(const void* buffer, version_t version);
  RawRunHeader(const RawRunHeader& other);
  RawRunHeader& operator=(const RawRunHeader& other) = default;
  virtual ~RawRunHeader();

  /// Writes Version, RunSize 25 and the header markers, nothing else.
  void init();
  uint32_t sizeofdata() const { return RawDAQData::sizeofdata(); }

  /// Word 4, bits 0-7 of the header at `buffer`.
  static version_t figureOutTheVersionStatic(const void* buffer);
  version_t figureOutTheVersion(const void* buffer) const override;

 protected:
  // Users change the markers only through init and setTail.
  using version0::RawRunHeader::setMarkerHi;
  using version0::RawRunHeader::setMarkerLo;
  using version0::RawRunHeader::setReserved1;
  using version0::RawRunHeader::setReserved2;
  using version0::RawRunHeader::setVersion;

  bool setFunctionPointers() override;
};

}  // namespace rawrecords

#endif
