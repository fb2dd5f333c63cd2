#ifndef RAWRECORDS_VERSION0_RAWMICROBLOCK_H
#define RAWRECORDS_VERSION0_RAWMICROBLOCK_H

#include <memory>

#include "RawRecords/RawDAQData.h"
#include "RawRecords/RawMicroBlockHeader.h"
#include "RawRecords/RawMicroSlice.h"

namespace rawrecords {
namespace version0 {

/// Microblock, version 0: a one-word microblock header, then one microslice.
/// Holds the header and microslice views and the implementation both
/// versions share; a version differs only in its header length.
class RawMicroBlock : public RawDAQData {
 public:
  typedef RawDAQData::BaseSlots Ops;

  virtual ~RawMicroBlock();

  ::rawrecords::RawMicroBlockHeader* getHeader() const { return _Header.get(); }
  RawMicroSlice* getMicroSlice() const { return _MicroSlice.get(); }

  /// DCM id, destination buffer and partition from the millislice header at
  /// the address; the version bits stay.
  bool setMicroBlockHeader(const void* millislice_header);
  /// Copies the microslice at the address in behind the header.
  bool setMicroSlice(const void* microslice);
  /// The microslice's floating view.
  void dropFloatingViews() const override;

 protected:
  RawMicroBlock(version_t version);
  RawMicroBlock(const RawMicroBlock& other);
  RawMicroBlock& operator=(const RawMicroBlock& other);

  static Ops operations();

  uint32_t getPredefinedSize() const { return 1; }
  uint32_t headerWords() const { return _Header->sizeofdata(); }
  uint32_t minimalWords() const override;

  void init();
  uint32_t sizeofdata() const;
  void printStandard(std::ostream& out) const;
  bool setBufferSource(const void* pointer) { return pointTo(pointer, 1); }
  void* readDataFromBuffer(const void* source) { return readWith(source, 1); }

  /// The re-point and the copy-in of a microblock whose header is h words.
  bool pointTo(const void* pointer, uint32_t h);
  void* readWith(const void* source, uint32_t h);

 private:
  std::unique_ptr<::rawrecords::RawMicroBlockHeader> _Header;
  std::unique_ptr<RawMicroSlice> _MicroSlice;
};

}  // namespace version0
}  // namespace rawrecords

#endif
