#ifndef RAWRECORDS_RAWRUNTAIL_H
#define RAWRECORDS_RAWRUNTAIL_H

#include "RawRecords/RawRunHeader.h"

namespace rawrecords {

/// The run header that closes a raw run file: "TAIL" "TAIL" first, "B3C7"
/// "Quor" in the reserved words.
class RawRunTail : public RawRunHeader {
 public:
  /// Fresh run header with the tail markers. With version -1 the one
  /// placeholder word stays unmarked until `readData(const void*)` binds it.
  explicit RawRunTail(version_t version);
  /// View: the viewed words are left as they are.
  RawRunTail(const void* buffer, version_t version);
  RawRunTail(const RawRunTail& other);
  RawRunTail& operator=(const RawRunTail& other) = default;
  virtual ~RawRunTail();

  /// The run header's init, then the tail markers again.
  void init();
};

}  // namespace rawrecords

#endif
