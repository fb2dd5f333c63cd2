// The checks of a run header against its run tail and of a configuration block.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "QualityCheckTestAccess.h"
#include "RawRecords/RawConfigurationBlock.h"
#include "RawRecords/RawConfigurationSystemID.h"
#include "RawRecords/RawRunHeader.h"
#include "RawRecords/RawRunTail.h"

using daqqc::QualityCheck;
using daqqc::QualityCheckTestAccess;
using rawrecords::RawConfigurationBlock;
using rawrecords::RawRunHeader;
using rawrecords::RawRunTail;
using Lines = std::vector<std::string>;

namespace {

const char kRunHeading[] = "Checking the run header and tail";
const char kConfigHeading[] = "Checking the configuration block";

// Returns a reference into the record's buffer, so tests can write raw words that break markers or
// checksums. The index is not checked.
uint32_t& word(rawrecords::RawDAQData& record, uint32_t index) {
  return static_cast<uint32_t*>(record.getBuffer())[index];
}

// A header with every field non-zero, events 100 to 149.
RawRunHeader runHeader() {
  RawRunHeader h(0);
  h.setRunNumber(1234);
  h.setRunType(2);
  h.setSubrun(3);
  h.setPartition(1);
  h.setRunControlVersion(4);
  h.setRunControlID(5);
  h.setDataLoggerVersion(6);
  h.setDataLoggerID(7);
  h.setRunStartTime(1000);
  h.setRunEndTime(2000);
  h.setSubRunStartTime(1100);
  h.setSubRunEndTime(1900);
  // Start 100 and end 149 span 149 - 100 + 1 = 50 events, which matches the total below, so the
  // event-count test passes.
  h.setUniversalEventStart(100);
  h.setUniversalEventEnd(149);
  h.setTotalEvents(50);
  h.setRunSize(4096);
  h.setTriggerVersion(8);
  h.setTriggerCtrlID(9);
  h.setTriggerMC(0);
  h.setVTMod(10);
  h.setValidTriggerTypesLow(0x11);
  h.setValidTriggerTypesHigh(0x12);
  h.setValidTriggerTypesHigh2(0x13);
  h.setTriggerListIDX(14);
  h.setTriggerPrescaleListIDX(15);
  return h;
}

// The tail closing the run of `header`: the same fields under the tail markers.
RawRunTail runTail(const RawRunHeader& header) {
  RawRunTail t(0);
  t.readData(header.getBuffer());
  t.setTail();
  return t;
}

struct RunCheck {
  bool ok;
  Lines lines;
};

// Each call uses a fresh checker with default expectations. It returns the result together with
// the lines printed during the check.
RunCheck checkRun(const RawRunHeader& h, const RawRunHeader& t) {
  QualityCheck qc;
  QualityCheckTestAccess access(qc);
  CoutCapture out;
  const bool ok = access.checkRunHeaderTail(&h, &t);
  return {ok, out.lines()};
}

}  // namespace

TEST(RunHeaderTail, MatchingPairPasses) {
  // The tail is built before the header is closed; then each record is closed on its own.
  RawRunHeader h = runHeader();
  RawRunTail t = runTail(h);
  h.close();
  t.close();
  const RunCheck r = checkRun(h, t);
  EXPECT_EQ(r.lines, Lines({kRunHeading}));
  EXPECT_TRUE(r.ok);
}

TEST(RunHeaderTail, OneChangeOneLine) {
  typedef std::function<void(RawRunHeader&)> Change;
  const std::string nc = " not consistent between run header and tail";
  struct Case {
    std::string line;
    Change onHeader;
    Change onTail;
    bool reclose;
  };
  // Changes only the tail, so the field differs between the two records and the consistency line
  // names it.
  auto tailOnly = [nc](const char* what, Change change) {
    return Case{std::string("QC ERROR: ") + what + nc, nullptr, change, true};
  };
  // Zeroes the field in both records. They stay consistent, so only the zero test reports.
  auto headerAndTail = [](const char* what, Change change) {
    return Case{std::string("QC ERROR: ") + what + " is zero (0)", change, change, true};
  };
  // Header markers are words 0 and 1, tail markers are words 0, 1, 22 and 23, and word 24 is the
  // checksum. The universal event changes add 1 << 32, so the low 32 bits stay equal and only the
  // high part differs. The event-count case sets 49 against 149 - 100 + 1 = 50. Only the checksum
  // cases skip re-closing, because a re-close would fit the checksum to the flipped word again.
  const std::vector<Case> cases = {
      {"QC ERROR: Run header high marker Quor is wrong", [](RawRunHeader& r) { word(r, 0) = 1; }, nullptr, true},
      {"QC ERROR: Run header low marker B3C7 is wrong", [](RawRunHeader& r) { word(r, 1) = 1; }, nullptr, true},
      {"QC ERROR: Run tail upper high marker TAIL is wrong", nullptr, [](RawRunHeader& r) { word(r, 0) = 1; }, true},
      {"QC ERROR: Run tail upper low marker TAIL is wrong", nullptr, [](RawRunHeader& r) { word(r, 1) = 1; }, true},
      {"QC ERROR: Run tail lower high marker B3C7 is wrong", nullptr, [](RawRunHeader& r) { word(r, 22) = 1; }, true},
      {"QC ERROR: Run tail lower low marker Quor is wrong", nullptr, [](RawRunHeader& r) { word(r, 23) = 1; }, true},
      tailOnly("Run number", [](RawRunHeader& r) { r.setRunNumber(1235); }),
      tailOnly("Run type", [](RawRunHeader& r) { r.setRunType(3); }),
      tailOnly("Subrun number", [](RawRunHeader& r) { r.setSubrun(4); }),
      tailOnly("Partition", [](RawRunHeader& r) { r.setPartition(2); }),
      tailOnly("Run control version", [](RawRunHeader& r) { r.setRunControlVersion(5); }),
      tailOnly("Run control ID", [](RawRunHeader& r) { r.setRunControlID(6); }),
      tailOnly("Datalogger version", [](RawRunHeader& r) { r.setDataLoggerVersion(7); }),
      tailOnly("Datalogger ID", [](RawRunHeader& r) { r.setDataLoggerID(8); }),
      tailOnly("Run start time", [](RawRunHeader& r) { r.setRunStartTime(1001); }),
      tailOnly("Run end time", [](RawRunHeader& r) { r.setRunEndTime(2001); }),
      tailOnly("Subrun start time", [](RawRunHeader& r) { r.setSubRunStartTime(1101); }),
      tailOnly("Subrun end time", [](RawRunHeader& r) { r.setSubRunEndTime(1901); }),
      tailOnly("Universal event start", [](RawRunHeader& r) { r.setUniversalEventStart(100 + (1ull << 32)); }),
      tailOnly("Universal event end", [](RawRunHeader& r) { r.setUniversalEventEnd(149 + (1ull << 32)); }),
      tailOnly("Run size", [](RawRunHeader& r) { r.setRunSize(4097); }),
      tailOnly("Trigger control ID", [](RawRunHeader& r) { r.setTriggerCtrlID(10); }),
      tailOnly("Trigger version", [](RawRunHeader& r) { r.setTriggerVersion(9); }),
      tailOnly("SIM flag", [](RawRunHeader& r) { r.setTriggerMC(1); }),
      tailOnly("VT Mod", [](RawRunHeader& r) { r.setVTMod(11); }),
      tailOnly("Trigger prescale list IDX", [](RawRunHeader& r) { r.setTriggerPrescaleListIDX(16); }),
      tailOnly("Trigger list IDX", [](RawRunHeader& r) { r.setTriggerListIDX(15); }),
      tailOnly("Valid trigger types", [](RawRunHeader& r) { r.setValidTriggerTypesLow(0x10); }),
      tailOnly("Valid trigger types", [](RawRunHeader& r) { r.setValidTriggerTypesHigh(0x10); }),
      tailOnly("Valid trigger types", [](RawRunHeader& r) { r.setValidTriggerTypesHigh2(0x10); }),
      {"QC ERROR: Run header number of events not consistent with start and end event numbers",
       [](RawRunHeader& r) { r.setTotalEvents(49); }, nullptr, true},
      {"QC ERROR: Run header checksum failed", [](RawRunHeader& r) { word(r, 24) ^= 1; }, nullptr, false},
      {"QC ERROR: Run tail checksum failed", nullptr, [](RawRunHeader& r) { word(r, 24) ^= 1; }, false},
      headerAndTail("Run header Run control version", [](RawRunHeader& r) { r.setRunControlVersion(0); }),
      headerAndTail("Run header Run control ID", [](RawRunHeader& r) { r.setRunControlID(0); }),
      headerAndTail("Run headerDatalogger version", [](RawRunHeader& r) { r.setDataLoggerVersion(0); }),
      headerAndTail("Run header Datalogger ID", [](RawRunHeader& r) { r.setDataLoggerID(0); }),
      headerAndTail("Run header run size", [](RawRunHeader& r) { r.setRunSize(0); }),
      headerAndTail("Run header trigger control ID", [](RawRunHeader& r) { r.setTriggerCtrlID(0); }),
      headerAndTail("Run header trigger version", [](RawRunHeader& r) { r.setTriggerVersion(0); }),
      headerAndTail("Run header trigger prescale list IDX", [](RawRunHeader& r) { r.setTriggerPrescaleListIDX(0); }),
      headerAndTail("Run header trigger list IDX", [](RawRunHeader& r) { r.setTriggerListIDX(0); }),
  };
  // Each case starts from a fresh matching pair, so no change carries over into the next case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    RawRunHeader h = runHeader();
    RawRunTail t = runTail(h);
    h.close();
    t.close();
    if (c.onHeader) c.onHeader(h);
    if (c.onTail) c.onTail(t);
    // Re-closing after the change brings both checksums in line with the changed words, leaving
    // the change as the only fault.
    if (c.reclose) h.close(), t.close();
    const RunCheck r = checkRun(h, t);
    EXPECT_EQ(r.lines, Lines({kRunHeading, c.line}));
    EXPECT_FALSE(r.ok);
  }
}

TEST(RunHeaderTail, EmptyRecordsReportEveryZeroField) {
  // Neither record is filled or closed.
  RawRunHeader h(0);
  RawRunTail t(0);
  const RunCheck r = checkRun(h, t);
  // A fresh header counts run size 25 and events 0 to 0 (one event, not the
  // total 0); the checksum words are 0, which is wrong.
  EXPECT_EQ(
      r.lines,
      Lines({kRunHeading,
             "QC ERROR: Run header number of events not consistent with start and end event "
             "numbers",
             "QC ERROR: Run header checksum failed", "QC ERROR: Run tail checksum failed",
             "QC ERROR: Run header Run control version is zero (0)", "QC ERROR: Run header Run control ID is zero (0)",
             "QC ERROR: Run headerDatalogger version is zero (0)", "QC ERROR: Run header Datalogger ID is zero (0)",
             "QC ERROR: Run header trigger control ID is zero (0)", "QC ERROR: Run header trigger version is zero (0)",
             "QC ERROR: Run header trigger prescale list IDX is zero (0)",
             "QC ERROR: Run header trigger list IDX is zero (0)"}));
  EXPECT_FALSE(r.ok);
}

namespace {

// Printed after the value found, in the fourth-marker error line.
const uint32_t kCONF = 0x464E4F43;

// A closed block of run 0, partition 0, with the system ids given.
RawConfigurationBlock configBlock(const std::vector<uint32_t>& ids,
                                  const std::function<void(RawConfigurationBlock&)>& change) {
  // Resource manager ID 7 and system version 9 are non-zero, so their zero tests pass.
  RawConfigurationBlock block(1);
  block.setResourceManagerID(7);
  block.setSystemVersionIDX(9);
  for (uint32_t id : ids) {
    // Each system record gets its id and a version name, then is added to the block from its
    // buffer.
    rawrecords::RawConfigurationSystemID system(0);
    system.setDAQSystemID(id);
    system.setVersionName("ab");
    block.addSystemID(system.getBuffer());
  }
  // The change comes before close(true), so the closed block's checksum covers it.
  if (change) change(block);
  block.close(true);
  return block;
}

// The partition defaults to 0, the block's own partition.
RunCheck checkConfig(const RawConfigurationBlock& block, uint32_t partition = 0) {
  QualityCheck qc;
  QualityCheckTestAccess access(qc);
  access.expect(partition, false, 0);
  CoutCapture out;
  const bool ok = access.checkConfigBlock(&block);
  return {ok, out.lines()};
}

}  // namespace

TEST(ConfigBlock, ClosedBlockOfRunZeroPasses) {
  // System 0 has id 0: systems are tested from index 1.
  const RawConfigurationBlock block = configBlock({0, 2, 3}, nullptr);
  const RunCheck r = checkConfig(block);
  EXPECT_EQ(r.lines, Lines({kConfigHeading}));
  EXPECT_TRUE(r.ok);
}

TEST(ConfigBlock, OneChangeOneLine) {
  typedef std::function<void(RawConfigurationBlock&)> Change;
  struct Case {
    std::string line;
    std::vector<uint32_t> ids;
    // Applied before closing, so the checksum still matches and only the field's own test fails.
    Change beforeClose;
    // Applied to a closed block. Every case except the checksum flip calls addCheckSum again, so
    // the marker test alone fails.
    Change afterClose;
  };
  // Counts words back from the end of the data: 1 is the checksum, 2 the fourth marker and 3 the
  // third marker, as the cases use them.
  auto lastWord = [](RawConfigurationBlock& b, uint32_t back) -> uint32_t& { return word(b, b.sizeofdata() - back); };
  const std::vector<Case> cases = {
      {"QC ERROR: Config block checksum failed",
       {1, 2},
       nullptr,
       [lastWord](RawConfigurationBlock& b) { lastWord(b, 1) ^= 1; }},
      {"QC ERROR: Config block first marker CONF is wrong",
       {1, 2},
       nullptr,
       [](RawConfigurationBlock& b) { word(b, 0) = 1, b.addCheckSum(); }},
      {"QC ERROR: Config block second marker STRT is wrong",
       {1, 2},
       nullptr,
       [](RawConfigurationBlock& b) { word(b, 1) = 1, b.addCheckSum(); }},
      {"QC ERROR: Config block third marker CONF is wrong",
       {1, 2},
       nullptr,
       [lastWord](RawConfigurationBlock& b) { lastWord(b, 3) = 1, b.addCheckSum(); }},
      {"QC ERROR: Config block fourth marker ENDD is wrong: 2, " + std::to_string(kCONF),
       {1, 2},
       nullptr,
       [lastWord](RawConfigurationBlock& b) { lastWord(b, 2) = 2, b.addCheckSum(); }},
      {"QC ERROR: Config block run number is not consistent with run header",
       {1, 2},
       [](RawConfigurationBlock& b) { b.setRunNumber(1234); },
       nullptr},
      {"QC ERROR: Config block subrun number is not consistent with run header",
       {1, 2},
       [](RawConfigurationBlock& b) { b.setSubrun(1); },
       nullptr},
      {"QC ERROR: Config block partition number is not consistent with run header",
       {1, 2},
       [](RawConfigurationBlock& b) { b.setPartition(2); },
       nullptr},
      {"QC ERROR: Config block resource manager ID is zero (0)",
       {1, 2},
       [](RawConfigurationBlock& b) { b.setResourceManagerID(0); },
       nullptr},
      {"QC ERROR: Config block system version IDX is zero (0)",
       {1, 2},
       [](RawConfigurationBlock& b) { b.setSystemVersionIDX(0); },
       nullptr},
      {"QC ERROR: Config block number of systems is zero (0)", {}, nullptr, nullptr},
      {"QC ERROR: Config block DAQ system ID 2 is zero (0)", {1, 2, 0}, nullptr, nullptr},
  };
  // A fresh block for each case. The empty id list gives zero systems, and {1, 2, 0} puts a zero
  // id at index 2; index 0 is never tested.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    RawConfigurationBlock block = configBlock(c.ids, c.beforeClose);
    if (c.afterClose) c.afterClose(block);
    const RunCheck r = checkConfig(block);
    EXPECT_EQ(r.lines, Lines({kConfigHeading, c.line}));
    EXPECT_FALSE(r.ok);
  }
}

TEST(ConfigBlock, PartitionComesFromTheCheckerAndVersionZeroIsAFault) {
  RawConfigurationBlock block = configBlock({1}, [](RawConfigurationBlock& b) { b.setPartition(5); });
  // The same partition 5 in block and checker passes, since the block is compared with the
  // partition the checker expects.
  EXPECT_EQ(checkConfig(block, 5).lines, Lines({kConfigHeading}));
  RawConfigurationBlock old = configBlock({1}, nullptr);
  // Header version sits in the low bits of word 2.
  word(old, 2) &= ~0xFFu;
  // Re-checksumming leaves the zero version as the only fault.
  old.addCheckSum();
  const RunCheck r = checkConfig(old);
  EXPECT_EQ(r.lines, Lines({kConfigHeading, "QC ERROR: Config block header version number is zero (0)"}));
}
