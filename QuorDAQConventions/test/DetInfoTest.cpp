/*
 * Checks DetInfo's id-to-name table for every id from -1 to 8 and its exact, case-sensitive name
 * lookup. The range takes in the gap at 6 (kNDetector), which has no name, and the ids past either
 * end.
 */
#include <gtest/gtest.h>

#include "QuorDAQConventions/DetInfo.h"

using quordaq::cnv::DetInfo;

TEST(DetInfo, NamesOfIds) {
  struct Case {
    int id;
    const char* name;
    bool ok;
  } cases[] = {
      {-1, "Unknown", false}, {0, "Unknown", false}, {1, "DuvoRer", true},  {2, "DudOdo", true}, {3, "Kovra", true},
      {4, "Belmik", true},    {5, "TestBeam", true}, {6, "Unknown", false}, {7, "Torvan", true}, {8, "Unknown", false},
  };
  for (const Case& c : cases) {
    // Failures inside the loop are tagged with the id being checked.
    SCOPED_TRACE(c.id);
    EXPECT_EQ(DetInfo::GetName(c.id), c.name);
    EXPECT_EQ(DetInfo::DetIdOk(c.id), c.ok);
    // Round trip gives the id back for named ids, 0 for all others.
    EXPECT_EQ(DetInfo::GetId(DetInfo::GetName(c.id)), c.ok ? c.id : 0);
  }
}

// "Unknown" and the empty string both give 0, so the fallback name never counts as a detector
// name.
TEST(DetInfo, IdsOfNamesAreCaseSensitive) {
  struct Case {
    const char* name;
    int id;
  } cases[] = {{"DudOdo", 2}, {"dudodo", 0}, {"KOVRA", 0}, {"Unknown", 0}, {"", 0}, {"Torvan", 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DetInfo::GetId(c.name), c.id);
    EXPECT_EQ(DetInfo::DetNameOk(c.name), c.id != 0);
  }
}
