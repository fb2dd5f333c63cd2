/*
 * Maintains the key index. fRows and fFiled are parallel vectors indexed by a row's place, its
 * order of holding, and fPlaces maps each key text to the places filed under it. Hold appends a
 * row, makes it the watcher of its key columns and files it. After that, each key column change
 * reaches Refile through the row and moves its place from the old entry to the new one.
 * SetKeyColumns clears everything, so it comes before any row is held.
 */
#include "QuorDatabase/KeyIndex.h"

#include <algorithm>

#include "QuorDatabase/Row.h"

namespace quor {
namespace database {

void KeyIndex::SetKeyColumns(const std::vector<int>& keyColumns) {
  Clear();
  fKeyColumns = keyColumns;
}

// Grows at least twofold, so that many small reservations stay linear.
void KeyIndex::Reserve(std::size_t rows) {
  const std::size_t wanted = fRows.size() + rows;
  if (fKeyColumns.empty() || wanted <= fRows.capacity()) return;
  // With 100 rows held at capacity 100, Reserve(1) makes room for 200.
  const std::size_t room = std::max(wanted, 2 * fRows.size());
  fRows.reserve(room);
  fFiled.reserve(room);
  fPlaces.reserve(room);
}

void KeyIndex::Clear() {
  fRows.clear();
  fFiled.clear();
  fPlaces.clear();
}

void KeyIndex::AppendValue(std::string& key, const std::string& value) {
  // Length prefixes keep keys apart: {"ab","c"} gives "2:ab1:c", but {"a","bc"} gives "1:a2:bc".
  key += std::to_string(value.size());
  key += ':';
  key += value;
}

std::string KeyIndex::KeyText(const std::vector<std::string>& values) {
  std::string key;
  for (const std::string& v : values) AppendValue(key, v);
  return key;
}

bool KeyIndex::KeyOf(const Row& row, std::string& key) const {
  for (int c : fKeyColumns) {
    // Appends to key, so the caller passes it empty.
    if (c < 0 || c >= row.NCol() || row.Col(c).IsNull()) return false;
    AppendValue(key, row.Col(c).Text());
  }
  return true;
}

void KeyIndex::Hold(Row& row) {
  if (fKeyColumns.empty()) return;
  row.fIndex = this;
  row.fPlace = fRows.size();
  fRows.push_back(&row);
  fFiled.push_back(nullptr);
  Rewatch(row);
}

void KeyIndex::Rewatch(Row& row) {
  for (int c : fKeyColumns)
    if (c >= 0 && c < row.NCol()) row.Col(c).SetWatcher(&row);
  Refile(row);
}

void KeyIndex::Refile(Row& row) {
  std::string key;
  const bool filed = KeyOf(row, key);
  Map::value_type* now = fFiled[row.fPlace];
  // An unchanged key leaves the row's filing as it is.
  if (now && filed && now->first == key) return;
  Unfile(row.fPlace);
  if (filed) File(row.fPlace, key);
}

void KeyIndex::File(std::size_t place, const std::string& key) {
  const auto [found, added] = fPlaces.try_emplace(key);
  if (added) {
    found->second.first = place;
  } else {
    // Keeps the first held row first; rows come in place order, so this
    // is an append unless a row took the key of a later one.
    Places& p = found->second;
    const std::size_t later = std::max(p.first, place);
    p.first = std::min(p.first, place);
    // Example: place 3 filed under a key whose first is 5 makes first 3 and inserts 5 into more in
    // ascending order.
    p.more.insert(std::upper_bound(p.more.begin(), p.more.end(), later), later);
  }
  // Pointers to unordered_map elements survive rehashing, so this entry stays valid while other
  // keys are added, until Unfile erases it.
  fFiled[place] = &*found;
}

void KeyIndex::Unfile(std::size_t place) {
  Map::value_type* entry = fFiled[place];
  if (!entry) return;
  fFiled[place] = nullptr;
  Places& p = entry->second;
  if (p.first == place) {
    if (p.more.empty()) {
      // The key's last place leaves, so its entry goes.
      fPlaces.erase(fPlaces.find(entry->first));
      return;
    }
    // The smallest remaining place moves up, so Find keeps returning the earliest held row.
    p.first = p.more.front();
    p.more.erase(p.more.begin());
  } else {
    p.more.erase(std::lower_bound(p.more.begin(), p.more.end(), place));
  }
}

Row* KeyIndex::Find(const std::vector<std::string>& values) const {
  // A wrong number of values finds nothing rather than a partial match.
  if (fKeyColumns.empty() || values.size() != fKeyColumns.size()) return nullptr;
  const auto found = fPlaces.find(KeyText(values));
  return found == fPlaces.end() ? nullptr : fRows[found->second.first];
}

}  // namespace database
}  // namespace quor
