#ifndef QUORDATABASE_ROW_H
#define QUORDATABASE_ROW_H

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include <boost/algorithm/string/predicate.hpp>

#include "QuorDatabase/Column.h"
#include "QuorDatabase/KeyIndex.h"

namespace quor {
namespace database {

class Table;

// One row of a table: its columns in the table's column order. A row the
// table holds watches its key columns and keeps the table's key index true.
class Row : public ColumnWatcher {
 public:
  Row() = default;
  explicit Row(const std::vector<Column>& columns) : fCol(columns) {}
  virtual ~Row() = default;
  // A copy is held by no table. A held row keeps its own columns (moving
  // from it copies them), and one assigned to is filed by its new key.
  Row(const Row& other) : ColumnWatcher() { Take(other); }
  Row(Row&& other) noexcept : ColumnWatcher() { TakeFrom(other); }
  Row& operator=(const Row& other) {
    if (this != &other) {
      Take(other);
      Replaced();
    }
    return *this;
  }
  Row& operator=(Row&& other) {
    if (this != &other) {
      TakeFrom(other);
      Replaced();
    }
    return *this;
  }

  // The column of that name, matched ignoring case, or null.
  Column* Col(const std::string& name) {
    for (Column& c : fCol)
      if (Column::SameName(c.Name(), name)) return &c;
    return nullptr;
  }
  const Column* Col(const std::string& name) const { return const_cast<Row*>(this)->Col(name); }
  Column* Col(const char* name) { return Col(std::string(name)); }
  Column& Col(int i) { return fCol[i]; }
  const Column& Col(int i) const { return fCol[i]; }
  int NCol() const { return static_cast<int>(fCol.size()); }

  // Number of columns changed through Update since the row was stored.
  int NModified() const { return fNModified; }

  template <class T>
  bool Set(const std::string& cname, T value) {
    Column* c = Col(cname);
    if (!c) return false;
    return c->Set(value, false);
  }

  template <class T>
  bool Update(const std::string& cname, T value) {
    Column* c = Col(cname);
    if (!c) return false;
    if (!c->Modified()) ++fNModified;
    return c->Update(value);
  }

 private:
  friend class Table;
  friend class KeyIndex;

  void ColumnChanged() override {
    if (fIndex) fIndex->Refile(*this);
  }
  void Replaced() {
    if (fIndex) fIndex->Rewatch(*this);
  }
  void Take(const Row& other) {
    fCol = other.fCol;
    fNModified = other.fNModified;
    fInDB = other.fInDB;
    fKeyInDB = other.fKeyInDB;
  }
  void TakeFrom(Row& other) {
    if (other.fIndex) return Take(other);
    fCol = std::move(other.fCol);
    fNModified = other.fNModified;
    fInDB = other.fInDB;
    fKeyInDB = std::move(other.fKeyInDB);
  }

  std::vector<Column> fCol;
  int fNModified = 0;
  // Set by the table: the row is in the database, under this primary key.
  bool fInDB = false;
  std::vector<std::string> fKeyInDB;
  // Set by the key index of the table that holds the row, and its place there.
  KeyIndex* fIndex = nullptr;
  std::size_t fPlace = 0;
};

}  // namespace database
}  // namespace quor

#endif
