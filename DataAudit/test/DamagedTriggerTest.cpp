// A trigger header naming a version the trigger record refuses, met by one
// event record reused for every event of a run file: the checker reports the
// trigger as missing and never throws.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "QualityCheckTestAccess.h"
#include "QuorDatabase/test/TempDir.h"
#include "RawRecords/RawEvent.h"
#include "RawRecords/test/support/RunFileBuilder.h"
#include "RunFileReader/RunFileReader.h"
#include "examples/SimulatedRun.h"

using Lines = std::vector<std::string>;

namespace {

bool has(const Lines& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace

TEST(DamagedTrigger, ReusedEventOfARunFileIsReportedWithoutThrowing) {
  const struct {
    const char* name;
    rawrecords::version_t event;
  } cases[] = {{"version-1 events", 1}, {"version-0 events", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    eventsim::Plan plan;
    plan.run = 1234;
    plan.events = 2;
    plan.microslicesPerEvent = 1;
    plan.versions.event = c.event;
    simulated::RunFile file = simulated::simulatedRun(plan);
    ASSERT_EQ(file.events.size(), 2u);
    uint32_t& trigger = file.words[file.events[1] / 4 + 8];
    trigger = (trigger & ~0xFFFu) | 65;  // the trigger header's 12-bit version
    quortest::TempDir dir;
    const std::string path = rawtest::writeFile(dir, "run.raw", file.words);

    runfilereader::RunFileReader reader;
    ASSERT_EQ(reader.open(path.c_str()), 1);
    rawrecords::RawEvent event(64, c.event);  // one record for every event, as a reader holds
    daqqc::QualityCheck qc;
    ASSERT_EQ(reader.getFirstEvent(event), 1);
    ASSERT_NE(event.getTrigger(), nullptr);
    {
      CoutCapture out;
      qc.checkEvent(event);  // a version-0 header is itself a fault
      EXPECT_FALSE(has(out.lines(), "QC ERROR: Trigger block missing"));
    }
    ASSERT_EQ(reader.getNextEvent(event), 1);
    EXPECT_EQ(event.getTrigger(), nullptr);
    CoutCapture out;
    bool ok = true;
    EXPECT_NO_THROW(ok = qc.checkEvent(event));
    EXPECT_FALSE(ok);
    const Lines lines = out.lines();
    EXPECT_TRUE(has(lines, "QC ERROR: Trigger block missing"));
    EXPECT_TRUE(has(lines, "Checking event header/tail:"));
  }
}
