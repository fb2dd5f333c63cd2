#ifndef RAWRECORDS_VERSION0_RAWCONFIGURATIONBLOCK_H
#define RAWRECORDS_VERSION0_RAWCONFIGURATIONBLOCK_H

#include <cstdint>
#include <memory>

#include "RawRecords/RawConfigurationHeader.h"
#include "RawRecords/RawConfigurationSystemID.h"
#include "RawRecords/RawConfigurationTail.h"
#include "RawRecords/RawDAQData.h"

namespace rawrecords {

namespace configurationblock {
const version_t RAWCONFIGURATIONBLOCK_LATEST_VERSION = 1;
/// Words reserved for the own buffer; not a limit.
const uint32_t ConfigurationBlockMaximumSize = 10000;
}  // namespace configurationblock

namespace version0 {

namespace configurationblock {
const version_t Version_ConfigurationSystemID = 0;
const version_t Version_ConfigurationTail = 0;
/// Words before the first system record.
const uint32_t HEADER_SIZE = ::rawrecords::rawconfhdr::CONFIGURATIONHEADER_SIZE;
/// Header and the spare word: the size of an empty block being built.
const uint32_t EMPTY_SIZE = HEADER_SIZE + 1;
const uint32_t TAIL_SIZE = ::rawrecords::rawconftail::CONFIGURATIONTAIL_SIZE;
/// The smallest closed block: header, spare word and tail.
const uint32_t CLOSED_MINIMUM_SIZE = EMPTY_SIZE + TAIL_SIZE;
/// The largest size ConfigurationBlockSize can describe.
const uint32_t LARGEST_SIZE = 0xFFFF;
}  // namespace configurationblock

/// Version 0 of the configuration block: header, system records back to back,
/// one spare word, tail. Owns its header and tail views and the one floating
/// view that walks the system records.
class RawConfigurationBlock : public RawDAQData {
 public:
  ~RawConfigurationBlock();

  // ---- building ----
  /// Appends a copy of the system record at `system_pointer` on the spare
  /// word. False, writing nothing, on a closed block, on one too short for
  /// its header and spare word, or when the closed block would outgrow its
  /// 16-bit size.
  bool addSystemID(const void* system_pointer);
  /// Appends the tail, with `produce_crc` the checksum word. False, writing
  /// nothing, on a closed block and where addSystemID refuses for size.
  bool close(bool produce_crc);

  // ---- access ----
  ::rawrecords::RawConfigurationHeader* getHeader() const { return _header.get(); }
  /// The tail view on the last 5 words; null when the block is too short to hold one.
  ::rawrecords::RawConfigurationTail* getTail() { return getTailConst(); }
  ::rawrecords::RawConfigurationTail* getTailConst() const;
  /// True when the last 5 words carry the tail markers.
  bool isClosed() const;

  /// Moves the floating view to system `isysid`. False when that system (or
  /// one before it) does not lie wholly inside the block; the view then stays
  /// on the last record reached. Index getSystemNumber() is the spare word.
  bool setFloatingSystemID(uint32_t isysid) const;
  bool setFloatingSystemIDToBufferSource(const void* buffer_pointer) const;

  uint32_t getMarkerHi1() const { return header().getMarkerHi1(); }
  uint32_t getMarkerHi2() const { return header().getMarkerHi2(); }
  /// Tail markers; 0 when the block holds no tail.
  uint32_t getMarkerLo1() const;
  uint32_t getMarkerLo2() const;
  uint32_t getConfigurationVersion() const { return header().getConfigurationHeaderVersion(); }
  uint32_t getConfigurationBlockSize() const { return header().getConfigurationBlockSize(); }
  uint32_t getSystemNumber() const { return header().getSystemNumber(); }
  uint32_t getDetectorID() const { return header().getDetectorID(); }
  uint32_t getResourceManagerID() const { return header().getResourceManagerID(); }
  uint32_t getRunNumber() const { return header().getRunNumber(); }
  uint32_t getRunType() const { return header().getRunType(); }
  uint32_t getPartition() const { return header().getPartition(); }
  uint32_t getSubrun() const { return header().getSubrun(); }
  uint32_t getSystemVersionIDX() const { return header().getSystemVersionIDX(); }
  bool setDetectorID(uint32_t v) { return header().setDetectorID(v); }
  bool setResourceManagerID(uint32_t v) { return header().setResourceManagerID(v); }
  bool setRunNumber(uint32_t v) { return header().setRunNumber(v); }
  bool setRunType(uint32_t v) { return header().setRunType(v); }
  bool setPartition(uint32_t v) { return header().setPartition(v); }
  bool setSubrun(uint32_t v) { return header().setSubrun(v); }
  bool setSystemVersionIDX(uint32_t v) { return header().setSystemVersionIDX(v); }

  // Bound by the public class (block versions 0 and 1 alike).
  /// Back to an empty block: SystemNumber 0, size 8, zero spare word; the run
  /// identity is kept and the floating position forgotten.
  void init();
  /// ConfigurationBlockSize once a buffer is attached, else 1.
  uint32_t sizeofdataStandard() const;
  /// Other memory means other contents: the floating position is forgotten;
  /// following the own buffer when it grows keeps it.
  bool setBufferSourceStandard(const void* pointer);
  void* readDataStandard(const void* buffer);

 protected:
  explicit RawConfigurationBlock(version_t version);
  /// Base members, slots and sub-record versions; no views, no floating position.
  RawConfigurationBlock(const RawConfigurationBlock& other);
  /// As the copy constructor; the derived assignment re-points, which makes the header view.
  RawConfigurationBlock& operator=(const RawConfigurationBlock& other);

  bool setVersions();
  uint32_t getPredefinedSize() const { return 1; }

  ::rawrecords::RawConfigurationSystemID* getSystemIDWithInput(uint32_t isystem) {
    return getSystemIDConstWithInput(isystem);
  }
  ::rawrecords::RawConfigurationSystemID* getSystemIDConstWithInput(uint32_t isystem) const;
  /// The floating view where a walk placed it; null when no walk did.
  ::rawrecords::RawConfigurationSystemID* floatingSystemID() const;

  /// Words of the block that lie in memory the record may read.
  uint32_t wordsInBlock() const;

  mutable std::unique_ptr<::rawrecords::RawConfigurationTail> _tail;
  std::unique_ptr<::rawrecords::RawConfigurationHeader> _header;
  mutable std::unique_ptr<::rawrecords::RawConfigurationSystemID> _floatingSystemID;
  mutable int _floatingSystemIDNumber;
  version_t _version_ConfigurationSystemID;
  version_t _version_ConfigurationTail;

 private:
  const ::rawrecords::RawConfigurationHeader& header() const;
  ::rawrecords::RawConfigurationHeader& header();
  /// Whether a walk may place the floating view at word `at` as system `index`.
  bool canStand(uint64_t at, uint32_t index, uint64_t end) const;
  /// Own buffer at least `size` words; the record follows it if it moved.
  void growOwnBuffer(uint32_t size);
};

}  // namespace version0
}  // namespace rawrecords

#endif
