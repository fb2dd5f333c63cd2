#ifndef QUORDATABASE_DBTABLE_H
#define QUORDATABASE_DBTABLE_H

#include <map>
#include <string>
#include <vector>

#include "QuorDatabase/dBCheck_t.h"
#include "QuorDatabase/dBColumn_t.h"
#include "QuorDatabase/dBRow_t.h"

namespace quor {
namespace database {

// Column definitions by name.
typedef std::map<std::string, dBColumn_t> XMLCol;

// A table definition as read from its XML file.
class dBTable {
 public:
  // Reads and checks the definition at that (already located) path; throws
  // std::runtime_error naming the file on any fault.
  static dBTable FromFile(const std::string& path);

  const std::string& tableName() const { return fName; }
  const std::string& schemaName() const { return fSchema; }

  // Column names in definition order, and the columns by name.
  const std::vector<std::string>& getColumnOrder() const { return fOrder; }
  const XMLCol& getXMLCol() const { return fColumns; }
  const dBColumn_t* getColumn(const std::string& name) const;

  bool hasDBPKey() const { return fPKey.getDBColCount() > 0; }
  const dBRow_t& getDBPKey() const { return fPKey; }
  bool hasDBUnique() const { return !fUnique.empty(); }
  int getDBUniqueCount() const { return static_cast<int>(fUnique.size()); }
  const dBRow_t* getDBUnique(int i) const;
  int getDBCheckCount() const { return static_cast<int>(fCheck.size()); }
  const dBCheck_t* getDBCheck(int i) const;

 private:
  friend class dBTableBuilder;

  std::string fName;
  std::string fSchema = "public";
  std::vector<std::string> fOrder;
  XMLCol fColumns;
  dBRow_t fPKey;
  std::vector<dBRow_t> fUnique;
  std::vector<dBCheck_t> fCheck;
};

}  // namespace database
}  // namespace quor

#endif
