// tablemake: creates a database table from its XML definition.
#include <getopt.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

#include "QuorDatabase/PgHandles.h"
#include "QuorDatabase/SqlBuilder.h"
#include "QuorDatabase/Table.h"

using quor::database::PGresultPtr;
using quor::database::Table;

namespace {

// Exit statuses of tablemake: kExitOk is also returned when the table already exists or when usage
// is printed for a bare call, and kExitUnknownType only when a column type has no SQL form.
const int kExitOk = 0;
const int kExitFailed = 1;
const int kExitUnknownType = 2;

// Printed on standard output for a call with no arguments (exit 0) and after leftover non-option
// arguments (exit 1).
const char kUsage[] =
    "Usage: tablemake [options]\n"
    "options:\n"
    "\t -h (--host) [dB host]\n"
    "\t -n (--name) [dB name]\n"
    "\t -p (--port) [dB port]\n"
    "\t -u (--user) [dB user]\n"
    "\t -d (--detector) [detector name, REQUIRED]\n"
    "\t -f (--file) [XML table def. file, REQUIRED]\n";
const char kUnrecognized[] = "Unrecognized argument.";
const char kNoConnection[] = "Could not connect to the database.  Exiting...";
const char kNoValue[] = "No value set for ";  // + variable
const char kNoValueEnd[] = ".  Aborting.";
const char kExists[] = " already exists in the database.";  // after the table name
const char kCreating[] = "Creating dB table ";              // + table name
const char kCreatingEnd[] = " in  database.";
// Printed on standard error together with the full CREATE statement before anything is sent, so a
// failing run still shows what was tried.
const char kExecuting[] = "Table::tablemake: Executing PGSQL command: ";
const char kUnknownType[] = "tablemake: Unknown column type \"";  // + type
const char kUnknownTypeEnd[] = "\".  Aborting...";
const char kFailed[] = " failed: ";  // after the statement

// Empty strings mean unset: main fills host, port, name and user from the environment and refuses
// an empty result, while file goes to the Table constructor and detector to SetDetector as given.
struct Settings {
  std::string host, name, port, user, file, detector;
};

// The CREATE statement; false with the offending type when one is unknown.
bool createStatement(Table& table, std::string& statement, std::string& badType) {
  const std::string schema = table.Schema();
  std::string s = "CREATE TABLE " + schema + "." + table.Name() + "(";
  for (int i = 0; i < table.NCol(); ++i) {
    const quor::database::Column* col = table.GetCol(i);
    std::string sql;
    // The first column whose type has no SQL form stops the build, so later unknown types are not
    // reported.
    if (!quor::database::SqlBuilder::SqlType(col->Type(), sql)) {
      badType = col->Type();
      return false;
    }
    if (i > 0) s += ",";
    s += col->Name() + " " + sql;
    // A column with no entry in the table definition gets no REFERENCES clause.
    const quor::database::dBColumn_t* def = table.GetTableDef().getColumn(col->Name());
    if (def && def->hasFKeyTable()) {
      s += " REFERENCES " + schema + "." + def->getFKeyTable();
      // Without a named column, PostgreSQL makes the reference point at the referenced table's
      // primary key.
      if (def->hasFKeyColumn()) s += " (" + def->getFKeyColumn() + ")";
      s += " ON DELETE RESTRICT ON UPDATE RESTRICT";
    }
    if (!col->CanBeNull()) s += " NOT NULL ";
  }
  if (table.HasPKey()) {
    s += ",PRIMARY KEY (";
    for (int k = 0; k < table.GetNPKeyCol(); ++k) s += (k ? "," : "") + table.GetPKeyCol(k)->Name();
    s += ")";
  }
  for (int u = 0; u < table.GetNUnique(); ++u) {
    const quor::database::dBRow_t* set = table.GetUniqueRow(u);
    s += ", UNIQUE (";
    for (int k = 0; k < set->getDBColCount(); ++k) s += (k ? "," : "") + set->getDBCol(k).getName();
    s += ")";
  }
  for (int c = 0; c < table.GetNCheck(); ++c) s += ", CHECK (" + table.GetCheckConstraint(c) + ")";
  statement = s + ") ";
  return true;
}

// Runs one statement; on failure prints it with the server's message.
bool run(Table& table, const std::string& statement) {
  // ExecuteSQL fills `raw`; wrapping it at once in PGresultPtr frees the result on both the
  // success and the failure path.
  PGresult* raw = nullptr;
  const bool ran = table.ExecuteSQL(statement, raw);
  PGresultPtr result(raw);
  // The && keeps PQresultStatus from being asked when the call itself failed. Only
  // PGRES_COMMAND_OK counts, which SET, CREATE and GRANT return on success.
  if (ran && PQresultStatus(result.get()) == PGRES_COMMAND_OK) return true;
  std::cerr << statement << kFailed;
  table.PrintPQErrorMsg();
  return false;
}

// The steps run in a fixed order: read the definition, set the detector, set the connection
// values, connect, check existence, take the role, build the statement, then create and grant.
// Every return after connecting closes the connection.
int makeTable(const Settings& settings) {
  std::unique_ptr<Table> table;
  try {
    table = std::make_unique<Table>(settings.file);
  } catch (const std::runtime_error& e) {
    std::cerr << e.what() << std::endl;
    return kExitFailed;
  }
  if (!table->SetDetector(settings.detector)) return kExitFailed;
  // The connection then uses exactly the four values main resolved from options and environment.
  table->SetIgnoreEnvVar(true);
  table->SetDBHost(settings.host);
  table->SetDBName(settings.name);
  table->SetDBPort(settings.port);
  table->SetUser(settings.user);
  if (!table->GetConnection()) {
    std::cerr << kNoConnection << std::endl;
    table->PrintPQErrorMsg();
    return kExitFailed;
  }
  // An existing table counts as success, so a rerun changes nothing and still exits 0.
  if (table->ExistsInDB()) {
    std::cerr << table->Name() << kExists << std::endl;
    table->CloseConnection();
    return kExitOk;
  }
  std::cerr << kCreating << table->Name() << kCreatingEnd << std::endl;
  const std::string qualified = table->Schema() + "." + table->Name();
  // Taken before the CREATE so that the new table is owned by that role rather than by the
  // connecting user.
  if (!run(*table, "SET ROLE quor_admin")) {
    table->CloseConnection();
    return kExitFailed;
  }
  std::string statement, badType;
  // An unknown type is found only after the role was set, but no statement has been sent, so
  // nothing is created.
  if (!createStatement(*table, statement, badType)) {
    std::cerr << kUnknownType << badType << kUnknownTypeEnd << std::endl;
    table->CloseConnection();
    return kExitUnknownType;
  }
  std::cerr << kExecuting << std::endl << "\t" << statement << std::endl;
  // Run in this order, stopping at the first that fails; the grants need the table the first
  // statement creates.
  const std::string statements[] = {statement, "GRANT SELECT ON TABLE " + qualified + " TO public",
                                    "GRANT ALL ON TABLE " + qualified + " TO quor_writer"};
  for (const std::string& s : statements) {
    if (!run(*table, s)) {
      table->CloseConnection();
      return kExitFailed;
    }
  }
  table->CloseConnection();
  return kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 1) {
    std::cout << kUsage;
    return kExitOk;
  }
  static const option kOptions[] = {{"host", required_argument, nullptr, 'h'},
                                    {"port", required_argument, nullptr, 'p'},
                                    {"name", required_argument, nullptr, 'n'},
                                    {"detector", required_argument, nullptr, 'd'},
                                    {"file", required_argument, nullptr, 'f'},
                                    {"user", required_argument, nullptr, 'u'},
                                    {nullptr, 0, nullptr, 0}};
  Settings settings;
  int c;
  // With GNU getopt_long, non-option arguments are moved after the options, so anything left from
  // optind on was not an option.
  while ((c = getopt_long(argc, argv, "h:p:n:d:f:u:", kOptions, nullptr)) != -1) {
    switch (c) {
      case 'h':
        settings.host = optarg;
        break;
      case 'p':
        settings.port = optarg;
        break;
      case 'n':
        settings.name = optarg;
        break;
      case 'd':
        settings.detector = optarg;
        break;
      case 'f':
        settings.file = optarg;
        break;
      case 'u':
        settings.user = optarg;
        break;
      default:
        // Covers '?' for unknown options and missing values; parsing goes on with the rest.
        break;  // getopt_long has complained; the option is ignored
    }
  }
  if (optind < argc) {
    // Nothing is made, so this is a failure.
    std::cerr << kUnrecognized << std::endl;
    std::cout << kUsage;
    return kExitFailed;
  }
  // Fallbacks straight from the environment, in this order.
  const struct {
    std::string* setting;
    const char* variable;
  } fallbacks[] = {{&settings.host, "QUORDBHOST"},
                   {&settings.port, "QUORDBPORT"},
                   {&settings.name, "QUORDBNAME"},
                   {&settings.user, "QUORDBUSER"}};
  for (const auto& f : fallbacks) {
    if (f.setting->empty()) {
      const char* value = std::getenv(f.variable);
      if (value) *f.setting = value;
    }
    // A variable that is set but empty leaves the setting empty, so it counts as missing too.
    if (f.setting->empty()) {
      std::cerr << kNoValue << f.variable << kNoValueEnd << std::endl;
      return kExitFailed;
    }
  }
  return makeTable(settings);
}
