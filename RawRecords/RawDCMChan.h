#ifndef RAWRECORDS_RAWDCMCHAN_H
#define RAWRECORDS_RAWDCMCHAN_H

#include <cstdint>
#include <ostream>

#include "RawRecords/RawDAQData.h"

namespace rawrecords {

namespace rawmillidcm {
enum DCMChanMASKS : uint32_t {
  MASK_DiblockId = 0x000000FF,
  MASK_DCMId = 0x00001F00,
  MASK_DetId = 0x0000E000,
  MASK_GlobalDCMID = 0x0000FFFF
};
enum DCMChanWORDS : uint32_t { WORD_DiblockId = 0, WORD_DCMId = 0, WORD_DetId = 0, WORD_GlobalDCMID = 0 };
RAWRECORDS_FIELD(DiblockId)
RAWRECORDS_FIELD(DCMId)
RAWRECORDS_FIELD(DetId)
RAWRECORDS_FIELD(GlobalDCMID)
}  // namespace rawmillidcm

/// The 16-bit global DCM id (detector, DCM, diblock) in the low half of one
/// word. Bits 16-31 are never written: viewing the first word of a microblock
/// header, they belong to that header.
class RawDCMChan : public RawDAQData {
 public:
  RawDCMChan();
  explicit RawDCMChan(const void* buffer);
  RawDCMChan(const RawDCMChan& other);
  RawDCMChan& operator=(const RawDCMChan& other) = default;
  ~RawDCMChan();

  uint32_t getDiblockId() const;
  uint32_t getDCMId() const;
  uint32_t getDetId() const;
  uint32_t getGlobalDCMID() const;
  bool setDiblockId(uint32_t value);
  bool setDCMId(uint32_t value);
  bool setDetId(uint32_t value);
  bool setGlobalDCMID(uint32_t value);

  uint32_t sizeofdata() const { return 1; }

  version_t figureOutTheVersion(const void*) const { return 0; }
  bool setFunctionPointers() { return true; }

 protected:
  void printStandard(std::ostream& out) const;
};

}  // namespace rawrecords

#endif
