/*
 * Maps trigger numbers to long and short names, and converts between trigger numbers and
 * single-bit masks and between partition numbers and trigger-source sub ids. Both name lookups
 * apply the same range check and index their table at number minus one. The mask-based lookups
 * decode a mask to a number first and then name it. The name tables are plain arrays read by
 * position, so the entry for a number must stay at index number - 1.
 */
#include "RawRecords/TriggerDefines.h"

namespace rawrecords {

// Element i names trigger number i + 1; numbers without a trigger are "Not Defined".
const char* trigIDStrings[92] = {
    "Orta Beam Spill Trigger",                             // 1
    "Booster Beam Spill Trigger",                          // 2
    "Periodic Calibration Pulser",                         // 3
    "Random Calibration Pulser",                           // 4
    "Manually Issued Trigger",                             // 5
    "Accelerator PPS Trigger",                             // 6
    "Periodic Streamer Pulser",                            // 7
    "Random Streamer Pulser",                              // 8
    "DAQ Status Block",                                    // 9
    "Not Defined",                                         // 10
    "Not Defined",                                         // 11
    "Not Defined",                                         // 12
    "Data Driven Supernova",                               // 13
    "Data Driven Energy",                                  // 14
    "Data Driven Calibration Muon",                        // 15
    "Data Driven Upmu",                                    // 16
    "Data Driven Numu",                                    // 17
    "Data Driven Nue",                                     // 18
    "Data Driven Fast Monopole",                           // 19
    "Data Driven Slow Monople",                            // 20
    "Data Driven FEB Overflow",                            // 21
    "Data Driven Activity 1",                              // 22
    "Data Driven Activity 2",                              // 23
    "Monte Carlo/Simulation Trigger",                      // 24
    "SNEWS Trigger",                                       // 25
    "SNEWS Beat Slow",                                     // 26
    "SNEWS Beat Fast",                                     // 27
    "Data Driven Contained Vertex",                        // 28
    "Data Driven Moon",                                    // 29
    "Data Driven Sun",                                     // 30
    "Data Driven Michel",                                  // 31
    "Supernova Cross-trigger",                             // 32
    "Data Driven Michel Variant 2",                        // 33
    "Data Driven Michel Variant 3",                        // 34
    "Data Driven Michel Variant 4",                        // 35
    "Data Driven Michel Test",                             // 36
    "Data Driven Fast Monopole Neural Network",            // 37
    "Data Driven Fast Monopole Neural Network Variant 2",  // 38
    "Data Driven Fast Monopole Neural Network Variant 3",  // 39
    "Data Driven Fast Monopole Neural Network Test",       // 40
    "Not Defined",                                         // 41
    "Not Defined",                                         // 42
    "Not Defined",                                         // 43
    "Not Defined",                                         // 44
    "Not Defined",                                         // 45
    "Not Defined",                                         // 46
    "Not Defined",                                         // 47
    "Not Defined",                                         // 48
    "Not Defined",                                         // 49
    "Not Defined",                                         // 50
    "Not Defined",                                         // 51
    "Not Defined",                                         // 52
    "Not Defined",                                         // 53
    "Not Defined",                                         // 54
    "Not Defined",                                         // 55
    "Not Defined",                                         // 56
    "Not Defined",                                         // 57
    "Not Defined",                                         // 58
    "Not Defined",                                         // 59
    "Not Defined",                                         // 60
    "Not Defined",                                         // 61
    "Not Defined",                                         // 62
    "Not Defined",                                         // 63
    "Not Defined",                                         // 64
    "Not Defined",                                         // 65
    "Not Defined",                                         // 66
    "Not Defined",                                         // 67
    "Not Defined",                                         // 68
    "Not Defined",                                         // 69
    "Not Defined",                                         // 70
    "Not Defined",                                         // 71
    "Not Defined",                                         // 72
    "Not Defined",                                         // 73
    "Not Defined",                                         // 74
    "Not Defined",                                         // 75
    "Not Defined",                                         // 76
    "Not Defined",                                         // 77
    "Not Defined",                                         // 78
    "Not Defined",                                         // 79
    "Not Defined",                                         // 80
    "Not Defined",                                         // 81
    "Not Defined",                                         // 82
    "Not Defined",                                         // 83
    "Not Defined",                                         // 84
    "Not Defined",                                         // 85
    "Not Defined",                                         // 86
    "Not Defined",                                         // 87
    "Not Defined",                                         // 88
    "Not Defined",                                         // 89
    "Not Defined",                                         // 90
    "Not Defined",                                         // 91
    "Not Defined",                                         // 92
};

// Indexed like trigIDStrings, with "ND" where that table says "Not Defined". Its 89 elements cover
// numbers 1 to 89, while the lookups below reach at most 88.
const char* trigIDShortStrings[89] = {
    "Orta",              // 1
    "Telb",              // 2
    "PerCal",            // 3
    "RandCal",           // 4
    "Manual",            // 5
    "PPS",               // 6
    "PerStream",         // 7
    "RandStream",        // 8
    "DAQStatus",         // 9
    "ND",                // 10
    "ND",                // 11
    "ND",                // 12
    "DDSN",              // 13
    "DDenergy",          // 14
    "DDcalmu",           // 15
    "DDupmu",            // 16
    "DDnumu",            // 17
    "DDnue",             // 18
    "DDfastmono",        // 19
    "DDslowmono",        // 20
    "FEBOverflow",       // 21
    "DDActivity1",       // 22
    "DDActivity2",       // 23
    "MC",                // 24
    "SNEWSTrig",         // 25
    "SNEWSBeatSlow",     // 26
    "SNEWSBeatFast",     // 27
    "DDContained",       // 28
    "DDMoon",            // 29
    "DDSun",             // 30
    "DDMichel",          // 31
    "SNXTrig",           // 32
    "DDMichelV2",        // 33
    "DDMichelV3",        // 34
    "DDMichelV4",        // 35
    "DDMichelTest",      // 36
    "DDFastMonoNN",      // 37
    "DDFastMonoNNV2",    // 38
    "DDFastMonoNNV3",    // 39
    "DDFastMonoNNTest",  // 40
    "ND",                // 41
    "ND",                // 42
    "ND",                // 43
    "ND",                // 44
    "ND",                // 45
    "ND",                // 46
    "ND",                // 47
    "ND",                // 48
    "ND",                // 49
    "ND",                // 50
    "ND",                // 51
    "ND",                // 52
    "ND",                // 53
    "ND",                // 54
    "ND",                // 55
    "ND",                // 56
    "ND",                // 57
    "ND",                // 58
    "ND",                // 59
    "ND",                // 60
    "ND",                // 61
    "ND",                // 62
    "ND",                // 63
    "ND",                // 64
    "ND",                // 65
    "ND",                // 66
    "ND",                // 67
    "ND",                // 68
    "ND",                // 69
    "ND",                // 70
    "ND",                // 71
    "ND",                // 72
    "ND",                // 73
    "ND",                // 74
    "ND",                // 75
    "ND",                // 76
    "ND",                // 77
    "ND",                // 78
    "ND",                // 79
    "ND",                // 80
    "ND",                // 81
    "ND",                // 82
    "ND",                // 83
    "ND",                // 84
    "ND",                // 85
    "ND",                // 86
    "ND",                // 87
    "ND",                // 88
    "ND",                // 89
};

namespace {
// Returned for out-of-range ids by both name lookups. Every name returned has static storage
// duration, so the pointer outlives the call.
const char kInvalid[] = "Invalid Trigger";
// Upper bound for the id checks in the name lookups and in EncodeTrigMask32.
const int32_t kMaxId = TRIG_ID_MAX;
}  // namespace

// Example: id 13 passes both checks and returns element 12, "Data Driven Supernova"; id 10 gives
// "Not Defined"; id 89 or -1 gives "Invalid Trigger".
const char* getTriggerName(trigID id) {
  // trigID has a fixed underlying type, so any int32_t value can arrive here, not only the
  // enumerators; this check keeps the index inside the table.
  if (id < 0 || id > kMaxId) return kInvalid;
  // Must follow the range check and precede the lookup: id 0 passes the first test and would
  // otherwise read element -1.
  if (id == TRIG_ID_NULL) return "NULL Trigger";
  // Ids 1 to 88 give indices 0 to 87, inside the 92-element table.
  return trigIDStrings[id - 1];
}

// Ids 1 to 88 index elements 0 to 87 of the 89-element short table; for example, 31 gives
// "DDMichel".
const char* getTriggerShortName(trigID id) {
  if (id < 0 || id > kMaxId) return kInvalid;
  if (id == TRIG_ID_NULL) return "NULL";
  return trigIDShortStrings[id - 1];
}

// Only the lowest set bit counts. Mask 0x14 has bits 2 and 4 set, decodes to 3 and names "Periodic
// Calibration Pulser"; mask 0 names "NULL Trigger".
const char* getTriggerNameFromMask(unsigned int mask) { return getTriggerName(DecodeTrigMask32(mask)); }

// Decoded ids are always 0 to 32, so this never returns "Invalid Trigger".
const char* getTriggerShortNameFromMask(unsigned int mask) { return getTriggerShortName(DecodeTrigMask32(mask)); }

// Examples: 1 gives bit 0 and 32 gives bit 31. 40 gives 40 mod 33 = 7, so 1u << 7, and 65 gives 65
// mod 33 = 32, masked to bit 0. Ids above 32 therefore share bits with ids 1 to 32, and
// DecodeTrigMask32 of the mask for 40 returns 8, not 40.
trigBitID EncodeTrigMask32(trigID id) {
  // Tested before the shift so that the id - 1 below is never negative.
  if (id <= 0 || id > kMaxId) return TRIG_BIT_NULL;
  // Above 32 the bit is id modulo 33 and a bit number of 32 wraps to 0.
  const uint32_t bit = id <= 32 ? static_cast<uint32_t>(id - 1) : static_cast<uint32_t>(id % 33);
  // The & 31 keeps the shift count below 32, where shifting a 32-bit value would be undefined.
  // Only ids with id mod 33 = 32, here just 65, need it.
  return static_cast<trigBitID>(1u << (bit & 31u));
}

// Scans from bit 0 upward and stops at the first set bit, so the result is always 0 to 32; bit 31
// set alone gives 32.
trigID DecodeTrigMask32(unsigned int mask) {
  for (int32_t bit = 0; bit < 32; ++bit)
    if (mask & (1u << bit)) return static_cast<trigID>(bit + 1);
  // Reached only when the mask is 0.
  return TRIG_ID_NULL;
}

// Example: partition 3 gives 203; 5 or -1 give 255, the dummy sub id.
trigSourceSubID PartitionToSubID(int32_t partition) {
  if (partition < 0 || partition > 4) return TRIGSRC_SUBID_DUMMY;
  // The partition sub ids run consecutively from 200, so adding the partition lands on the
  // matching enumerator.
  return static_cast<trigSourceSubID>(TRIGSRC_SUBID_PARTITION_0 + partition);
}

// Inverse of PartitionToSubID for 200 to 204; the dummy 255 and every other sub id give -1.
int32_t SubIDtoPartition(trigSourceSubID subid) {
  // Checks the range in sub-id order, which relies on partitions 0 to 4 being 200 to 204 with no
  // gaps.
  if (subid < TRIGSRC_SUBID_PARTITION_0 || subid > TRIGSRC_SUBID_PARTITION_4) return -1;
  return subid - TRIGSRC_SUBID_PARTITION_0;
}

}  // namespace rawrecords
