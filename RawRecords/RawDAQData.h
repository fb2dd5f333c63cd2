#ifndef RAWRECORDS_RAWDAQDATA_H
#define RAWRECORDS_RAWDAQDATA_H

#include <sys/types.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "RawRecords/DataFormatException.h"
#include "RawRecords/RawField.h"
#include "RawRecords/RawRecordTypes.h"

namespace rawrecords {

/// Converts a member function of a derived layout class into a slot of class B.
template <class B, class D, class R, class... A>
auto slot_cast(R (D::*f)(A...)) -> R (B::*)(A...) {
  return static_cast<R (B::*)(A...)>(f);
}
template <class B, class D, class R, class... A>
auto slot_cast(R (D::*f)(A...) const) -> R (B::*)(A...) const {
  return static_cast<R (B::*)(A...) const>(f);
}

/// Base of every binary record: a run of 32-bit words held in the record's own
/// buffer or viewed in caller memory, the record family's format version and
/// the operation slots bound to the layout of that version.
///
/// Bounds: every whole-record loop (print, checksum, reads and writes, walks)
/// goes through `wordsHeld`. An own buffer holds its size. A sub-view a
/// container lays over its words (`placeSubView(sub)` right after each
/// re-point of `sub`; a re-point forgets the container) holds the words that
/// remain in the container from its first word, asked afresh each time, so
/// it follows the container as it fills and nesting a level deeper needs
/// nothing new. A view of caller memory that no container placed, and a copy
/// of a sub-view, holds what its size says: the caller vouches for it. A walk
/// stops at the first sub-record not wholly inside `wordsHeld`, whatever a
/// count field says.
///
/// Own buffers: a record whose own buffer is used holds at least
/// `minimalWords()` (override it with the words sizing a zeroed record reads,
/// e.g. a header); going back to an empty own buffer gives it those words,
/// and `clear()` never shrinks below them nor grows to a size it reads.
///
/// Floating views (a sub-view a container moves from sub-record to
/// sub-record) never outlive the words under them: `dropFloatingViews()`
/// runs when the record is re-pointed elsewhere and when a read replaces its
/// words; a container overrides it to drop its own floating views and to
/// forward it to its sub-views.
class RawDAQData {
 public:
  typedef void (RawDAQData::*InitSlot)();
  typedef uint32_t (RawDAQData::*SizeSlot)() const;
  typedef void (RawDAQData::*PrintSlot)(std::ostream&) const;
  typedef void* (RawDAQData::*ReadSlot)(const void*);
  typedef bool (RawDAQData::*RepointSlot)(const void*);

  /// The five base slots of one version; a null entry leaves the slot as it is.
  struct BaseSlots {
    InitSlot init;
    SizeSlot sizeofdata;
    PrintSlot print;
    ReadSlot readData;
    RepointSlot setBufferSource;
  };

  virtual ~RawDAQData();

  /// Copies one record from `buffer` into the words the record uses; returns
  /// the address just past the words consumed.
  void* readData(const void* buffer);
  /// Reads the record's current size from `fd` into the current buffer,
  /// looping over short reads.
  virtual readDataStatus readData(int fd);
  void* writeData(const void* buffer) const;
  ssize_t writeData(int fd) const;

  uint32_t calculateCheckSum(uint32_t skip_last_words) const;
  virtual bool addCheckSum();

  void* getBuffer() const { return _Buffer; }
  /// Plain re-point: sets the buffer address and nothing else.
  bool setBufferSource(const void* pointer) {
    if (pointer != _Buffer) dropFloatingViews();
    _Buffer = static_cast<uint32_t*>(const_cast<void*>(pointer));
    _Container = nullptr;  // a container placing this view says so again
    return true;
  }
  bool resetBufferSource();
  virtual bool clear();
  bool reset();
  bool isInternalBuffer() const { return !_InternalBuffer.empty() && _Buffer == _InternalBuffer.data(); }
  void init() {}

  void print(std::ostream& out) const;
  void print(std::string& output_string) const;
  uint32_t sizeofdata() const { return (this->*_function_sizeofdata)(); }

  virtual void copy(const RawDAQData& copy_in);
  virtual void copy(const void* external_buffer);

  virtual version_t figureOutTheVersion(const void* buffer) const = 0;
  virtual bool setFunctionPointers() = 0;

  /// At most `wanted`, and no more words than the record holds: its own
  /// buffer, or what remains of the container it was placed in. A size read
  /// from damaged data may claim more.
  uint32_t wordsHeld(uint32_t wanted) const {
    if (isInternalBuffer()) return static_cast<uint32_t>(std::min<std::size_t>(wanted, _InternalBuffer.size()));
    if (_Container) return std::min(wanted, _Container->wordsFrom(_Buffer));
    return wanted;  // caller memory: the caller vouches for it
  }

  /// Forgets every floating view, its sub-views' included; the next walk
  /// places it anew. Runs on every re-point elsewhere and every read.
  virtual void dropFloatingViews() const {}

 protected:
  explicit RawDAQData(version_t version);
  RawDAQData(version_t version, bool unknown_version_variants);
  RawDAQData(version_t version, SizeSlot sizeofdata);
  RawDAQData(version_t version, bool unknown_version_variants, SizeSlot sizeofdata);
  RawDAQData(version_t version, InitSlot init);
  RawDAQData(version_t version, InitSlot init, SizeSlot sizeofdata, RepointSlot setBufferSource, PrintSlot print,
             ReadSlot readData);
  RawDAQData(const RawDAQData& other);
  /// Same result as copy construction: an own buffer is copied, a view stays a
  /// view of the same memory.
  RawDAQData& operator=(const RawDAQData& other);

  /// Copies buffer, flag, version and slots; the buffer address becomes null.
  void copyBaseMembers(const RawDAQData& other);

  // Version dispatch: the row of `rows` for the object's version, or the
  // wrong-version exception naming the caller's function, file and line.
  template <class Row, std::size_t N>
  const Row& versionRow(const Row (&rows)[N], const char* pretty_function, const char* file, int line) const {
    if (_version < 0 || static_cast<std::size_t>(_version) >= N)
      throw DataFormatException(pretty_function, file, line,
                                generateExceptionForWrongVersion(static_cast<version_t>(N - 1)), "", "");
    return rows[_version];
  }
  void bindBaseSlots(const BaseSlots& slots);

  // Field access: every getter and setter of every record goes through these.
  uint32_t getField(const RawField& field) const { return (_Buffer[field.word] & field.mask) >> field.shift; }
  bool setField(const RawField& field, uint32_t value) {
    _Buffer[field.word] = (_Buffer[field.word] & ~field.mask) | ((value << field.shift) & field.mask);
    return true;
  }
  bool getFlag(const RawField& field) const { return uint32_tToBool(getField(field)); }
  bool setFlag(const RawField& field, bool value) { return setField(field, boolToUint32_t(value)); }

  void* readDataGeneral(const void* buffer);
  void* readDataGeneral(const void* buffer, uint32_t size_of_data_to_read);
  void* readDataGeneral(const void* buffer, uint32_t size_of_data_to_read, uint32_t buffer_start_position);
  void* readDataUnknownVersion(const void* buffer);
  bool setBufferSourceUnknownVersion(const void* pointer);
  void* setBufferSourceGeneral(RawDAQData& sub, const void* pointer);
  bool checkBufferInternalness();
  bool reserveInternalBuffer(uint32_t size);
  bool addToInternalBuffer(uint32_t size);
  bool resizeInternalBuffer(uint32_t size);

  uint32_t boolToUint32_t(bool value) const { return value ? 1 : 0; }
  bool uint32_tToBool(uint32_t value) const { return value != 0; }
  uint64_t getUint64_t(uint32_t low, uint32_t high) const { return (static_cast<uint64_t>(high) << 32) | low; }
  bool getLoAndHi(uint64_t input_data, uint32_t& out_low_word, uint32_t& out_hi_word) const;
  bool setUint64_t(uint64_t value, bool (RawDAQData::*set_low)(uint32_t), bool (RawDAQData::*set_high)(uint32_t));

  bool isVersionUnknown() const { return isVersionUnknown(_version); }
  bool isVersionUnknown(version_t version) const { return version == rawrawrecord::RAWRECORD_UNKNOWN_VERSION; }
  /// Always throws DataFormatException naming the operation and the version.
  bool functionIsNotAllowed(std::string function, std::string message) const;
  std::string generateExceptionForWrongVersion(version_t maximum_version) const;

  void lastOperationsInDeepCopy(const RawDAQData& source);
  void defaultConstructorFixedSize();
  void defaultConstructorFixedSize(InitSlot init_function);
  void defaultConstructorFloatingSize();

  // Print helpers.
  void printGeneral(std::ostream& out) const;
  void printBuffer(std::ostream& out, bool print_offset = true, bool print_ascii = true,
                   bool print_buffer_address = false, bool print_internal_buffer = false,
                   bool print_size_of_data = false, const std::string& separation_between_lines = "\n",
                   uint32_t cols = 4) const;
  void printWord(uint32_t iword, bool is_bynary_printing, std::ostream& out) const;
  void printWordBinary(uint32_t value, std::ostream& out) const;
  void printWordHex(uint32_t value, std::ostream& out) const;
  void printBinary(const void* buffer, uint32_t size, std::ostream& out) const;
  void printHex(const void* buffer, uint32_t size, std::ostream& out) const;
  void printUnknownVersion(std::ostream& out) const;

  /// Marks `sub`, just pointed into this record's words, as bounded by them.
  void placeSubView(RawDAQData& sub) const { sub._Container = this; }
  /// Words this record holds from `at` on: 0 outside them, no bound when the
  /// record itself has none.
  uint32_t wordsFrom(const uint32_t* at) const {
    // One pass up the containers to the record that bounds them all (an own
    // buffer) or to caller memory (no bound). Each view must start inside its
    // container; then every one of them ends where the bounding record ends.
    const std::less<const uint32_t*> before;
    const uint32_t* start = at;   // the position asked of `record`
    const uint32_t* latest = at;  // the latest position asked on the way up
    bool inside = true;
    const RawDAQData* record = this;
    while (!record->isInternalBuffer()) {
      if (!record->_Container) return UINT32_MAX;
      if (record->_Buffer == nullptr || before(start, record->_Buffer)) inside = false;
      start = record->_Buffer;
      if (before(latest, start)) latest = start;
      record = record->_Container;
    }
    const uint32_t* end = record->_Buffer + record->_InternalBuffer.size();
    if (!inside || before(start, record->_Buffer) || before(end, latest)) return 0;
    return static_cast<uint32_t>(end - at);
  }
  /// Words an own buffer holds at least whenever the record uses it, so that
  /// every view on it stands on words: what sizing a zeroed record reads.
  virtual uint32_t minimalWords() const { return 1; }

  /// Size of a record that has not learnt its version: its one placeholder word.
  uint32_t sizeofdataUnknownVersion() const { return 1; }

  uint32_t* _Buffer;                      ///< word 0 of the words in use; never owned
  std::vector<uint32_t> _InternalBuffer;  ///< the own buffer
  bool _shouldBufferBeInternal;
  version_t _version;
  const RawDAQData* _Container;  ///< record whose words this view lies in; never owned

  InitSlot _function_init;
  SizeSlot _function_sizeofdata;
  PrintSlot _function_print;
  ReadSlot _function_readData;
  RepointSlot _function_setBufferSource;

 private:
  void freshRecord(InitSlot init_function, bool fixed_size);
  /// Takes the version from the data and binds it; a refused one leaves the
  /// record of unknown version.
  void bindLearntVersion(const void* buffer);
  /// After the own buffer may have moved: points the record at it again.
  void followOwnBuffer(bool was_internal);
};

std::ostream& operator<<(std::ostream& out, const RawDAQData& record);

}  // namespace rawrecords

/// Binds the row of `rows` for the object's version, or throws naming the caller.
#define RAWRECORDS_VERSION_ROW(rows) versionRow(rows, __PRETTY_FUNCTION__, __FILE__, __LINE__)

#endif
