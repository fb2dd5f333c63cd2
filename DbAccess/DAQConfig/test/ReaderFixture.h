#ifndef DBACCESS_DAQCONFIG_TEST_READERFIXTURE_H
#define DBACCESS_DAQCONFIG_TEST_READERFIXTURE_H

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DbAccess/DAQConfig/GlobalNameSpec.h"
#include "DbAccess/DAQConfig/SubsystemNameSpec.h"
#include "QuorDatabase/test/DbTestSupport.h"

namespace quortest {

typedef std::vector<int64_t> Lineage;
typedef std::vector<std::string> Texts;

// A database of the test's own with the DAQ names tables and the tables a
// group of cases reads (by file name below QuorDatabase/tables/DAQConfig/,
// without ".xml"), the engine's environment pointed at it (detector Kovra).
// Global configuration 1 "base" owns one root subsystem configuration per
// reader; global 2 "derived" (parent 1) owns a child of each (root id + 1).
// Every root holds a complete set of "default" rows (FEB and pixel -1), so
// the tree readers are valid over {child, root} and the readers of the
// configuration's own rows over {root}; a case adds only its own rows.
class ReaderDb : public testing::Test {
 protected:
  enum Root : int64_t {
    kHardware = 100,
    kRun = 200,
    kConnect = 300,
    kDdt = 400,
    kGt = 500,
    kDl = 600,
    kBnevb = 700,
    kNdm = 800,
  };
  static constexpr int64_t kBaseGlobal = 1;
  static constexpr int64_t kDerivedGlobal = 2;

  explicit ReaderDb(Texts tables) : _tables(std::move(tables)) {}

  void SetUp() override;
  void TearDown() override {
    env.reset();
    db.reset();
  }

  // The complete "default" rows of a root, of those of its tables that this
  // database holds and that are not excepted, stored for configuration asId.
  void SeedRoot(Root root, int64_t asId, const Texts& except = {}) const;
  // Rows of configuration cfg in a table: the columns after subsyscfgid.
  void Rows(const std::string& table, int64_t cfg, const Texts& columns, const std::vector<Texts>& rows) const;
  void Row(const std::string& table, int64_t cfg, const Texts& columns, const Texts& values) const {
    Rows(table, cfg, columns, {values});
  }
  // A names-table subsystem row (valid state).
  void Subsystem(int64_t id, int64_t globalId, const std::string& subsystem, const std::string& type,
                 const std::string& parent, const std::string& name) const;
  // The child of a root and the root: the lineage every reader reads.
  static Lineage Chain(Root root) { return {root + 1, root}; }
  static dbutils::daqconfig::GlobalNameSpec BaseName() {
    return dbutils::daqconfig::GlobalNameSpec("base", "normal", "Kovra");
  }
  // The name of the child ("child") or the root ("root") of a pair.
  static dbutils::daqconfig::SubsystemNameSpec SubsystemName(const std::string& subsystem, const std::string& type,
                                                             const std::string& which = "child") {
    return dbutils::daqconfig::SubsystemNameSpec(subsystem + "-" + type + "-" + which, "normal", "Kovra", subsystem,
                                                 type);
  }

  std::unique_ptr<TestDatabase> db;
  std::unique_ptr<ScopedDbEnvironment> env;

 private:
  Texts _tables;
};

// Makes a directory the working directory, and puts it in front of
// QUORDB_TABLE_PATH, for one scope: test copies of definitions written there
// are found first, the shipped ones through the path.
class ScopedTablePath {
 public:
  explicit ScopedTablePath(const std::string& directory);
  ~ScopedTablePath();
  ScopedTablePath(const ScopedTablePath&) = delete;
  ScopedTablePath& operator=(const ScopedTablePath&) = delete;

 private:
  std::unique_ptr<std::string> _saved;
  std::string _workingDirectory;
};

}  // namespace quortest

#endif
