#ifndef QUORDATABASE_KEYINDEX_H
#define QUORDATABASE_KEYINDEX_H

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace quor {
namespace database {

class Row;

// The rows a table holds, filed by the values of their primary-key columns,
// so that a lookup by key takes constant expected time. Each held row is
// filed when the table takes it and again whenever one of its key columns
// changes (the row's key columns tell it); a row with a NULL key column is
// not filed. Of several rows with one key, the first held is found.
class KeyIndex {
 public:
  KeyIndex() = default;
  KeyIndex(const KeyIndex&) = delete;
  KeyIndex& operator=(const KeyIndex&) = delete;

  // The key columns, by their place in a row; none: nothing is filed.
  void SetKeyColumns(const std::vector<int>& keyColumns);
  // Files a row the table now holds after all others; the row must stay
  // where it is until Clear.
  void Hold(Row& row);
  // Room for that many more rows, about to be held.
  void Reserve(std::size_t rows);
  // Forgets every held row.
  void Clear();
  // The first held row whose key columns hold these texts, or null.
  Row* Find(const std::vector<std::string>& values) const;

  // One text for the values of a key: each value preceded by its length,
  // so that no two keys share a text.
  static std::string KeyText(const std::vector<std::string>& values);

  // Row use: the row's key columns changed.
  void Refile(Row& row);
  // Row use: the row's columns were replaced; watches and files them again.
  void Rewatch(Row& row);

 private:
  // The places of the held rows filed under one key, the first held first.
  struct Places {
    std::size_t first = 0;
    std::vector<std::size_t> more;  // ascending
  };
  typedef std::unordered_map<std::string, Places> Map;

  static void AppendValue(std::string& key, const std::string& value);
  // False when a key column is NULL or missing.
  bool KeyOf(const Row& row, std::string& key) const;
  void File(std::size_t place, const std::string& key);
  void Unfile(std::size_t place);

  std::vector<int> fKeyColumns;
  std::vector<Row*> fRows;               // by place
  std::vector<Map::value_type*> fFiled;  // by place: the entry filed under, or null
  Map fPlaces;
};

}  // namespace database
}  // namespace quor

#endif
