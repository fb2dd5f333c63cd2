/*
 * Provides a gtest fixture that gives each test a fresh database holding the four shipped names
 * tables, plus an environment pointing the engine at that database. Its helpers seed global and
 * subsystem rows with a fixed mode, detector and insert time. SetUp creates the database before
 * the environment, and TearDown releases them in the reverse order. The state arrays let a test
 * pick the three flag columns of a row.
 */
#ifndef DBACCESS_DAQCONFIG_TEST_NAMESFIXTURE_H
#define DBACCESS_DAQCONFIG_TEST_NAMESFIXTURE_H

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DbAccess/DAQConfig/NamedConfigUtils.h"
#include "QuorDatabase/test/DbTestSupport.h"

namespace quortest {

typedef dbutils::daqconfig::NamedConfigUtils NCU;

// A database of the test's own with the four shipped names tables, the
// engine's environment pointed at it (detector Kovra, no CFGMGR_DB_USER,
// USER "tester").
class NamesDb : public testing::Test {
 protected:
  // The helpers read these arrays as state[0], state[1] and state[2] in the column order noted
  // here.
  static constexpr const char* kValid[3] = {"f", "f", "t"};  // isobsolete, ischanging, iscomplete
  static constexpr const char* kChanging[3] = {"f", "t", "f"};
  static constexpr const char* kObsolete[3] = {"t", "f", "t"};
  static constexpr const char* kIncomplete[3] = {"f", "f", "f"};
  static constexpr const char* kTime = "2020-01-01 00:00:00";

  void SetUp() override {
    db = std::make_unique<TestDatabase>();
    // Creates each of the four shipped tables, DAQ and DCS, from the file names that NCU exposes.
    for (const std::string* file :
         {&NCU::DEFAULT_GLOBAL_NAMES_TABLE_FILE, &NCU::DEFAULT_SUBSYSTEM_NAMES_TABLE_FILE,
          &NCU::DEFAULT_DCS_GLOBAL_NAMES_TABLE_FILE, &NCU::DEFAULT_DCS_SUBSYSTEM_NAMES_TABLE_FILE})
      db->MakeShippedTable(*file);
    // Built only after every table exists, with no CFGMGR_DB_USER (the nullptr) and user "tester".
    env = std::make_unique<ScopedDbEnvironment>(db->name(), "Kovra", nullptr, "tester");
  }
  void TearDown() override {
    // The environment, which names the database, is released before the database itself.
    env.reset();
    db.reset();
  }

  // A global row: mode "normal", detector "Kovra"; parent "NULL" for a root.
  void Global(const std::string& table, long id, const std::string& name, const std::string& parent,
              const char* const state[3] = kValid, const std::string& time = kTime) {
    db->Seed(
        table,
        {"id", "name", "dcmopmode", "detectorname", "parentid", "isobsolete", "ischanging", "iscomplete", "inserttime"},
        {{std::to_string(id), name, "normal", "Kovra", parent, state[0], state[1], state[2], time}});
  }
  // Shorthand that writes to the DAQ global table.
  void Global(long id, const std::string& name, const std::string& parent, const char* const state[3] = kValid,
              const std::string& time = kTime) {
    Global("namedglobalconfigurations", id, name, parent, state, time);
  }
  // A subsystem row owned by globalId.
  void Subsystem(const std::string& table, long id, long globalId, const std::string& subsystem,
                 const std::string& type, const std::string& parent = "NULL", const char* const state[3] = kValid,
                 const std::string& name = "sub") {
    // Every subsystem row gets mode "normal", detector "Kovra" and the fixed insert time; a parent
    // of "NULL" makes it a root.
    db->Seed(table,
             {"id", "name", "dcmopmode", "detectorname", "subsystemname", "configtype", "globalcfgid", "parentid",
              "isobsolete", "ischanging", "iscomplete", "inserttime"},
             {{std::to_string(id), name, "normal", "Kovra", subsystem, type, std::to_string(globalId), parent, state[0],
               state[1], state[2], kTime}});
  }
  void Subsystem(long id, long globalId, const std::string& subsystem, const std::string& type,
                 const std::string& parent = "NULL", const char* const state[3] = kValid,
                 const std::string& name = "sub") {
    Subsystem("namedsubsystemconfigurations", id, globalId, subsystem, type, parent, state, name);
  }

  std::unique_ptr<TestDatabase> db;
  std::unique_ptr<ScopedDbEnvironment> env;
};

}  // namespace quortest

#endif
