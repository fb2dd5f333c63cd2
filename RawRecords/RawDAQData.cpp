/*
 * Holds the base of every raw record: a word pointer _Buffer into either the own vector
 * _InternalBuffer or caller memory, plus five member-function slots (init, size, print, read,
 * re-point) that public calls dispatch through. Constructors start with slots for unknown
 * versions. A derived setFunctionPointers binds a version row, and records of unknown version
 * learn theirs from data in bindLearntVersion. Copies clear the pointer, copy the own words and
 * slots, and then re-point in lastOperationsInDeepCopy. Reading, writing, checksums and printing
 * take their counts through wordsHeld, so a size claimed by damaged data is capped there.
 */
#include "RawRecords/RawDAQData.h"

#include <unistd.h>

#include <algorithm>
#include <boost/format.hpp>
#include <cstring>
#include <functional>
#include <sstream>

#include "RawRecords/IncrementalRead.h"
#include "RawRecords/QuorCheckSum.h"

namespace rawrecords {

// ---- construction ---------------------------------------------------------

RawDAQData::RawDAQData(version_t version)
    : _Buffer(nullptr),
      _shouldBufferBeInternal(false),
      _version(version),
      _Container(nullptr),
      _function_init(&RawDAQData::init),
      _function_sizeofdata(&RawDAQData::sizeofdataUnknownVersion),
      _function_print(&RawDAQData::printUnknownVersion),
      _function_readData(&RawDAQData::readDataUnknownVersion),
      _function_setBufferSource(&RawDAQData::setBufferSource) {}

// With this variant, re-pointing first learns the version from the words pointed at.
RawDAQData::RawDAQData(version_t version, bool) : RawDAQData(version) {
  _function_setBufferSource = &RawDAQData::setBufferSourceUnknownVersion;
}

// A record with its own size function reads by copying that many words with readDataGeneral.
RawDAQData::RawDAQData(version_t version, SizeSlot sizeofdata) : RawDAQData(version) {
  _function_sizeofdata = sizeofdata;
  _function_readData = static_cast<ReadSlot>(&RawDAQData::readDataGeneral);
}

RawDAQData::RawDAQData(version_t version, bool unknown_version_variants, SizeSlot sizeofdata)
    : RawDAQData(version, unknown_version_variants) {
  _function_sizeofdata = sizeofdata;
}

RawDAQData::RawDAQData(version_t version, InitSlot init) : RawDAQData(version) { _function_init = init; }

RawDAQData::RawDAQData(version_t version, InitSlot init, SizeSlot sizeofdata, RepointSlot setBufferSource,
                       PrintSlot print, ReadSlot readData)
    : RawDAQData(version) {
  _function_init = init;
  _function_sizeofdata = sizeofdata;
  _function_setBufferSource = setBufferSource;
  _function_print = print;
  _function_readData = readData;
}

// Unlike operator=, this copy does not re-point; each derived copy constructor calls
// lastOperationsInDeepCopy once its own members exist.
RawDAQData::RawDAQData(const RawDAQData& other) : _Buffer(nullptr) { copyBaseMembers(other); }

RawDAQData& RawDAQData::operator=(const RawDAQData& other) {
  if (this != &other) {
    copyBaseMembers(other);
    lastOperationsInDeepCopy(other);
  }
  return *this;
}

RawDAQData::~RawDAQData() {}

void RawDAQData::copyBaseMembers(const RawDAQData& other) {
  // The copy starts with no buffer; lastOperationsInDeepCopy then decides whether it views caller
  // memory or its own copied words.
  _Buffer = nullptr;
  _InternalBuffer = other._InternalBuffer;
  _shouldBufferBeInternal = other._shouldBufferBeInternal;
  _version = other._version;
  _Container = nullptr;  // a copy of a sub-view is a view of caller memory
  _function_init = other._function_init;
  _function_sizeofdata = other._function_sizeofdata;
  _function_print = other._function_print;
  _function_readData = other._function_readData;
  _function_setBufferSource = other._function_setBufferSource;
}

void RawDAQData::bindBaseSlots(const BaseSlots& slots) {
  // A null entry leaves the slot as it is, so a row may override only some slots.
  if (slots.init) _function_init = slots.init;
  if (slots.sizeofdata) _function_sizeofdata = slots.sizeofdata;
  if (slots.print) _function_print = slots.print;
  if (slots.readData) _function_readData = slots.readData;
  if (slots.setBufferSource) _function_setBufferSource = slots.setBufferSource;
}

void RawDAQData::defaultConstructorFixedSize() { freshRecord(nullptr, true); }

void RawDAQData::defaultConstructorFixedSize(InitSlot init_function) { freshRecord(init_function, true); }

void RawDAQData::defaultConstructorFloatingSize() { freshRecord(nullptr, false); }

void RawDAQData::freshRecord(InitSlot init_function, bool fixed_size) {
  // With the version unknown, no slots are bound and no init runs; one placeholder word gives the
  // pointer somewhere to stand.
  if (isVersionUnknown()) {
    resizeInternalBuffer(1);
    _Buffer = _InternalBuffer.data();
    return;
  }
  // Slots are bound before the buffer is sized, so sizeofdata answers for this version; the own
  // buffer only grows.
  setFunctionPointers();
  resizeInternalBuffer(sizeofdata());
  // Fixed-size records are re-pointed and zeroed. Floating-size records are only re-pointed,
  // because their init lays down the words.
  if (fixed_size)
    reset();
  else
    resetBufferSource();
  (this->*(init_function ? init_function : _function_init))();
}

void RawDAQData::lastOperationsInDeepCopy(const RawDAQData& source) {
  // When the source has no buffer, the copy keeps none either, since _Buffer was cleared before
  // this call.
  if (source._Buffer == nullptr) return;
  // A source viewing caller memory gives a copy that views the same words through its own re-point
  // slot, so sub-views are rebuilt.
  if (!source.isInternalBuffer())
    (this->*_function_setBufferSource)(source._Buffer);
  else if (isVersionUnknown())
    // The copy keeps the placeholder word; it must not learn a version from it.
    RawDAQData::setBufferSource(_InternalBuffer.data());
  else
    resetBufferSource();
}

// ---- copy and view ---------------------------------------------------------

void RawDAQData::copy(const RawDAQData& copy_in) {
  // The version is copied first, so setFunctionPointers binds the source's row.
  _version = copy_in._version;
  // The old own words go away here; a source without buffer must not leave
  // this record pointing at them.
  _Buffer = nullptr;
  _InternalBuffer = copy_in._InternalBuffer;
  setFunctionPointers();
  lastOperationsInDeepCopy(copy_in);
}

void RawDAQData::copy(const void* external_buffer) {
  // A record of unknown version takes the version from the words it will view before re-pointing.
  if (isVersionUnknown())
    bindLearntVersion(external_buffer);
  else
    setFunctionPointers();
  (this->*_function_setBufferSource)(external_buffer);
}

// ---- reading and writing ---------------------------------------------------

void* RawDAQData::readData(const void* buffer) {
  dropFloatingViews();
  return (this->*_function_readData)(buffer);
}

readDataStatus RawDAQData::readData(int fd) {
  // A negative descriptor fails before anything is changed.
  if (fd < 0) return rds_error;
  dropFloatingViews();
  const uint32_t n = sizeofdata();
  if (wordsHeld(n) < n) return rds_error;  // no room for what the size claims
  std::size_t done = 0;
  // A fresh counter means each call reads the whole record from byte 0 into the current words.
  return readIncrementally(fd, _Buffer, static_cast<std::size_t>(n) * 4, done, ReadMode::UntilComplete);
}

void* RawDAQData::writeData(const void* buffer) const {
  // Nothing is copied to a null destination.
  if (buffer == nullptr) return nullptr;
  // Only the held words are written. The returned pointer lies just past them, so writes can be
  // chained: 8 held words return buffer plus 8 words.
  const uint32_t n = wordsHeld(sizeofdata());
  std::memcpy(const_cast<void*>(buffer), _Buffer, static_cast<std::size_t>(n) * 4);
  return static_cast<uint32_t*>(const_cast<void*>(buffer)) + n;
}

ssize_t RawDAQData::writeData(int fd) const {
  // Descriptor 0 is refused as well as negatives. The result is write()'s own, so a short write
  // comes back as a smaller count.
  if (fd < 1) return -1;
  return ::write(fd, _Buffer, static_cast<std::size_t>(wordsHeld(sizeofdata())) * 4);
}

// This form overwrites from word 0. The two-argument form below places the new words after the
// current size.
void* RawDAQData::readDataGeneral(const void* buffer) { return readDataGeneral(buffer, sizeofdata(), 0); }

void* RawDAQData::readDataGeneral(const void* buffer, uint32_t size_of_data_to_read) {
  return readDataGeneral(buffer, size_of_data_to_read, sizeofdata());
}

// The own buffer takes n words at start, overwriting what it holds and appending the rest. A view
// copies only the words its container holds.
void* RawDAQData::readDataGeneral(const void* buffer, uint32_t n, uint32_t start) {
  if (buffer == nullptr) return nullptr;
  const uint32_t* source = static_cast<const uint32_t*>(buffer);
  if (isInternalBuffer()) {
    // Words taken from the own buffer itself are staged first: appending may move it.
    std::vector<uint32_t> staged;
    const uint32_t* from = source;
    const std::less<const uint32_t*> before;
    const uint32_t* ownBegin = _InternalBuffer.data();
    const uint32_t* ownEnd = ownBegin + _InternalBuffer.size();
    // std::less gives a total order on pointers, so the overlap test is defined even for unrelated
    // memory.
    if (n > 0 && before(source, ownEnd) && before(ownBegin, source + n)) {
      staged.assign(source, source + n);
      from = staged.data();
    }
    // For example, with 5 own words, start 3 and n 4: room is 2, words 3 and 4 are overwritten, 2
    // are appended, and the size becomes 7. With start past the end, k is 0 and all n words go to
    // the current end.
    const int64_t room = static_cast<int64_t>(_InternalBuffer.size()) - start;
    const uint32_t k = room >= 1 ? static_cast<uint32_t>(std::min<int64_t>(n, room)) : 0;
    if (k > 0) std::memmove(&_InternalBuffer[start], from, static_cast<std::size_t>(k) * 4);
    _InternalBuffer.insert(_InternalBuffer.end(), from + k, from + n);
  } else {
    // A placed sub-view takes only the words its container holds.
    const uint32_t held =
        wordsHeld(static_cast<uint32_t>(std::min<uint64_t>(static_cast<uint64_t>(start) + n, UINT32_MAX)));
    const uint32_t k = held > start ? std::min(n, held - start) : 0;
    std::memmove(_Buffer + start, source, static_cast<std::size_t>(k) * 4);
  }
  // The pointer advances past all n source words even when fewer were taken, so callers keep their
  // place in the stream.
  return const_cast<uint32_t*>(source + n);
}

void RawDAQData::bindLearntVersion(const void* buffer) {
  // The version is set before the slots are bound, because setFunctionPointers chooses its row
  // from _version.
  _version = figureOutTheVersion(buffer);
  try {
    setFunctionPointers();
  } catch (...) {
    // A refused version is not learnt: the record stays of unknown version.
    _version = rawrawrecord::RAWRECORD_UNKNOWN_VERSION;
    throw;
  }
}

void* RawDAQData::readDataUnknownVersion(const void* buffer) {
  bindLearntVersion(buffer);
  // An own buffer grows to the learnt size and is re-pointed before the read slot copies into it.
  if (isInternalBuffer()) {
    resizeInternalBuffer(sizeofdata());
    resetBufferSource();
  }
  return (this->*_function_readData)(buffer);
}

bool RawDAQData::setBufferSourceUnknownVersion(const void* pointer) {
  // Ownership is tested before learning the version, because resizing below may move the own
  // words.
  const bool own = pointer != nullptr && pointer == _InternalBuffer.data();
  bindLearntVersion(pointer);
  if (own) {
    // Learnt from the own placeholder word: grow the own buffer to the record.
    resizeInternalBuffer(sizeofdata());
    pointer = _InternalBuffer.data();
  }
  return (this->*_function_setBufferSource)(pointer);
}

void* RawDAQData::setBufferSourceGeneral(RawDAQData& sub, const void* pointer) {
  // The qualified call skips sub's slot and only places the pointer. The result lies sizeofdata
  // words past it, taken after placing, so a size read from the words counts.
  sub.RawDAQData::setBufferSource(pointer);
  return const_cast<uint32_t*>(static_cast<const uint32_t*>(pointer)) + sub.sizeofdata();
}

// ---- buffer management -----------------------------------------------------

bool RawDAQData::resetBufferSource() {
  const uint32_t minimal = minimalWords();
  if (_InternalBuffer.size() < minimal) {
    // A view leaves its own buffer empty. Going back to it, the record first
    // stands on zeroed minimal words, then gets the words such a record sizes.
    _InternalBuffer.resize(minimal, 0);
    (this->*_function_setBufferSource)(_InternalBuffer.data());
    // The size is taken only once the record stands on its minimal words, because a size field is
    // read from them.
    const uint32_t n = sizeofdata();
    if (_InternalBuffer.size() < n) _InternalBuffer.resize(n, 0);
  }
  // In every case the record ends on its own words through the version's re-point slot.
  return (this->*_function_setBufferSource)(_InternalBuffer.data());
}

void RawDAQData::followOwnBuffer(bool was_internal) {
  // After the own vector was reassigned or grown, a record that no longer counts as on its own
  // buffer is re-pointed there.
  if (was_internal && !isInternalBuffer()) resetBufferSource();
}

bool RawDAQData::clear() {
  const uint32_t n = sizeofdata();
  if (isInternalBuffer()) {
    // A size from damaged data may claim far more than the record holds: an
    // own buffer only shrinks to the size (never below its minimal words),
    // one holding fewer words is zeroed as it stands.
    const std::size_t keep = std::max<std::size_t>(n, minimalWords());
    // For example, with size 8 and 2 minimal words, an own buffer of 10 words becomes 8 zeros, and
    // one of 5 words is zeroed in place at 5.
    if (_InternalBuffer.size() >= keep)
      _InternalBuffer.assign(keep, 0);
    else
      std::fill(_InternalBuffer.begin(), _InternalBuffer.end(), 0);
    followOwnBuffer(true);
  } else if (_Buffer != nullptr) {
    // A view zeroes only the words it holds.
    std::memset(_Buffer, 0, static_cast<std::size_t>(wordsHeld(n)) * 4);
  }
  return true;
}

bool RawDAQData::reset() {
  // Re-pointing first means clear always zeroes the record's own words, never caller memory.
  resetBufferSource();
  return clear();
}

bool RawDAQData::checkBufferInternalness() {
  // Only a record flagged for an own buffer is moved back to it.
  if (_shouldBufferBeInternal && !isInternalBuffer()) return resetBufferSource();
  return true;
}

bool RawDAQData::reserveInternalBuffer(uint32_t size) {
  // Only capacity changes; the size and the words held stay as they are.
  _InternalBuffer.reserve(size);
  return true;
}

bool RawDAQData::addToInternalBuffer(uint32_t size) {
  _InternalBuffer.insert(_InternalBuffer.end(), size, 0);
  return true;
}

bool RawDAQData::resizeInternalBuffer(uint32_t size) {
  // This never shrinks, so words already held survive.
  if (_InternalBuffer.size() < size) _InternalBuffer.resize(size, 0);
  return true;
}

// ---- checksum --------------------------------------------------------------

uint32_t RawDAQData::calculateCheckSum(uint32_t skip_last_words) const {
  const uint32_t n = sizeofdata();
  // Damaged sizes are handled: a skip larger than the size gives 0 words. For example, size 12
  // with skip 1 gives the checksum of the first 11 held words.
  const uint32_t words = wordsHeld(skip_last_words <= n ? n - skip_last_words : 0);
  return QuorCheckSum::getInstance()->processCRC(_Buffer, words);
}

bool RawDAQData::addCheckSum() {
  const uint32_t n = sizeofdata();
  // An empty record has no checksum word, which counts as success.
  if (n == 0) return true;
  const bool internal = isInternalBuffer();
  if (internal && _InternalBuffer.size() < n) {
    // The size already counts the checksum word the buffer does not hold yet;
    // words the buffer lacks before it are zero, never read from beyond it.
    if (_InternalBuffer.size() < n - 1) {
      resizeInternalBuffer(n - 1);
      followOwnBuffer(true);
    }
    // For example, size 8 with 6 own words: the buffer is grown to 7 zeroed words, their checksum
    // is taken and pushed as word 8.
    const uint32_t crc = calculateCheckSum(1);
    _InternalBuffer.push_back(crc);
    followOwnBuffer(true);
  } else {
    if (wordsHeld(n) < n) return false;  // no word of its own at that place
    // The last word is left out of its own checksum.
    _Buffer[n - 1] = calculateCheckSum(1);
  }
  return true;
}

// ---- 64-bit values ---------------------------------------------------------

bool RawDAQData::getLoAndHi(uint64_t input_data, uint32_t& out_low_word, uint32_t& out_hi_word) const {
  // The low word is bits 0-31 and the high word bits 32-63.
  out_low_word = static_cast<uint32_t>(input_data & 0xFFFFFFFFu);
  out_hi_word = static_cast<uint32_t>(input_data >> 32);
  return true;
}

bool RawDAQData::setUint64_t(uint64_t value, bool (RawDAQData::*set_low)(uint32_t),
                             bool (RawDAQData::*set_high)(uint32_t)) {
  // The low half is written first; set_low's result is discarded and set_high's is returned.
  uint32_t low = 0, high = 0;
  getLoAndHi(value, low, high);
  (this->*set_low)(low);
  return (this->*set_high)(high);
}

// ---- version errors --------------------------------------------------------

bool RawDAQData::functionIsNotAllowed(std::string function, std::string message) const {
  // This always ends by throwing DataFormatException, so the bool result is never returned.
  std::string text = function.empty() ? std::string("Operation ") : "\nFunction " + function + " ";
  text += " is Not allowed";
  text += " for version " + std::to_string(_version) + ".";
  if (!message.empty()) text += " " + message;
  throw DataFormatException(text);
}

std::string RawDAQData::generateExceptionForWrongVersion(version_t maximum_version) const {
  // Only the message is built here; callers decide whether to throw it.
  return "The version of the DataFormat is too high! The version is " + std::to_string(_version) +
         ". Whereas the maximum version allowed is " + std::to_string(maximum_version);
}

// ---- printing --------------------------------------------------------------

void RawDAQData::print(std::ostream& out) const { (this->*_function_print)(out); }

void RawDAQData::print(std::string& output_string) const {
  std::ostringstream out;
  print(out);
  output_string = out.str();
}

void RawDAQData::printUnknownVersion(std::ostream& out) const { out << "RawRecord is of unknown version" << std::endl; }

// Always eight hex digits, zero-padded, for example 0x0000002a.
void RawDAQData::printWordHex(uint32_t value, std::ostream& out) const { out << boost::format("0x%08x") % value; }

void RawDAQData::printWordBinary(uint32_t value, std::ostream& out) const {
  for (int bit = 31; bit >= 0; --bit) {
    out << (((value >> bit) & 1u) ? '1' : '0');
    // A space follows each group of 8 bits, counted from the top, so the line ends with a space
    // and a newline.
    if (bit % 8 == 0) out << ' ';
  }
  out << "\n";
}

void RawDAQData::printWord(uint32_t iword, bool is_bynary_printing, std::ostream& out) const {
  // The word is taken from the current buffer at index iword.
  if (is_bynary_printing)
    printWordBinary(_Buffer[iword], out);
  else
    printWordHex(_Buffer[iword], out);
}

void RawDAQData::printHex(const void* buffer, uint32_t size, std::ostream& out) const {
  const uint32_t* words = static_cast<const uint32_t*>(buffer);
  for (uint32_t i = 0; i < size; ++i) {
    printWordHex(words[i], out);
    out << "\n";
  }
}

void RawDAQData::printBinary(const void* buffer, uint32_t size, std::ostream& out) const {
  const uint32_t* words = static_cast<const uint32_t*>(buffer);
  for (uint32_t i = 0; i < size; ++i) printWordBinary(words[i], out);
}

void RawDAQData::printGeneral(std::ostream& out) const {
  out << "----------General printing of a RawRecord member-----------size=" << sizeofdata() << "\n";
  // The row of hex words and the row of binary words both stop at the held words.
  const uint32_t n = wordsHeld(sizeofdata());
  out << "\n";
  out << "nRAW:";
  for (uint32_t i = 0; i < n; ++i) {
    out << " ";
    printWordHex(_Buffer[i], out);
  }
  out << "\nRAW:";
  for (uint32_t i = 0; i < n; ++i) {
    if (i > 0) out << "    ";
    printWordBinary(_Buffer[i], out);
  }
  out << "\n";
}

void RawDAQData::printBuffer(std::ostream& out, bool print_offset, bool print_ascii, bool print_buffer_address,
                             bool print_internal_buffer, bool print_size_of_data,
                             const std::string& separation_between_lines, uint32_t cols) const {
  // A column count of 0 is taken as 1, which keeps the modulo below defined.
  if (cols == 0) cols = 1;
  if (print_buffer_address) out << "Buffer address is " << static_cast<const void*>(_Buffer) << "\n";
  if (print_internal_buffer) {
    if (_InternalBuffer.empty()) {
      out << "Internal Buffer size is ZERO\n";
    } else {
      // The own buffer's address is left out when it was already printed as the buffer address.
      if (!(print_buffer_address && isInternalBuffer()))
        out << "Internal Buffer address " << static_cast<const void*>(_InternalBuffer.data()) << ". ";
      out << (isInternalBuffer() ? "Using Internal Buffer." : "Using External Buffer.");
      out << " The size of the internal buffer is " << _InternalBuffer.size() << "\n";
    }
  }
  if (print_size_of_data) out << "Size of data = " << sizeofdata() << "\n";
  const uint32_t n = wordsHeld(sizeofdata());
  for (uint32_t i = 0; i < n; ++i) {
    // The offset is in bytes and appears only at the start of each row.
    if (print_offset && i % cols == 0) out << boost::format("[Offset=%08x bytes] \t") % (4 * i);
    out << boost::format("0x%08x\t") % _Buffer[i];
    const bool last = (i + 1 == n);
    // ASCII and the line separator come only at the end of a full row or after the last word.
    if ((i + 1) % cols != 0 && !last) continue;
    if (print_ascii) {
      uint32_t m = cols;
      // For example, with n 10 and cols 4, the last row has m 2 words and gets 2 blank columns of
      // 16 spaces, so its ASCII lines up; when n is less than cols there is no padding.
      if (last && n % cols != 0) m = n % cols;
      if (n >= cols)
        for (uint32_t f = m; f < cols; ++f) out << "                ";
      out << "(ASCII=";
      // The row's m words are shown byte by byte; bytes outside 32-126 print as '.'.
      const unsigned char* bytes = reinterpret_cast<const unsigned char*>(_Buffer + (i + 1 - m));
      for (uint32_t b = 0; b < 4 * m; ++b) out << static_cast<char>(bytes[b] >= 32 && bytes[b] <= 126 ? bytes[b] : '.');
      out << ")";
    }
    out << separation_between_lines;
  }
}

std::ostream& operator<<(std::ostream& out, const RawDAQData& record) {
  // The print slot decides the form, so the output depends on the record's bound version.
  record.print(out);
  return out;
}

}  // namespace rawrecords
