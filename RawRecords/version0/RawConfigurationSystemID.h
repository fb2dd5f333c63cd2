#ifndef RAWRECORDS_VERSION0_RAWCONFIGURATIONSYSTEMID_H
#define RAWRECORDS_VERSION0_RAWCONFIGURATIONSYSTEMID_H

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "RawRecords/RawConfigurationName.h"
#include "RawRecords/RawDAQData.h"

namespace rawrecords {

namespace rawconfsysid {
const version_t RAWCONFIGURATIONSYSTEMID_LATEST_VERSION = 0;
}  // namespace rawconfsysid

namespace version0 {

namespace rawconfsysid {
const uint32_t HEADER_SIZE = 1;
const uint32_t PREDEFINED_SIZE = 2;
enum SysIDMASKS : uint32_t {
  MASK_Version = 0x000000FF,
  MASK_DAQSystemID = 0x000FFF00,
  MASK_DAQSubSystemID = 0xFFF00000
};
enum SysIDWORDS : uint32_t { WORD_Version = 0, WORD_DAQSystemID = 0, WORD_DAQSubSystemID = 0 };
RAWRECORDS_FIELD(Version)
RAWRECORDS_FIELD(DAQSystemID)
RAWRECORDS_FIELD(DAQSubSystemID)
}  // namespace rawconfsysid

/// Version 0 of a configuration system record: one identifier word (version,
/// DAQ system, DAQ subsystem) followed by a name record with the system's
/// version name. Owns the view of that name record.
class RawConfigurationSystemID : public RawDAQData {
 public:
  ~RawConfigurationSystemID();

  uint32_t getVersion() const { return get(rawconfsysid::FIELD_Version); }
  uint32_t getDAQSystemID() const { return get(rawconfsysid::FIELD_DAQSystemID); }
  bool setDAQSystemID(uint32_t value) { return set(rawconfsysid::FIELD_DAQSystemID, value); }
  uint32_t getDAQSubSystemID() const { return get(rawconfsysid::FIELD_DAQSubSystemID); }
  bool setDAQSubSystemID(uint32_t value) { return set(rawconfsysid::FIELD_DAQSubSystemID, value); }

  uint32_t getVersionName(std::string& str) const;
  /// Grows an own buffer to hold the name, then writes it through the name view.
  uint32_t setVersionName(const std::string& str);

  // Bound by the public class.
  void init();
  /// 1 + the name record's Size once a buffer is attached, else 2.
  uint32_t sizeofdataStandard() const;
  bool setBufferSourceStandard(const void* pointer);
  void* readDataStandard(const void* buffer);
  void printStandard(std::ostream& out) const;

 protected:
  explicit RawConfigurationSystemID(version_t version);
  /// Slots and words as the source; the name view is made again on re-pointing.
  RawConfigurationSystemID(const RawConfigurationSystemID& other);
  /// Base members and slots of `other`; the name view is dropped.
  RawConfigurationSystemID& operator=(const RawConfigurationSystemID& other);

  bool setVersion(uint32_t value) { return set(rawconfsysid::FIELD_Version, value); }
  uint32_t getHeaderSize() const { return rawconfsysid::HEADER_SIZE; }
  uint32_t getPredefinedSize() const { return rawconfsysid::PREDEFINED_SIZE; }
  bool setConfigurationNameVersion();

  std::unique_ptr<::rawrecords::RawConfigurationName> _versionName;  ///< view of word 1, owned
  version_t _configurationName_version;

 private:
  uint32_t get(const RawField& field) const;
  bool set(const RawField& field, uint32_t value);
  const ::rawrecords::RawConfigurationName& versionName() const;
};

}  // namespace version0
}  // namespace rawrecords

#endif
