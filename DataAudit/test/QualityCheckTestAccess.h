/*
 * Gives tests a friend's reach into QualityCheck and collects what it prints.
 * QualityCheckTestAccess sets the fields a walk would take from an event, reads the checker's
 * fields back, and forwards to each private check. CoutCapture sends std::cout into a string while
 * it lives. A test wraps a QualityCheck in the access class, opens a CoutCapture, calls a check,
 * then compares lines() with the exact headings and fault lines it expects.
 */
#ifndef DATAAUDIT_TEST_QUALITYCHECKTESTACCESS_H
#define DATAAUDIT_TEST_QUALITYCHECKTESTACCESS_H

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "DataAudit/QualityCheck.h"
#include "examples/StreamRedirect.h"

namespace daqqc {

// The private checks and the expectations an event would leave.
class QualityCheckTestAccess {
 public:
  // Keeps a reference, so the checker must outlive this object.
  explicit QualityCheckTestAccess(QualityCheck& qc) : qc_(qc) {}

  // Sets the three fields takeExpectations would fill from an event, so a single level can be
  // walked without one. The event number is left as it was.
  void expect(uint32_t partition, bool sim, uint64_t trigger) {
    qc_.fPartition = partition;
    qc_.fSim = sim;
    qc_.fTrigger = trigger;
  }
  uint32_t partition() const { return qc_.fPartition; }
  bool sim() const { return qc_.fSim; }
  uint64_t trigger() const { return qc_.fTrigger; }
  uint64_t eventNumber() const { return qc_.fEventNum; }
  bool checkRun() const { return qc_.fCheckRun; }
  uint64_t runNumber() const { return qc_.fRunNum; }
  uint64_t subrunNumber() const { return qc_.fSubrunNum; }
  uint64_t eventCounter() const { return qc_.fEventCounter; }

  bool checkEvent(rawrecords::RawEvent* e) { return qc_.checkEvent(e); }
  bool checkEventHeaderTail(const rawrecords::RawEventHeader* h, const rawrecords::RawEventTail* t) {
    return qc_.checkEventHeaderTail(h, t);
  }
  bool checkTriggerBlock(const rawrecords::RawTrigger* t) { return qc_.checkTriggerBlock(t); }
  bool walkDataBlock(const rawrecords::RawDataBlock* b, uint32_t i, bool& ok) { return qc_.walkDataBlock(b, i, ok); }
  bool walkMicroBlock(const rawrecords::RawMicroBlock* b, uint32_t i, uint32_t j, bool& ok) {
    return qc_.walkMicroBlock(b, i, j, ok);
  }
  bool checkNanoSlice(const rawrecords::RawNanoSlice* n) { return qc_.checkNanoSlice(n); }
  bool checkRunHeaderTail(const rawrecords::RawRunHeader* h, const rawrecords::RawRunHeader* t) {
    return qc_.checkRunHeaderTail(h, t);
  }
  bool checkConfigBlock(const rawrecords::RawConfigurationBlock* b) { return qc_.checkConfigBlock(b); }

 private:
  QualityCheck& qc_;
};

}  // namespace daqqc

// Lines written to std::cout while it lives; std::cout gets its buffer back
// on every path.
class CoutCapture {
 public:
  // text_ is declared before redirect_, so the string stream exists before std::cout points at it.
  // It is also destroyed only after the redirect has been undone.
  CoutCapture() : redirect_(std::cout, text_.rdbuf()) {}

  // Splits the captured text at newlines. A final newline adds no empty entry, but an empty line
  // printed in the middle yields "", as in the walk tests' first line.
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    std::istringstream in(text_.str());
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }

 private:
  std::ostringstream text_;
  StreamRedirect redirect_;
};

#endif
