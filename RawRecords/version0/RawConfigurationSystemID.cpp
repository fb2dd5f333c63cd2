/*
 * Reads and writes a system record: its identifier words (HEADER_SIZE of them) followed by a
 * nested name record. The record's size is HEADER_SIZE plus the name's Size.
 * setBufferSourceStandard places or re-points the name view right after the identifier words.
 * Reading, writing and printing the version name all go through that view, so it must exist before
 * any of them run.
 */
#include "RawRecords/version0/RawConfigurationSystemID.h"

#include <boost/format.hpp>

namespace rawrecords {
namespace version0 {

using namespace rawconfsysid;

RawConfigurationSystemID::RawConfigurationSystemID(version_t version)
    : RawDAQData(version, true, slot_cast<RawDAQData>(&RawConfigurationSystemID::sizeofdataStandard)),
      _configurationName_version(rawrawrecord::RAWRECORD_UNKNOWN_VERSION) {}

// The name view is not copied; the next setBufferSourceStandard makes one on this record's buffer.
RawConfigurationSystemID::RawConfigurationSystemID(const RawConfigurationSystemID& other)
    : RawDAQData(other), _configurationName_version(other._configurationName_version) {}

RawConfigurationSystemID& RawConfigurationSystemID::operator=(const RawConfigurationSystemID& other) {
  copyBaseMembers(other);
  _configurationName_version = other._configurationName_version;
  // Dropping the view forces the next setBufferSourceStandard to build one for this record's
  // words.
  _versionName.reset();
  return *this;
}

RawConfigurationSystemID::~RawConfigurationSystemID() {}

uint32_t RawConfigurationSystemID::get(const RawField& field) const {
  if (isVersionUnknown()) functionIsNotAllowed("", "The system record has not learnt its version yet.");
  return getField(field);
}

bool RawConfigurationSystemID::set(const RawField& field, uint32_t value) {
  if (isVersionUnknown()) functionIsNotAllowed("", "The system record has not learnt its version yet.");
  return setField(field, value);
}

const ::rawrecords::RawConfigurationName& RawConfigurationSystemID::versionName() const {
  if (!_versionName) functionIsNotAllowed("", "The system record has not learnt its version yet.");
  return *_versionName;
}

// The name view is made with this version, so it must be set before the first
// setBufferSourceStandard.
bool RawConfigurationSystemID::setConfigurationNameVersion() {
  _configurationName_version = 0;
  return true;
}

void RawConfigurationSystemID::init() { setVersion(static_cast<uint32_t>(_version)); }

uint32_t RawConfigurationSystemID::sizeofdataStandard() const {
  // Example: a name with Size 3 gives HEADER_SIZE + 3.
  return _versionName ? HEADER_SIZE + _versionName->getSize() : PREDEFINED_SIZE;
}

bool RawConfigurationSystemID::setBufferSourceStandard(const void* pointer) {
  const bool own = pointer != nullptr && pointer == _InternalBuffer.data();
  if (own && _InternalBuffer.size() < PREDEFINED_SIZE) {
    resizeInternalBuffer(PREDEFINED_SIZE);
    // The resize may reallocate, so the pointer is read again.
    pointer = _InternalBuffer.data();
  }
  RawDAQData::setBufferSource(pointer);
  _shouldBufferBeInternal = isInternalBuffer();
  const uint32_t* name = static_cast<const uint32_t*>(pointer) + HEADER_SIZE;
  if (_versionName) return _versionName->setBufferSource(name);
  // Only the first attachment creates the view; later calls re-point it.
  _versionName.reset(new ::rawrecords::RawConfigurationName(name, _configurationName_version));
  // Only the own buffer is written: a zero name header there becomes the empty name.
  if (own && _versionName->getSize() < _versionName->getHeaderSize()) _versionName->init();
  return true;
}

uint32_t RawConfigurationSystemID::getVersionName(std::string& str) const { return versionName().getName(str); }

uint32_t RawConfigurationSystemID::setVersionName(const std::string& str) {
  // Called only for its check that the name view exists.
  versionName();
  if (isInternalBuffer()) {
    // The whole record is grown first, so the name writes land inside the own buffer. Example: 5
    // characters ask for 4 words.
    resizeInternalBuffer(static_cast<uint32_t>(str.size() / 4 + 3));
    checkBufferInternalness();
  }
  return _versionName->setName(str);
}

void* RawConfigurationSystemID::readDataStandard(const void* buffer) {
  if (buffer == nullptr) return nullptr;
  const uint32_t* source = static_cast<const uint32_t*>(buffer);
  readDataGeneral(source, PREDEFINED_SIZE, 0);
  checkBufferInternalness();
  // Once the first words are copied, the size comes from the name header just copied.
  const uint32_t size = sizeofdata();
  if (size <= PREDEFINED_SIZE) return const_cast<uint32_t*>(source + PREDEFINED_SIZE);
  readDataGeneral(source + PREDEFINED_SIZE, size - PREDEFINED_SIZE, PREDEFINED_SIZE);
  checkBufferInternalness();
  return const_cast<uint32_t*>(source + size);
}

void RawConfigurationSystemID::printStandard(std::ostream& out) const {
  out << boost::format("\n---RawConfigurationSystemID%sVersion =%u, Size is %u words\n") % std::string(45, '-') %
             getVersion() % sizeofdata();
  printBuffer(out, true, true, false, false, false, "\n", 4);
  out << boost::format("DAQSystemID=%u ") % getDAQSystemID();
  out << boost::format("DAQSubSystemID=%u ") % getDAQSubSystemID();
  // Records that were never attached to a buffer print no name.
  if (_versionName) {
    std::string name;
    _versionName->getName(name);
    out << boost::format("DAQSystemVersion=\"%s\"") % name;
  }
  out << "\n";
}

}  // namespace version0
}  // namespace rawrecords
