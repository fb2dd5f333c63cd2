#ifndef RAWRECORDS_TRIGGERDEFINES_H
#define RAWRECORDS_TRIGGERDEFINES_H

#include <cstdint>

namespace rawrecords {

/// Trigger numbers. Numbers 33 to 42 follow a numbering of their own: the
/// name tables and trigBitID give 33 to 40 to the triggers that this
/// enumeration puts at 35 to 42.
enum trigID : int32_t {
  TRIG_ID_NULL = 0,
  TRIG_ID_BEAM_ORTA = 1,
  TRIG_ID_BEAM_KIVO = 2,
  TRIG_ID_SOFT_CAL_PER = 3,
  TRIG_ID_SOFT_CAL_RND = 4,
  TRIG_ID_SOFT_MANUAL = 5,
  TRIG_ID_BEAM_1PPS = 6,
  TRIG_ID_SOFT_STREAM_PER = 7,
  TRIG_ID_SOFT_STREAM_RND = 8,
  TRIG_ID_SOFT_DAQ_STATUS = 9,
  TRIG_ID_DATA_SN = 13,
  TRIG_ID_DATA_ENERGY = 14,
  TRIG_ID_DATA_CALMU = 15,
  TRIG_ID_DATA_UPMU = 16,
  TRIG_ID_DATA_NUMU = 17,
  TRIG_ID_DATA_NUE = 18,
  TRIG_ID_DATA_FASTMONO = 19,
  TRIG_ID_DATA_SLOWMONO = 20,
  TRIG_ID_DATA_FEBOVERFLOW = 21,
  TRIG_ID_DATA_ACTIVITY_1 = 22,
  TRIG_ID_DATA_ACTIVITY_2 = 23,
  TRIG_ID_SOFT_MONTECARLO = 24,
  TRIG_ID_SNEWS_TRIGGER = 25,
  TRIG_ID_SNEWS_BEAT_SLOW = 26,
  TRIG_ID_SNEWS_BEAT_FAST = 27,
  TRIG_ID_DATA_CONTAINED = 28,
  TRIG_ID_DATA_MOON = 29,
  TRIG_ID_DATA_SUN = 30,
  TRIG_ID_DATA_MICHEL = 31,
  TRIG_ID_DATA_SNXTRIG = 32,
  TRIG_ID_DATA_NEW1 = 33,
  TRIG_ID_DATA_NEW2 = 34,
  TRIG_ID_DATA_MICHEL_VAR2 = 35,
  TRIG_ID_DATA_MICHEL_VAR3 = 36,
  TRIG_ID_DATA_MICHEL_VAR4 = 37,
  TRIG_ID_DATA_MICHEL_TEST = 38,
  TRIG_ID_DATA_FASTMONONN = 39,
  TRIG_ID_DATA_FASTMONONN_VAR2 = 40,
  TRIG_ID_DATA_FASTMONONN_VAR3 = 41,
  TRIG_ID_DATA_FASTMONONN_TEST = 42,
  TRIG_ID_MAX = 88
};

/// Single-bit constants of two 32-bit words of trigger types: trigger n at bit
/// n - 1 of the first word (1 to 24), n - 25 of the second (25 to 56).
enum trigBitID : uint32_t {
  TRIG_BIT_NULL = 0,
  TRIG_BIT_BEAM_ORTA = 1u << 0,
  TRIG_BIT_BEAM_KIVO = 1u << 1,
  TRIG_BIT_SOFT_CAL_PER = 1u << 2,
  TRIG_BIT_SOFT_CAL_RND = 1u << 3,
  TRIG_BIT_SOFT_MANUAL = 1u << 4,
  TRIG_BIT_BEAM_1PPS = 1u << 5,
  TRIG_BIT_SOFT_STREAM_PER = 1u << 6,
  TRIG_BIT_SOFT_STREAM_RND = 1u << 7,
  TRIG_BIT_SOFT_DAQ_STATUS = 1u << 8,
  TRIG_BIT_DATA_SN = 1u << 12,
  TRIG_BIT_DATA_ENERGY = 1u << 13,
  TRIG_BIT_DATA_CALMU = 1u << 14,
  TRIG_BIT_DATA_UPMU = 1u << 15,
  TRIG_BIT_DATA_NUMU = 1u << 16,
  TRIG_BIT_DATA_NUE = 1u << 17,
  TRIG_BIT_DATA_FASTMONO = 1u << 18,
  TRIG_BIT_DATA_SLOWMONO = 1u << 19,
  TRIG_BIT_DATA_FEBOVERFLOW = 1u << 20,
  TRIG_BIT_DATA_ACTIVITY_1 = 1u << 21,
  TRIG_BIT_DATA_ACTIVITY_2 = 1u << 22,
  TRIG_BIT_SOFT_MONTECARLO = 1u << 23,
  TRIG_BIT_SNEWS_TRIGGER = 1u << 0,
  TRIG_BIT_SNEWS_BEAT_SLOW = 1u << 1,
  TRIG_BIT_SNEWS_BEAT_FAST = 1u << 2,
  TRIG_BIT_DATA_CONTAINED = 1u << 3,
  TRIG_BIT_DATA_MOON = 1u << 4,
  TRIG_BIT_DATA_SUN = 1u << 5,
  TRIG_BIT_DATA_MICHEL = 1u << 6,
  TRIG_BIT_DATA_SNXTRIG = 1u << 7,
  TRIG_BIT_DATA_MICHEL_VAR2 = 1u << 8,
  TRIG_BIT_DATA_MICHEL_VAR3 = 1u << 9,
  TRIG_BIT_DATA_MICHEL_VAR4 = 1u << 10,
  TRIG_BIT_DATA_MICHEL_TEST = 1u << 11,
  TRIG_BIT_DATA_FASTMONO_NN = 1u << 12,
  TRIG_BIT_DATA_FASTMONO_NN_VAR2 = 1u << 13,
  TRIG_BIT_DATA_FASTMONO_NN_VAR3 = 1u << 14,
  TRIG_BIT_DATA_FASTMONO_NN_TEST = 1u << 15,
  TRIG_BIT_MID17 = 1u << 16,
  TRIG_BIT_MID18 = 1u << 17,
  TRIG_BIT_MID19 = 1u << 18,
  TRIG_BIT_MID20 = 1u << 19,
  TRIG_BIT_MID21 = 1u << 20,
  TRIG_BIT_MID22 = 1u << 21,
  TRIG_BIT_MID23 = 1u << 22,
  TRIG_BIT_MID24 = 1u << 23,
  TRIG_BIT_MID25 = 1u << 24,
  TRIG_BIT_MID26 = 1u << 25,
  TRIG_BIT_MID27 = 1u << 26,
  TRIG_BIT_MID28 = 1u << 27,
  TRIG_BIT_MID29 = 1u << 28,
  TRIG_BIT_MID30 = 1u << 29,
  TRIG_BIT_MID31 = 1u << 30,
  TRIG_BIT_MID32 = 1u << 31
};

/// Sub ids of a trigger source, as the trigger header's 8-bit field holds
/// them (300 to 303 do not fit and are stored modulo 256).
enum trigSourceSubID : int32_t {
  TRIGSRC_SUBID_TDU_01 = 1,
  TRIGSRC_SUBID_TDU_02 = 2,
  TRIGSRC_SUBID_TDU_03 = 3,
  TRIGSRC_SUBID_TDU_04 = 4,
  TRIGSRC_SUBID_TDU_05 = 5,
  TRIGSRC_SUBID_TDU_06 = 6,
  TRIGSRC_SUBID_TDU_07 = 7,
  TRIGSRC_SUBID_TDU_08 = 8,
  TRIGSRC_SUBID_PULSER_C1 = 100,
  TRIGSRC_SUBID_PULSER_C2 = 101,
  TRIGSRC_SUBID_PULSER_C3 = 102,
  TRIGSRC_SUBID_PULSER_C4 = 103,
  TRIGSRC_SUBID_PULSER_C5 = 104,
  TRIGSRC_SUBID_PULSER_C6 = 105,
  TRIGSRC_SUBID_PULSER_C7 = 106,
  TRIGSRC_SUBID_PULSER_C8 = 107,
  TRIGSRC_SUBID_PARTITION_0 = 200,
  TRIGSRC_SUBID_PARTITION_1 = 201,
  TRIGSRC_SUBID_PARTITION_2 = 202,
  TRIGSRC_SUBID_PARTITION_3 = 203,
  TRIGSRC_SUBID_PARTITION_4 = 204,
  TRIGSRC_SUBID_DUMMY = 255,
  TRIGSRC_SUBID_SNEWS_TRIG = 300,
  TRIGSRC_SUBID_SNEWS_BEAT_SLOW = 301,
  TRIGSRC_SUBID_SNEWS_BEAT_FAST = 302,
  TRIGSRC_SUBID_OTHER_DETECTOR = 303
};

/// Long names: element i names trigger number i + 1.
extern const char* trigIDStrings[92];
/// Short names, laid out as trigIDStrings.
extern const char* trigIDShortStrings[89];

/// "Invalid Trigger" below 0 or above 88, "NULL Trigger" for 0.
const char* getTriggerName(trigID id);
/// "Invalid Trigger" below 0 or above 88, "NULL" for 0.
const char* getTriggerShortName(trigID id);
const char* getTriggerNameFromMask(unsigned int mask);
const char* getTriggerShortNameFromMask(unsigned int mask);
/// One bit in one word: 1 to 32 at bits 0 to 31; 33 to 88 at bit (id mod 33)
/// taken modulo 32; 0 outside 1 to 88.
trigBitID EncodeTrigMask32(trigID id);
/// The lowest set bit plus 1; 0 for an empty mask.
trigID DecodeTrigMask32(unsigned int mask);
/// 200 + partition for partitions 0 to 4, else TRIGSRC_SUBID_DUMMY.
trigSourceSubID PartitionToSubID(int32_t partition);
/// sub id - 200 for 200 to 204, else -1.
int32_t SubIDtoPartition(trigSourceSubID subid);

}  // namespace rawrecords

#endif
