// Events of a file made of the fuzzer's bytes, reached with the run-file
// reader in memory mode by one event record reused for every event, as a
// reader of a file holds it. One quality checker checks each event three
// ways: the reused view in the mapping, a view of a heap copy of exactly the
// event's words (a read past them is caught) and a copy read into an own
// buffer. The check must never crash or throw. Byte 0 (bit 0) gives the
// event record's version; the rest is the file.
#include <iostream>
#include <memory>

#include "DataAudit/QualityCheck.h"
#include "RawRecords/RawEvent.h"
#include "RunFileReader/RunFileReader.h"
#include "examples/NullStream.h"
#include "fuzz/FuzzFile.h"

using rawrecords::RawEvent;

namespace {

const int kMaxEvents = 64;

// Checks the event at `words`, `size` words long, viewed over a heap array of exactly them.
void checkExactCopy(daqqc::QualityCheck& qc, const uint32_t* words, uint32_t size, rawrecords::version_t version) {
  std::unique_ptr<uint32_t[]> exact(new uint32_t[size]);
  std::copy(words, words + size, exact.get());
  RawEvent view(64, version);
  view.setBufferSource(exact.get());
  qc.checkEvent(view);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The checker prints every fault on standard output; nobody reads it here.
  static NullStream null;
  std::cout.rdbuf(null.rdbuf());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const rawrecords::version_t version = data[0] & 1;
  static quorfuzz::FuzzFile file;
  if (!file.Write(data + 1, size - 1)) return 0;
  runfilereader::RunFileReader reader;
  if (reader.open(file.Path()) < 0) return 0;
  static daqqc::QualityCheck qc;  // one checker for every event, as its users hold one
  RawEvent event(64, version);
  RawEvent own(64, version);
  int result = reader.getFirstEvent(event);
  for (int n = 0; result == 1 && n < kMaxEvents; ++n) {
    qc.checkEvent(event);
    // The reader lands an event only when all its EventSize words are in the file.
    const uint32_t* words = static_cast<const uint32_t*>(event.getBuffer());
    checkExactCopy(qc, words, words[1], version);
    own.readData(words);
    qc.checkEvent(own);
    result = reader.getNextEvent(event);
  }
  return 0;
}
