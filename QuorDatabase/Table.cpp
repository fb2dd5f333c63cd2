/*
 * Binds a table definition file to a PostgreSQL table through libpq: Init builds the Columns and
 * primary key positions, GetConnection opens or reuses fConnection, and every statement is built
 * by SqlBuilder and run through Run, which keeps the failure text in fLastError. Rows live in fRow
 * and are indexed by fKeyIndex; each row carries fInDB and the key it was stored under in
 * fKeyInDB, which MarkStored sets after a load or a committed write. WriteToDB sends new and
 * changed rows in batches inside one Transaction, BulkInsertInDB sends new rows through pipeline
 * mode, and the CSV and SSV readers add rows to fRow. Run and RunPipelined use fConnection as it
 * stands, so callers connect first.
 */
#include "QuorDatabase/Table.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <unordered_set>

#include <boost/algorithm/string/case_conv.hpp>
#include <boost/algorithm/string/predicate.hpp>

#include "DaqKit/EnvVarCache.h"
#include "QuorDAQConventions/DetInfo.h"
#include "QuorDatabase/DefinitionLocator.h"
#include "QuorDatabase/DelimitedFile.h"
#include "QuorDatabase/ReplacingFile.h"
#include "QuorDatabase/SqlBuilder.h"
#include "QuorDatabase/Transaction.h"

namespace quor {
namespace database {

namespace {

// Changed rows per batched UPDATE.
const size_t kUpdateBatchRows = 1000;

// Every connection reads and writes times as UTC ISO texts, and takes
// backslashes in literals as they stand (QuoteLiteral relies on it).
const char kConnectionOptions[] = "-c DateStyle=ISO -c TimeZone=UTC -c standard_conforming_strings=on";
// PGDATESTYLE and PGTZ reach the server after the options and would win, so
// the time settings are made again once connected.
const char kSessionSettings[] = "SET DateStyle = ISO; SET TimeZone = 'UTC'";

// Used where the server stores names folded: the default database name and the catalog and
// sequence lookups.
std::string lower(const std::string& text) { return boost::algorithm::to_lower_copy(text); }

}  // namespace

Table::Table(const std::string& path) { Init(path); }

// A null path is taken as the empty path and handed to DefinitionLocator::Locate like any other.
Table::Table(const char* path) { Init(path ? std::string(path) : std::string()); }

Table::~Table() = default;

void Table::Init(const std::string& path) {
  fDefinitionPath = DefinitionLocator::Locate(path);
  fTable = std::make_unique<dBTable>(dBTable::FromFile(fDefinitionPath));
  fSchema = fTable->schemaName();
  // Columns follow the definition's column order, and that position is what every row and the
  // SELECT column list use.
  for (const std::string& name : fTable->getColumnOrder()) {
    const dBColumn_t& def = *fTable->getColumn(name);
    fCol.emplace_back(def.getName(), def.getType(), def.canBeNull(), def.getTolType(), def.getTolerance());
  }
  // Key columns are matched case-insensitively and kept in the key's order; a key name with no
  // column is skipped. The pointers into fCol are taken only after every column is added.
  const dBRow_t& key = fTable->getDBPKey();
  for (int k = 0; k < key.getDBColCount(); ++k) {
    for (int i = 0; i < NCol(); ++i) {
      if (boost::iequals(fCol[i].Name(), key.getDBCol(k).getName())) {
        fPKeyList.push_back(&fCol[i]);
        fPKeyIndex.push_back(i);
      }
    }
  }
  // fKeyIndex learns the key positions before any row is held.
  fKeyIndex.SetKeyColumns(fPKeyIndex);
}

Column* Table::GetCol(const std::string& cname) {
  for (Column& c : fCol)
    if (Column::SameName(c.Name(), cname)) return &c;
  return nullptr;
}

std::vector<std::string> Table::GetColNames() const {
  std::vector<std::string> names;
  for (const Column& c : fCol) names.push_back(c.Name());
  return names;
}

void Table::SetDBInfo(std::string name, std::string host, std::string port, std::string user) {
  fDBName = name;
  fDBHost = host;
  fDBPort = port;
  fUser = user;
}

bool Table::SetDetector(std::string name) {
  // An unknown detector name leaves fDetector unchanged and returns false.
  if (!quordaq::cnv::DetInfo::DetNameOk(name)) return false;
  fDetector = name;
  return true;
}

bool Table::SetDetector(int id) {
  if (!quordaq::cnv::DetInfo::DetIdOk(id)) return false;
  // The id is stored as its name, so the default database name is built the same way for both
  // setters.
  fDetector = quordaq::cnv::DetInfo::GetName(id);
  return true;
}

void Table::SetVerbosity(int level) {
  fVerbosity = static_cast<short>(level);
  // Any positive level also makes Run and RunPipelined print each statement and its values.
  if (fVerbosity > 0) std::cout << "Table " << Name() << ": definition " << fDefinitionPath << std::endl;
}

bool Table::AddDistinctColumn(const std::string& cname) {
  Column* c = GetCol(cname);
  if (!c) return false;
  // The column is held by pointer into fCol; fValidityChanged marks the selection as changed since
  // the last LoadFromDB.
  fDistinctCol.push_back(c);
  fValidityChanged = true;
  return true;
}

bool Table::AddOrderColumn(const std::string& cname) {
  Column* c = GetCol(cname);
  if (!c) return false;
  fOrderCol.push_back(c);
  fValidityChanged = true;
  return true;
}

// A setter wins; then, unless ignored, the environment variable.
std::string Table::Setting(const std::string& set, const char* variable) const {
  // Example: an empty host with QUORDBHOST set gives that variable's value; with fIgnoreEnvVar set
  // it gives the empty text, which leaves libpq's default.
  if (!set.empty()) return set;
  if (fIgnoreEnvVar) return "";
  return quordaq::EnvVarCache::getInstance().getEnvVar(variable);
}

bool Table::GetConnection() {
  // A connection that is no longer OK is dropped and opened afresh.
  if (fConnection && PQstatus(fConnection.get()) == CONNECTION_OK) return true;
  fConnection.reset();
  std::string name = Setting(fDBName, "QUORDBNAME");
  // Without a database name the detector picks one, e.g. detector Near gives quor_near.
  if (name.empty() && !fDetector.empty()) name = "quor_" + lower(fDetector);
  const std::string settings[][2] = {{"dbname", name},
                                     {"host", Setting(fDBHost, "QUORDBHOST")},
                                     {"port", Setting(fDBPort, "QUORDBPORT")},
                                     {"user", Setting(fUser, "QUORDBUSER")},
                                     {"options", kConnectionOptions}};
  // keys and values point into settings, which lives until PQconnectdbParams returns; both arrays
  // end with the nullptr libpq expects.
  std::vector<const char*> keys, values;
  for (const auto& s : settings) {
    if (s[1].empty()) continue;  // libpq's own default
    keys.push_back(s[0].c_str());
    values.push_back(s[1].c_str());
  }
  keys.push_back(nullptr);
  values.push_back(nullptr);
  // expand_dbname 0: a database name is only a name, never a connection string.
  PGconnPtr connection(PQconnectdbParams(keys.data(), values.data(), 0));
  if (!connection || PQstatus(connection.get()) != CONNECTION_OK) {
    // A null connection means libpq could not allocate one, so there is no connection to ask for a
    // message.
    KeepError("Table::GetConnection", connection ? PQerrorMessage(connection.get()) : "out of memory");
    if (fVerbosity > 0) std::cerr << fLastError << std::endl;
    return false;
  }
  // A failed SET drops the new connection and leaves fConnection empty, so the next call tries
  // again.
  PGresultPtr set(PQexec(connection.get(), kSessionSettings));
  if (!set || PQresultStatus(set.get()) != PGRES_COMMAND_OK) {
    KeepError("Table::GetConnection", PQerrorMessage(connection.get()));
    std::cerr << fLastError << std::endl;
    return false;
  }
  fConnection = std::move(connection);
  return true;
}

void Table::CloseConnection() { fConnection.reset(); }

bool Table::ExistsInDB() {
  if (!GetConnection()) return false;
  Statement st;
  // Names are compared lower-cased, as the server stores unquoted names, and both are bound rather
  // than written into the text.
  st.text =
      "SELECT 1 FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
      " WHERE n.nspname = " +
      st.Bind(lower(fSchema)) + " AND c.relname = " + st.Bind(lower(Name()));
  PGresultPtr result = Run(st, PGRES_TUPLES_OK, "Table::ExistsInDB");
  // A failed query and a missing table both return false; only the failure sets fLastError.
  return result && PQntuples(result.get()) > 0;
}

void Table::KeepError(const std::string& caller, const std::string& why) {
  std::string text = why;
  while (!text.empty() && text.back() == '\n') text.pop_back();
  fLastError = caller + ": " + text;
}

PGresultPtr Table::Run(const Statement& st, ExecStatusType expected, const std::string& caller, int affected) {
  if (fVerbosity > 0) {
    std::cout << caller << ": " << st.text << std::endl;
    for (size_t i = 0; i < st.values.size(); ++i)
      std::cout << "  $" << i + 1 << " = " << (st.isNull[i] ? "NULL" : "'" + st.values[i] + "'") << std::endl;
  }
  std::vector<const char*> values;
  // A null value is passed as nullptr, which libpq sends as SQL NULL; all parameters are text with
  // no declared types, so the server infers them or takes the casts in the text.
  for (size_t i = 0; i < st.values.size(); ++i) values.push_back(st.isNull[i] ? nullptr : st.values[i].c_str());
  PGresultPtr result(PQexecParams(fConnection.get(), st.text.c_str(), static_cast<int>(values.size()), nullptr,
                                  values.data(), nullptr, nullptr, 0));
  // A failure returns an empty pointer, which RunChecked and the callers treat as false.
  if (!result || PQresultStatus(result.get()) != expected) {
    KeepError(caller, PQerrorMessage(fConnection.get()));
    std::cerr << fLastError << std::endl;
    return PGresultPtr();
  }
  // A statement that reached fewer or more rows than meant stored nothing sound.
  if (affected >= 0 && std::string(PQcmdTuples(result.get())) != std::to_string(affected)) {
    KeepError(caller, std::string(PQcmdTuples(result.get())) + " rows affected instead of " + std::to_string(affected));
    std::cerr << fLastError << std::endl;
    return PGresultPtr();
  }
  return result;
}

bool Table::RunChecked(const Statement& st, ExecStatusType expected, const std::string& caller, int affected) {
  return Run(st, expected, caller, affected) != nullptr;
}

bool Table::LoadFromDB() {
  if (!GetConnection()) return false;
  // The Selection points at the table's own columns and validity bounds for the Select call; the
  // distinct and order lists are copied as const pointers.
  SqlBuilder::Selection s{&fCol,
                          &fValidityStart,
                          &fValidityEnd,
                          fValiditySQL,
                          {fDistinctCol.begin(), fDistinctCol.end()},
                          {fOrderCol.begin(), fOrderCol.end()},
                          fDescOrder,
                          fSelectLimit,
                          fSelectOffset};
  PGresultPtr result = Run(SqlBuilder::Select(Qualified(), s), PGRES_TUPLES_OK, "Table::LoadFromDB");
  if (!result) return false;
  const int nrows = PQntuples(result.get());
  const int ncols = PQnfields(result.get());
  fKeyIndex.Reserve(nrows);
  for (int r = 0; r < nrows; ++r) {
    // Loaded rows are appended after any rows already held.
    Row& row = fRow.emplace_back(fCol);
    // Fields are copied by position, which matches because Select lists fCol in order; extra
    // fields are ignored.
    for (int c = 0; c < ncols && c < NCol(); ++c)
      row.fCol[c].Assign(PQgetvalue(result.get(), r, c), PQgetisnull(result.get(), r, c));
    // Each loaded row is marked stored under its current key before the index holds it.
    MarkStored(row);
    fKeyIndex.Hold(row);
  }
  fValidityChanged = false;
  return true;
}

Row* Table::GetRow(int i) {
  if (i < 0 || i >= NRow()) return nullptr;
  return &fRow[i];
}

std::vector<std::string> Table::KeyValues(const Row& row) const {
  std::vector<std::string> values;
  // Null key columns give the empty text, so a null key and an empty key give the same values
  // here.
  for (int i : fPKeyIndex) values.push_back(Statement::ValueOf(row.fCol[i]));
  return values;
}

bool Table::AddRow(const Row* row) {
  // A row of another width is refused; otherwise a copy is held, flagged new and without stored
  // key, so the next WriteToDB inserts it.
  if (!row || row->NCol() != NCol()) return false;
  Row& copy = fRow.emplace_back(*row);
  copy.fInDB = false;
  copy.fKeyInDB.clear();
  fKeyIndex.Hold(copy);
  return true;
}

void Table::MarkStored(Row& row) const {
  // fKeyInDB keeps the key the database row has now, so a later update finds the row even after
  // its key columns change.
  row.fInDB = true;
  row.fKeyInDB = KeyValues(row);
  row.fNModified = 0;
  for (Column& c : row.fCol) c.ClearModified();
}

// Rows per multi-row INSERT: within the protocol's 65535 parameters.
size_t Table::InsertBatchRows() const {
  int bound = 0;
  for (const Column& c : fCol) bound += c.Type() == "autoincr" ? 0 : 1;
  // Example: 10 written columns give min(1000, 6553) = 1000 rows, 100 give 655, and a table of
  // only autoincr columns counts as one column.
  return std::max<size_t>(1, std::min<size_t>(1000, 65535 / std::max(1, bound)));
}

// Inserts consecutive new rows in one statement; the server's autoincr values
// come back in VALUES order, so each row learns its own.
bool Table::InsertRows(const std::vector<Row*>& rows, bool hasAutoIncr) {
  const std::vector<const Row*> view(rows.begin(), rows.end());
  PGresultPtr result =
      Run(SqlBuilder::InsertRows(Qualified(), view, true), hasAutoIncr ? PGRES_TUPLES_OK : PGRES_COMMAND_OK,
          "Table::WriteToDB", static_cast<int>(rows.size()));
  if (!result) return false;
  if (!hasAutoIncr) return true;
  // The column of each returned field, found once by name in the first row.
  std::vector<int> target(PQnfields(result.get()), -1);
  for (size_t f = 0; f < target.size(); ++f) {
    const std::string name = PQfname(result.get(), static_cast<int>(f));
    for (int i = rows.front()->NCol() - 1; i >= 0; --i)
      if (Column::SameName(rows.front()->Col(i).Name(), name)) target[f] = i;
  }
  // Only as many result rows as sent rows are copied, row r to rows[r].
  const int n = std::min<int>(PQntuples(result.get()), static_cast<int>(rows.size()));
  for (int r = 0; r < n; ++r)
    for (size_t f = 0; f < target.size(); ++f)
      if (target[f] >= 0)
        rows[r]->Col(target[f]).Assign(PQgetvalue(result.get(), r, static_cast<int>(f)),
                                       PQgetisnull(result.get(), r, static_cast<int>(f)));
  return true;
}

bool Table::UpdateRow(Row& row, const std::vector<std::string>& keyNames) {
  if (keyNames.empty()) {
    std::cerr << "Table::WriteToDB: " << Name() << " has no primary key to update a row by" << std::endl;
    return false;
  }
  // Exactly the one row of its stored key: none means another writer deleted or re-keyed it.
  std::string key;
  // The key text serves only the error message, with the stored values quoted; the statement binds
  // them.
  for (size_t k = 0; k < keyNames.size(); ++k) key += (k ? ", " : "") + keyNames[k] + " = '" + row.fKeyInDB[k] + "'";
  // Update is given the stored key, not the current one, and must affect exactly one row.
  return RunChecked(SqlBuilder::Update(Qualified(), row, keyNames, row.fKeyInDB), PGRES_COMMAND_OK,
                    "Table::WriteToDB: update of " + Name() + " by key " + key, 1);
}

// The columns of a row changed through Update.
std::vector<bool> Table::ChangedColumns(const Row& row) {
  std::vector<bool> changed;
  bool any = false;
  for (const Column& c : row.fCol) {
    changed.push_back(c.Modified());
    any = any || c.Modified();
  }
  // An empty vector rather than one of all false signals no change, so WriteToDB skips such a row.
  if (!any) changed.clear();
  return changed;
}

// Stored rows that changed the same columns, each under its own stored key,
// in one statement; a row it did not reach is updated on its own, which
// says why when that fails too.
bool Table::UpdateRows(const std::vector<Row*>& rows, const std::vector<std::string>& keyNames) {
  const std::vector<const Row*> view(rows.begin(), rows.end());
  std::vector<std::vector<std::string>> keys;
  // Rows are found by the key they were stored under, so a changed key column still reaches its
  // old row.
  for (const Row* row : rows) keys.push_back(row->fKeyInDB);
  Statement st;
  std::vector<bool> reached(rows.size(), false);
  // A single row, a table without key, or a column type SqlBuilder cannot put in an array skips
  // the batch, and every row goes through UpdateRow.
  if (rows.size() > 1 && !keyNames.empty() && SqlBuilder::UpdateRows(Qualified(), view, keyNames, keys, st)) {
    PGresultPtr result = Run(st, PGRES_TUPLES_OK, "Table::WriteToDB: update of " + Name());
    if (!result) return false;
    for (int r = 0; r < PQntuples(result.get()); ++r) {
      // Each returned place is the 1-based position of a row the batch reached; places outside the
      // range are ignored.
      const long place = std::strtol(PQgetvalue(result.get(), r, 0), nullptr, 10);
      if (place >= 1 && place <= static_cast<long>(rows.size())) reached[place - 1] = true;
    }
  }
  // Rows the batch missed are retried one by one, so a failure names the key that no longer
  // matches.
  for (size_t r = 0; r < rows.size(); ++r)
    if (!reached[r] && !UpdateRow(*rows[r], keyNames)) return false;
  return true;
}

bool Table::WriteToDB(bool updateChanged) {
  if (!GetConnection()) return false;
  // All batches share this one transaction; a return before commit leaves the rows unmarked, so a
  // later call sends them again.
  Transaction tx(fConnection.get());
  if (!tx.ok()) return false;
  std::vector<Row*> written, inserts, updates;
  std::vector<std::string> keyNames;
  for (int i : fPKeyIndex) keyNames.push_back(fCol[i].Name());
  bool hasAutoIncr = false;
  for (const Column& c : fCol) hasAutoIncr = hasAutoIncr || c.Type() == "autoincr";
  const size_t batch = InsertBatchRows();
  // Rows go out in the order held: a run of new rows together, a run of
  // changed rows with the same changed columns and different stored keys
  // together.
  std::vector<bool> updateColumns;
  std::unordered_set<std::string> updateKeys;
  // At most one of inserts and updates is pending when flush runs, so the rows keep their order.
  auto flush = [&]() {
    if (!inserts.empty() && !InsertRows(inserts, hasAutoIncr)) return false;
    if (!updates.empty() && !UpdateRows(updates, keyNames)) return false;
    written.insert(written.end(), inserts.begin(), inserts.end());
    written.insert(written.end(), updates.begin(), updates.end());
    inserts.clear();
    updates.clear();
    updateKeys.clear();
    return true;
  };
  for (Row& row : fRow) {
    if (!row.fInDB) {
      // A new row flushes pending updates first, or a full batch of inserts.
      if ((!updates.empty() || inserts.size() == batch) && !flush()) return false;
      inserts.push_back(&row);
      continue;
    }
    // Stored rows are sent only when updateChanged is set and the row counts modifications.
    if (!updateChanged || row.fNModified == 0) continue;
    std::vector<bool> changed = ChangedColumns(row);
    if (changed.empty()) continue;  // only refused updates: nothing to send
    std::string key = KeyIndex::KeyText(row.fKeyInDB);
    // A pending batch is flushed when inserts are waiting, it is full, this row changed other
    // columns or its stored key is already pending, since SqlBuilder::UpdateRows needs distinct
    // keys and the same changed columns. Example: rows that changed a, a, b give batches of two
    // and one.
    if ((!inserts.empty() || updates.size() == kUpdateBatchRows || changed != updateColumns || updateKeys.count(key)) &&
        !flush())
      return false;
    updates.push_back(&row);
    updateColumns = std::move(changed);
    updateKeys.insert(std::move(key));
  }
  // Rows are marked stored only after the commit, so a failed commit leaves every row to be
  // written again.
  if (!flush() || !tx.commit()) return false;
  for (Row* row : written) MarkStored(*row);
  return true;
}

bool Table::BulkInsertInDB(int rowsPerInsert) {
  std::vector<Row*> pending;
  // Only rows never stored are sent; changed stored rows are left alone.
  for (Row& row : fRow)
    if (!row.fInDB) pending.push_back(&row);
  if (pending.empty()) return true;
  if (!GetConnection()) return false;
  // The protocol allows at most 65535 parameters in one statement.
  const size_t maxRows = std::max<size_t>(1, 65535 / std::max(1, NCol()));
  const size_t batch = std::min(maxRows, rowsPerInsert > 0 ? static_cast<size_t>(rowsPerInsert) : size_t(1));
  Transaction tx(fConnection.get());
  if (!tx.ok()) return false;
  const std::string table = Qualified();
  // Statement s covers pending rows from s*batch to the next batch or the end; no autoincr values
  // are returned, so the rows do not learn them.
  auto make = [&](size_t s) {
    const size_t first = s * batch;
    const std::vector<const Row*> rows(pending.begin() + first,
                                       pending.begin() + std::min(pending.size(), first + batch));
    return SqlBuilder::InsertRows(table, rows, false);
  };
  // The count rounds up: 1200 rows in batches of 500 give three statements, the last of 200.
  if (!RunPipelined((pending.size() + batch - 1) / batch, make, "Table::BulkInsertInDB") || !tx.commit()) return false;
  for (Row* row : pending) MarkStored(*row);
  return true;
}

namespace {

// Reads every result up to the sync point; the first failure's message, or
// the empty text. Leaves pipeline mode.
std::string endPipeline(PGconn* conn) {
  std::string error;
  int nulls = 0;  // one null ends each command's results; two: nothing left
  for (;;) {
    // PQgetResult returns null after each command's results; a second null in a row means nothing
    // is queued.
    PGresultPtr result(PQgetResult(conn));
    if (!result) {
      if (++nulls > 1) break;
      continue;
    }
    nulls = 0;
    const ExecStatusType status = PQresultStatus(result.get());
    // The sync result marks the end of the round sent.
    if (status == PGRES_PIPELINE_SYNC) break;
    // Only PGRES_COMMAND_OK counts as success, so statements sent this way must return no rows;
    // the first error is kept, and commands after a failure report PGRES_PIPELINE_ABORTED.
    if (status != PGRES_COMMAND_OK && error.empty())
      error = status == PGRES_PIPELINE_ABORTED ? "pipeline aborted" : PQresultErrorMessage(result.get());
  }
  // PQexitPipelineMode fails while results are unread; its message is used only when nothing
  // failed before.
  if (!PQexitPipelineMode(conn) && error.empty()) error = PQerrorMessage(conn);
  return error;
}

}  // namespace

bool Table::RunPipelined(size_t count, const std::function<Statement(size_t)>& make, const std::string& caller) {
  PGconn* conn = fConnection.get();
  // Synced in rounds, so the server's replies never fill the socket while
  // statements are still being sent.
  const size_t kRound = 256;
  // A round holds statements first up to the smaller of first + 256 and count; a count of 0 gives
  // no round and RunPipelined returns true.
  auto makeRound = [&](size_t first) {
    std::vector<Statement> round;
    for (size_t s = first; s < std::min(count, first + kRound); ++s) round.push_back(make(s));
    return round;
  };
  std::vector<Statement> round = makeRound(0);
  for (size_t first = 0; first < count; first += kRound) {
    // Each round enters and leaves pipeline mode on its own; 600 statements go out as rounds of
    // 256, 256 and 88.
    if (!PQenterPipelineMode(conn)) {
      KeepError(caller, PQerrorMessage(conn));
      std::cerr << fLastError << std::endl;
      return false;
    }
    // Statements of the round's first text run through one prepared
    // statement; another text is sent with its own.
    const std::string& shared = round.front().text;
    // The unnamed prepared statement takes its parameter count from the first statement, with
    // types inferred by the server, so the shared text is parsed once per round.
    bool sent = PQsendPrepare(conn, "", shared.c_str(), static_cast<int>(round.front().values.size()), nullptr);
    for (size_t s = 0; sent && s < round.size(); ++s) {
      const Statement& st = round[s];
      if (fVerbosity > 0) std::cout << caller << ": " << st.text << std::endl;
      std::vector<const char*> values;
      for (size_t i = 0; i < st.values.size(); ++i) values.push_back(st.isNull[i] ? nullptr : st.values[i].c_str());
      const int n = static_cast<int>(values.size());
      // Statements sharing the first text reuse the prepared one; any other text is sent with its
      // own parameters. Sending stops at the first failure.
      sent = st.text == shared
                 ? PQsendQueryPrepared(conn, "", n, values.data(), nullptr, nullptr, 0)
                 : PQsendQueryParams(conn, st.text.c_str(), n, nullptr, values.data(), nullptr, nullptr, 0);
    }
    const std::string sendError = sent ? std::string() : PQerrorMessage(conn);
    // The sync is sent even after a send failure, so endPipeline has a point to read up to.
    PQpipelineSync(conn);
    // The next round is made while the server runs this one.
    std::vector<Statement> next = sendError.empty() ? makeRound(first + kRound) : std::vector<Statement>();
    std::string error = endPipeline(conn);
    // A send failure outranks a result error, since the results read cover only part of the round.
    if (!sendError.empty()) error = sendError;
    if (!error.empty()) {
      KeepError(caller, error);
      std::cerr << fLastError << std::endl;
      return false;
    }
    round = std::move(next);
  }
  return true;
}

// With no parameters the text still goes through PQexecParams.
bool Table::ExecuteSQL(const std::string& sql, PGresult*& result) { return ExecuteSQL(sql, {}, result); }

bool Table::ExecuteSQL(const std::string& sql, const std::vector<std::string>& params, PGresult*& result) {
  // result is cleared first and then holds whatever PQexecParams gave, also on failure; the caller
  // frees it with PQclear.
  result = nullptr;
  if (!GetConnection()) return false;
  Statement st;
  st.text = sql;
  // Every parameter is bound as non-null text, so SQL NULL cannot be passed here.
  for (const std::string& p : params) st.Bind(p);
  if (fVerbosity > 0) {
    std::cout << "Table::ExecuteSQL: " << st.text << std::endl;
    for (size_t i = 0; i < st.values.size(); ++i)
      std::cout << "  $" << i + 1 << " = '" << st.values[i] << "'" << std::endl;
  }
  std::vector<const char*> values;
  for (const std::string& v : st.values) values.push_back(v.c_str());
  // Always the extended protocol: exactly one statement, so a text never runs a second one.
  result = PQexecParams(fConnection.get(), sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(),
                        nullptr, nullptr, 0);
  // A null result counts as a fatal error; unlike Run, a failure is kept in fLastError but not
  // printed.
  const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return true;
  KeepError("Table::ExecuteSQL", PQerrorMessage(fConnection.get()));
  return false;
}

bool Table::GetCurrSeqVal(const std::string& col, long& value) {
  if (!GetConnection()) return false;
  Statement st;
  // pg_get_serial_sequence folds the table name but takes the column as written.
  st.text = "SELECT currval(pg_get_serial_sequence(" + st.Bind(Qualified()) + ", " + st.Bind(lower(col)) + "))";
  PGresultPtr result = Run(st, PGRES_TUPLES_OK, "Table::GetCurrSeqVal");
  // No row, several rows, a null value or a text that is not a long all return false.
  if (!result || PQntuples(result.get()) != 1 || PQgetisnull(result.get(), 0, 0)) return false;
  try {
    value = boost::lexical_cast<long>(PQgetvalue(result.get(), 0, 0));
  } catch (const boost::bad_lexical_cast&) {
    return false;
  }
  return true;
}

Transaction Table::BeginTransaction() {
  // The connection result is ignored; the Transaction gets whatever fConnection holds, which is
  // null when connecting failed, and callers check ok() as WriteToDB does.
  GetConnection();
  return Transaction(fConnection.get());
}

std::string Table::QuoteLiteral(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    // Only single quotes are doubled: O'Neil gives 'O''Neil'. Backslashes stay as they are,
    // relying on the connection option.
    if (c == '\'') out += '\'';
    out += c;
  }
  return out + "'";
}

bool Table::LoadFromCSV(const std::string& path, bool verbose) {
  DelimitedFile::Records records;
  std::string error;
  if (!DelimitedFile::ReadCSV(path, records, error)) {
    std::cerr << "Table::LoadFromCSV: " << path << ": " << error << std::endl;
    return false;
  }
  // The count reported is the rows added from this file, not the table's total.
  const int before = NRow();
  if (!AddFileRows(path, records)) return false;
  if (verbose) std::cout << "Table::LoadFromCSV: " << NRow() - before << " rows from " << path << std::endl;
  return true;
}

bool Table::LoadFromSSV(const std::string& path, bool verbose) {
  DelimitedFile::Records records;
  std::string error;
  if (!DelimitedFile::ReadSSV(path, records, error)) {
    std::cerr << "Table::LoadFromSSV: " << path << ": " << error << std::endl;
    return false;
  }
  const int before = NRow();
  if (!AddFileRows(path, records)) return false;
  if (verbose) std::cout << "Table::LoadFromSSV: " << NRow() - before << " rows from " << path << std::endl;
  return true;
}

// All rows or none: every record is checked before the first is added.
bool Table::AddFileRows(const std::string& path, DelimitedFile::Records& records) {
  if (records.empty()) {
    std::cerr << "Table: " << path << ": no header line" << std::endl;
    return false;
  }
  // index maps each header field to a column position; when SameName matches several columns, the
  // last one wins.
  std::vector<int> index;
  for (const auto& field : records[0]) {
    int found = -1;
    for (int i = 0; i < NCol(); ++i)
      if (!field.second && Column::SameName(fCol[i].Name(), field.first)) found = i;
    if (found < 0) {
      std::cerr << "Table: " << path << ": unknown column \"" << field.first << "\"" << std::endl;
      return false;
    }
    index.push_back(found);
  }
  // Autoincr columns are left to the server.
  std::vector<bool> loaded;
  for (int i : index) loaded.push_back(fCol[i].Type() != "autoincr");
  std::vector<Row> rows;
  rows.reserve(records.size());
  for (size_t r = 1; r < records.size(); ++r) {
    // Every record must have as many fields as the header; record numbers count from 1 after the
    // header.
    if (records[r].size() != index.size()) {
      std::cerr << "Table: " << path << ": record " << r << " has " << records[r].size() << " fields, the header "
                << index.size() << std::endl;
      return false;
    }
    rows.emplace_back(fCol);
    for (size_t f = 0; f < index.size(); ++f)
      if (loaded[f]) rows.back().fCol[index[f]].Assign(std::move(records[r][f].first), records[r][f].second);
  }
  fKeyIndex.Reserve(rows.size());
  // Rows are appended and indexed only after every record has passed, so a bad record adds none.
  for (Row& row : rows) fKeyIndex.Hold(fRow.emplace_back(std::move(row)));
  return true;
}

bool Table::WriteToCSV(const std::string& path, bool verbose) {
  // Only a whole file replaces what stood at the path.
  ReplacingFile file(path);
  if (!file.IsOpen()) {
    std::cerr << "Table::WriteToCSV: cannot write " << path << std::endl;
    return false;
  }
  std::ostream& out = file.Stream();
  // Header names are written as the columns hold them, while each value goes through CSVField with
  // its null flag.
  for (int i = 0; i < NCol(); ++i) out << (i ? "," : "") << fCol[i].Name();
  out << "\n";
  for (const Row& row : fRow) {
    for (int i = 0; i < row.NCol(); ++i) {
      const Column& c = row.fCol[i];
      out << (i ? "," : "") << DelimitedFile::CSVField(Statement::ValueOf(c), c.IsNull());
    }
    out << "\n";
  }
  // Only a successful Commit counts as written; otherwise the call reports the path and returns
  // false.
  if (!file.Commit()) {
    std::cerr << "Table::WriteToCSV: cannot write " << path << std::endl;
    return false;
  }
  if (verbose) std::cout << "Table::WriteToCSV: " << NRow() << " rows to " << path << std::endl;
  return true;
}

}  // namespace database
}  // namespace quor
