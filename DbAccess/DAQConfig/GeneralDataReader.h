#ifndef DBACCESS_DAQCONFIG_GENERALDATAREADER_H
#define DBACCESS_DAQCONFIG_GENERALDATAREADER_H

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

namespace quor {
namespace database {
class Table;
}
}  // namespace quor

namespace dbutils {
namespace daqconfig {

class GeneralDataReaderTestAccess;

// Groundwork of a generic reader of one configuration table: the table, its
// usability, the lineage to read (nearest first) and up to three selection
// columns. It loads nothing. A null names-file pointer means the default
// global names file, with which the subsystem names table is chosen.
class GeneralDataReader {
 public:
  // Lineage from the ancestry lookup of the subsystem configuration.
  GeneralDataReader(const std::string& tableDefinitionFilename, const uint64_t& subsystemConfigId,
                    const std::string* namesTableDefinitionFilename);
  GeneralDataReader(const std::string& tableDefinitionFilename, const uint64_t& subsystemConfigId,
                    const std::string& primarySelectionColumnName, const std::string* namesTableDefinitionFilename);
  GeneralDataReader(const std::string& tableDefinitionFilename, const uint64_t& subsystemConfigId,
                    const std::string& primarySelectionColumnName, const std::string& secondarySelectionColumnName,
                    const std::string* namesTableDefinitionFilename);
  GeneralDataReader(const std::string& tableDefinitionFilename, const uint64_t& subsystemConfigId,
                    const std::string& primarySelectionColumnName, const std::string& secondarySelectionColumnName,
                    const std::string& tertiarySelectionColumnName, const std::string* namesTableDefinitionFilename);
  // Lineage as passed; the ancestry of configuration 0 when the list is empty.
  GeneralDataReader(const std::string& tableDefinitionFilename, const std::vector<int64_t>& subsystemConfigIdList,
                    const std::string* namesTableDefinitionFilename);
  GeneralDataReader(const std::string& tableDefinitionFilename, const std::vector<int64_t>& subsystemConfigIdList,
                    const std::string& primarySelectionColumnName, const std::string* namesTableDefinitionFilename);
  GeneralDataReader(const std::string& tableDefinitionFilename, const std::vector<int64_t>& subsystemConfigIdList,
                    const std::string& primarySelectionColumnName, const std::string& secondarySelectionColumnName,
                    const std::string* namesTableDefinitionFilename);
  GeneralDataReader(const std::string& tableDefinitionFilename, const std::vector<int64_t>& subsystemConfigIdList,
                    const std::string& primarySelectionColumnName, const std::string& secondarySelectionColumnName,
                    const std::string& tertiarySelectionColumnName, const std::string* namesTableDefinitionFilename);

 private:
  friend class GeneralDataReaderTestAccess;

  void _init(const std::string& tableDefinitionFilename, const uint64_t& subsystemConfigId,
             const std::string* namesTableDefinitionFilename);
  // Restricts selection column i to value i, or with fillInDefaults to its
  // default key element when there is no value i. Ranges set before a
  // refusal stay set.
  bool _setValidityRanges(const std::vector<std::string>& selectionValues, bool fillInDefaults);

  boost::shared_ptr<quor::database::Table> _dbTablePtr;
  bool _hasValidConnection = false;
  std::vector<std::string> _selectionColumns;
  std::vector<int64_t> _namedConfigLineage;
  std::mutex _dataMutex;  // taken by no operation of this class
  std::string _globalDefault;
};

}  // namespace daqconfig
}  // namespace dbutils

#endif
