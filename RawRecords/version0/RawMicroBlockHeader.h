#ifndef RAWRECORDS_VERSION0_RAWMICROBLOCKHEADER_H
#define RAWRECORDS_VERSION0_RAWMICROBLOCKHEADER_H

#include <cstdint>
#include <memory>
#include <ostream>

#include "RawRecords/RawDAQData.h"
#include "RawRecords/RawDCMChan.h"

namespace rawrecords {

class RawMicroBlockHeader;

namespace rawmicroblockhdr {
const version_t MICROBLOCKHEADER_LATEST_VERSION = 1;
}  // namespace rawmicroblockhdr

namespace version0 {

namespace rawmicroblockhdr {
enum MicroBlockHeaderMASKS : uint32_t {
  MASK_Partition = 0xFC000000,
  MASK_V0 = 0x02000000,
  MASK_DestBuffID = 0x01FF0000,
  MASK_DCMChan = 0x0000FFFF
};
enum MicroBlockHeaderWORDS : uint32_t { WORD_Partition = 0, WORD_V0 = 0, WORD_DestBuffID = 0, WORD_DCMChan = 0 };
RAWRECORDS_FIELD(Partition)
RAWRECORDS_FIELD(V0)
RAWRECORDS_FIELD(DestBuffID)
RAWRECORDS_FIELD(DCMChan)
}  // namespace rawmicroblockhdr

/// Version 0 of the microblock header: one word, DCM channel word in bits
/// 0-15, 9-bit destination buffer, version bit, partition. Holds the family's
/// operation slots and the DCM channel view on word 0.
class RawMicroBlockHeader : public RawDAQData {
 public:
  typedef uint32_t (RawMicroBlockHeader::*GetSlot)() const;
  typedef bool (RawMicroBlockHeader::*SetSlot)(uint32_t);

  ~RawMicroBlockHeader();

  RawDCMChan* getDCMChan() const { return _DCMChan.get(); }
  uint32_t getDiblockId() const { return dcmChan().getDiblockId(); }
  uint32_t getDCMId() const { return dcmChan().getDCMId(); }
  uint32_t getDetId() const { return dcmChan().getDetId(); }
  uint32_t getGlobalDCMID() const { return dcmChan().getGlobalDCMID(); }
  bool setDiblockId(uint32_t value) { return dcmChan().setDiblockId(value); }
  bool setDCMId(uint32_t value) { return dcmChan().setDCMId(value); }
  bool setDetId(uint32_t value) { return dcmChan().setDetId(value); }
  bool setGlobalDCMID(uint32_t value) { return dcmChan().setGlobalDCMID(value); }

  /// Takes DCM id, destination buffer and partition from the millislice
  /// header at `millislice_buffer`; the version bits stay as they are.
  bool setAllParameters(const void* millislice_buffer);

 protected:
  // The public class binds these through its slots; callers never reach the
  // implementation of one version directly.
  friend class rawrecords::RawMicroBlockHeader;

  // Slots and the DCM view before the version is known refuse, never crash.
  uint32_t getBeforeVersionKnown() const;
  bool setBeforeVersionKnown(uint32_t);
  const RawDCMChan& dcmChan() const;
  RawDCMChan& dcmChan();

  void init();
  uint32_t sizeofdata() const { return 1; }
  bool setBufferSource(const void* pointer);
  void* readDataFromBuffer(const void* buffer);
  void printStandard(std::ostream& out) const;
  uint32_t getDestBuffID() const;
  bool setDestBuffID(uint32_t value);
  uint32_t getPartition() const;
  bool setPartition(uint32_t value);
  uint32_t getV0() const;
  bool setV0(uint32_t value);
  uint32_t getVersion() const;
  bool setVersion(uint32_t value);
  uint32_t getV1() const;
  bool setV1(uint32_t value);

  explicit RawMicroBlockHeader(version_t version);
  RawMicroBlockHeader(const RawMicroBlockHeader& other);
  /// Copies the base members and the slots and drops the DCM channel view;
  /// the derived assignment re-points, which builds a new one.
  RawMicroBlockHeader& operator=(const RawMicroBlockHeader& other);

  /// The print of both versions; `v1` is the V1 field where the version has one.
  void printLayout(std::ostream& out, const uint32_t* v1) const;

  GetSlot _function_getDestBuffID;
  SetSlot _function_setDestBuffID;
  GetSlot _function_getPartition;
  SetSlot _function_setPartition;
  GetSlot _function_getV0;
  SetSlot _function_setV0;
  GetSlot _function_getVersion;
  SetSlot _function_setVersion;

  std::unique_ptr<RawDCMChan> _DCMChan;  ///< view of word 0, owned
};

}  // namespace version0
}  // namespace rawrecords

#endif
