/*
 * Sets up a reader for one configuration table without loading any rows. The constructors differ
 * only in how many selection columns they store (zero to three, in primary, secondary, tertiary
 * order) and in whether the caller supplies the lineage. Each then calls _init, which opens the
 * table, records whether it is usable and, when no lineage was given, fills the lineage from the
 * subsystem ancestry. _setValidityRanges later matches selection values to those columns by
 * position and sets them as validity ranges on that same table.
 */
#include "DbAccess/DAQConfig/GeneralDataReader.h"

#include "DbAccess/DAQConfig/DBColumnParams.h"
#include "DbAccess/DAQConfig/NamedConfigUtils.h"
#include "QuorDatabase/Table.h"

namespace dbutils {
namespace daqconfig {

namespace {
// Passed as the configuration id by the list constructors; _init only looks it up when the given
// list is empty.
const uint64_t kNoId = 0;
}

// With no selection columns, _setValidityRanges restricts nothing and returns true whenever the
// connection is valid.
GeneralDataReader::GeneralDataReader(const std::string& tableDefinitionFilename, const uint64_t& subsystemConfigId,
                                     const std::string* namesTableDefinitionFilename) {
  _init(tableDefinitionFilename, subsystemConfigId, namesTableDefinitionFilename);
}

GeneralDataReader::GeneralDataReader(const std::string& tableDefinitionFilename, const uint64_t& subsystemConfigId,
                                     const std::string& primarySelectionColumnName,
                                     const std::string* namesTableDefinitionFilename)
    : _selectionColumns{primarySelectionColumnName} {
  _init(tableDefinitionFilename, subsystemConfigId, namesTableDefinitionFilename);
}

GeneralDataReader::GeneralDataReader(const std::string& tableDefinitionFilename, const uint64_t& subsystemConfigId,
                                     const std::string& primarySelectionColumnName,
                                     const std::string& secondarySelectionColumnName,
                                     const std::string* namesTableDefinitionFilename)
    : _selectionColumns{primarySelectionColumnName, secondarySelectionColumnName} {
  _init(tableDefinitionFilename, subsystemConfigId, namesTableDefinitionFilename);
}

GeneralDataReader::GeneralDataReader(const std::string& tableDefinitionFilename, const uint64_t& subsystemConfigId,
                                     const std::string& primarySelectionColumnName,
                                     const std::string& secondarySelectionColumnName,
                                     const std::string& tertiarySelectionColumnName,
                                     const std::string* namesTableDefinitionFilename)
    : _selectionColumns{primarySelectionColumnName, secondarySelectionColumnName, tertiarySelectionColumnName} {
  _init(tableDefinitionFilename, subsystemConfigId, namesTableDefinitionFilename);
}

// The list is copied into the lineage before _init runs, which is what lets _init skip the
// ancestry lookup.
GeneralDataReader::GeneralDataReader(const std::string& tableDefinitionFilename,
                                     const std::vector<int64_t>& subsystemConfigIdList,
                                     const std::string* namesTableDefinitionFilename)
    : _namedConfigLineage(subsystemConfigIdList) {
  _init(tableDefinitionFilename, kNoId, namesTableDefinitionFilename);
}

GeneralDataReader::GeneralDataReader(const std::string& tableDefinitionFilename,
                                     const std::vector<int64_t>& subsystemConfigIdList,
                                     const std::string& primarySelectionColumnName,
                                     const std::string* namesTableDefinitionFilename)
    : _selectionColumns{primarySelectionColumnName}, _namedConfigLineage(subsystemConfigIdList) {
  _init(tableDefinitionFilename, kNoId, namesTableDefinitionFilename);
}

GeneralDataReader::GeneralDataReader(const std::string& tableDefinitionFilename,
                                     const std::vector<int64_t>& subsystemConfigIdList,
                                     const std::string& primarySelectionColumnName,
                                     const std::string& secondarySelectionColumnName,
                                     const std::string* namesTableDefinitionFilename)
    : _selectionColumns{primarySelectionColumnName, secondarySelectionColumnName},
      _namedConfigLineage(subsystemConfigIdList) {
  _init(tableDefinitionFilename, kNoId, namesTableDefinitionFilename);
}

GeneralDataReader::GeneralDataReader(const std::string& tableDefinitionFilename,
                                     const std::vector<int64_t>& subsystemConfigIdList,
                                     const std::string& primarySelectionColumnName,
                                     const std::string& secondarySelectionColumnName,
                                     const std::string& tertiarySelectionColumnName,
                                     const std::string* namesTableDefinitionFilename)
    : _selectionColumns{primarySelectionColumnName, secondarySelectionColumnName, tertiarySelectionColumnName},
      _namedConfigLineage(subsystemConfigIdList) {
  _init(tableDefinitionFilename, kNoId, namesTableDefinitionFilename);
}

void GeneralDataReader::_init(const std::string& tableDefinitionFilename, const uint64_t& subsystemConfigId,
                              const std::string* namesTableDefinitionFilename) {
  // Cleared first, so a failed connection or a missing table leaves the reader marked unusable.
  _hasValidConnection = false;
  // The table object is created even when no connection can be made, so _dbTablePtr is non-null
  // once _init returns.
  _dbTablePtr.reset(new quor::database::Table(tableDefinitionFilename));
  // The existence check runs only when a connection was obtained.
  if (_dbTablePtr->GetConnection() && _dbTablePtr->ExistsInDB()) _hasValidConnection = true;
  // A caller-supplied lineage is kept exactly as given, with no check against the database.
  if (!_namedConfigLineage.empty()) return;
  // The unsigned id is cast to the signed type IDSpec stores; the level is always subsystem and
  // the system always DAQ.
  const IDSpec idSpec(static_cast<int64_t>(subsystemConfigId), IDSpec::SUBSYSTEM, IDSpec::DAQ);
  const std::string& namesFile =
      namesTableDefinitionFilename ? *namesTableDefinitionFilename : NamedConfigUtils::DEFAULT_GLOBAL_NAMES_TABLE_FILE;
  // The lineage is empty here, and the walk appends the given id and then each parent; if the walk
  // stops early, the ids reached so far stay in the lineage.
  NamedConfigUtils::getConfigIdAncestry(idSpec, _namedConfigLineage, namesFile);  // result ignored
}

// Example: with columns {run, crate} and values {"7"}, run is restricted to 7, and crate is
// restricted to its default only when fillInDefaults is true. Values beyond the number of columns
// are ignored.
bool GeneralDataReader::_setValidityRanges(const std::vector<std::string>& selectionValues, bool fillInDefaults) {
  // Without a usable table, nothing is restricted.
  if (!_hasValidConnection) return false;
  for (size_t i = 0; i < _selectionColumns.size(); ++i) {
    const std::string& column = _selectionColumns[i];
    if (i < selectionValues.size()) {
      if (!_dbTablePtr->SetValidityRange<std::string>(column, selectionValues[i])) return false;
    } else if (fillInDefaults) {
      std::string element;
      // The default comes from the shared DBColumnParams instance, keyed by the column name.
      if (!DBColumnParams::getInstance().columnKeyToGetDefaultValue(column, element)) return false;
      if (!_dbTablePtr->SetValidityRange<std::string>(column, element)) return false;
    }
  }
  return true;
}

}  // namespace daqconfig
}  // namespace dbutils
