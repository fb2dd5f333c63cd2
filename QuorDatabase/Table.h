#ifndef QUORDATABASE_TABLE_H
#define QUORDATABASE_TABLE_H

#include <deque>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <libpq-fe.h>

#include "QuorDatabase/Column.h"
#include "QuorDatabase/KeyIndex.h"
#include "QuorDatabase/PgHandles.h"
#include "QuorDatabase/Row.h"
#include "QuorDatabase/Transaction.h"
#include "QuorDatabase/dBTable.h"

namespace quor {
namespace database {

struct Statement;

// Table type of the configuration tables (stored only).
constexpr int kDAQTable = 3;

// A database table described by an XML definition: its column templates,
// the rows it holds, its selection (ranges, distinct, order, limit) and its
// one connection. Not copyable: it owns its connection and definition.
class Table {
 public:
  explicit Table(const std::string& path);
  explicit Table(const char* path);
  ~Table();
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  // ---- small accessors and selection settings
  int NRow() const { return static_cast<int>(fRow.size()); }
  int NCol() const { return static_cast<int>(fCol.size()); }
  Row* NewRow() const { return new Row(fCol); }
  Column* GetCol(const std::string& cname);
  Column* GetCol(const char* cname) { return GetCol(std::string(cname)); }
  Column* GetCol(int i) { return &fCol[i]; }
  std::vector<std::string> GetColNames() const;

  void Clear() {
    fKeyIndex.Clear();
    fRow.clear();
    fValidityStart.clear();
    fValidityEnd.clear();
    fOrderCol.clear();
    fDistinctCol.clear();
    fNullList.clear();
    fValiditySQL.clear();
    fValidityChanged = true;
  }

  void SetUser(std::string user) { fUser = user; }
  void SetDBName(std::string name) { fDBName = name; }
  void SetDBHost(std::string host) { fDBHost = host; }
  void SetDBPort(std::string port) { fDBPort = port; }
  void SetIgnoreEnvVar(bool ignore) { fIgnoreEnvVar = ignore; }
  void SetDBInfo(std::string name, std::string host, std::string port, std::string user);
  bool SetDetector(std::string name);
  bool SetDetector(int id);
  void SetTableType(int type) { fTableType = type; }
  int TableType() const { return fTableType; }

  void SetSelectLimit(int limit) { fSelectLimit = limit; }
  void SetSelectOffset(int offset) { fSelectOffset = offset; }
  void SetOrderDesc() { fDescOrder = true; }
  // From 1 on, also prints the definition file used.
  void SetVerbosity(int level);
  // Trusted SQL text, ANDed to the ranges. Caller values in it must be
  // escaped with QuoteLiteral.
  void SetValiditySQL(std::string sql) {
    fValiditySQL = sql;
    fValidityChanged = true;
  }
  bool AddDistinctColumn(const std::string& cname);
  bool AddOrderColumn(const std::string& cname);

  std::string Name() const { return fTable->tableName(); }
  std::string Schema() const { return fSchema; }
  const dBTable& GetTableDef() const { return *fTable; }
  bool HasPKey() const { return fTable->hasDBPKey(); }
  int GetNPKeyCol() const { return static_cast<int>(fPKeyList.size()); }
  Column* GetPKeyCol(int i) { return fPKeyList[i]; }
  int GetNUnique() const { return fTable->getDBUniqueCount(); }
  const dBRow_t* GetUniqueRow(int i) const {
    if (!fTable->hasDBUnique() || i < 0 || i >= GetNUnique()) return nullptr;
    return fTable->getDBUnique(i);
  }
  int GetNCheck() const { return fTable->getDBCheckCount(); }
  // The empty text for an index outside the constraints.
  std::string GetCheckConstraint(int i) const {
    const dBCheck_t* check = fTable->getDBCheck(i);
    return check ? check->getConstraint() : std::string();
  }

  // The reason of the last failure (libpq's message, a refused connection
  // included), kept until the next failure.
  const std::string& LastError() const { return fLastError; }
  // Writes the last failure's reason and a line end; nothing when there is none.
  void PrintPQErrorMsg() const {
    if (!fLastError.empty()) std::cerr << fLastError << std::endl;
  }
  // The definition file this table was read from, as found.
  const std::string& DefinitionPath() const { return fDefinitionPath; }

  // Inclusive range on one column, ANDed with the others until Clear.
  template <class T>
  bool SetValidityRange(std::string cname, T start, T end) {
    std::unique_ptr<Row> row(NewRow());
    Column* col = row->Col(cname);
    if (!col) return false;
    if (col->Type() == "bool" && start != end) return false;
    size_t i = 0;
    while (i < fValidityStart.size() && fValidityStart[i].Name() != col->Name()) ++i;
    if (i == fValidityStart.size()) {
      fValidityStart.push_back(*col);
      fValidityEnd.push_back(*col);
    }
    const bool waive = col->Type() == "autoincr";
    fValidityStart[i].Set(start, waive);
    fValidityEnd[i].Set(end, waive);
    fValidityChanged = true;
    return true;
  }
  template <class T>
  bool SetValidityRange(std::string cname, T start) {
    return SetValidityRange(cname, start, start);
  }

  // ---- connection
  bool GetConnection();
  bool ExistsInDB();
  void CloseConnection();

  // ---- reading and writing rows
  bool LoadFromDB();
  Row* GetRow(int i);
  // The first held row whose primary key holds these texts (constant expected time).
  Row* GetRowByPKey(const std::vector<std::string>& keyValues) { return fKeyIndex.Find(keyValues); }
  bool AddRow(const Row* row);
  // Inserts added rows not yet stored; with updateChanged, also updates
  // stored rows changed through Row::Update, by their stored primary key.
  bool WriteToDB(bool updateChanged = true);
  bool BulkInsertInDB(int rowsPerInsert);

  // ---- statements of the caller's own
  bool ExecuteSQL(const std::string& sql, PGresult*& result);
  bool ExecuteSQL(const std::string& sql, const std::vector<std::string>& params, PGresult*& result);
  bool GetCurrSeqVal(const std::string& col, long& value);
  // A transaction on this table's connection (made on demand), for a caller
  // whose statements and writes must end together: `Transaction tx =
  // table.BeginTransaction();` then `tx.commit()`; not ok without a connection.
  Transaction BeginTransaction();
  static std::string QuoteLiteral(const std::string& text);

  // ---- table files; the flag prints a summary line when true
  bool LoadFromCSV(const std::string& path, bool verbose);
  bool LoadFromSSV(const std::string& path, bool verbose);
  bool WriteToCSV(const std::string& path, bool verbose);
  bool LoadFromCSV(const char* path, bool verbose) { return LoadFromCSV(std::string(path), verbose); }
  bool LoadFromSSV(const char* path, bool verbose) { return LoadFromSSV(std::string(path), verbose); }
  bool WriteToCSV(const char* path, bool verbose) { return WriteToCSV(std::string(path), verbose); }

 private:
  void Init(const std::string& path);
  std::string Qualified() const { return fSchema + "." + Name(); }
  std::string Setting(const std::string& set, const char* variable) const;
  // Runs one statement; null on a status other than expected or, when
  // affected is not negative, on another number of rows affected.
  PGresultPtr Run(const Statement& st, ExecStatusType expected, const std::string& caller, int affected = -1);
  bool RunChecked(const Statement& st, ExecStatusType expected, const std::string& caller, int affected = -1);
  // Sends the statements make(0) ... make(count - 1) (each expecting
  // COMMAND_OK) in libpq's pipeline mode, those of the first one's text
  // through one prepared statement; false at the first failure, which
  // aborts the rest.
  bool RunPipelined(size_t count, const std::function<Statement(size_t)>& make, const std::string& caller);
  void KeepError(const std::string& caller, const std::string& why);
  size_t InsertBatchRows() const;
  bool InsertRows(const std::vector<Row*>& rows, bool hasAutoIncr);
  bool UpdateRow(Row& row, const std::vector<std::string>& keyNames);
  bool UpdateRows(const std::vector<Row*>& rows, const std::vector<std::string>& keyNames);
  static std::vector<bool> ChangedColumns(const Row& row);
  std::vector<std::string> KeyValues(const Row& row) const;
  void MarkStored(Row& row) const;
  // Takes the texts of the records.
  bool AddFileRows(const std::string& path, std::vector<std::vector<std::pair<std::string, bool>>>& records);

  std::vector<Column> fCol;
  std::deque<Row> fRow;  // keeps addresses of held rows across AddRow
  KeyIndex fKeyIndex;    // fRow by primary key
  std::unique_ptr<dBTable> fTable;
  bool fIgnoreEnvVar = false;
  bool fValidityChanged = true;
  std::string fUser, fDBPort, fDBHost, fDBName, fSchema, fValiditySQL;
  std::string fDetector;
  std::string fDefinitionPath, fLastError;
  int fTableType = 0;
  std::vector<Column> fValidityStart, fValidityEnd;
  std::vector<Column*> fPKeyList;
  std::vector<int> fPKeyIndex;
  std::vector<Column*> fDistinctCol, fOrderCol;
  std::vector<std::pair<int, int>> fNullList;
  short fVerbosity = 0;
  bool fDescOrder = false;
  int fSelectLimit = 0;
  int fSelectOffset = 0;
  PGconnPtr fConnection;
};

}  // namespace database
}  // namespace quor

#endif
