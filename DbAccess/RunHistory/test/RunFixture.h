#ifndef DBACCESS_RUNHISTORY_TEST_RUNFIXTURE_H
#define DBACCESS_RUNHISTORY_TEST_RUNFIXTURE_H

#include <string>
#include <vector>

#include "DbAccess/DAQConfig/test/NamesFixture.h"

namespace quortest {

// A database of the test's own with the names tables, the run-history
// tables, the DCM hardware mask tables and the APD tables.
class RunDb : public NamesDb {
 protected:
  void SetUp() override {
    NamesDb::SetUp();
    for (const char* table :
         {"RunHistory/Runs", "RunHistory/DAQResourcesByRun", "DAQConfig/FEBEnableMasks", "DAQConfig/PixelEnableMasks",
          "DAQConfig/PixelThresholds", "DCS/APDTemperatureSettings", "DCS/DCSFEBEnableMasks", "DCS/APDHighVoltages",
          "DCS/FEBDryAirChannels", "DCS/EPICSAlarmThresholds"})
      db->MakeShippedTable(std::string("QuorDatabase/tables/") + table + ".xml");
  }

  // Global configuration g (DAQ and slow controls alike) owning the
  // DCMApplication hardware configuration 10*g and the APDHardware
  // slow-controls configuration 10*g.
  void Config(long g) {
    Global(g, "cfg" + std::to_string(g), "NULL");
    Subsystem(10 * g, g, "DCMApplication", "hardware");
    Global("dcsnamedglobalconfigurations", g, "cfg" + std::to_string(g), "NULL");
    Subsystem("dcsnamedsubsystemconfigurations", 10 * g, g, "APDHardware", "slowcontrols");
  }
  void Run(const std::vector<std::string>& values) const {
    db->Seed("runs", {"run", "nsubruns", "tstart", "tstop", "nevents", "configid"}, {values});
  }
  void Resource(int run, const std::string& type, const std::string& appname) const {
    db->Seed("daq_resources_by_run", {"run", "detector", "resource_type", "appname"},
             {{std::to_string(run), "Kovra", type, appname}});
  }
  void FebMask(long sub, const std::string& dcm, long long mask) const {
    db->Seed("febenablemasks", {"subsyscfgid", "dcmname", "mask"}, {{std::to_string(sub), dcm, std::to_string(mask)}});
  }
  void PixelMask(long sub, const std::string& dcm, int feb, int mask) const {
    db->Seed("pixelenablemasks", {"subsyscfgid", "dcmname", "febid", "mask"},
             {{std::to_string(sub), dcm, std::to_string(feb), std::to_string(mask)}});
  }

  // Run 1234: 3 subruns, started 2015-01-01 00:00:00, no stop time, global
  // configuration 5; one DCM dcm-x with all FEBs but 5 and pixels 0..15.
  void Run1234() {
    Config(5);
    Run({"1234", "3", "2015-01-01 00:00:00", "NULL", "77", "5"});
    Resource(1234, "dcm", "dcm-x");
    FebMask(50, "dcm-x", -33);
    PixelMask(50, "dcm-x", -1, 0xFFFF);
  }
};

}  // namespace quortest

#endif
