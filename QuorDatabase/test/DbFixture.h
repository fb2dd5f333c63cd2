/*
 * Gives each test its own database holding the Sample table with six known rows, and a Table
 * opened on it. SetUp flushes the process cache, creates the database, builds the table from its
 * definition with tablemake, inserts the rows and only then opens the Table. Values turns one
 * column of the held rows into text so that tests can compare whole columns in one check.
 */
#ifndef QUORDATABASE_TEST_DBFIXTURE_H
#define QUORDATABASE_TEST_DBFIXTURE_H

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DaqKit/CacheManager.h"
#include "QuorDatabase/Table.h"
#include "QuorDatabase/test/DbTestSupport.h"

namespace quortest {

// A database of the test's own holding the Sample table with six rows.
class SampleDb : public testing::Test {
 protected:
  void SetUp() override {
    quordaq::CacheManager::getInstance().flushCaches();
    db = std::make_unique<TestDatabase>();
    db->MakeTable("Sample.xml");
    // The ids come from the table's sequence in insert order, so alpha is id 1 and foxtrot is id
    // 6; the tests rely on this.
    db->Query(
        "INSERT INTO sample (subsyscfgid, name, n, big, flag, t, note) VALUES"
        " (1, 'alpha',   1, 10, true,  '2020-01-01 00:00:00', NULL),"
        " (1, 'Bravo',   2, 20, false, '2021-01-01 00:00:00', 'x'),"
        " (1, 'charlie', 3, 30, true,  '2022-01-01 00:00:00', NULL),"
        " (2, 'delta',   4, 40, false, '2023-01-01 00:00:00', 'y'),"
        " (2, 'Echo',    5, 50, NULL,  '2024-01-01 00:00:00', NULL),"
        " (3, 'foxtrot', 6, 60, true,  NULL,                  'z')");
    table = db->Open("Sample.xml");
  }

  // A column of every held row, NULL as "<NULL>".
  static std::vector<std::string> Values(quor::database::Table& t, const char* col) {
    std::vector<std::string> out;
    for (int r = 0; r < t.NRow(); ++r) {
      const quor::database::Column* c = t.GetRow(r)->Col(col);
      std::string v;
      // The comma operator lets Get fill v first and then yields v, so a NULL column is never
      // read.
      out.push_back(c->IsNull() ? "<NULL>" : (c->Get(v), v));
    }
    return out;
  }

  std::unique_ptr<TestDatabase> db;
  std::unique_ptr<quor::database::Table> table;  // closed before the database goes
};

}  // namespace quortest

#endif
