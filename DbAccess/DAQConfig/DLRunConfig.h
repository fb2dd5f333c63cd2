/*
 * Holds the data logger's stream list and output path, filled during construction; the public
 * getters return copies.
 */
#ifndef DBACCESS_DAQCONFIG_DLRUNCONFIG_H
#define DBACCESS_DAQCONFIG_DLRUNCONFIG_H

#include <cstdint>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "DbAccess/DAQConfig/GlobalNameSpec.h"
#include "DbAccess/DAQConfig/SubsystemNameSpec.h"
#include "DbAccess/SimpleParameterSet.h"

namespace dbutils {
namespace daqconfig {

// The data logger's streams and output path ("DataLogger", "run"): only the
// rows of the configuration itself. Every database problem ends invalid.
class DLRunConfig {
 public:
  // Holds one shared parameter set per stream row, so copies of the list share the sets.
  typedef std::vector<boost::shared_ptr<dbutils::SimpleParameterSet>> StreamList;

  // Whatever the form, only the first id of the resolved ancestry is read.
  explicit DLRunConfig(const std::vector<int64_t>& subsystemConfigIdList);
  explicit DLRunConfig(const SubsystemNameSpec& nameSpec);
  explicit DLRunConfig(const GlobalNameSpec& nameSpec);
  explicit DLRunConfig(const int64_t& globalConfigId);
  virtual ~DLRunConfig() = default;

  // False when the lookup fails or when any stream row or the system row can't be read.
  virtual bool hasValidData() const { return _hasValidData; }
  int64_t getPrimarySubsystemConfigId() const { return _primarySubsystemConfigId; }
  StreamList getStreamList() const { return _streamList; }
  std::string getOutputPath() const { return _outputPath; }

 protected:
  bool _hasValidData = false;
  int64_t _primarySubsystemConfigId = -1;
  // Keeps the streams read before a row that failed.
  StreamList _streamList;
  // Empty until the system table's outputPath column is read.
  std::string _outputPath;

 private:
  template <typename Form>
  void _construct(const Form& form);
  bool _fetchAllData(const std::vector<int64_t>& subsystemConfigIdList);
  bool _fetchStreamData(const std::string& tableDefinitionFileName, int64_t subsystemConfigId);
  bool _fetchSystemData(const std::string& tableDefinitionFileName, int64_t subsystemConfigId);
};

}  // namespace daqconfig
}  // namespace dbutils

#endif
