#ifndef RAWRECORDS_RAWSUMMARYDCMDATAHEADER_H
#define RAWRECORDS_RAWSUMMARYDCMDATAHEADER_H

#include "RawRecords/version0/RawSummaryDCMDataHeader.h"

namespace rawrecords {

/// The two words that open a DCM-data summary: version and entry count.
class RawSummaryDCMDataHeader : public version0::RawSummaryDCMDataHeader {
 public:
  /// Own buffer: the version byte and NumEntries 0.
  explicit RawSummaryDCMDataHeader(version_t version);
  /// View of the header at `buffer`; version -1 takes it from the data.
  RawSummaryDCMDataHeader(const void* buffer, version_t version);
  RawSummaryDCMDataHeader(const RawSummaryDCMDataHeader& other);
  RawSummaryDCMDataHeader& operator=(const RawSummaryDCMDataHeader& other) = default;
  ~RawSummaryDCMDataHeader();

  void init() {
    const InitSlot slot = _function_init;  // a local copy keeps GCC 12 from a false warning
    (this->*slot)();
  }
  uint32_t sizeofdata() const { return RawDAQData::sizeofdata(); }

  uint32_t getVersion() const { return (this->*_function_getVersion)(); }
  uint32_t getNumEntries() const { return (this->*_function_getNumEntries)(); }
  bool setNumEntries(uint32_t v) { return (this->*_function_setNumEntries)(v); }
  bool advanceNumEntries() { return (this->*_function_advanceNumEntries)(); }

  /// Bits 24-31 of word 0 at `buffer`.
  static version_t figureOutTheVersionStatic(const void* buffer);
  version_t figureOutTheVersion(const void* buffer) const;
  virtual bool setFunctionPointers();

 protected:
  bool setVersion(uint32_t v) { return (this->*_function_setVersion)(v); }
};

}  // namespace rawrecords

#endif
