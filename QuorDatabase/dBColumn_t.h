/*
 * Holds one column's definition: name, type, nullability, an optional foreign-key reference and a
 * tolerance pair. The name is fixed at construction, and the rest is set afterward through plain
 * setters.
 */
#ifndef QUORDATABASE_DBCOLUMN_T_H
#define QUORDATABASE_DBCOLUMN_T_H

#include <string>

namespace quor {
namespace database {

// One <column> of a table definition.
class dBColumn_t {
 public:
  dBColumn_t() = default;
  explicit dBColumn_t(const std::string& name) : fName(name) {}

  const std::string& getName() const { return fName; }
  const std::string& getType() const { return fType; }
  bool canBeNull() const { return fCanBeNull; }
  // A reference counts as present whenever its name is non-empty, so calling setFKey with empty
  // strings clears it.
  bool hasFKeyTable() const { return !fFKeyTable.empty(); }
  const std::string& getFKeyTable() const { return fFKeyTable; }
  bool hasFKeyColumn() const { return !fFKeyColumn.empty(); }
  const std::string& getFKeyColumn() const { return fFKeyColumn; }
  int getTolType() const { return fTolType; }
  float getTolerance() const { return fTolerance; }

  void setType(const std::string& type) { fType = type; }
  void setCanBeNull(bool canBeNull) { fCanBeNull = canBeNull; }
  void setFKey(const std::string& table, const std::string& column) {
    fFKeyTable = table;
    fFKeyColumn = column;
  }
  void setTolerance(int tolType, float tolerance) {
    fTolType = tolType;
    fTolerance = tolerance;
  }

 private:
  std::string fName;
  std::string fType;
  // A column is nullable until setCanBeNull(false) is called; its tolerance starts as type 0 with
  // value zero.
  bool fCanBeNull = true;
  std::string fFKeyTable;
  std::string fFKeyColumn;
  int fTolType = 0;
  float fTolerance = 0.0f;
};

}  // namespace database
}  // namespace quor

#endif
