/*
 * Reads the global trigger's run configuration. _construct resolves the ancestry, throwing on
 * NoAncestry always and on NoConfiguration only for the global forms. _fetchAllData then reads
 * eight list tables and seven single-row tables for the configuration's own id. Each table goes
 * through _fetchTriggerData, which turns OwnRowsTable failure statuses into db_exception and each
 * row into a shared parameter set. _fetchParameterSet reuses it and insists on exactly one row.
 * Because every read failure throws, a constructor that returns after finding a configuration
 * always leaves the object valid.
 */
#include "DbAccess/DAQConfig/GTRunConfig.h"

#include <iostream>

#include <boost/make_shared.hpp>

#include "DbAccess/DAQConfig/internal/OwnRowsTable.h"
#include "DbAccess/DAQConfig/internal/ReaderLookup.h"
#include "DbAccess/DAQConfig/internal/TreeSteps.h"

namespace dbutils {
namespace daqconfig {

GTRunConfig::db_exception::db_exception(std::string Where, std::string What)
    : std::runtime_error("ERROR in <" + Where + ">: " + What + "!") {}

template <typename Form>
void GTRunConfig::_construct(const Form& form, bool throwOnLookupFailure) {
  std::vector<int64_t> ancestry;
  const LookupOutcome outcome =
      ReaderLookup::find(form, SubsystemNameSpec::GT_SUBSYSTEM_NAME, SubsystemNameSpec::RUN_CONFIG_TYPE, ancestry);
  // A missing ancestry throws whatever the form.
  if (outcome == LookupOutcome::NoAncestry) throw db_exception("getConfigIdAncestry", " Failed");
  if (outcome == LookupOutcome::NoConfiguration) {
    // Only the global name spec and global id forms throw here; the other two return, leaving the
    // object invalid with id -1.
    if (throwOnLookupFailure) throw db_exception(SubsystemNameSpec::GT_SUBSYSTEM_NAME, "Could not get ConfigId");
    return;
  }
  _primarySubsystemConfigId = ancestry.front();
  _hasValidData = _fetchAllData(ancestry);
}

GTRunConfig::GTRunConfig(const std::vector<int64_t>& subsystemConfigIdList) {
  _construct(subsystemConfigIdList, false);
}
GTRunConfig::GTRunConfig(const SubsystemNameSpec& nameSpec) { _construct(nameSpec, false); }
GTRunConfig::GTRunConfig(const GlobalNameSpec& nameSpec) { _construct(nameSpec, true); }
GTRunConfig::GTRunConfig(const int64_t& globalConfigId) { _construct(globalConfigId, true); }

bool GTRunConfig::_fetchAllData(const std::vector<int64_t>& subsystemConfigIdList) {
  const int64_t id = subsystemConfigIdList.front();
  // Both numbers are the one id of the configuration read.
  std::cout << "SystemConfigId=" << _primarySubsystemConfigId << ", SubSystemConfigId=" << id << std::endl;
  // Pairs each list table with the member it appends to; tables are read in this order, so an
  // exception leaves the later members empty.
  const struct {
    const char* file;
    TriggerList* list;
  } lists[] = {
      {"CalibrationTriggers.xml", &_calibrationTriggerList},
      {"ExternalTriggers.xml", &_externalTriggerList},
      {"ManualTriggers.xml", &_manualTriggerList},
      {"SpillTriggers.xml", &_spillTriggerList},
      {"DataDrivenTriggers.xml", &_dataDrivenTriggerList},
      {"SNEWSTriggers.xml", &_SNEWSTriggerList},
      {"SuperNovaFilter.xml", &_ZebFilterList},
      {"DAQStatusTriggers.xml", &_daqStatusTriggerList},
  };
  const struct {
    const char* file;
    boost::shared_ptr<dbutils::SimpleParameterSet>* set;
  } singles[] = {
      {"SuperNovaTrigger.xml", &_ZebTriggerParams},
      {"TriggerOffsets.xml", &_triggerOffset},
      {"GlobalThrottle.xml", &_globalThrottle},
      {"DDTThrottle.xml", &_DDTThrottle},
      {"GTQueue.xml", &_gtQueue},
      {"SNEWSPipe.xml", &_SNEWSPipe},
      {"GTGeneral.xml", &_gtGeneral},
  };
  // Return values are ignored because every failure throws instead.
  for (const auto& entry : lists) _fetchTriggerData(TreeSteps::TABLE_DIRECTORY + entry.file, id, *entry.list);
  for (const auto& entry : singles) _fetchParameterSet(TreeSteps::TABLE_DIRECTORY + entry.file, id, *entry.set);
  return true;
}

bool GTRunConfig::_fetchTriggerData(const std::string& tableDefinitionFileName, int64_t subsystemConfigId,
                                    TriggerList& triggerList) {
  OwnRowsTable table(tableDefinitionFileName, subsystemConfigId);
  // Each failure status throws with the table file as Where; only LOADED goes on to the rows.
  switch (table.status()) {
    case OwnRowsTable::NO_CONNECTION:
      throw db_exception(tableDefinitionFileName,
                         "Could not connect to DB(detName=" + table.detector() + ", user=" + table.user() + ")");
    case OwnRowsTable::NO_TABLE:
      throw db_exception(tableDefinitionFileName, "Table " + table.table().Name() + " doesn't exist in DB");
    case OwnRowsTable::LOAD_FAILED:
      throw db_exception(tableDefinitionFileName, "Could not load table " + table.table().Name() + " from DB");
    case OwnRowsTable::LOADED:
      break;
  }
  const int rows = table.table().NRow();
  std::cout << "Table " << table.table().Name() << "( sscfg=" << subsystemConfigId << ") has " << rows << " rows"
            << std::endl;
  for (int i = 0; i < rows; ++i) {
    const auto set = boost::make_shared<dbutils::SimpleParameterSet>();
    std::string badColumn;
    // badColumn names the column that failed, for use in the message.
    if (!table.rowAsParameterSet(i, *set, badColumn))
      throw db_exception(tableDefinitionFileName, "Could not read column \"" + badColumn + "\"");
    triggerList.push_back(set);
  }
  return true;
}

bool GTRunConfig::_fetchParameterSet(const std::string& tableDefinitionFileName, int64_t subsystemConfigId,
                                     boost::shared_ptr<dbutils::SimpleParameterSet>& parSet) {
  // Reading into a local list means the member is replaced only after exactly one row is
  // confirmed.
  TriggerList sets;
  _fetchTriggerData(tableDefinitionFileName, subsystemConfigId, sets);
  if (sets.empty()) throw db_exception(tableDefinitionFileName, "ParameterSet is empty");
  // For example, three rows throw "ParameterSet size = 3>1".
  if (sets.size() > 1)
    throw db_exception(tableDefinitionFileName, "ParameterSet size = " + std::to_string(sets.size()) + ">1");
  parSet = sets.front();
  return true;
}

}  // namespace daqconfig
}  // namespace dbutils
