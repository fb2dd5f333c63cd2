// APD settings read from a slow-controls configuration, on the server.
#include <cstdint>
#include <string>
#include <vector>

#include "DbAccess/DAQConfig/test/NamesFixture.h"
#include "DbAccess/DCS/APDSettings.h"

using dbutils::daqconfig::GlobalNameSpec;
using dbutils::daqconfig::SubsystemNameSpec;
using dbutils::dcs::APDSettings;

namespace quortest {
namespace {

typedef std::vector<std::string> Texts;

// Slow-controls global 7 "apd" owning subsystem 70 (APDHardware,
// slowcontrols); the five APD tables hold rows of configuration 70:
// dcm-a: temperatures of FEBs 0..9 only (24.9, -3.7, then 20), cooling mask
//   bits 0, 2 and 63, voltages by default per state (warm 100, cold 200),
//   dry-air channel 4 by default, alarm thresholds of "temp" on FEB 0;
// dcm-b: a default temperature 18.5, no cooling mask, a warm voltage 150 on FEB 3;
// dcm-c: a temperature on FEB 0, outside the range of {dcm-a, dcm-b}.
class APDSettingsTest : public NamesDb {
 protected:
  void SetUp() override {
    NamesDb::SetUp();
    for (const char* table : {"APDTemperatureSettings", "DCSFEBEnableMasks", "APDHighVoltages", "FEBDryAirChannels",
                              "EPICSAlarmThresholds"})
      db->MakeShippedTable(std::string("QuorDatabase/tables/DCS/") + table + ".xml");
    Global("dcsnamedglobalconfigurations", 7, "apd", "NULL");
    Subsystem("dcsnamedsubsystemconfigurations", 70, 7, "APDHardware", "slowcontrols");
    std::vector<Texts> temps{{"70", "dcm-a", "0", "24.9"}, {"70", "dcm-a", "1", "-3.7"}};
    for (int feb = 2; feb < 10; ++feb) temps.push_back({"70", "dcm-a", std::to_string(feb), "20"});
    temps.push_back({"70", "dcm-b", "-1", "18.5"});
    temps.push_back({"70", "dcm-c", "0", "30"});
    db->Seed("apdtemperaturesettings", {"subsyscfgid", "dcmname", "febid", "temperature"}, temps);
    db->Seed("dcsfebenablemasks", {"subsyscfgid", "dcmname", "mask"},
             {{"70", "dcm-a", std::to_string(static_cast<int64_t>(0x8000000000000005ULL))}});
    db->Seed("apdhighvoltages", {"subsyscfgid", "coolingstate", "dcmname", "febid", "voltage"},
             {{"70", "warm", "dcm-a", "-1", "100"},
              {"70", "cold", "dcm-a", "-1", "200"},
              {"70", "warm", "dcm-b", "3", "150"}});
    db->Seed("febdryairchannels", {"subsyscfgid", "dcmname", "febid", "dryairchannel"}, {{"70", "dcm-a", "-1", "4"}});
    db->Seed("epicsalarmthresholds", {"subsyscfgid", "pvName", "dcmname", "febid", "hihi", "hilo", "lohi", "lolo"},
             {{"70", "temp", "dcm-a", "0", "30", "28", "5", "2"}});
  }
  const Texts dcms{"dcm-b", "dcm-a"};
};

TEST_F(APDSettingsTest, ValuesFromEachTree) {
  const APDSettings apd(7, dcms);
  ASSERT_TRUE(apd.hasValidData());

  double d = 0;
  EXPECT_TRUE(apd.getTemperature("dcm-a", 0, d));
  EXPECT_DOUBLE_EQ(d, 24.9);
  EXPECT_TRUE(apd.getTemperature("dcm-b", 40, d));  // the DCM's default row
  EXPECT_DOUBLE_EQ(d, 18.5);

  int64_t mask = 0;
  EXPECT_TRUE(apd.getCoolingEnableMask("dcm-a", mask));
  EXPECT_EQ(static_cast<uint64_t>(mask), 0x8000000000000005ULL);
  EXPECT_TRUE(apd.getTemperatureEnableMask("dcm-a", mask));
  EXPECT_FALSE(apd.getCoolingEnableMask("dcm-b", mask));

  int v = 0;
  EXPECT_TRUE(apd.getVoltage("dcm-a", 2, v));  // cooled: the cold row
  EXPECT_EQ(v, 200);
  EXPECT_TRUE(apd.getVoltage("dcm-a", 1, v));  // not cooled: the warm row
  EXPECT_EQ(v, 100);
  EXPECT_TRUE(apd.getVoltage("dcm-a", 1, "cold", v));
  EXPECT_EQ(v, 200);
  EXPECT_TRUE(apd.getVoltage("dcm-b", 3, v));  // no mask: warm
  EXPECT_EQ(v, 150);

  std::vector<int> list{99};
  EXPECT_TRUE(apd.getVoltages("dcm-a", list));
  ASSERT_EQ(list.size(), 64u);
  EXPECT_EQ(list[0], 200);
  EXPECT_EQ(list[1], 100);
  EXPECT_EQ(list[2], 200);
  EXPECT_EQ(list[63], 200);
  EXPECT_FALSE(apd.getVoltages("dcm-b", list));  // needs the mask
  EXPECT_TRUE(apd.getVoltages("dcm-a", "warm", list));
  EXPECT_EQ(list, std::vector<int>(64, 100));

  EXPECT_TRUE(apd.getDryAirChannel("dcm-a", 17, v));
  EXPECT_EQ(v, 4);
  EXPECT_TRUE(apd.getDryAirChannels("dcm-a", list));
  EXPECT_EQ(list, std::vector<int>(64, 4));

  const char* types[] = {"hihi", "hilo", "lohi", "lolo"};
  const double expected[] = {30, 28, 5, 2};
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(apd.getAlarmThreshold("dcm-a", 0, "temp", types[i], d)) << types[i];
    EXPECT_DOUBLE_EQ(d, expected[i]) << types[i];
  }
  EXPECT_FALSE(apd.getAlarmThreshold("dcm-a", 0, "temp", "nosuch", d));
  EXPECT_FALSE(apd.getAlarmThreshold("dcm-a", 1, "temp", "hihi", d));
}

TEST_F(APDSettingsTest, EdgeCases) {
  const APDSettings apd(7, dcms);
  ASSERT_TRUE(apd.hasValidData());

  // Cooling flags: positions outside 0..63 are not cooled, the lookup still succeeds.
  struct FlagCase {
    int feb;
    bool cooled;
  };
  for (const FlagCase& c : {FlagCase{0, true}, FlagCase{1, false}, FlagCase{2, true}, FlagCase{63, true},
                            FlagCase{64, false}, FlagCase{-1, false}}) {
    bool flag = !c.cooled;
    EXPECT_TRUE(apd.getCoolingEnableFlag("dcm-a", c.feb, flag)) << c.feb;
    EXPECT_EQ(flag, c.cooled) << c.feb;
    EXPECT_TRUE(apd.getTemperatureEnable("dcm-a", c.feb, flag)) << c.feb;
    EXPECT_EQ(flag, c.cooled) << c.feb;
  }

  // Ints truncate toward zero.
  int t = 0;
  EXPECT_TRUE(apd.getTemperature("dcm-a", 0, t));
  EXPECT_EQ(t, 24);
  EXPECT_TRUE(apd.getTemperature("dcm-a", 1, t));
  EXPECT_EQ(t, -3);

  // FEB 10 of dcm-a has neither a value nor a default: ten entries, false.
  std::vector<int> ints{7};
  EXPECT_FALSE(apd.getTemperatures("dcm-a", ints));
  EXPECT_EQ(ints, (std::vector<int>{24, -3, 20, 20, 20, 20, 20, 20, 20, 20}));
  std::vector<double> doubles;
  EXPECT_FALSE(apd.getTemperatures("dcm-a", doubles));
  EXPECT_EQ(doubles.size(), 10u);
  EXPECT_TRUE(apd.getTemperatures("dcm-b", doubles));
  EXPECT_EQ(doubles, std::vector<double>(64, 18.5));

  // The range comes from the sorted list: dcm-c lies outside dcm-a..dcm-b.
  double d = -1;
  EXPECT_FALSE(apd.getTemperature("dcm-c", 0, d));
  EXPECT_EQ(d, -1);
  const APDSettings wider(7, {"dcm-c", "dcm-a"});
  EXPECT_TRUE(wider.getTemperature("dcm-c", 0, d));
  EXPECT_EQ(d, 30);
}

TEST_F(APDSettingsTest, ByNameAndByMissingConfiguration) {
  const APDSettings byGlobal(GlobalNameSpec("apd", "normal", "Kovra"), dcms);
  const APDSettings bySubsystem(SubsystemNameSpec("sub", "normal", "Kovra", "APDHardware", "slowcontrols"), dcms);
  for (const APDSettings* apd : {&byGlobal, &bySubsystem}) {
    int v = 0;
    ASSERT_TRUE(apd->hasValidData());
    EXPECT_TRUE(apd->getVoltage("dcm-a", 2, v));
    EXPECT_EQ(v, 200);
  }

  // No such configuration, or no DCMs: no data, every accessor false.
  const APDSettings missing(8, dcms);
  const APDSettings missingName(GlobalNameSpec("other", "normal", "Kovra"), dcms);
  const APDSettings noDcms(7, {});
  for (const APDSettings* apd : {&missing, &missingName, &noDcms}) {
    EXPECT_FALSE(apd->hasValidData());
    double d = 1.5;
    int i = 3;
    int64_t m = 9;
    bool b = true;
    std::vector<int> list{1};
    EXPECT_FALSE(apd->getTemperature("dcm-a", 0, d));
    EXPECT_FALSE(apd->getTemperature("dcm-a", 0, i));
    EXPECT_FALSE(apd->getCoolingEnableMask("dcm-a", m));
    EXPECT_FALSE(apd->getCoolingEnableFlag("dcm-a", 0, b));
    EXPECT_FALSE(apd->getVoltage("dcm-a", 0, i));
    EXPECT_FALSE(apd->getDryAirChannel("dcm-a", 0, i));
    EXPECT_FALSE(apd->getAlarmThreshold("dcm-a", 0, "temp", "hihi", d));
    EXPECT_FALSE(apd->getDryAirChannels("dcm-a", list));
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(d, 1.5);
    EXPECT_EQ(i, 3);
    EXPECT_EQ(m, 9);
    EXPECT_TRUE(b);
  }
}

// Stored temperatures that do not convert, or lie outside the int range,
// are failed lookups: false, the out-argument untouched, nothing thrown.
TEST_F(APDSettingsTest, UnconvertibleValuesAreMisses) {
  db->Query("ALTER TABLE apdtemperaturesettings ALTER COLUMN temperature TYPE text");
  db->Seed("apdtemperaturesettings", {"subsyscfgid", "dcmname", "febid", "temperature"},
           {{"70", "dcm-b", "1", "NULL"}, {"70", "dcm-b", "2", "warm"}, {"70", "dcm-b", "3", "1e20"}});
  const APDSettings apd(7, dcms);
  ASSERT_TRUE(apd.hasValidData());
  struct Case {
    const char* name;
    int feb;
    bool asDouble, asInt;
  };
  const Case cases[] = {
      {"NULL", 1, false, false},
      {"non-numeric", 2, false, false},
      {"1e20: a double, no int", 3, true, false},
  };
  for (const Case& c : cases) {
    double d = -7.5;
    int i = -7;
    EXPECT_NO_THROW(EXPECT_EQ(apd.getTemperature("dcm-b", c.feb, d), c.asDouble) << c.name) << c.name;
    EXPECT_NO_THROW(EXPECT_EQ(apd.getTemperature("dcm-b", c.feb, i), c.asInt) << c.name) << c.name;
    EXPECT_EQ(i, -7) << c.name;
    if (!c.asDouble) {
      EXPECT_EQ(d, -7.5) << c.name;
    }
  }
  std::vector<int> ints;
  EXPECT_FALSE(apd.getTemperatures("dcm-b", ints));
  EXPECT_EQ(ints, std::vector<int>{18});
}

}  // namespace
}  // namespace quortest
