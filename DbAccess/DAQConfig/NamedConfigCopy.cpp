// Copying a names-table row into a new, changing row, in one locked transaction.
#include "DbAccess/DAQConfig/NamedConfigUtils.h"

#include <cctype>
#include <utility>

#include <boost/algorithm/string/case_conv.hpp>
#include <boost/algorithm/string/trim.hpp>
#include <boost/lexical_cast.hpp>

#include "QuorDatabase/PgHandles.h"
#include "QuorDatabase/SqlBuilder.h"
#include "QuorDatabase/Transaction.h"
#include "QuorDatabase/Util.h"

namespace dbutils {
namespace daqconfig {

using quor::database::PGresultPtr;
using quor::database::SqlBuilder;

namespace {

typedef std::vector<std::pair<std::string, std::string>> Pairs;

// A key column and the words of its step-4 message.
struct KeyColumn {
  const std::string* column;
  const char* what;
};

quordaq::Status status(int code, const std::string& message) {
  quordaq::Status s;
  s.code = code;
  s.message = message;
  return s;
}

// A bool column's copied text: a signed 32-bit decimal integer becomes
// false for 0 and true otherwise; any other text stays as it is.
std::string boolValue(const std::string& text) {
  // One leading sign is skipped before the digit check.
  size_t i = text.size() > 0 && (text[0] == '+' || text[0] == '-') ? 1 : 0;
  if (i == text.size()) return text;
  for (size_t j = i; j < text.size(); ++j)
    if (!std::isdigit(static_cast<unsigned char>(text[j]))) return text;
  try {
    // Examples: "0" and "-0" give "0", and "-3" gives "1"; "12a" and "t" fail the digit check and
    // stay as they are.
    return boost::lexical_cast<int32_t>(text) == 0 ? "0" : "1";
  } catch (const boost::bad_lexical_cast&) {
    // Text that is all digits but outside the 32-bit range, such as 99999999999, is kept as it is.
    return text;
  }
}

}  // namespace

// Builds the new row from the source row, with overrides applied first. The checks for a changing
// or newer target run under the table lock, ahead of the insert, and every early return leaves
// resultId untouched.
quordaq::Status NamedConfigUtils::_copyConfig(bool subsystemLevel, const IDSpec& sourceId, bool makeParentChildLink,
                                              const OverrideLookup& valuesToOverride, std::string baselineTimestamp,
                                              bool overrideIntermediateUpdate, int64_t& resultId,
                                              const std::string& namesTableFile) {
  const std::string level = subsystemLevel ? "subsystem" : "global";
  const std::string idName = subsystemLevel ? "subsystemConfigId" : "globalConfigId";
  // One table, chosen by the source's system and by the level, serves the source lookup, the
  // checks and the insert.
  TablePtr table =
      _prepareTable(_tableFileForSystem(sourceId.isSlowControlsConfiguration(), subsystemLevel, namesTableFile));
  // Read once, before the transaction, for the insert-user column.
  const std::string dbUser = _recordedUser();

  // Source row and key.
  NamedConfigDetailsPtr source = _getDetails(table, {{ID_COLUMN_NAME, std::to_string(sourceId.getConfigId())}});
  if (!source) return status(COPY_FAILED, "The lookup of the input " + level + " configuration ID failed.");
  // Three key columns for global configurations, five for subsystem ones.
  std::vector<KeyColumn> keyColumns{{&NAME_COLUMN_NAME, "configuration name"},
                                    {&DCMOPMODE_COLUMN_NAME, "DCM operating mode"},
                                    {&DETECTORNAME_COLUMN_NAME, "detector name"}};
  if (subsystemLevel) {
    keyColumns.push_back({&SUBSYSTEMNAME_COLUMN_NAME, "subsystem name"});
    keyColumns.push_back({&CONFIGTYPE_COLUMN_NAME, "configuration type"});
  }
  Pairs targetKey;
  // Stays true only if no override changes a key value; it decides the default baseline below.
  bool targetAndSourceHaveSameKey = true;
  for (const KeyColumn& k : keyColumns) {
    std::string value, override;
    if (!getFieldValue(source, *k.column, value))
      return status(COPY_FAILED, std::string("Unable to determine the ") + k.what + " for the source configuration.");
    // Example: a source name of cfgA with an override of cfgB makes the target key differ, so the
    // copy targets a different configuration.
    if (valuesToOverride(*k.column, override)) {
      if (override != value) targetAndSourceHaveSameKey = false;
      value = override;
    }
    targetKey.emplace_back(*k.column, value);
  }
  // Read before the transaction; it becomes the default baseline when the key is unchanged.
  std::string sourceTime;
  if (!getFieldValue(source, INSERTTIME_COLUMN_NAME, sourceTime))
    return status(COPY_FAILED, "Unable to determine the timestamp for the source configuration.");

  // Every way out below without a good commit rolls back (the transaction's destructor).
  quor::database::Transaction tx = table->BeginTransaction();
  if (!tx.ok()) return status(COPY_FAILED, "Unable to begin the database transaction.");
  // Taken inside the transaction and before the checks, so the checks and the insert run under the
  // same lock.
  if (!_lockTable(*table))
    return status(COPY_FAILED, "Unable to lock DB table " + table->Schema() + "." + table->Name() + ".");

  // The newest instance of the target key must not be changing.
  PGresultPtr newest;
  if (!_execute(*table,
                SqlBuilder::SelectNewest(table->Schema(), table->Name(), {ISCHANGING_COLUMN_NAME, ID_COLUMN_NAME},
                                         targetKey, "", "", ID_COLUMN_NAME, 1),
                newest) ||
      PQresultStatus(newest.get()) != PGRES_TUPLES_OK)
    return status(COPY_FAILED, "Unable to check if the latest instance of the target configuration is changing.");
  // PostgreSQL returns a true boolean as the text t. Only the newest row of the key is tested, so
  // an older changing row does not block the copy.
  if (PQntuples(newest.get()) > 0 &&
      boost::algorithm::to_lower_copy(std::string(PQgetvalue(newest.get(), 0, 0))) == "t")
    return status(COPY_FOUND_UPDATE_IN_PROGRESS,
                  "Concurrent changes are in progress (" + idName + " = " + PQgetvalue(newest.get(), 0, 1) + ").");

  // No row of the target key inserted after the baseline.
  if (!overrideIntermediateUpdate) {
    boost::algorithm::trim(baselineTimestamp);
    // Example: with the key unchanged, any row of that key inserted after the source counts as an
    // intermediate change. With a changed key, the far-past baseline makes any existing row of the
    // target key count.
    if (baselineTimestamp.empty())
      baselineTimestamp = targetAndSourceHaveSameKey ? sourceTime : quor::database::Util::GetFarPastTimeAsString();
    PGresultPtr later;
    if (!_execute(*table,
                  SqlBuilder::SelectNewest(table->Schema(), table->Name(), {ID_COLUMN_NAME}, targetKey,
                                           INSERTTIME_COLUMN_NAME, baselineTimestamp, ID_COLUMN_NAME, 0),
                  later) ||
        PQresultStatus(later.get()) != PGRES_TUPLES_OK)
      return status(COPY_FAILED, "Unable to check if there are intermediate changes in the target configuration.");
    if (PQntuples(later.get()) > 0)
      return status(COPY_FOUND_INTERMEDIATE_UPDATE, "Found intermediate changes in the target configuration (e.g. " +
                                                        idName + " = " + PQgetvalue(later.get(), 0, 0) + ").");
  }

  // The new row, in the definition's column order.
  Pairs values;
  // Names come as the table definition gives them; the lowercased copy matches the column
  // constants, and the original is used for the insert and a fallback lookup.
  for (const std::string& name : table->GetColNames()) {
    const std::string column = boost::algorithm::to_lower_copy(name);
    // The id comes from the sequence; usage count, update time and update user are left out of the
    // insert, and parentid is written only when linking.
    if (column == ID_COLUMN_NAME || column == USAGECOUNT_COLUMN_NAME || column == UPDATETIME_COLUMN_NAME ||
        column == UPDATEUSER_COLUMN_NAME || (column == PARENTID_COLUMN_NAME && !makeParentChildLink))
      continue;
    std::string value;
    // The new row starts changing and incomplete. _findNextChild therefore passes over it, and
    // while it is the newest row of its key, another copy of that key stops at the check above.
    if (column == ISCHANGING_COLUMN_NAME)
      value = "1";
    else if (column == ISCOMPLETE_COLUMN_NAME)
      value = "0";
    else if (column == PARENTID_COLUMN_NAME)
      value = std::to_string(sourceId.getConfigId());
    else if (column == INSERTTIME_COLUMN_NAME)
      value = quor::database::Util::GetCurrentTimeAsString();
    else if (column == INSERTUSER_COLUMN_NAME)
      value = dbUser;
    else {
      // Lookup order: the override by lowercased name, then the source by lowercased name, then
      // the source by original name; the first hit wins.
      if (!valuesToOverride(column, value) && !getFieldValue(source, column, value) &&
          !getFieldValue(source, name, value))
        return status(COPY_FAILED, "The lookup of the value for the " + column + " column failed.");
      const quor::database::Column* c = table->GetCol(column);
      // A column missing from the definition counts as a string; a bool column has its text
      // normalized, so "2" is written as 1.
      if ((c ? c->Type() : std::string("string")) == "bool") value = boolValue(value);
    }
    values.emplace_back(name, value);
  }
  const std::string writeFailed = "The writing of the new " + level + " configuration into the database failed.";
  PGresultPtr inserted;
  if (!_execute(*table, SqlBuilder::InsertValues(table->Schema(), table->Name(), values), inserted) ||
      PQresultStatus(inserted.get()) != PGRES_COMMAND_OK)
    return status(COPY_FAILED, writeFailed);

  // The id the sequence gave this connection's insert; without it the row is not kept.
  long newId = 0;
  if (!table->GetCurrSeqVal(ID_COLUMN_NAME, newId))
    return status(COPY_FAILED, "The lookup of the new " + level + " configuration ID failed.");
  // A failed commit is reported as a write failure, and resultId keeps its old value.
  if (!tx.commit()) return status(COPY_FAILED, writeFailed);
  resultId = newId;
  return status(COPY_SUCCEEDED, "Success");
}

namespace {

NamedConfigUtils::OverrideLookup lookupIn(const SimpleParameterSet& values) {
  // The lambda holds a reference to values, so the lookup is valid only while the set lives; both
  // callers use it within a single call.
  return [&values](const std::string& column, std::string& value) { return values.get(column, value); };
}

}  // namespace

quordaq::Status NamedConfigUtils::copyGlobalConfig(const IDSpec& sourceId, bool makeParentChildLink,
                                                   const SimpleParameterSet& valuesToOverride,
                                                   std::string baselineTimestamp, bool overrideIntermediateUpdate,
                                                   int64_t& resultId, const std::string& globalNamesTableFile) {
  // Global level: three key columns and the global names table of the source's system.
  return _copyConfig(false, sourceId, makeParentChildLink, lookupIn(valuesToOverride), baselineTimestamp,
                     overrideIntermediateUpdate, resultId, globalNamesTableFile);
}

quordaq::Status NamedConfigUtils::copySubsystemConfig(const IDSpec& sourceId, bool makeParentChildLink,
                                                      const SimpleParameterSet& valuesToOverride,
                                                      std::string baselineTimestamp, bool overrideIntermediateUpdate,
                                                      int64_t& resultId, const std::string& subsystemNamesTableFile) {
  return _copyConfig(true, sourceId, makeParentChildLink, lookupIn(valuesToOverride), baselineTimestamp,
                     overrideIntermediateUpdate, resultId, subsystemNamesTableFile);
}

}  // namespace daqconfig
}  // namespace dbutils
