#ifndef RAWRECORDS_RAWNANOSLICEHEADER_H
#define RAWRECORDS_RAWNANOSLICEHEADER_H

#include <cstdint>
#include <ostream>

#include "RawRecords/version4/RawNanoSliceHeader.h"

namespace rawrecords {

namespace nanosliceheader {
/// Highest nanoslice version that binds.
const version_t RAWNANOSLICE_LATEST_VERSION = 4;
const version_t RAWNANOSLICE_DEFAULT_VERSION = 0;
}  // namespace nanosliceheader

/// Parameters of a nanoslice header word, as a front-end board would set them.
struct NanoSliceHeader {
  uint32_t FrameSequenceNumber;
  uint32_t PixelAddress;
  uint32_t FEBStatus;
  uint32_t FEBLinkID;
  uint32_t Version;
  bool DebugMode;
  bool DataPresent;
  bool LinkStatus;
};

/// The first word of every nanoslice: link and FEB state, pixel, frame
/// sequence and the nanoslice's format version.
class RawNanoSliceHeader : public version4::RawNanoSliceHeader {
 public:
  explicit RawNanoSliceHeader(version_t version);
  /// Own buffer filled from `header`; the version is header.Version.
  explicit RawNanoSliceHeader(const NanoSliceHeader& header);
  RawNanoSliceHeader(const RawNanoSliceHeader& other);
  /// View on the word at `buffer`; the unknown version is read from the word.
  RawNanoSliceHeader(const void* buffer, version_t version);
  RawNanoSliceHeader& operator=(const RawNanoSliceHeader& other);
  ~RawNanoSliceHeader();

  using RawDAQData::print;
  using RawDAQData::readData;
  using RawDAQData::sizeofdata;

  void init();
  void initWithData(const NanoSliceHeader& header);
  bool setParameters(const NanoSliceHeader& header);

  version_t figureOutTheVersion(const void* buffer) const override;
  static version_t figureOutTheVersionStatic(const void* buffer);
  bool setFunctionPointers() override;

 private:
  struct Ops {
    BaseSlots base;
    InitWithDataSlot initWithData;
    SetParametersSlot setParameters;
  };

  void initWithDataInternal();

  /// The caller's parameters while constructing from them; never owned.
  const NanoSliceHeader* _nanosliceHeader;
};

}  // namespace rawrecords

#endif
