/*
 * Checks how NanoSliceVersionConvention looks up the encoding, the sample count and the
 * pretriggered sample count for each version. Versions 0 and 2 to 5 return their table values.
 * Version 1, versions past 5, negative versions and both int extremes return ENCODE_UNKNOWN with
 * zero counts. SCOPED_TRACE names the case that fails.
 */
#include <gtest/gtest.h>

#include <climits>

#include "RawRecords/NanoSliceVersionConvention.h"

using rawrecords::Encode_Type;
using rawrecords::NanoSliceVersionConvention;
using rawrecords::version_t;

TEST(NanoSliceVersionConvention, LooksUpEveryVersionAndRefusesTheOthers) {
  struct Case {
    const char* name;
    version_t version;
    Encode_Type encode;
    uint32_t samples;
    uint32_t pretriggered;
  };
  // Version 1 expects ENCODE_UNKNOWN and zero counts like an out-of-range version, although the
  // case name says it has a row.
  const Case cases[] = {
      {"version 0: one DCS pulse height", 0, rawrecords::DCSENCODE_12_in_16, 1, 0},
      {"version 1: refused although it has a row", 1, rawrecords::ENCODE_UNKNOWN, 0, 0},
      {"version 2: 8 raw samples, 3 before the trigger", 2, rawrecords::RAWENCODE_12_in_16, 8, 3},
      {"version 3: 4 raw samples, 3 before the trigger", 3, rawrecords::RAWENCODE_12_in_16, 4, 3},
      {"version 4: 14 raw samples", 4, rawrecords::RAWENCODE_12_in_16, 14, 0},
      {"version 5: looked up though no nanoslice binds it", 5, rawrecords::RAWENCODE_12_in_16, 20, 0},
      {"version 6: one past the last row", 6, rawrecords::ENCODE_UNKNOWN, 0, 0},
      {"version 31: largest header value", 31, rawrecords::ENCODE_UNKNOWN, 0, 0},
      {"unknown version -1", -1, rawrecords::ENCODE_UNKNOWN, 0, 0},
      {"negative version -2", -2, rawrecords::ENCODE_UNKNOWN, 0, 0},
      {"most negative version", INT_MIN, rawrecords::ENCODE_UNKNOWN, 0, 0},
      {"largest version", INT_MAX, rawrecords::ENCODE_UNKNOWN, 0, 0},
  };
  const NanoSliceVersionConvention convention;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(convention.getEncodeType(c.version), c.encode);
    EXPECT_EQ(convention.getNSamples(c.version), c.samples);
    EXPECT_EQ(convention.getNPretriggeredSamples(c.version), c.pretriggered);
  }
}
