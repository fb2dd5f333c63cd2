/*
 * Declares the version-0 layout of the summary DCM-data header and the class that reads and writes
 * it: the size, per-field masks and word indices, and for each field a getter, a setter and a
 * member-function slot.
 */
#ifndef RAWRECORDS_VERSION0_RAWSUMMARYDCMDATAHEADER_H
#define RAWRECORDS_VERSION0_RAWSUMMARYDCMDATAHEADER_H

#include <cstdint>
#include <ostream>

#include "RawRecords/RawDAQData.h"

namespace rawrecords {

// Forward declaration so the version-0 class can name it as a friend.
class RawSummaryDCMDataHeader;

namespace summarydcmdatahdr {
// Latest version of this record, kept outside version0.
const version_t SUMMARYDCMDATAHEADER_LATEST_VERSION = 0;
}  // namespace summarydcmdatahdr

namespace version0 {

namespace summarydcmdatahdr {
const uint32_t SUMMARYDCMDATAHEADER_SIZE = 2;
// Version is the top byte of word 0; NumEntries spans all of word 1, so counts run from 0 to
// 4294967295.
enum SummaryDCMDataHeaderMASKS : uint32_t { MASK_Version = 0xFF000000, MASK_NumEntries = 0xFFFFFFFF };
enum SummaryDCMDataHeaderWORDS : uint32_t { WORD_Version = 0, WORD_NumEntries = 1 };
RAWRECORDS_FIELD(Version)
RAWRECORDS_FIELD(NumEntries)
}  // namespace summarydcmdatahdr

/// Version 0 of the DCM-data summary header, two words: the version byte
/// and the number of data points that follow.
class RawSummaryDCMDataHeader : public RawDAQData {
 public:
  // Member-function pointer types matching the getters, the setters and the no-argument
  // advanceNumEntries.
  typedef uint32_t (RawSummaryDCMDataHeader::*GetSlot)() const;
  typedef bool (RawSummaryDCMDataHeader::*SetSlot)(uint32_t);
  typedef bool (RawSummaryDCMDataHeader::*ActionSlot)();

  ~RawSummaryDCMDataHeader();

  bool setVersion(uint32_t value);

 protected:
  friend class rawrecords::RawSummaryDCMDataHeader;

  // Protected: only this class, derived classes and the friend build a header.
  explicit RawSummaryDCMDataHeader(version_t version);
  RawSummaryDCMDataHeader(const RawSummaryDCMDataHeader& other) = default;
  RawSummaryDCMDataHeader& operator=(const RawSummaryDCMDataHeader& other) = default;

  // Slots before the version is known refuse, never crash.
  uint32_t getBeforeVersionKnown() const;
  bool setBeforeVersionKnown(uint32_t);
  bool actionBeforeVersionKnown();

  void init();
  uint32_t sizeofdata() const { return summarydcmdatahdr::SUMMARYDCMDATAHEADER_SIZE; }
  void* readDataFromBuffer(const void* buffer) { return readDataGeneral(buffer); }
  void printStandard(std::ostream& out) const;

  uint32_t getVersion() const;
  uint32_t getNumEntries() const;
  bool setNumEntries(uint32_t value);
  /// NumEntries + 1, modulo 2^32.
  bool advanceNumEntries();

  // Five slots, one per operation, set by the constructor to the refusing methods.
  GetSlot _function_getVersion;
  SetSlot _function_setVersion;
  GetSlot _function_getNumEntries;
  SetSlot _function_setNumEntries;
  ActionSlot _function_advanceNumEntries;
};

}  // namespace version0
}  // namespace rawrecords

#endif
