#ifndef QUORDATABASE_TRANSACTION_H
#define QUORDATABASE_TRANSACTION_H

#include <libpq-fe.h>

namespace quor {
namespace database {

// The transaction of one write. On an idle connection it is BEGIN on
// construction, COMMIT on commit() and ROLLBACK on destruction when not
// committed. Inside a transaction of the caller it sends nothing: the
// caller decides how that transaction ends.
class Transaction {
public:
  explicit Transaction(PGconn* connection);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  bool ok() const { return fOk; }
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
