#include "QuorDatabase/Transaction.h"

#include <string>

#include "QuorDatabase/PgHandles.h"

namespace quor {
namespace database {

Transaction::Transaction(PGconn* connection) : fConnection(connection) {
  const PGTransactionStatusType status = PQtransactionStatus(fConnection);
  if (status == PQTRANS_IDLE) {
    fOwn = true;
    fOk = Send("BEGIN");
  } else {
    // An aborted or unknown transaction of the caller cannot take statements.
    fOk = status == PQTRANS_INTRANS;
  }
}

Transaction::~Transaction() {
  if (fOwn && fOk && !fDone) Send("ROLLBACK");
}

bool Transaction::commit() {
  if (!fOk) return false;
  fDone = true;
  if (!fOwn) return true;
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
