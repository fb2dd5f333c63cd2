#ifndef QUORDATABASE_ROW_H
#define QUORDATABASE_ROW_H

#include <string>
#include <vector>

#include <boost/algorithm/string/predicate.hpp>

#include "QuorDatabase/Column.h"

namespace quor {
namespace database {

class Table;

// One row of a table: its columns in the table's column order.
class Row {
 public:
  Row() = default;
  explicit Row(const std::vector<Column>& columns) : fCol(columns) {}
  virtual ~Row() = default;
  Row(const Row&) = default;
  Row& operator=(const Row&) = default;
  Row(Row&&) = default;
  Row& operator=(Row&&) = default;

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

  std::vector<Column> fCol;
  int fNModified = 0;
  // Set by the table: the row is in the database, under this primary key.
  bool fInDB = false;
  std::vector<std::string> fKeyInDB;
};

}  // namespace database
}  // namespace quor

#endif
