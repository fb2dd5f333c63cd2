#include "QuorDatabase/Transaction.h"

#include <string>

#include "QuorDatabase/PgHandles.h"

namespace quor {
namespace database {

namespace {
const char kSavepoint[] = "SAVEPOINT quor_table_write";
const char kRelease[] = "RELEASE SAVEPOINT quor_table_write";
const char kRollbackTo[] = "ROLLBACK TO SAVEPOINT quor_table_write";
}  // namespace

Transaction::Transaction(PGconn* connection) : fConnection(connection) {
  const PGTransactionStatusType status = PQtransactionStatus(fConnection);
  if (status == PQTRANS_IDLE) {
    fOwn = true;
    fOk = Send("BEGIN");
  } else {
    // An aborted or unknown transaction of the caller cannot take statements.
    fOk = status == PQTRANS_INTRANS && Send(kSavepoint);
  }
}

Transaction::~Transaction() {
  if (!fOk || fDone) return;
  if (fOwn) {
    Send("ROLLBACK");
  } else if (Send(kRollbackTo)) {
    Send(kRelease);
  }
}

bool Transaction::commit() {
  if (!fOk || fDone) return false;
  if (!fOwn) {
    fDone = Send(kRelease);
    return fDone;
  }
  fDone = true;
  // A COMMIT of a failed transaction reports success with the tag ROLLBACK.
  PGresultPtr result(PQexec(fConnection, "COMMIT"));
  return result && PQresultStatus(result.get()) == PGRES_COMMAND_OK &&
         std::string(PQcmdStatus(result.get())) == "COMMIT";
}

bool Transaction::Send(const char* sql) {
  PGresultPtr result(PQexec(fConnection, sql));
  return result && PQresultStatus(result.get()) == PGRES_COMMAND_OK;
}

}  // namespace database
}  // namespace quor
