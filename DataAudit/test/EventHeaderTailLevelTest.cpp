// The event header and tail level, on records built field by field.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "QualityCheckTestAccess.h"
#include "RawRecords/RawEventHeader.h"
#include "RawRecords/RawEventTail.h"

using daqqc::QualityCheck;
using daqqc::QualityCheckTestAccess;
using rawrecords::RawEventHeader;
using rawrecords::RawEventTail;
using Lines = std::vector<std::string>;

namespace {

const char kHeading[] = "Checking event header/tail:";
const uint64_t kEvent = 0x2100000005ull;

// Taking the shared RawDAQData base lets one helper damage words of both the header and the tail.
uint32_t& word(rawrecords::RawDAQData& record, uint32_t index) {
  return static_cast<uint32_t*>(record.getBuffer())[index];
}

// The constructor argument is the version, as the version-0 test shows. Header and tail agree on
// event number and size 120, so the pair passes unchanged.
struct Pair {
  RawEventHeader header{1};
  RawEventTail tail{0};
  Pair() {
    header.setDataLoggerID(2);
    header.setConfigIDX(3);
    header.setEventNumber(kEvent);
    header.setEventSize(120);
    // The tail keeps the 64-bit number in two 32-bit halves, low and high, and both must match the
    // header.
    tail.setEventNumberLo(static_cast<uint32_t>(kEvent));
    tail.setEventNumberHi(static_cast<uint32_t>(kEvent >> 32));
    tail.setEventSize(120);
  }
};

// A fresh checker for each call, so nothing from an earlier case carries over.
Lines check(const Pair& p, bool withTail, bool& ok) {
  QualityCheck qc;
  QualityCheckTestAccess access(qc);
  CoutCapture out;
  ok = access.checkEventHeaderTail(&p.header, withTail ? &p.tail : nullptr);
  return out.lines();
}

}  // namespace

TEST(EventHeaderTailLevel, OneFaultPerRow) {
  typedef std::function<void(Pair&)> Change;
  struct Case {
    std::string line;
    Change change;
  };
  // The high-half row sets 0x20 where kEvent has 0x21, so the tail reads kEvent - 2^32. The size
  // line has no space after its colon, as printed.
  const std::vector<Case> cases = {
      {"", nullptr},
      {"QC ERROR: Event header 0xB3C7 left marker wrong", [](Pair& p) { word(p.header, 0) ^= 0x00010000; }},
      {"QC ERROR: Event header 0xB3C7 right marker wrong", [](Pair& p) { word(p.header, 0) ^= 1; }},
      {"QC ERROR: Event tail 0xEEEE marker wrong", [](Pair& p) { word(p.tail, 0) ^= 0x00010000; }},
      {"QC ERROR: Event tail 0x3C7B left marker wrong", [](Pair& p) { word(p.tail, 3) ^= 0x00010000; }},
      {"QC ERROR: Event tail 0x3C7B right marker wrong", [](Pair& p) { word(p.tail, 3) ^= 1; }},
      {"QC ERROR: Event header datalogger ID is zero (0)", [](Pair& p) { p.header.setDataLoggerID(0); }},
      {"QC ERROR: Event header ConfigIDX is zero (0)", [](Pair& p) { p.header.setConfigIDX(0); }},
      {"QC ERROR: Event tail event number wrong: " + std::to_string(kEvent + 1),
       [](Pair& p) { p.tail.setEventNumberLo(static_cast<uint32_t>(kEvent + 1)); }},
      {"QC ERROR: Event tail event number wrong: " + std::to_string(kEvent - (1ull << 32)),
       [](Pair& p) { p.tail.setEventNumberHi(0x20); }},
      {"QC ERROR: Event tail event size wrong:121", [](Pair& p) { p.tail.setEventSize(121); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Pair p;
    if (c.change) c.change(p);
    // ok starts false, so the check itself must set it true for the correct case.
    bool ok = false;
    const Lines lines = check(p, true, ok);
    EXPECT_EQ(lines, c.line.empty() ? Lines({kHeading}) : Lines({kHeading, c.line}));
    EXPECT_EQ(ok, c.line.empty());
  }
}

TEST(EventHeaderTailLevel, VersionZeroHeaderIsAFault) {
  Pair p;
  RawEventHeader old(0);
  old.setDataLoggerID(2);
  old.setConfigIDX(3);
  old.setEventNumber(kEvent);
  old.setEventSize(120);
  // The copy swaps in a version-0 header with the same fields, so the version line is the only
  // fault.
  p.header = old;
  bool ok = true;
  EXPECT_EQ(check(p, true, ok), Lines({kHeading, "QC ERROR: Event header version number is zero (0)"}));
  EXPECT_FALSE(ok);
}

// With no tail, the header tests still run and print in order, and "Event tail missing" comes
// last.
TEST(EventHeaderTailLevel, WithoutTailTheHeaderTestsRunThenTheTailIsMissing) {
  Pair p;
  word(p.header, 0) ^= 1;
  p.header.setConfigIDX(0);
  bool ok = true;
  EXPECT_EQ(check(p, false, ok),
            Lines({kHeading, "QC ERROR: Event header 0xB3C7 right marker wrong",
                   "QC ERROR: Event header ConfigIDX is zero (0)", "QC ERROR: Event tail missing"}));
  EXPECT_FALSE(ok);
}
