#ifndef DBACCESS_DAQCONFIG_TOOLS_FLATTENWRITERS_H
#define DBACCESS_DAQCONFIG_TOOLS_FLATTENWRITERS_H

// The table writers of cfgflatten and its table list: which configuration
// tables a (subsystem, configuration type) pair has, and with which writer
// each is filled for a new, self-contained subsystem configuration.
// Internal to the tools; not installed.

#include <cstdint>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "DbAccess/DAQConfig/ConfigDataTree.h"
#include "QuorDatabase/Table.h"

namespace dbutils {
namespace daqconfig {
namespace flatten {

typedef boost::shared_ptr<quor::database::Table> TablePtr;
// An ancestry: the configuration itself first, then its parent, to the root.
typedef std::vector<int64_t> IdList;
typedef std::vector<std::string> TextList;

// A writer fills one table of the new subsystem configuration newSubsysCfgId
// (-1 under doNoUpdates, which writes nothing but reads and reports all);
// true when the table was filled.
typedef bool (*Writer)(bool doNoUpdates, const std::string& tableDefinitionFileName,
                       const IdList& subsystemConfigIdList, int64_t newSubsysCfgId);

// The inheritance writer: one row per key combination with a value, resolved
// to its nearest definition by the configuration data tree; one bulk insert.
bool _updateTable(bool doNoUpdates, const std::string& tableDefinitionFileName, const IdList& subsystemConfigIdList,
                  int64_t newSubsysCfgId);
// The TDU delay writer: the same keyed by TDU name and delay type.
bool _updateTDUDelayTable(bool doNoUpdates, const std::string& tableDefinitionFileName,
                          const IdList& subsystemConfigIdList, int64_t newSubsysCfgId);
// The multi-row writer: the rows of the nearest configuration that has any,
// in one transaction.
bool _updateMultiRowNoInheritanceTable(bool doNoUpdates, const std::string& tableDefinitionFileName,
                                       const IdList& subsystemConfigIdList, int64_t newSubsysCfgId);

// ---- row builders: false only when the table cannot make a new row
bool _populateTableByDCMFEBAndThirdSelector(bool doNoUpdates, const TablePtr& table, int64_t newSubsysCfgId,
                                            const ConfigDataTree& tree, const TextList& dataColumnNames,
                                            const TextList& dcmNames, const std::string& thirdSelectorColumnName);
bool _populateTableByDCMFEBAndPixel(bool doNoUpdates, const TablePtr& table, int64_t newSubsysCfgId,
                                    const ConfigDataTree& tree, const TextList& dataColumnNames,
                                    const TextList& dcmNames);
bool _populateTableByDCMAndFEB(bool doNoUpdates, const TablePtr& table, int64_t newSubsysCfgId,
                               const ConfigDataTree& tree, const TextList& dataColumnNames, const TextList& dcmNames);
bool _populateTableByDCM(bool doNoUpdates, const TablePtr& table, int64_t newSubsysCfgId, const ConfigDataTree& tree,
                         const TextList& dataColumnNames, const TextList& dcmNames);
bool _populateTableByHost(bool doNoUpdates, const TablePtr& table, int64_t newSubsysCfgId, const ConfigDataTree& tree,
                          const TextList& dataColumnNames, const TextList& hostNames);
bool _populateTable(bool doNoUpdates, const TablePtr& table, int64_t newSubsysCfgId, const ConfigDataTree& tree,
                    const TextList& dataColumnNames);
bool _populateTableByTDUAndDelayType(bool doNoUpdates, const TablePtr& table, int64_t newSubsysCfgId,
                                     const ConfigDataTree& tree, const TextList& dataColumnNames,
                                     const TextList& tduNames);

// ---- key listings: the distinct values stored for the configurations from
// the smallest to the largest id of the ancestry, in load order
bool _getDistinctDCMNames(const TablePtr& table, const IdList& subsystemConfigIdList, TextList& names);
bool _getDistinctTDUNames(const TablePtr& table, const IdList& subsystemConfigIdList, TextList& names);
bool _getDistinctHostNames(const TablePtr& table, const IdList& subsystemConfigIdList, TextList& names);

// ---- the table list
struct TableEntry {
  std::string path;  // table definition path
  Writer writer;
};
struct TableSet {
  std::string subsystemName, configType;
  std::vector<TableEntry> tables;  // filled in this order
};
// Every pair the tool knows, tested in this order.
const std::vector<TableSet>& tableList();
// The entry of the pair; null when the tool does not know it.
const TableSet* findTableSet(const std::string& subsystemName, const std::string& configType);

extern const char* const DCS_SUBSYSTEM_NAME;  // "APDHardware"
extern const char* const DCS_CONFIG_TYPE;     // "slowcontrols"

}  // namespace flatten
}  // namespace daqconfig
}  // namespace dbutils

#endif
