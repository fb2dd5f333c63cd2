#ifndef QUORDATABASE_PGHANDLES_H
#define QUORDATABASE_PGHANDLES_H

#include <memory>

#include <libpq-fe.h>

namespace quor {
namespace database {

// Owners of libpq handles, so that no path leaks a result or a connection.
struct PGresultDeleter {
  void operator()(PGresult* r) const { PQclear(r); }
};
struct PGconnDeleter {
  void operator()(PGconn* c) const { PQfinish(c); }
};
typedef std::unique_ptr<PGresult, PGresultDeleter> PGresultPtr;
typedef std::unique_ptr<PGconn, PGconnDeleter> PGconnPtr;

}  // namespace database
}  // namespace quor

#endif
