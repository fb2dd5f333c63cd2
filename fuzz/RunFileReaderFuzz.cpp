// Run files and event files made of the fuzzer's bytes, read in memory mode
// and in read mode through every search, the event index, every get form and
// the run header, configuration block and run tail. Every record the reader
// hands out is printed, checksummed and walked.
#include <algorithm>

#include "RawRecords/DataFormatException.h"
#include "RawRecords/RawConfigurationBlock.h"
#include "RawRecords/RawEvent.h"
#include "RawRecords/RawRunHeader.h"
#include "RunFileReader/RunFileReader.h"
#include "examples/NullStream.h"
#include "fuzz/FuzzFile.h"

using rawrecords::RawDAQData;
using rawrecords::RawEvent;
using runfilereader::RunFileReader;

namespace {

// Events walked per loop: enough for every seed, few enough to stay quick.
const int kMaxEvents = 64;

// A record may refuse what it cannot read with DataFormatException: a print
// of a data block whose counted microblocks are not there, a walk onto a data
// block of a version no layout has. The reader itself must never throw.
template <class Walk>
void walkRecord(Walk walk) {
  try {
    walk();
  } catch (const rawrecords::DataFormatException&) {
  }
}

void printRecord(const RawDAQData& record) {
  walkRecord([&] {
    NullStream out;
    record.print(out);
    record.calculateCheckSum(0);
  });
}

// Prints are slow: each event is printed once, from the forward walk.
void walkEvent(RawEvent& event, bool print) {
  if (print) printRecord(event);
  if (event.getTail()) event.getTail()->getEventSize();
  walkRecord([&] {
    const uint32_t blocks = std::min<uint32_t>(event.getDataBlockNumber(), kMaxEvents);
    for (uint32_t i = 0; i < blocks && event.setFloatingDataBlock(i); ++i)
      event.getFloatingDataBlock()->calculateCheckSum(0);
  });
}

void walkBlocks(RunFileReader& reader) {
  off_t at = 0;
  reader.getFileType();
  reader.AdvanceToRunHeader(at);
  reader.AdvanceToConfigStart(at);
  reader.AdvanceToConfigEnd(at);
  reader.AdvanceToRunTail(at);
  rawrecords::RawRunHeader header(0);
  if (reader.getRunHeader(header) == 1) printRecord(header);
  rawrecords::RawConfigurationBlock config(1);
  if (reader.getConfigBlock(config) == 1) {
    printRecord(config);
    walkRecord([&] {
      const uint32_t systems = std::min<uint32_t>(config.getSystemNumber(), kMaxEvents);
      for (uint32_t s = 0; s < systems && config.getSystemID(s); ++s) config.getSystemID()->getDAQSystemID();
      if (config.getTail()) config.getTail()->getCRC();
    });
  }
  rawrecords::RawRunHeader tail(0);
  if (reader.getRunTail(tail) == 1) printRecord(tail);
}

// The get forms land the event; in read mode they only position the file.
void walkEvents(RunFileReader& reader, bool memory) {
  RawEvent event(64, 1);
  int result = reader.getFirstEvent(event);
  for (int n = 0; result == 1 && n < kMaxEvents; ++n) {
    if (memory) walkEvent(event, true);
    reader.readEventSize(false);
    result = reader.getNextEvent(event);
  }
  if (reader.getPreviousEvent(event) == 1 && memory) walkEvent(event, false);
  if (reader.getEvent(event) == 1 && memory) walkEvent(event, false);
  off_t at = 0;
  reader.AdvanceToFirstEvent(at, true);
  reader.AdvanceToNextEvent(at, true);
  reader.AdvanceToPreviousEvent(at, false);
  reader.AdvanceToEvent(at, true);

  // The index, not forced then forced, and every event through it.
  reader.BuildEventIndex(0, false);
  reader.BuildEventIndex(0, true);
  const int count = memory ? static_cast<int>(reader.getEventOffsetList().size()) : reader.getIndexSize();
  RawEvent old(64, 0);
  for (int n = -1; n <= std::min(count, kMaxEvents); ++n) {
    reader.GotoEvent(n);
    if (reader.getEvent(old, n) == 1 && memory) walkEvent(old, false);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An empty file makes the reader print its empty-file line: nothing to read.
  if (size == 0) return 0;
  static quorfuzz::FuzzFile file;
  if (!file.Write(data, size)) return 0;
  for (bool memory : {true, false}) {
    RunFileReader reader;
    reader.setMemoryMappedIO(memory);
    if (reader.open(file.Path()) < 0) continue;
    walkBlocks(reader);
    walkEvents(reader, memory);
    reader.close();
  }
  return 0;
}
