/*
 * Checks the trigger name tables and their helpers. These are name lookup for every number from −1
 * to 92, the sizes of the two name arrays, the id and bit constants, 32-bit mask encoding and
 * decoding, names from masks, and the partition and source sub-id mapping. Expected names come
 * from a local copy of the table. Fallbacks cover 0, undefined numbers and out-of-range numbers.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "RawRecords/TriggerDefines.h"

using namespace rawrecords;

namespace {

// The long and short name expected for one trigger number.
struct Names {
  const char* longName;
  const char* shortName;
};

// The trigger table: numbers with a trigger; every other number from 1 to 88
// is "Not Defined" / "ND".
std::map<int32_t, Names> definedNames() {
  struct Row {
    int32_t number;
    const char* longName;
    const char* shortName;
  };
  const Row rows[] = {
      {1, "Orta Beam Spill Trigger", "Orta"},
      {2, "Booster Beam Spill Trigger", "Telb"},
      {3, "Periodic Calibration Pulser", "PerCal"},
      {4, "Random Calibration Pulser", "RandCal"},
      {5, "Manually Issued Trigger", "Manual"},
      {6, "Accelerator PPS Trigger", "PPS"},
      {7, "Periodic Streamer Pulser", "PerStream"},
      {8, "Random Streamer Pulser", "RandStream"},
      {9, "DAQ Status Block", "DAQStatus"},
      {13, "Data Driven Supernova", "DDSN"},
      {14, "Data Driven Energy", "DDenergy"},
      {15, "Data Driven Calibration Muon", "DDcalmu"},
      {16, "Data Driven Upmu", "DDupmu"},
      {17, "Data Driven Numu", "DDnumu"},
      {18, "Data Driven Nue", "DDnue"},
      {19, "Data Driven Fast Monopole", "DDfastmono"},
      {20, "Data Driven Slow Monople", "DDslowmono"},
      {21, "Data Driven FEB Overflow", "FEBOverflow"},
      {22, "Data Driven Activity 1", "DDActivity1"},
      {23, "Data Driven Activity 2", "DDActivity2"},
      {24, "Monte Carlo/Simulation Trigger", "MC"},
      {25, "SNEWS Trigger", "SNEWSTrig"},
      {26, "SNEWS Beat Slow", "SNEWSBeatSlow"},
      {27, "SNEWS Beat Fast", "SNEWSBeatFast"},
      {28, "Data Driven Contained Vertex", "DDContained"},
      {29, "Data Driven Moon", "DDMoon"},
      {30, "Data Driven Sun", "DDSun"},
      {31, "Data Driven Michel", "DDMichel"},
      {32, "Supernova Cross-trigger", "SNXTrig"},
      {33, "Data Driven Michel Variant 2", "DDMichelV2"},
      {34, "Data Driven Michel Variant 3", "DDMichelV3"},
      {35, "Data Driven Michel Variant 4", "DDMichelV4"},
      {36, "Data Driven Michel Test", "DDMichelTest"},
      {37, "Data Driven Fast Monopole Neural Network", "DDFastMonoNN"},
      {38, "Data Driven Fast Monopole Neural Network Variant 2", "DDFastMonoNNV2"},
      {39, "Data Driven Fast Monopole Neural Network Variant 3", "DDFastMonoNNV3"},
      {40, "Data Driven Fast Monopole Neural Network Test", "DDFastMonoNNTest"},
  };
  std::map<int32_t, Names> names;
  // The map is keyed by trigger number. Numbers with no row, such as 10 to 12, are left out so
  // that expectedNames falls back to "Not Defined".
  for (const Row& r : rows) names[r.number] = {r.longName, r.shortName};
  return names;
}

// The range check comes first, so 89 gives "Invalid Trigger" for both names, and so does −1. Then
// 0 gives the NULL names. Any other number gives its row or "Not Defined"/"ND", so 10 gives "ND".
Names expectedNames(int32_t number) {
  if (number < 0 || number > 88) return {"Invalid Trigger", "Invalid Trigger"};
  if (number == 0) return {"NULL Trigger", "NULL"};
  const std::map<int32_t, Names> defined = definedNames();
  const auto found = defined.find(number);
  return found == defined.end() ? Names{"Not Defined", "ND"} : found->second;
}

}  // namespace

TEST(TriggerDefines, EveryNumberFromMinusOneTo92HasTheTablesNames) {
  // The loop runs from −1 to 92. This covers both ends of the valid range 0 to 88 and also 89 to
  // 92, which index the long array's extra tail.
  for (int32_t n = -1; n <= 92; ++n) {
    SCOPED_TRACE(n);
    const Names expected = expectedNames(n);
    EXPECT_STREQ(getTriggerName(static_cast<trigID>(n)), expected.longName);
    EXPECT_STREQ(getTriggerShortName(static_cast<trigID>(n)), expected.shortName);
  }
}

TEST(TriggerDefines, NameArraysHaveTheirLengthsAndUnreachedTail) {
  // The long array has 92 entries and the short array has 89. Long entries 88 to 91 hold "Not
  // Defined", yet lookups of 89 to 92 answer "Invalid Trigger", so that tail is never returned.
  EXPECT_EQ(sizeof(trigIDStrings) / sizeof(trigIDStrings[0]), 92u);
  EXPECT_EQ(sizeof(trigIDShortStrings) / sizeof(trigIDShortStrings[0]), 89u);
  for (int i = 88; i < 92; ++i) EXPECT_STREQ(trigIDStrings[i], "Not Defined");
  EXPECT_STREQ(trigIDShortStrings[88], "ND");
}

TEST(TriggerDefines, TheTwoNumberingsOf33To42StandSideBySide) {
  struct Case {
    trigID id;
    int32_t value;
    const char* longName;  // the tables' name of that number
  };
  // The enum's numbering of these ids differs from the table's. Looking up a constant gives the
  // table's name at its number. TRIG_ID_DATA_FASTMONONN_TEST is 42, which has no row, and
  // TRIG_ID_MAX is 88.
  const Case cases[] = {
      {TRIG_ID_DATA_NEW1, 33, "Data Driven Michel Variant 2"},
      {TRIG_ID_DATA_NEW2, 34, "Data Driven Michel Variant 3"},
      {TRIG_ID_DATA_MICHEL_VAR2, 35, "Data Driven Michel Variant 4"},
      {TRIG_ID_DATA_FASTMONONN_TEST, 42, "Not Defined"},
      {TRIG_ID_MAX, 88, "Not Defined"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(static_cast<int32_t>(c.id), c.value);
    EXPECT_STREQ(getTriggerName(c.id), c.longName);
  }
  // The bit constants follow the tables: Michel Variant 2 is number 33, bit 8 of the second word.
  EXPECT_EQ(TRIG_BIT_DATA_MICHEL_VAR2, 0x00000100u);
  // Fast Monopole NN Test is number 40. The first word holds numbers 1 to 24, so 40 − 1 − 24 = 15,
  // and bit 15 is 0x8000.
  EXPECT_EQ(TRIG_BIT_DATA_FASTMONO_NN_TEST, 0x00008000u);
}

TEST(TriggerDefines, BitConstantsSitOneBelowTheNumber) {
  struct Case {
    trigBitID bit;
    uint32_t value;
  };
  // For numbers 1 to 24 the bit is 1 << (number − 1), so DAQ Status (9) is 0x100 and Monte Carlo
  // (24) is 0x800000. From 25 the count restarts in a second word, so SNEWS Trigger (25) is 0x1
  // and SNXTrig (32) is 0x80. MID17 is bit 16 and MID32 is bit 31.
  const Case cases[] = {
      {TRIG_BIT_NULL, 0},
      {TRIG_BIT_BEAM_ORTA, 0x00000001},
      {TRIG_BIT_SOFT_DAQ_STATUS, 0x00000100},
      {TRIG_BIT_DATA_SN, 0x00001000},
      {TRIG_BIT_SOFT_MONTECARLO, 0x00800000},
      {TRIG_BIT_SNEWS_TRIGGER, 0x00000001},
      {TRIG_BIT_DATA_SNXTRIG, 0x00000080},
      {TRIG_BIT_MID17, 0x00010000},
      {TRIG_BIT_MID32, 0x80000000},
  };
  for (const Case& c : cases) EXPECT_EQ(static_cast<uint32_t>(c.bit), c.value) << c.value;
}

TEST(TriggerDefines, EncodeAndDecodeMasks) {
  struct EncodeCase {
    int32_t id;
    uint32_t mask;
  };
  // Encoding works in one 32-bit word. Ids 1 to 32 give 1 << (id − 1), and 33 to 64 start over at
  // bit 0. Ids 65 and 66 both give 0x1, 67 gives 0x2, and 88 gives 0x400000. Ids below 1 or above
  // 88 give 0.
  const EncodeCase encode[] = {
      {-1, 0},          {0, 0},           {1, 0x00000001},  {24, 0x00800000}, {32, 0x80000000}, {33, 0x00000001},
      {64, 0x80000000}, {65, 0x00000001}, {66, 0x00000001}, {67, 0x00000002}, {88, 0x00400000}, {89, 0},
  };
  for (const EncodeCase& c : encode)
    EXPECT_EQ(static_cast<uint32_t>(EncodeTrigMask32(static_cast<trigID>(c.id))), c.mask) << "id " << c.id;

  struct DecodeCase {
    uint32_t mask;
    int32_t id;
  };
  // Decoding returns the position of the lowest set bit plus one, or 0 for an empty mask. So 0x6
  // gives 2, because bit 1 is the lowest set bit.
  const DecodeCase decode[] = {
      {0, 0}, {0x00000001, 1}, {0x00000006, 2}, {0x00400000, 23}, {0x80000000, 32},
  };
  for (const DecodeCase& c : decode)
    EXPECT_EQ(static_cast<int32_t>(DecodeTrigMask32(c.mask)), c.id) << "mask " << c.mask;

  // Decoding inverts encoding for 1 to 32 only.
  for (int32_t id = 1; id <= 32; ++id) EXPECT_EQ(DecodeTrigMask32(EncodeTrigMask32(static_cast<trigID>(id))), id);
  // Id 88 encodes to 0x400000, which decodes to 23, not 88.
  EXPECT_EQ(DecodeTrigMask32(EncodeTrigMask32(TRIG_ID_MAX)), 23);
}

TEST(TriggerDefines, NamesFromMasks) {
  // A mask is named after its decoded number. 0x80000001 gives Orta (1) because the lowest bit
  // wins, and 0x80000000 alone gives SNXTrig (32).
  EXPECT_STREQ(getTriggerNameFromMask(0), "NULL Trigger");
  EXPECT_STREQ(getTriggerNameFromMask(0x00000002), "Booster Beam Spill Trigger");
  EXPECT_STREQ(getTriggerShortNameFromMask(0), "NULL");
  EXPECT_STREQ(getTriggerShortNameFromMask(0x80000001), "Orta");
  EXPECT_STREQ(getTriggerShortNameFromMask(0x80000000), "SNXTrig");
}

TEST(TriggerDefines, PartitionsAndSourceSubIds) {
  struct Case {
    int32_t partition;
    int32_t subid;
  };
  // Partitions 0 to 4 map to sub-ids 200 to 204. Any other partition, negative or large, maps to
  // 255.
  const Case toSubId[] = {{-1, 255}, {0, 200}, {4, 204}, {5, 255}, {255, 255}};
  for (const Case& c : toSubId) EXPECT_EQ(static_cast<int32_t>(PartitionToSubID(c.partition)), c.subid) << c.partition;
  // Going back, only sub-ids 200 to 204 give a partition. Anything else, including 255 and the
  // neighbours 199 and 205, gives −1.
  const Case toPartition[] = {{-1, 199}, {0, 200}, {4, 204}, {-1, 205}, {-1, 255}, {-1, 300}};
  for (const Case& c : toPartition)
    EXPECT_EQ(SubIDtoPartition(static_cast<trigSourceSubID>(c.subid)), c.partition) << c.subid;
  EXPECT_EQ(TRIGSRC_SUBID_OTHER_DETECTOR, 303);
  EXPECT_EQ(TRIGSRC_SUBID_PULSER_C8, 107);
}
