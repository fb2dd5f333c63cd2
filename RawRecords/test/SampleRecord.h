#ifndef RAWRECORDS_TEST_SAMPLERECORD_H
#define RAWRECORDS_TEST_SAMPLERECORD_H

// A small versioned record family used to exercise the record base: three
// words, version in the low byte of word 0; version 1 adds a status word.

#include "RawRecords/RawDAQData.h"

namespace sample {

namespace layout {
enum MASKS : uint32_t {
  MASK_Version = 0x000000FF,
  MASK_Count = 0x0000FF00,
  MASK_Wide = 0xFFFF0000,
  MASK_Status = 0xFFFFFFFF
};
enum WORDS : uint32_t { WORD_Version = 0, WORD_Count = 0, WORD_Wide = 0, WORD_Status = 1 };
RAWRECORDS_FIELD(Version)
RAWRECORDS_FIELD(Count)
RAWRECORDS_FIELD(Wide)
RAWRECORDS_FIELD(Status)
}  // namespace layout

class SampleRecord : public rawrecords::RawDAQData {
 public:
  typedef uint32_t (SampleRecord::*GetSlot)() const;
  struct Ops {
    BaseSlots base;
    GetSlot getStatus;
  };

  explicit SampleRecord(rawrecords::version_t version) : RawDAQData(version, true) { defaultConstructorFixedSize(); }
  SampleRecord(const void* buffer, rawrecords::version_t version) : RawDAQData(version, true) { copy(buffer); }
  SampleRecord(const SampleRecord& other) : RawDAQData(other), _getStatus(other._getStatus) {
    lastOperationsInDeepCopy(other);
  }
  SampleRecord& operator=(const SampleRecord& other) = default;

  uint32_t getCount() const { return getField(layout::FIELD_Count); }
  bool setCount(uint32_t v) { return setField(layout::FIELD_Count, v); }
  uint32_t getWide() const { return getField(layout::FIELD_Wide); }
  bool setWide(uint32_t v) { return setField(layout::FIELD_Wide, v); }
  uint32_t getStatus() const { return (this->*_getStatus)(); }
  rawrecords::version_t objectVersion() const { return _version; }

  rawrecords::version_t figureOutTheVersion(const void* buffer) const {
    return static_cast<const uint32_t*>(buffer)[0] & layout::MASK_Version;
  }
  bool setFunctionPointers() {
    static const Ops kOps[] = {
        {{rawrecords::slot_cast<RawDAQData>(&SampleRecord::init0),
          rawrecords::slot_cast<RawDAQData>(&SampleRecord::size3), &SampleRecord::printGeneral,
          rawrecords::slot_cast<RawDAQData>(&SampleRecord::readDataGeneral0), &RawDAQData::setBufferSource},
         &SampleRecord::getStatusNotAllowed},
        {{rawrecords::slot_cast<RawDAQData>(&SampleRecord::init1),
          rawrecords::slot_cast<RawDAQData>(&SampleRecord::size3), &SampleRecord::printGeneral,
          rawrecords::slot_cast<RawDAQData>(&SampleRecord::readDataGeneral0), &RawDAQData::setBufferSource},
         &SampleRecord::getStatus1},
    };
    const Ops& row = RAWRECORDS_VERSION_ROW(kOps);
    bindBaseSlots(row.base);
    _getStatus = row.getStatus;
    return true;
  }

  // Expose protected helpers to the tests.
  using RawDAQData::addToInternalBuffer;
  using RawDAQData::placeSubView;
  using RawDAQData::printBinary;
  using RawDAQData::printBuffer;
  using RawDAQData::printHex;
  using RawDAQData::printWord;
  using RawDAQData::readDataGeneral;
  using RawDAQData::resizeInternalBuffer;
  std::size_t ownWords() const { return _InternalBuffer.size(); }
  /// Re-points through the record's slot, as container records do with their views.
  bool repoint(const void* pointer) { return (this->*_function_setBufferSource)(pointer); }

 private:
  uint32_t size3() const { return 3; }
  void init0() { setField(layout::FIELD_Version, 0); }
  void init1() { setField(layout::FIELD_Version, 1); }
  void* readDataGeneral0(const void* buffer) { return readDataGeneral(buffer); }
  uint32_t getStatusNotAllowed() const { return functionIsNotAllowed("getStatus", ""); }
  uint32_t getStatus1() const { return getField(layout::FIELD_Status); }

  GetSlot _getStatus = &SampleRecord::getStatusNotAllowed;
};

// An unversioned record whose size is set from outside, so a test can make the
// size count words that the own buffer does not hold yet (as a record does
// before its checksum word is appended), or make a record of no words at all.
class SizedRecord : public rawrecords::RawDAQData {
 public:
  explicit SizedRecord(uint32_t words)
      : RawDAQData(0, rawrecords::slot_cast<RawDAQData>(&SizedRecord::size)), _words(words) {
    defaultConstructorFloatingSize();
  }
  SizedRecord(const void* buffer, uint32_t words) : SizedRecord(0) {
    _words = words;
    copy(buffer);
  }

  /// Changes the size only; the own buffer keeps its length.
  void setWords(uint32_t words) { _words = words; }
  using RawDAQData::printBuffer;
  std::size_t ownWords() const { return _InternalBuffer.size(); }

  rawrecords::version_t figureOutTheVersion(const void*) const { return 0; }
  bool setFunctionPointers() { return true; }

 private:
  uint32_t size() const { return _words; }

  uint32_t _words;
};

}  // namespace sample

#endif
