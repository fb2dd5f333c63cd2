// Every reader through its four constructor forms: ancestry list, subsystem
// name, global name, global id.
#include <gtest/gtest.h>

#include "DbAccess/DAQConfig/BNEVBRunConfig.h"
#include "DbAccess/DAQConfig/DCMConnectConfig.h"
#include "DbAccess/DAQConfig/DCMHardwareConfig.h"
#include "DbAccess/DAQConfig/DCMRunConfig.h"
#include "DbAccess/DAQConfig/DDTConnectConfig.h"
#include "DbAccess/DAQConfig/DLRunConfig.h"
#include "DbAccess/DAQConfig/GTRunConfig.h"
#include "DbAccess/DAQConfig/NDMRunConfig.h"
#include "ReaderFixture.h"

namespace quortest {
namespace {

using namespace dbutils::daqconfig;

// One table list covers the DCM, DDT, GT, data logger, buffer node and DAQ monitor readers, so a
// single fixture serves all eight reader types in the test below.
class ReaderForms : public ReaderDb {
 protected:
  ReaderForms()
      : ReaderDb({"DCMSystemParameters",
                  "DCMFPGAFirmwareLocations",
                  "FEBFPGAFirmwareLocations",
                  "FEBEnableMasks",
                  "DCMDataDevParameters",
                  "TimingSystemSettings",
                  "DCMFPGAParameters",
                  "DCMApplicationParameters",
                  "PixelEnableMasks",
                  "ASICRegisterSettings",
                  "DSODataRegulatorSettings",
                  "FEBPulserParameters",
                  "PixelOffsets",
                  "PixelThresholds",
                  "DCMSystemRunParameters",
                  "DCMDataDevRunParameters",
                  "DCMApplicationRunParameters",
                  "DCMApplicationConnectParameters",
                  "DDTManagerConnectParameters",
                  "CalibrationTriggers",
                  "ExternalTriggers",
                  "ManualTriggers",
                  "SpillTriggers",
                  "DataDrivenTriggers",
                  "SNEWSTriggers",
                  "SuperNovaFilter",
                  "DAQStatusTriggers",
                  "SuperNovaTrigger",
                  "TriggerOffsets",
                  "GlobalThrottle",
                  "DDTThrottle",
                  "GTQueue",
                  "SNEWSPipe",
                  "GTGeneral",
                  "DataLoggerStreams",
                  "DataLoggerSystemParameters",
                  "BNEVBRunParameters",
                  "DaqMonitorRunParameters"}) {}

  // Constructs the reader through each form; every one finds the root.
  template <typename Reader, typename... Extra>
  void AllForms(Root root, const std::string& subsystem, const std::string& type, const Extra&... extra) {
    // Labels any failure with the subsystem and type, so a failing check can be traced to one of
    // the eight AllForms calls.
    SCOPED_TRACE(subsystem + "/" + type);
    // The ancestry list holds only the root id. Any extra arguments, such as the DCM name and the
    // hardware flag, go unchanged to every one of the four forms.
    const Reader fromList(Lineage{root}, extra...);
    // Names the subsystem configuration "root" of this subsystem and type. The reader must resolve
    // that name to the same id as the ancestry form.
    const Reader fromSubsystemName(SubsystemName(subsystem, type, "root"), extra...);
    // Neither global form names a subsystem, so the reader has to pick its own subsystem's
    // configuration out of the global one.
    const Reader fromGlobalName(BaseName(), extra...);
    const Reader fromGlobalId(kBaseGlobal, extra...);
    // Checks the four objects through pointers so that each form passes the same two checks.
    for (const Reader* reader : {&fromList, &fromSubsystemName, &fromGlobalName, &fromGlobalId}) {
      EXPECT_TRUE(reader->hasValidData());
      // The primary id must equal root in every form. This shows that all four routes end at the
      // same subsystem configuration.
      EXPECT_EQ(reader->getPrimarySubsystemConfigId(), root);
    }
  }
};

// Each call below pairs a reader with its root constant and its subsystem name and type constants.
TEST_F(ReaderForms, EveryReaderFindsItsConfiguration) {
  typedef SubsystemNameSpec S;
  // DCMHardwareConfig is the only reader here that takes a trailing bool after the DCM name.
  AllForms<DCMHardwareConfig>(kHardware, S::DCM_SUBSYSTEM_NAME, S::HARDWARE_CONFIG_TYPE, std::string("dcm-1"), true);
  AllForms<DCMRunConfig>(kRun, S::DCM_SUBSYSTEM_NAME, S::RUN_CONFIG_TYPE, std::string("dcm-1"));
  AllForms<DCMConnectConfig>(kConnect, S::DCM_SUBSYSTEM_NAME, S::CONNECT_CONFIG_TYPE, std::string("dcm-1"));
  AllForms<DDTConnectConfig>(kDdt, S::DDT_SUBSYSTEM_NAME, S::CONNECT_CONFIG_TYPE);
  // Whatever the GT reader writes to standard output is captured and dropped. GetCapturedStdout
  // ends the capture before the next reader runs.
  testing::internal::CaptureStdout();
  AllForms<GTRunConfig>(kGt, S::GT_SUBSYSTEM_NAME, S::RUN_CONFIG_TYPE);
  testing::internal::GetCapturedStdout();
  AllForms<DLRunConfig>(kDl, S::DL_SUBSYSTEM_NAME, S::RUN_CONFIG_TYPE);
  AllForms<BNEVBRunConfig>(kBnevb, S::BNEVB_SUBSYSTEM_NAME, S::RUN_CONFIG_TYPE);
  // The NDM reader goes with the DAQMONITOR subsystem constant. Its subsystem name does not follow
  // the class name.
  AllForms<NDMRunConfig>(kNdm, S::DAQMONITOR_SUBSYSTEM_NAME, S::RUN_CONFIG_TYPE);
}

}  // namespace
}  // namespace quortest
