#ifndef QUORDATABASE_TRANSACTION_H
#define QUORDATABASE_TRANSACTION_H

#include <libpq-fe.h>

namespace quor {
namespace database {

// The transaction of one write. On an idle connection it is BEGIN on
// construction, COMMIT on commit() and ROLLBACK on destruction when not
// committed. Inside a transaction of the caller it is a savepoint:
// released on commit(), rolled back to on destruction when not committed,
// so a failed write leaves the caller's transaction and its earlier work
// usable; the caller decides how that transaction ends.
class Transaction {
 public:
  explicit Transaction(PGconn* connection);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  bool ok() const { return fOk; }
  // Whether a caller's transaction encloses this one.
  bool nested() const { return !fOwn; }
  bool commit();

 private:
  bool Send(const char* sql);

  PGconn* fConnection;
  bool fOwn = false;
  bool fOk = false;
  bool fDone = false;
};

}  // namespace database
}  // namespace quor

#endif
