#ifndef RAWRECORDS_VERSION1_RAWEVENTHEADER_H
#define RAWRECORDS_VERSION1_RAWEVENTHEADER_H

#include <cstdint>
#include <ostream>

#include "RawRecords/version0/RawEventHeader.h"

namespace rawrecords {
namespace version1 {

namespace raweventhdr {
// Two flags in bits version 0 leaves unused in word 7.
enum EventHeaderMASKS : uint32_t { MASK_TailFilled = 0x08000000, MASK_TriggerFilled = 0x10000000 };
enum EventHeaderWORDS : uint32_t { WORD_TailFilled = 7, WORD_TriggerFilled = 7 };
RAWRECORDS_FIELD(TailFilled)
RAWRECORDS_FIELD(TriggerFilled)
}  // namespace raweventhdr

/// Version 1 of the event header: version 0 plus `TriggerFilled` (bit 28 of
/// word 7: a trigger at word 8) and `TailFilled` (bit 27: the event is closed).
class RawEventHeader : public version0::RawEventHeader {
 public:
  ~RawEventHeader();

 protected:
  friend class rawrecords::RawEventHeader;

  explicit RawEventHeader(version_t version);
  RawEventHeader(const RawEventHeader& other);
  RawEventHeader& operator=(const RawEventHeader& other);

  void printStandard(std::ostream& out) const;
  // One-bit fields: the setters keep bit 0 of their argument.
  uint32_t getTriggerFilled() const { return getField(raweventhdr::FIELD_TriggerFilled); }
  bool setTriggerFilled(uint32_t v) { return setField(raweventhdr::FIELD_TriggerFilled, v); }
  uint32_t getTailFilled() const { return getField(raweventhdr::FIELD_TailFilled); }
  bool setTailFilled(uint32_t v) { return setField(raweventhdr::FIELD_TailFilled, v); }

  GetSlot _function_getTriggerFilled;
  SetSlot _function_setTriggerFilled;
  GetSlot _function_getTailFilled;
  SetSlot _function_setTailFilled;
};

}  // namespace version1
}  // namespace rawrecords

#endif
