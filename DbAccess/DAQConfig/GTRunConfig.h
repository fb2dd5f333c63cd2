/*
 * Holds the global trigger's run settings as eight trigger lists and seven single parameter sets,
 * all filled during construction. Getters hand out copies whose shared pointers refer to the same
 * sets.
 */
#ifndef DBACCESS_DAQCONFIG_GTRUNCONFIG_H
#define DBACCESS_DAQCONFIG_GTRUNCONFIG_H

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "DbAccess/DAQConfig/GlobalNameSpec.h"
#include "DbAccess/DAQConfig/SubsystemNameSpec.h"
#include "DbAccess/SimpleParameterSet.h"

namespace dbutils {
namespace daqconfig {

// The trigger lists and parameter sets of the global trigger's run
// configuration ("GlobalTrigger", "run"): fifteen tables, only the rows of
// the configuration itself, one parameter set per row (lower-case column
// names, bookkeeping and subsyscfgid left out). Database problems throw
// db_exception; forms 1 and 2 end silently invalid when no configuration is
// found. Prints a progress line per table on standard output.
class GTRunConfig {
 public:
  // Holds one shared parameter set per table row, in row index order.
  typedef std::vector<boost::shared_ptr<dbutils::SimpleParameterSet>> TriggerList;

  // "ERROR in <" + where + ">: " + what + "!"
  class db_exception : public std::runtime_error {
   public:
    // Where names the table definition file or the lookup step that failed; What describes the
    // problem.
    db_exception(std::string Where, std::string What);
  };

  explicit GTRunConfig(const std::vector<int64_t>& subsystemConfigIdList);
  explicit GTRunConfig(const SubsystemNameSpec& nameSpec);
  // With this form and with a global configuration id, a missing subsystem configuration throws
  // rather than leaving the object invalid.
  explicit GTRunConfig(const GlobalNameSpec& nameSpec);
  explicit GTRunConfig(const int64_t& globalConfigId);
  virtual ~GTRunConfig() = default;

  // After construction this is false only when the id list or subsystem name spec form found no
  // configuration; every other failure throws.
  virtual bool hasValidData() const { return _hasValidData; }
  int64_t getPrimarySubsystemConfigId() const { return _primarySubsystemConfigId; }

  // Empty both when the object is invalid and when the configuration's table has no rows.
  TriggerList getCalibrationTriggers() const { return _calibrationTriggerList; }
  TriggerList getExternalTriggers() const { return _externalTriggerList; }
  TriggerList getManualTriggers() const { return _manualTriggerList; }
  TriggerList getSpillTriggers() const { return _spillTriggerList; }
  TriggerList getDataDrivenTriggers() const { return _dataDrivenTriggerList; }
  TriggerList getDaqStatusTriggers() const { return _daqStatusTriggerList; }
  TriggerList getSNEWSTriggers() const { return _SNEWSTriggerList; }
  // Null when no configuration was found; otherwise it holds the only row of its table.
  boost::shared_ptr<dbutils::SimpleParameterSet> getGlobalThrottle() const { return _globalThrottle; }
  boost::shared_ptr<dbutils::SimpleParameterSet> getDDTThrottle() const { return _DDTThrottle; }
  boost::shared_ptr<dbutils::SimpleParameterSet> getTriggerOffset() const { return _triggerOffset; }
  boost::shared_ptr<dbutils::SimpleParameterSet> getQueue() const { return _gtQueue; }
  boost::shared_ptr<dbutils::SimpleParameterSet> getSNEWSPIpe() const { return _SNEWSPipe; }
  boost::shared_ptr<dbutils::SimpleParameterSet> getGeneral() const { return _gtGeneral; }

 protected:
  bool _hasValidData = false;
  int64_t _primarySubsystemConfigId = -1;
  TriggerList _calibrationTriggerList;
  TriggerList _externalTriggerList;
  TriggerList _manualTriggerList;
  TriggerList _spillTriggerList;
  TriggerList _dataDrivenTriggerList;
  TriggerList _daqStatusTriggerList;
  TriggerList _SNEWSTriggerList;
  // Filled from the SuperNovaFilter table but without a public getter; derived classes reach it
  // directly.
  TriggerList _ZebFilterList;
  // Filled from the SuperNovaTrigger table, also without a public getter.
  boost::shared_ptr<dbutils::SimpleParameterSet> _ZebTriggerParams;
  boost::shared_ptr<dbutils::SimpleParameterSet> _globalThrottle;
  boost::shared_ptr<dbutils::SimpleParameterSet> _DDTThrottle;
  boost::shared_ptr<dbutils::SimpleParameterSet> _triggerOffset;
  boost::shared_ptr<dbutils::SimpleParameterSet> _gtQueue;
  boost::shared_ptr<dbutils::SimpleParameterSet> _SNEWSPipe;
  boost::shared_ptr<dbutils::SimpleParameterSet> _gtGeneral;

 private:
  template <typename Form>
  void _construct(const Form& form, bool throwOnLookupFailure);
  // Returns true or throws, never false.
  bool _fetchAllData(const std::vector<int64_t>& subsystemConfigIdList);
  // Appends to triggerList rather than replacing its contents.
  bool _fetchTriggerData(const std::string& tableDefinitionFileName, int64_t subsystemConfigId,
                         TriggerList& triggerList);
  // Assigns parSet only when the table holds exactly one row; otherwise it throws.
  bool _fetchParameterSet(const std::string& tableDefinitionFileName, int64_t subsystemConfigId,
                          boost::shared_ptr<dbutils::SimpleParameterSet>& parSet);
};

}  // namespace daqconfig
}  // namespace dbutils

#endif
