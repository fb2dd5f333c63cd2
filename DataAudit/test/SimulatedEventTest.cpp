// The events of a simulated run pass the checker: the simulation marks its
// data as simulated and gives every hit a pulse height.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QualityCheckTestAccess.h"
#include "RawRecords/RawEvent.h"
#include "examples/SimulatedRun.h"

using Lines = std::vector<std::string>;

namespace {

// A label for the trace and the format versions to simulate, one per level in the order the label
// names them.
struct Combination {
  const char* name;
  eventsim::Versions versions;
};

const Combination kCombinations[] = {
    {"nanoslice 4, microblock 1, data block 2, event 1", {4, 1, 2, 1}},
    {"nanoslice 2, microblock 0, data block 2, event 1", {2, 0, 2, 1}},
    {"nanoslice 1, microblock 1, data block 1, event 1", {1, 1, 1, 1}},
};

}  // namespace

TEST(SimulatedRun, EveryEventPassesTheChecker) {
  for (const Combination& c : kCombinations) {
    SCOPED_TRACE(c.name);
    eventsim::Plan plan;
    plan.versions = c.versions;
    const simulated::RunFile file = simulated::simulatedRun(plan);
    ASSERT_EQ(file.events.size(), plan.events);
    daqqc::QualityCheck qc;
    std::size_t nanoSlices = 0;
    for (long at : file.events) {
      // at / 4 turns the stored event offset into an index into words.
      rawrecords::RawEvent event(file.words.data() + at / 4, c.versions.event);
      CoutCapture out;
      // Each event gets its own capture, so lines are judged event by event, while one checker
      // runs through the whole run.
      EXPECT_TRUE(qc.checkEvent(event));
      for (const std::string& line : out.lines()) {
        EXPECT_EQ(line.find("QC ERROR"), std::string::npos) << line;
        // Counts nanoslice headings, so a run checked without any hit fails below.
        nanoSlices += line == "Check NanoSlice";
      }
    }
    EXPECT_GT(nanoSlices, 0u);
  }
}
