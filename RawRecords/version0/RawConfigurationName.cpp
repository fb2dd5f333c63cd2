/*
 * Reads and writes a counted text record: one header word holding the version and the size in
 * words, then the characters packed four to a word. charField shifts a character field's word
 * index, so the four fixed fields address any character word. getName and setName turn the words
 * into text and back; readDataStandard copies the header word first to learn how much more to
 * copy.
 */
#include "RawRecords/version0/RawConfigurationName.h"

#include <boost/format.hpp>

namespace rawrecords {
namespace version0 {

using namespace rawconfname;

RawConfigurationName::RawConfigurationName(version_t version)
    : RawDAQData(version, true, slot_cast<RawDAQData>(&RawConfigurationName::sizeofdataStandard)) {}

RawConfigurationName::RawConfigurationName(const RawConfigurationName& other) : RawDAQData(other) {}

RawConfigurationName::~RawConfigurationName() {}

uint32_t RawConfigurationName::get(const RawField& field) const {
  if (isVersionUnknown()) functionIsNotAllowed("", "The name has not learnt its version yet.");
  return getField(field);
}

bool RawConfigurationName::set(const RawField& field, uint32_t value) {
  if (isVersionUnknown()) functionIsNotAllowed("", "The name has not learnt its version yet.");
  return setField(field, value);
}

// Only the word moves; the mask and shift stay. Example: Char3 of word 2 lies in record word 3.
RawField RawConfigurationName::charField(const RawField& field, uint32_t word_number) {
  return RawField{field.word + word_number, field.mask, field.shift};
}

uint32_t RawConfigurationName::getChar1(uint32_t k) const { return get(charField(FIELD_Char1, k)); }
uint32_t RawConfigurationName::getChar2(uint32_t k) const { return get(charField(FIELD_Char2, k)); }
uint32_t RawConfigurationName::getChar3(uint32_t k) const { return get(charField(FIELD_Char3, k)); }
uint32_t RawConfigurationName::getChar4(uint32_t k) const { return get(charField(FIELD_Char4, k)); }
bool RawConfigurationName::setChar1(uint32_t letter, uint32_t k) { return set(charField(FIELD_Char1, k), letter); }
bool RawConfigurationName::setChar2(uint32_t letter, uint32_t k) { return set(charField(FIELD_Char2, k), letter); }
bool RawConfigurationName::setChar3(uint32_t letter, uint32_t k) { return set(charField(FIELD_Char3, k), letter); }
bool RawConfigurationName::setChar4(uint32_t letter, uint32_t k) { return set(charField(FIELD_Char4, k), letter); }

void RawConfigurationName::init() {
  setVersion(static_cast<uint32_t>(_version));
  setSize(HEADER_SIZE);
}

// Without a buffer there is no Size field to read.
uint32_t RawConfigurationName::sizeofdataStandard() const { return _Buffer ? getField(FIELD_Size) : PREDEFINED_SIZE; }

bool RawConfigurationName::setBufferSourceStandard(const void* pointer) {
  RawDAQData::setBufferSource(pointer);
  _shouldBufferBeInternal = isInternalBuffer();
  return true;
}

namespace {
// Char1 to Char4: the characters of one word in text order.
const RawField* const kChars[] = {&FIELD_Char1, &FIELD_Char2, &FIELD_Char3, &FIELD_Char4};
}  // namespace

uint32_t RawConfigurationName::getName(std::string& name) const {
  name.clear();
  // The character words number Size - 1. Zero bytes, which are padding, are skipped wherever they
  // sit.
  const uint32_t size = getSize();
  // A Size of 0 (damaged data) holds no character word.
  for (uint32_t k = 0; k + HEADER_SIZE < size; ++k)
    for (const RawField* field : kChars) {
      const uint32_t c = get(charField(*field, k));
      if (c != 0) name.push_back(static_cast<char>(c));
    }
  return static_cast<uint32_t>(name.size());
}

uint32_t RawConfigurationName::setName(const std::string& name) {
  // The empty text sets Size 1, which leaves no character words, and returns 1 when that write
  // succeeded. The buffer is not shrunk.
  if (name.empty()) return setSize(HEADER_SIZE) ? 1 : 0;
  const std::size_t n = name.size();
  // This is the ceiling of n / 4. Example: 5 characters give 2 words, 4 characters give 1.
  const uint32_t w = static_cast<uint32_t>((n - 1) / 4 + 1);
  // The own buffer must be grown before the writes below go through it.
  if (isInternalBuffer()) {
    resizeInternalBuffer(HEADER_SIZE + w);
    checkBufferInternalness();
  }
  setSize(HEADER_SIZE + w);
  for (uint32_t k = 0; k < w; ++k)
    for (uint32_t j = 0; j < 4; ++j) {
      const std::size_t c = 4 * static_cast<std::size_t>(k) + j;
      // The byte goes through unsigned char, so characters above 127 do not sign-extend past their
      // 8-bit field. Bytes past the text fill the last word with zeros.
      const uint32_t byte = c < n ? static_cast<unsigned char>(name[c]) : 0;
      set(charField(*kChars[j], k), byte);
    }
  return w;
}

void* RawConfigurationName::readDataStandard(const void* buffer) {
  if (buffer == nullptr) return nullptr;
  const uint32_t* source = static_cast<const uint32_t*>(buffer);
  readDataGeneral(source, HEADER_SIZE, 0);
  checkBufferInternalness();
  const uint32_t size = getSize();
  // A Size of 0 or 1 copies nothing more and resumes after the header word.
  if (size <= HEADER_SIZE) return const_cast<uint32_t*>(source + HEADER_SIZE);
  readDataGeneral(source + HEADER_SIZE, size - HEADER_SIZE, HEADER_SIZE);
  checkBufferInternalness();
  return const_cast<uint32_t*>(source + size);
}

void RawConfigurationName::printStandard(std::ostream& out) const {
  out << boost::format("\n---RawConfigurationName%ssize=%u\n") % std::string(52, '-') % sizeofdata();
  printBuffer(out, true, true, false, false, false, "\n", 1);
  std::string name;
  getName(name);
  out << "Name = \"" << name << "\"\n";
}

}  // namespace version0
}  // namespace rawrecords
