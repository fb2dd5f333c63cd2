#ifndef DBACCESS_DAQCONFIG_TOOLS_TEST_TOOLSFIXTURE_H
#define DBACCESS_DAQCONFIG_TOOLS_TEST_TOOLSFIXTURE_H

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "QuorDatabase/test/DbTestSupport.h"

namespace quortest {

// Environment changes of one program run: (variable, value or null to unset).
typedef std::vector<std::pair<std::string, const char*>> EnvChanges;

// A database of the test's own holding the names tables and the data tables
// of the sample configuration (examples/flatten/sample-config.sql), loaded.
// Programs run as child processes with QUORDAQ_ENVIRONMENT=Kovra,
// USER=tester and no CFGMGR_DB_USER.
class SampleDb : public testing::Test {
 protected:
  static std::vector<std::string> SampleTables() {
    return {"QuorDatabase/tables/DAQConfig/NamedGlobalConfigurations.xml",
            "QuorDatabase/tables/DAQConfig/NamedSubsystemConfigurations.xml",
            "QuorDatabase/tables/DAQConfig/DCMApplicationConnectParameters.xml",
            "QuorDatabase/tables/DAQConfig/DataLoggerStreams.xml",
            "QuorDatabase/tables/DAQConfig/DataLoggerSystemParameters.xml"};
  }

  void SetUp() override { MakeDb(SampleTables(), true); }

  void MakeDb(const std::vector<std::string>& tables, bool loadSample) {
    db = std::make_unique<TestDatabase>();
    for (const std::string& t : tables) db->MakeShippedTable(t);
    if (loadSample) {
      std::ifstream in(SourcePath("examples/flatten/sample-config.sql"));
      std::stringstream sql;
      sql << in.rdbuf();
      db->Query(sql.str());
    }
  }

  ProgramResult Run(const std::string& program, const std::vector<std::string>& args, const std::string& input = "",
                    const EnvChanges& more = {}) const {
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    EnvChanges env{{"QUORDBNAME", db->name().c_str()},
                   {"QUORDAQ_ENVIRONMENT", "Kovra"},
                   {"USER", "tester"},
                   {"CFGMGR_DB_USER", nullptr}};
    env.insert(env.end(), more.begin(), more.end());
    return RunProgram(argv, env, input);
  }

  // Every names row and the row count of each data table, to show that a run changed nothing.
  std::string Snapshot() const {
    return db->Query(
        "SELECT (SELECT string_agg(g::text, '|' ORDER BY id) FROM namedglobalconfigurations g) || '#' ||"
        " (SELECT string_agg(s::text, '|' ORDER BY id) FROM namedsubsystemconfigurations s) || '#' ||"
        " (SELECT count(*) FROM dcmapplicationconnectparameters) || '#' ||"
        " (SELECT count(*) FROM dataloggersystemparameters) || '#' ||"
        " (SELECT count(*) FROM dataloggerstreams)");
  }

  // ischanging and iscomplete of a names row, as "10" for changing and not complete.
  std::string Flags(const std::string& table, int id) const {
    return db->Query("SELECT ischanging::int::text || iscomplete::int::text FROM " + table +
                     " WHERE id = " + std::to_string(id));
  }

  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  std::unique_ptr<TestDatabase> db;
};

}  // namespace quortest

#endif
