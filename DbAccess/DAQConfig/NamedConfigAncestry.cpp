// Walks along parentid: ancestries as ids and as rows, and one step down to a valid child.
#include "DbAccess/DAQConfig/NamedConfigUtils.h"

#include <algorithm>

namespace dbutils {
namespace daqconfig {

// Appends the parent of the last id and returns true. At the root it returns true without
// appending, and callers detect that by the unchanged size.
bool NamedConfigUtils::_findNextAncestor(const TablePtr& table, std::vector<int64_t>& idList) {
  if (idList.empty()) return false;
  // The row must exist exactly once; no row, or several rows for one id, fails the step.
  if (!_loadById(table, ID_COLUMN_NAME, idList.back()) || table->NRow() != 1) return false;
  const quor::database::Row& row = *table->GetRow(0);
  const quor::database::Column* parent = row.Col(PARENTID_COLUMN_NAME);
  if (!parent) return false;
  if (parent->IsNull()) return true;  // the root
  int64_t parentId = 0;
  if (!_readId(row, PARENTID_COLUMN_NAME, parentId)) return false;
  idList.push_back(parentId);
  return true;
}

// Appends startId and each ancestor after any ids already in idList, so calls can chain. Returns
// true at the root, and false on a failed step or a loop.
bool NamedConfigUtils::_walk(const TablePtr& table, int64_t startId, std::vector<int64_t>& idList) {
  // Ids before this index came from earlier calls and take no part in the loop check.
  const size_t first = idList.size();
  idList.push_back(startId);
  for (;;) {
    const size_t before = idList.size();
    if (!_findNextAncestor(table, idList)) return false;
    if (idList.size() == before) return true;
    // A loop: the parent is already among the ids this walk appended.
    if (std::find(idList.begin() + first, idList.end() - 1, idList.back()) != idList.end() - 1) {
      // Example: 7, then 5, then 7 again. The repeated 7 is found among this walk's ids and
      // removed, and the walk fails with 7 and 5 left in the list.
      idList.pop_back();
      return false;
    }
  }
}

bool NamedConfigUtils::getConfigIdAncestry(const IDSpec& idSpec, std::vector<int64_t>& idList,
                                           const std::string& tableFile) {
  TablePtr table = _prepareTable(_tableFileForId(idSpec, tableFile));
  return _walk(table, idSpec.getConfigId(), idList);
}

bool NamedConfigUtils::getGlobalConfigIdAncestry(const GlobalNameSpec& nameSpec, std::vector<int64_t>& idList,
                                                 const std::string& globalNamesTableFile) {
  TablePtr table =
      _prepareTable(_tableFileForSystem(nameSpec.isSlowControlsConfiguration(), false, globalNamesTableFile));
  int64_t id = 0;
  // The start id is found by matching the spec's name fields in the same table that is then
  // walked.
  if (!_getId(table, _criteria(nameSpec), id)) return false;
  return _walk(table, id, idList);
}

bool NamedConfigUtils::getSubsystemConfigIdAncestry(const SubsystemNameSpec& nameSpec, std::vector<int64_t>& idList,
                                                    const std::string& subsystemNamesTableFile) {
  TablePtr table =
      _prepareTable(_tableFileForSystem(nameSpec.isSlowControlsConfiguration(), true, subsystemNamesTableFile));
  int64_t id = 0;
  if (!_getId(table, _criteria(nameSpec), id)) return false;
  return _walk(table, id, idList);
}

std::vector<NamedConfigUtils::NamedConfigDetailsPtr> NamedConfigUtils::getConfigDetailAncestry(
    const IDSpec& idSpec, const std::string& tableFile) {
  TablePtr table = _prepareTable(_tableFileForId(idSpec, tableFile));
  std::vector<int64_t> ids;
  // The ids are walked into a local list, so any failure returns an empty result rather than a
  // partial one.
  if (!_walk(table, idSpec.getConfigId(), ids)) return {};
  std::vector<NamedConfigDetailsPtr> details;
  for (int64_t id : ids) {
    // Each id is loaded again for its full row, in walk order from the start up to the root; a
    // missing, duplicated or unreadable row empties the whole result.
    if (!_loadById(table, ID_COLUMN_NAME, id) || table->NRow() != 1) return {};
    NamedConfigDetailsPtr row = _rowDetails(*table->GetRow(0));
    if (!row) return {};
    details.push_back(row);
  }
  return details;
}

std::vector<NamedConfigUtils::NamedConfigDetailsPtr> NamedConfigUtils::getGlobalConfigDetailAncestry(
    const GlobalNameSpec& nameSpec, const std::string& globalNamesTableFile) {
  int64_t id = 0;
  {
    // This table lives only inside the block, which ends before getConfigDetailAncestry prepares
    // its own table from the same file.
    TablePtr table =
        _prepareTable(_tableFileForSystem(nameSpec.isSlowControlsConfiguration(), false, globalNamesTableFile));
    if (!_getId(table, _criteria(nameSpec), id)) return {};
  }
  // Marked global, with the names spec's system, to match the table the id was found in.
  const IDSpec idSpec(id, IDSpec::GLOBAL, nameSpec.isSlowControlsConfiguration() ? IDSpec::SLOWCONTROLS : IDSpec::DAQ);
  return getConfigDetailAncestry(idSpec, globalNamesTableFile);
}

bool NamedConfigUtils::_findNextChild(const TablePtr& table, std::vector<int64_t>& idList) {
  if (idList.empty()) return false;
  // The table is reused, so earlier ranges and rows are cleared before the child query.
  table->Clear();
  // No order: among several valid children the first the database returns.
  if (!table->SetValidityRange(PARENTID_COLUMN_NAME, std::to_string(idList.back())) ||
      !table->SetValidityRange(ISOBSOLETE_COLUMN_NAME, false) ||
      !table->SetValidityRange(ISCHANGING_COLUMN_NAME, false) ||
      !table->SetValidityRange(ISCOMPLETE_COLUMN_NAME, true) || !table->LoadFromDB())
    return false;
  // No valid child means success without appending, the same signal as reaching the root.
  if (table->NRow() == 0) return true;
  int64_t childId = 0;
  if (!_readId(*table->GetRow(0), ID_COLUMN_NAME, childId)) return false;
  idList.push_back(childId);
  return true;
}

}  // namespace daqconfig
}  // namespace dbutils
