/*
 * Turns table definitions, rows and caller-given names into PostgreSQL statement texts whose
 * values travel only as numbered parameters in a Statement. Each builder creates a Statement and
 * calls Bind in the order the placeholders appear in the text, so $1, $2, ... match values and
 * isNull by position. Builders that take names as plain texts pass them through CheckedName and
 * throw on any other name; Select, Insert, InsertRows, Update and UpdateRows write the names the
 * Column objects hold and the table text as given. The batch builders bind one array literal per
 * column, built by bindArrayOf and AppendArrayElement, and unpack it with unnest, so the parameter
 * count does not grow with the number of rows.
 */
#include "QuorDatabase/SqlBuilder.h"

#include <cctype>
#include <stdexcept>

#include <boost/algorithm/string/join.hpp>
#include <boost/algorithm/string/predicate.hpp>

namespace quor {
namespace database {

namespace {

// Definition type -> SQL type; varcharN apart.
const struct {
  // Matched by exact, case-sensitive comparison in SqlType, so only these spellings are known; a
  // varchar prefix is handled before this table is searched.
  const char* type;
  const char* sql;
} kSqlTypes[] = {
    {"int", "integer"},   {"long", "bigint"},
    {"bigint", "bigint"}, {"short", "smallint"},
    {"float", "real"},    {"double", "double precision"},
    {"bool", "boolean"},  {"timestamp", "timestamp without time zone"},
    {"date", "date"},     {"string", "text"},
    {"text", "text"},     {"autoincr", "serial"},
};

// The element type of a column's insert array. Texts travel as text, so
// that a varchar(N) column checks the length on assignment as it does for
// a single value.
bool arrayElementType(const std::string& type, std::string& sql) {
  // Autoincr columns are not written by the batch builders, so they get no element type: a
  // modified autoincr column makes UpdateRows return false, and InsertRows skips such columns
  // before asking.
  if (type == "autoincr") return false;
  if (SqlBuilder::IsTextType(type)) {
    sql = "text";
    return true;
  }
  // Any other type takes its plain SQL type, e.g. "int" gives integer[] and "double" gives double
  // precision[]; an unknown type returns false.
  return SqlBuilder::SqlType(type, sql);
}

// The element type of a key array: an autoincr key is the server's integer.
bool keyElementType(const std::string& type, std::string& sql) {
  // An autoincr key is only matched against, never written, so it takes the integer type that
  // serial is built on instead of being refused.
  if (type != "autoincr") return arrayElementType(type, sql);
  sql = "integer";
  return true;
}

// One array parameter of n elements, cast to its element type;
// append(r, literal) appends element r.
template <class Append>
std::string bindArrayOf(Statement& st, size_t n, const std::string& element, Append append) {
  // The literal is one text such as {"1","2",NULL}; an n of 0 gives {} and so an empty array. The
  // reserve is only a size hint.
  std::string literal = "{";
  literal.reserve(n * 16);
  for (size_t r = 0; r < n; ++r) {
    if (r) literal += ',';
    append(r, literal);
  }
  literal += '}';
  // One parameter holds the whole array, cast so the server knows the element type, e.g.
  // $3::text[]; the cast is what lets unnest return typed columns.
  return st.Bind(literal) + "::" + element + "[]";
}

// One array parameter of column i of every row.
std::string bindArray(Statement& st, const std::vector<const Row*>& rows, int i, const std::string& element) {
  // Column i is read by position from every row, so all rows must share the first row's column
  // layout.
  return bindArrayOf(st, rows.size(), element, [&](size_t r, std::string& literal) {
    const Column& c = rows[r]->Col(i);
    // Every element is quoted, numbers included; the server parses each element by the array's
    // element type.
    SqlBuilder::AppendArrayElement(literal, c.Text(), c.IsNull());
  });
}

}  // namespace

// Placeholders count from 1: the first Bind on a fresh Statement returns "$1", the third "$3". The
// value is kept even when null is true; isNull decides what Run sends.
std::string Statement::Bind(const std::string& value, bool null) {
  values.push_back(value);
  isNull.push_back(null);
  return "$" + std::to_string(values.size());
}

// A null column yields the empty text, so callers that must tell null from empty also need IsNull.
std::string Statement::ValueOf(const Column& c) { return c.IsNull() ? std::string() : c.Text(); }

bool SqlBuilder::IsName(const std::string& name) {
  // Empty names and names starting with a digit, such as "9lives", are refused.
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
  // The < 0x80 test keeps locale-dependent letters out, so only ASCII letters, digits and
  // underscore pass: "run_id" is accepted, "run-id" and "café" are not.
  for (char ch : name)
    if (!(std::isalnum(static_cast<unsigned char>(ch)) && static_cast<unsigned char>(ch) < 0x80) && ch != '_')
      return false;
  return true;
}

const std::string& SqlBuilder::CheckedName(const std::string& name) {
  // Returns its argument so it can be used inline while a text is concatenated; a failing name
  // throws and the half-built Statement is dropped with the stack.
  if (!IsName(name)) throw std::invalid_argument("SqlBuilder: not a name: " + name);
  return name;
}

Statement SqlBuilder::LockExclusive(const std::string& schema, const std::string& table) {
  Statement st;
  // No value is bound; the statement is only a text.
  st.text = "LOCK TABLE " + CheckedName(schema) + "." + CheckedName(table) + " IN ACCESS EXCLUSIVE MODE";
  return st;
}

Statement SqlBuilder::UpdateWhere(const std::string& schema, const std::string& table,
                                  const std::vector<std::pair<std::string, std::string>>& assignments,
                                  const std::string& keyColumn, const std::string& keyValue) {
  Statement st;
  std::vector<std::string> sets;
  // Assignments are bound first in the given order, so the key value is always the last parameter:
  // two assignments give $1 and $2, the key $3.
  for (const auto& a : assignments) sets.push_back(CheckedName(a.first) + " = " + st.Bind(a.second));
  st.text = "UPDATE " + CheckedName(schema) + "." + CheckedName(table) + " SET " + boost::algorithm::join(sets, ", ") +
            " WHERE " + CheckedName(keyColumn) + " = " + st.Bind(keyValue);
  return st;
}

Statement SqlBuilder::SelectNewest(const std::string& schema, const std::string& table,
                                   const std::vector<std::string>& columns,
                                   const std::vector<std::pair<std::string, std::string>>& equal,
                                   const std::string& laterColumn, const std::string& laterThan,
                                   const std::string& orderColumn, int limit) {
  Statement st;
  std::vector<std::string> names, conditions;
  for (const std::string& c : columns) names.push_back(CheckedName(c));
  // Equality conditions are bound before the optional later-than condition, so their numbering
  // follows the order of `equal`.
  for (const auto& e : equal) conditions.push_back(CheckedName(e.first) + " = " + st.Bind(e.second));
  // laterThan is bound only when laterColumn is given; otherwise it is ignored.
  if (!laterColumn.empty()) conditions.push_back(CheckedName(laterColumn) + " > " + st.Bind(laterThan));
  st.text = "SELECT " + boost::algorithm::join(names, ", ") + " FROM " + CheckedName(schema) + "." + CheckedName(table);
  if (!conditions.empty()) st.text += " WHERE " + boost::algorithm::join(conditions, " AND ");
  st.text += " ORDER BY " + CheckedName(orderColumn) + " DESC";
  // The limit is written into the text; zero or a negative limit leaves the result unlimited.
  if (limit > 0) st.text += " LIMIT " + std::to_string(limit);
  return st;
}

Statement SqlBuilder::SelectLatestRunRow(const RunJoin& runs, const std::string& schema, const std::string& table,
                                         const std::vector<std::string>& columns, int partition,
                                         const std::string& detector) {
  Statement st;
  std::vector<std::string> names;
  // Every selected column is qualified by the alias n of the definition table, so a name shared
  // with the runs table is not ambiguous.
  for (const std::string& c : columns) names.push_back("n." + CheckedName(c));
  // The runs table is written without a schema and partition is written into the text as an int;
  // only the detector is bound, so it is always $1.
  st.text = "SELECT " + boost::algorithm::join(names, ", ") + " FROM " + CheckedName(runs.runsTable) + " r JOIN " +
            CheckedName(schema) + "." + CheckedName(table) + " n ON r." + CheckedName(runs.joinColumn) +
            " = n.id WHERE r." + CheckedName(runs.partitionColumn) + " = " + std::to_string(partition) + " AND r." +
            CheckedName(runs.detectorColumn) + " = " + st.Bind(detector) + " ORDER BY r." +
            CheckedName(runs.orderColumn) + " DESC LIMIT 1";
  return st;
}

Statement SqlBuilder::SelectGroupRanking(const std::string& schema, const std::string& table,
                                         const std::vector<std::string>& groupColumns, const std::string& sumColumn,
                                         const std::string& maxColumn,
                                         const std::vector<std::pair<std::string, bool>>& flags,
                                         const std::vector<std::pair<std::string, std::string>>& equal) {
  // The group list feeds both GROUP BY and the final tie-break on groups.front(), so an empty list
  // would leave neither.
  if (groupColumns.empty()) throw std::invalid_argument("SqlBuilder::SelectGroupRanking: no column to group by");
  Statement st;
  std::vector<std::string> groups, conditions;
  for (const std::string& c : groupColumns) groups.push_back(CheckedName(c));
  // Flag values are written as literals, not bound, so bound parameters come only from `equal`.
  for (const auto& f : flags) conditions.push_back(CheckedName(f.first) + (f.second ? "=true" : "=false"));
  for (const auto& e : equal) conditions.push_back(CheckedName(e.first) + " = " + st.Bind(e.second));
  const std::string sum = "SUM(" + CheckedName(sumColumn) + ")";
  const std::string latest = "MAX(" + CheckedName(maxColumn) + ")";
  const std::string grouped = boost::algorithm::join(groups, ", ");
  st.text =
      "SELECT " + grouped + ", " + sum + ", " + latest + " FROM " + CheckedName(schema) + "." + CheckedName(table);
  if (!conditions.empty()) st.text += " WHERE " + boost::algorithm::join(conditions, " AND ");
  // Rows rank by sum, then by latest maximum, and the first group column ascending breaks
  // remaining ties; groups (a, b) end with ORDER BY ..., a ASC.
  st.text += " GROUP BY " + grouped + " ORDER BY " + sum + " DESC, " + latest + " DESC, " + groups.front() + " ASC";
  return st;
}

Statement SqlBuilder::InsertValues(const std::string& schema, const std::string& table,
                                   const std::vector<std::pair<std::string, std::string>>& values) {
  Statement st;
  std::vector<std::string> names, placeholders;
  for (const auto& v : values) {
    names.push_back(CheckedName(v.first));
    // Names and placeholders are collected in one pass, so the nth name always pairs with $n.
    placeholders.push_back(st.Bind(v.second));
  }
  st.text = "INSERT INTO " + CheckedName(schema) + "." + CheckedName(table) + " (" +
            boost::algorithm::join(names, ", ") + ") VALUES (" + boost::algorithm::join(placeholders, ", ") + ")";
  return st;
}

bool SqlBuilder::SqlType(const std::string& type, std::string& sql) {
  // The text after the prefix is copied as it stands: "varchar32" gives varchar(32).
  if (boost::starts_with(type, "varchar")) {
    sql = "varchar(" + type.substr(7) + ")";
    return true;
  }
  // The search stops at the first match; a type not in the table returns false and leaves sql
  // unchanged.
  for (const auto& t : kSqlTypes) {
    if (type == t.type) {
      sql = t.sql;
      return true;
    }
  }
  return false;
}

bool SqlBuilder::IsTextType(const std::string& type) {
  // These spellings decide where Expression adds the byte-wise collation and where
  // arrayElementType sends text arrays.
  return type == "string" || type == "text" || boost::starts_with(type, "varchar");
}

std::string SqlBuilder::Expression(const Column& c) {
  // COLLATE "C" compares bytes, so ranges and ordering on text do not depend on the database's
  // locale; other types are written bare.
  return IsTextType(c.Type()) ? c.Name() + " COLLATE \"C\"" : c.Name();
}

Statement SqlBuilder::Select(const std::string& table, const Selection& s) {
  Statement st;
  std::vector<std::string> names, distinct, conditions, order;
  // Selected columns follow *s.columns in order, which LoadFromDB relies on when it copies result
  // fields by position.
  for (const Column& c : *s.columns) names.push_back(c.Name());
  for (const Column* c : s.distinct) distinct.push_back(Expression(*c));

  // rangeStart and rangeEnd are read at the same index, so rangeEnd must hold at least as many
  // columns as rangeStart.
  for (size_t i = 0; i < s.rangeStart->size(); ++i) {
    const Column& lo = (*s.rangeStart)[i];
    const Column& hi = (*s.rangeEnd)[i];
    const std::string e = Expression(lo);
    // Both bounds null selects rows whose column is null; a single null bound leaves that side
    // open.
    if (lo.IsNull() && hi.IsNull()) {
      conditions.push_back(lo.Name() + " IS NULL");
      continue;
    }
    // Equality does not depend on the collation, so a key lookup keeps the column's index.
    if (!lo.IsNull() && !hi.IsNull() && Statement::ValueOf(lo) == Statement::ValueOf(hi)) {
      // Equal bounds, e.g. lo = hi = 42, give "col = $1" without COLLATE; bounds 10 and 20 give
      // "col >= $1" and "col <= $2".
      conditions.push_back(lo.Name() + " = " + st.Bind(lo));
      continue;
    }
    if (!lo.IsNull()) conditions.push_back(e + " >= " + st.Bind(lo));
    if (!hi.IsNull()) conditions.push_back(e + " <= " + st.Bind(hi));
  }
  // The validity text is inserted as written and wrapped in parentheses so its own ORs cannot bind
  // with the AND list.
  if (!s.validitySQL.empty()) conditions.push_back("(" + s.validitySQL + ")");

  std::vector<std::string> requested;
  // The descending flag applies to every order column alike; distinct expressions are always
  // ascending.
  for (const Column* c : s.order) requested.push_back(Expression(*c) + (s.descending ? " DESC" : ""));
  // DISTINCT ON needs ORDER BY to begin with the very same expressions; the
  // requested order then picks the row kept of each group.
  order = distinct;
  order.insert(order.end(), requested.begin(), requested.end());

  const std::string columns = boost::algorithm::join(names, ", ");
  st.text = "SELECT ";
  if (!distinct.empty()) st.text += "DISTINCT ON (" + boost::algorithm::join(distinct, ", ") + ") ";
  st.text += columns + " FROM " + table;
  if (!conditions.empty()) st.text += " WHERE " + boost::algorithm::join(conditions, " AND ");
  if (!order.empty()) st.text += " ORDER BY " + boost::algorithm::join(order, ", ");
  // The rows kept come out in the requested order, not grouped by the distinct columns.
  if (!distinct.empty() && !requested.empty())
    st.text =
        "SELECT " + columns + " FROM (" + st.text + ") AS kept ORDER BY " + boost::algorithm::join(requested, ", ");
  // LIMIT and OFFSET are appended after the optional wrap, so they count the rows kept, in the
  // requested order.
  if (s.limit > 0) st.text += " LIMIT " + std::to_string(s.limit);
  // The offset applies only when positive, like the limit.
  if (s.offset > 0) st.text += " OFFSET " + std::to_string(s.offset);
  return st;
}

Statement SqlBuilder::Insert(const std::string& table, const std::vector<const Row*>& rows, bool returnAutoIncr) {
  if (rows.empty()) throw std::invalid_argument("SqlBuilder::Insert: no row to insert into " + table);
  Statement st;
  std::vector<std::string> names, autoincr, tuples;
  // The column list comes from the first row; every row must hold the same columns in the same
  // order for the placeholders to line up.
  const Row& first = *rows.front();
  for (int i = 0; i < first.NCol(); ++i) {
    const Column& c = first.Col(i);
    (c.Type() == "autoincr" ? autoincr : names).push_back(c.Name());
  }
  for (const Row* row : rows) {
    std::vector<std::string> placeholders;
    for (int i = 0; i < row->NCol(); ++i)
      if (row->Col(i).Type() != "autoincr") placeholders.push_back(st.Bind(row->Col(i)));
    // A row whose columns are all autoincr writes (DEFAULT), leaving the value to the server.
    if (placeholders.empty()) placeholders.push_back("DEFAULT");
    tuples.push_back("(" + boost::algorithm::join(placeholders, ", ") + ")");
  }
  // A table of autoincr columns only still needs one column to name.
  if (names.empty()) names.push_back(autoincr.front());
  // Example: columns id autoincr, a and b with two rows give (a, b) VALUES ($1, $2), ($3, $4), and
  // RETURNING id when asked.
  st.text = "INSERT INTO " + table + " (" + boost::algorithm::join(names, ", ") + ") VALUES " +
            boost::algorithm::join(tuples, ", ");
  // RETURNING lists only autoincr columns, and only when asked for; without it the statement
  // returns no rows.
  if (returnAutoIncr && !autoincr.empty()) st.text += " RETURNING " + boost::algorithm::join(autoincr, ", ");
  return st;
}

void SqlBuilder::AppendArrayElement(std::string& literal, const std::string& text, bool null) {
  // The bare word NULL is read by the server as SQL null; a quoted "NULL" would be the four-letter
  // text.
  if (null) {
    literal += "NULL";
    return;
  }
  literal += '"';
  size_t from = 0;
  // Each quote or backslash gets a backslash before it: the text up to it is copied, the backslash
  // added, and from stays at the character itself so the next copy starts with it. For the text
  // a"b the result is "a\"b".
  for (size_t at = text.find_first_of("\"\\"); at != std::string::npos; at = text.find_first_of("\"\\", at + 1)) {
    literal.append(text, from, at - from);
    literal += '\\';
    from = at;
  }
  literal.append(text, from, std::string::npos);
  literal += '"';
}

Statement SqlBuilder::InsertRows(const std::string& table, const std::vector<const Row*>& rows, bool returnAutoIncr) {
  if (rows.empty()) throw std::invalid_argument("SqlBuilder::InsertRows: no row to insert into " + table);
  const Row& first = *rows.front();
  // written holds the positions of the columns sent as arrays; names and elementTypes stay in step
  // with it.
  std::vector<int> written;
  std::vector<std::string> names, elementTypes, autoincr;
  for (int i = 0; i < first.NCol(); ++i) {
    const Column& c = first.Col(i);
    if (c.Type() == "autoincr") {
      autoincr.push_back(c.Name());
      continue;
    }
    std::string element;
    // One written column without an array element type sends the whole batch to Insert, with
    // parameters per row.
    if (!arrayElementType(c.Type(), element)) return Insert(table, rows, returnAutoIncr);
    written.push_back(i);
    names.push_back(c.Name());
    elementTypes.push_back(element);
  }
  // A table of only autoincr columns has nothing to unnest, so Insert writes DEFAULT rows instead.
  if (written.empty()) return Insert(table, rows, returnAutoIncr);
  Statement st;
  std::vector<std::string> arrays;
  // Example: columns id autoincr, a int and b string give unnest($1::integer[], $2::text[]) for
  // any number of rows.
  for (size_t k = 0; k < written.size(); ++k) arrays.push_back(bindArray(st, rows, written[k], elementTypes[k]));
  // unnest over several arrays zips them element by element, so row r's values stay together and
  // come out in rows order.
  st.text = "INSERT INTO " + table + " (" + boost::algorithm::join(names, ", ") + ") SELECT * FROM unnest(" +
            boost::algorithm::join(arrays, ", ") + ")";
  if (returnAutoIncr && !autoincr.empty()) st.text += " RETURNING " + boost::algorithm::join(autoincr, ", ");
  return st;
}

Statement SqlBuilder::Update(const std::string& table, const Row& row, const std::vector<std::string>& keyColumns,
                             const std::vector<std::string>& keyValues) {
  Statement st;
  std::vector<std::string> assignments, conditions;
  for (int i = 0; i < row.NCol(); ++i) {
    const Column& c = row.Col(i);
    // Only columns flagged Modified are set; their placeholders come first, then the keys.
    if (c.Modified()) assignments.push_back(c.Name() + " = " + st.Bind(c));
  }
  if (assignments.empty()) throw std::invalid_argument("SqlBuilder::Update: no changed column to set in " + table);
  if (keyColumns.empty() || keyColumns.size() != keyValues.size())
    throw std::invalid_argument("SqlBuilder::Update: no key to find the row of " + table + " by");
  // keyColumns and keyValues pair by index; the key names are written as given.
  for (size_t i = 0; i < keyColumns.size(); ++i) conditions.push_back(keyColumns[i] + " = " + st.Bind(keyValues[i]));
  st.text = "UPDATE " + table + " SET " + boost::algorithm::join(assignments, ", ") + " WHERE " +
            boost::algorithm::join(conditions, " AND ");
  return st;
}

bool SqlBuilder::UpdateRows(const std::string& table, const std::vector<const Row*>& rows,
                            const std::vector<std::string>& keyColumns,
                            const std::vector<std::vector<std::string>>& keyValues, Statement& st) {
  // Every row needs a key tuple, so keyValues must match rows in size; each tuple must then match
  // keyColumns.
  if (rows.empty() || keyValues.size() != rows.size())
    throw std::invalid_argument("SqlBuilder::UpdateRows: no row to update in " + table);
  if (keyColumns.empty()) throw std::invalid_argument("SqlBuilder::UpdateRows: no key to find the rows of " + table);
  for (const std::vector<std::string>& key : keyValues)
    if (key.size() != keyColumns.size())
      throw std::invalid_argument("SqlBuilder::UpdateRows: a key of " + table + " without its values");
  const Row& first = *rows.front();
  std::vector<std::string> keyTypes;
  for (const std::string& name : keyColumns) {
    // Key types come from the first row's columns looked up by name; a key column not found there
    // returns false.
    const Column* c = first.Col(name);
    std::string element;
    if (!c || !keyElementType(c->Type(), element)) return false;
    keyTypes.push_back(element);
  }
  std::vector<int> changed;
  std::vector<std::string> changedTypes;
  // Changed columns are read from the first row only; each other row's values at those positions
  // are sent whether or not that row modified them.
  for (int i = 0; i < first.NCol(); ++i) {
    std::string element;
    if (!first.Col(i).Modified()) continue;
    if (!arrayElementType(first.Col(i).Type(), element)) return false;
    changed.push_back(i);
    changedTypes.push_back(element);
  }
  if (changed.empty()) throw std::invalid_argument("SqlBuilder::UpdateRows: no changed column to set in " + table);
  // st is reset only after every check, so a false return leaves the caller's Statement untouched.
  st = Statement();
  std::vector<std::string> arrays, names, sets, conditions;
  for (size_t k = 0; k < keyColumns.size(); ++k) {
    // Key values are never null in the array; tuple r's kth value becomes element r of key array
    // k.
    arrays.push_back(bindArrayOf(st, rows.size(), keyTypes[k], [&](size_t r, std::string& literal) {
      AppendArrayElement(literal, keyValues[r][k], false);
    }));
    // Arrays are bound keys first: one key and two changed columns give aliases k1, c1, c2 for $1,
    // $2, $3, then n.
    names.push_back("k" + std::to_string(k + 1));
    conditions.push_back("t." + keyColumns[k] + " = v." + names.back());
  }
  for (size_t k = 0; k < changed.size(); ++k) {
    arrays.push_back(bindArray(st, rows, changed[k], changedTypes[k]));
    names.push_back("c" + std::to_string(k + 1));
    sets.push_back(first.Col(changed[k]).Name() + " = v." + names.back());
  }
  // WITH ORDINALITY numbers the unnested rows from 1 as n, and RETURNING v.n reports each place
  // that matched a table row, so a place missing from the result marks a row not reached. Distinct
  // keys keep each place to at most one row.
  st.text = "UPDATE " + table + " AS t SET " + boost::algorithm::join(sets, ", ") + " FROM unnest(" +
            boost::algorithm::join(arrays, ", ") + ") WITH ORDINALITY AS v(" + boost::algorithm::join(names, ", ") +
            ", n) WHERE " + boost::algorithm::join(conditions, " AND ") + " RETURNING v.n";
  return true;
}

}  // namespace database
}  // namespace quor
