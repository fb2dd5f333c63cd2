// Closing a configuration row and counting its use, each in one locked transaction.
#include "DbAccess/DAQConfig/NamedConfigUtils.h"

#include <utility>

#include "QuorDatabase/PgHandles.h"
#include "QuorDatabase/SqlBuilder.h"
#include "QuorDatabase/Transaction.h"
#include "QuorDatabase/Util.h"

namespace dbutils {
namespace daqconfig {

using quor::database::Column;
using quor::database::PGresultPtr;
using quor::database::SqlBuilder;

bool NamedConfigUtils::markConfigDone(const IDSpec& idSpec, bool alsoComplete, const std::string& tableFile) {
  TablePtr table = _prepareTable(_tableFileForId(idSpec, tableFile));
  const std::string dbUser = _recordedUser();

  const Column* id = table->GetCol(ID_COLUMN_NAME);
  const Column* changing = table->GetCol(ISCHANGING_COLUMN_NAME);
  const Column* complete = table->GetCol(ISCOMPLETE_COLUMN_NAME);
  if (!id || !changing || (alsoComplete && !complete)) return false;
  std::vector<std::pair<std::string, std::string>> assignments{{changing->Name(), "0"}};
  if (alsoComplete) assignments.emplace_back(complete->Name(), "1");
  if (const Column* c = table->GetCol(UPDATETIME_COLUMN_NAME))
    assignments.emplace_back(c->Name(), quor::database::Util::GetCurrentTimeAsString());
  if (const Column* c = table->GetCol(UPDATEUSER_COLUMN_NAME)) assignments.emplace_back(c->Name(), dbUser);

  // Every way out without a good commit rolls back (the transaction's destructor).
  quor::database::Transaction tx = table->BeginTransaction();
  if (!tx.ok() || !_lockTable(*table)) return false;
  // A row that matched nothing is no failure.
  PGresultPtr updated;
  if (!_execute(*table,
                SqlBuilder::UpdateWhere(table->Schema(), table->Name(), assignments, id->Name(),
                                        std::to_string(idSpec.getConfigId())),
                updated))
    return false;
  return tx.commit();
}

bool NamedConfigUtils::incrementUsageCount(const IDSpec& idSpec, const std::string& tableFile) {
  TablePtr table = _prepareTable(_tableFileForId(idSpec, tableFile));
  // The lock makes the read and the write-back one step for every other
  // increment, so concurrent increments all count.
  quor::database::Transaction tx = table->BeginTransaction();
  if (!tx.ok() || !_lockTable(*table)) return false;
  if (!_loadById(table, ID_COLUMN_NAME, idSpec.getConfigId()) || table->NRow() != 1) return false;
  quor::database::Row& row = *table->GetRow(0);
  const Column* count = row.Col(USAGECOUNT_COLUMN_NAME);
  if (!count) return false;
  int value = 0;
  if (!count->IsNull() && !count->Get(value)) return false;
  // As text, so that the largest int overflows on the server, not here.
  if (!row.Update(USAGECOUNT_COLUMN_NAME, std::to_string(static_cast<long>(value) + 1))) return false;
  // Inside this transaction the write only runs its UPDATE.
  if (!table->WriteToDB(true)) return false;
  return tx.commit();
}

}  // namespace daqconfig
}  // namespace dbutils
