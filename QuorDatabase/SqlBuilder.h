#ifndef QUORDATABASE_SQLBUILDER_H
#define QUORDATABASE_SQLBUILDER_H

#include <string>
#include <utility>
#include <vector>

#include "QuorDatabase/Column.h"
#include "QuorDatabase/Row.h"

namespace quor {
namespace database {

// A statement with its bound values ($1, $2, ...); a value is never part of the text.
struct Statement {
  std::string text;
  std::vector<std::string> values;
  std::vector<bool> isNull;

  // Adds a parameter and returns its placeholder.
  std::string Bind(const std::string& value, bool null = false);
  std::string Bind(const Column& c) { return Bind(c.IsNull() ? std::string() : ValueOf(c), c.IsNull()); }
  static std::string ValueOf(const Column& c);
};

// The one place that writes SELECT, INSERT and UPDATE statements. Names come
// from the table definition and are written unquoted, so that the server
// folds them to lower case as it did when the table was created.
class SqlBuilder {
 public:
  struct Selection {
    const std::vector<Column>* columns;
    const std::vector<Column>* rangeStart;
    const std::vector<Column>* rangeEnd;
    std::string validitySQL;
    std::vector<const Column*> distinct;
    std::vector<const Column*> order;
    bool descending;
    int limit;
    int offset;
  };

  static Statement Select(const std::string& table, const Selection& s);
  // One INSERT of all the rows; autoincr columns are left to the server.
  // std::invalid_argument when there is no row.
  static Statement Insert(const std::string& table, const std::vector<const Row*>& rows, bool returnAutoIncr);
  // The same rows as one array per written column, typed by the column's
  // definition type: INSERT INTO table (a, b) SELECT * FROM unnest($1::integer[],
  // $2::text[]); RETURNING gives the autoincr values in the arrays' order.
  // Insert when a written column's type has no SQL type here or no column
  // is written. std::invalid_argument when there is no row.
  static Statement InsertRows(const std::string& table, const std::vector<const Row*>& rows, bool returnAutoIncr);
  // The array literal of the texts: each element double-quoted with a
  // backslash before each quote and backslash, a NULL element bare.
  static void AppendArrayElement(std::string& literal, const std::string& text, bool null);
  // Sets the modified columns of the row where the key columns hold keyValues.
  // std::invalid_argument when no column is modified or there is no key.
  static Statement Update(const std::string& table, const Row& row, const std::vector<std::string>& keyColumns,
                          const std::vector<std::string>& keyValues);

  // The same update of rows that changed the same columns, each found by its
  // own key (keyValues[r] for rows[r], all different), as one array per key
  // and changed column: UPDATE table AS t SET a = v.c1 FROM unnest($1::integer[],
  // $2::text[]) WITH ORDINALITY AS v(k1, c1, n) WHERE t.id = v.k1 RETURNING
  // v.n, the place of each row reached (from 1). False when a key or changed
  // column's type has no array here; std::invalid_argument when there is no
  // row, no key or no changed column.
  static bool UpdateRows(const std::string& table, const std::vector<const Row*>& rows,
                         const std::vector<std::string>& keyColumns,
                         const std::vector<std::vector<std::string>>& keyValues, Statement& st);

  // LOCK TABLE schema.table IN ACCESS EXCLUSIVE MODE: the lock the named
  // configurations' writers share.
  static Statement LockExclusive(const std::string& schema, const std::string& table);
  // UPDATE schema.table SET each column of `assignments` to its value WHERE
  // keyColumn equals keyValue; all values bound, in the order given.
  static Statement UpdateWhere(const std::string& schema, const std::string& table,
                               const std::vector<std::pair<std::string, std::string>>& assignments,
                               const std::string& keyColumn, const std::string& keyValue);

  // SELECT columns FROM schema.table WHERE each `equal` column = its value
  // (and laterColumn > laterThan when laterColumn is not empty), ORDER BY
  // orderColumn DESC, at most limit rows when limit > 0.
  static Statement SelectNewest(const std::string& schema, const std::string& table,
                                const std::vector<std::string>& columns,
                                const std::vector<std::pair<std::string, std::string>>& equal,
                                const std::string& laterColumn, const std::string& laterThan,
                                const std::string& orderColumn, int limit);
  // INSERT INTO schema.table (columns) VALUES ($1, ...): one row of given texts.
  static Statement InsertValues(const std::string& schema, const std::string& table,
                                const std::vector<std::pair<std::string, std::string>>& values);

  // SELECT n.columns FROM runsTable r JOIN schema.table n ON r.joinColumn =
  // n.id WHERE r.partitionColumn = partition AND r.detectorColumn = $1
  // ORDER BY r.orderColumn DESC LIMIT 1: the row the latest matching run used.
  struct RunJoin {
    std::string runsTable, joinColumn, partitionColumn, detectorColumn, orderColumn;
  };
  static Statement SelectLatestRunRow(const RunJoin& runs, const std::string& schema, const std::string& table,
                                      const std::vector<std::string>& columns, int partition,
                                      const std::string& detector);
  // SELECT g1, g2, SUM(sumColumn), MAX(maxColumn) FROM schema.table WHERE
  // each flag column = its literal (and each `equal` column = $n) GROUP BY
  // g1, g2 ORDER BY SUM(sumColumn) DESC, MAX(maxColumn) DESC, g1 ASC.
  static Statement SelectGroupRanking(const std::string& schema, const std::string& table,
                                      const std::vector<std::string>& groupColumns, const std::string& sumColumn,
                                      const std::string& maxColumn,
                                      const std::vector<std::pair<std::string, bool>>& flags,
                                      const std::vector<std::pair<std::string, std::string>>& equal);

  static bool IsTextType(const std::string& type);
  // The SQL type of a definition type as tablemake creates it (varcharN as
  // varchar(N)); false for a type it does not know.
  static bool SqlType(const std::string& type, std::string& sql);
  // [A-Za-z_][A-Za-z0-9_]*: the names the builders write. The builders that
  // take names as texts throw std::invalid_argument for any other.
  static bool IsName(const std::string& name);

 private:
  // Text ranges and ordering are byte-wise whatever the database's
  // collation; an equal pair of bounds is a plain equality.
  static std::string Expression(const Column& c);
  static const std::string& CheckedName(const std::string& name);
};

}  // namespace database
}  // namespace quor

#endif
