#ifndef QUORDATABASE_SQLBUILDER_H
#define QUORDATABASE_SQLBUILDER_H

#include <string>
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
  static Statement Insert(const std::string& table, const std::vector<const Row*>& rows,
                          bool returnAutoIncr);
  // Sets the modified columns of the row where the key columns hold keyValues.
  // std::invalid_argument when no column is modified or there is no key.
  static Statement Update(const std::string& table, const Row& row,
                          const std::vector<std::string>& keyColumns,
                          const std::vector<std::string>& keyValues);

  static bool IsTextType(const std::string& type);

private:
  // Text ranges and ordering are byte-wise whatever the database's
  // collation; an equal pair of bounds is a plain equality.
  static std::string Expression(const Column& c);
};

}  // namespace database
}  // namespace quor

#endif
