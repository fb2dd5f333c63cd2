#ifndef DBACCESS_DAQCONFIG_TEST_TREEFIXTURE_H
#define DBACCESS_DAQCONFIG_TEST_TREEFIXTURE_H

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DbAccess/DAQConfig/ConfigDataTree.h"
#include "QuorDatabase/test/DbTestSupport.h"

namespace quortest {

typedef std::vector<int64_t> Lineage;
typedef std::vector<std::string> Texts;

// A database of the test's own holding the table treevalues (selector
// columns coolingstate, dcmname, hostname, febid; data columns setting and
// amount), the engine's environment pointed at it.
class TreeDb : public testing::Test {
 protected:
  void SetUp() override {
    db = std::make_unique<TestDatabase>();
    db->MakeTable(Definition("TreeValues.xml"));
    env = std::make_unique<ScopedDbEnvironment>(db->name(), "Kovra");
  }
  void TearDown() override {
    env.reset();
    db.reset();
  }

  static std::string Definition(const std::string& file) { return std::string(QUOR_CFG_TEST_TABLES) + "/" + file; }

  // Rows of configuration cfg: {coolingstate, dcmname, hostname, febid, setting, amount}.
  void Rows(long cfg, const std::vector<Texts>& rows) const {
    if (rows.empty()) return;
    std::vector<Texts> full;
    for (Texts row : rows) {
      row.insert(row.begin(), std::to_string(cfg));
      full.push_back(row);
    }
    db->Seed("treevalues", {"subsyscfgid", "coolingstate", "dcmname", "hostname", "febid", "setting", "amount"}, full);
  }

  // A tree over treevalues with these selectors (no ranges) and both data columns.
  static std::unique_ptr<dbutils::daqconfig::ConfigDataTree> Tree(const Lineage& lineage, const Texts& selectors) {
    dbutils::daqconfig::ConfigDataSelector selector;
    for (const std::string& s : selectors) selector.addSelectionColumn(s);
    return Tree(lineage, selector);
  }
  static std::unique_ptr<dbutils::daqconfig::ConfigDataTree> Tree(
      const Lineage& lineage, const dbutils::daqconfig::ConfigDataSelector& selector) {
    return std::make_unique<dbutils::daqconfig::ConfigDataTree>(Definition("TreeValues.xml"), lineage, selector,
                                                                Texts{"setting", "amount"});
  }

  std::unique_ptr<TestDatabase> db;
  std::unique_ptr<ScopedDbEnvironment> env;
};

}  // namespace quortest

#endif
