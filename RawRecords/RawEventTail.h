#ifndef RAWRECORDS_RAWEVENTTAIL_H
#define RAWRECORDS_RAWEVENTTAIL_H

#include <cstdint>

#include "RawRecords/version0/RawEventTail.h"

namespace rawrecords {

/// The four words that close an event before its checksum word: marker
/// 0xEEEE, the event number and size repeated from the header, and the
/// markers 0x3C7B3C7B.
class RawEventTail : public version0::RawEventTail {
 public:
  /// Own buffer of 4 words: 0xEEEE0000 + version, 0, 0, 0x3C7B3C7B; with
  /// version -1 one zero word that learns its version at the first `readData`.
  explicit RawEventTail(version_t version);
  /// View of the tail at `buffer`; version -1 takes it from the data.
  RawEventTail(const void* buffer, version_t version);
  RawEventTail(const RawEventTail& other);
  RawEventTail& operator=(const RawEventTail& other);
  ~RawEventTail();

  /// Writes version and markers; the event number and size are the event's to write.
  void init() {
    const InitSlot slot = _function_init;  // a local copy keeps GCC 12 from a false warning
    (this->*slot)();
  }
  uint32_t sizeofdata() const { return RawDAQData::sizeofdata(); }

  uint32_t getMarker() const { return (this->*_function_getMarker)(); }
  uint32_t getMarkerLeft() const { return (this->*_function_getMarkerLeft)(); }
  uint32_t getMarkerRight() const { return (this->*_function_getMarkerRight)(); }
  uint32_t getVersion() const { return (this->*_function_getVersion)(); }
  uint32_t getEventNumberLo() const { return (this->*_function_getEventNumberLo)(); }
  bool setEventNumberLo(uint32_t v) { return (this->*_function_setEventNumberLo)(v); }
  uint32_t getEventNumberHi() const { return (this->*_function_getEventNumberHi)(); }
  bool setEventNumberHi(uint32_t v) { return (this->*_function_setEventNumberHi)(v); }
  uint32_t getEventSize() const { return (this->*_function_getEventSize)(); }
  bool setEventSize(uint32_t v) { return (this->*_function_setEventSize)(v); }

  /// The Version field (word 0, bits 8-15) of the tail at `buffer`.
  static version_t figureOutTheVersionStatic(const void* buffer);
  version_t figureOutTheVersion(const void* buffer) const;
  bool setFunctionPointers();

 protected:
  bool setMarker(uint32_t v) { return (this->*_function_setMarker)(v); }
  bool setMarkerLeft(uint32_t v) { return (this->*_function_setMarkerLeft)(v); }
  bool setMarkerRight(uint32_t v) { return (this->*_function_setMarkerRight)(v); }
  bool setVersion(uint32_t v) { return (this->*_function_setVersion)(v); }

 private:
  struct Ops;
  static Ops operations();
};

}  // namespace rawrecords

#endif
