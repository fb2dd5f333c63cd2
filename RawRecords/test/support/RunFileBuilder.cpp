/*
 * Builds word images of run records for tests and writes them to files. Run headers, run tails and
 * configuration blocks are filled through the record classes and copied out word by word. Events
 * come from the simulated run builder under run 42. File layouts note the byte offset at which
 * each event starts.
 */
#include "RawRecords/test/support/RunFileBuilder.h"

#include <fstream>

#include "RawRecords/RawConfigurationBlock.h"
#include "RawRecords/RawConfigurationSystemID.h"
#include "RawRecords/RawRunHeader.h"
#include "RawRecords/RawRunTail.h"

namespace rawtest {

namespace {

const uint32_t kFramingWords = 13;  // event header, tail and checksum word

// Copies sizeofdata words from the start of the record's buffer into a standalone vector.
Words wordsOf(const rawrecords::RawDAQData& record) {
  const uint32_t* first = static_cast<const uint32_t*>(record.getBuffer());
  return Words(first, first + record.sizeofdata());
}

std::vector<Words> eventsOfSizes(const std::vector<uint32_t>& sizes) {
  std::vector<Words> events;
  // The index becomes the event number, so the events of one file are numbered 0, 1, 2 and so on.
  for (std::size_t i = 0; i < sizes.size(); ++i) events.push_back(eventWords(sizes[i], i));
  return events;
}

}  // namespace

Words runHeaderWords(uint32_t run) {
  rawrecords::RawRunHeader header(0);
  header.setRunNumber(run);
  return wordsOf(header);
}

Words runTailWords(uint32_t run) {
  rawrecords::RawRunTail tail(0);
  tail.setRunNumber(run);
  return wordsOf(tail);
}

Words configBlockWords(uint32_t run, uint32_t systems) {
  rawrecords::RawConfigurationBlock block(1);
  block.setRunNumber(run);
  for (uint32_t i = 0; i < systems; ++i) {
    rawrecords::RawConfigurationSystemID system(0);
    system.setDAQSystemID(100 + i);
    block.addSystemID(system.getBuffer());
  }
  // Closing finishes the block before its words are copied, so the image holds a closed block.
  block.close(true);
  return wordsOf(block);
}

Words eventWords(uint32_t sizeWords, uint64_t eventNumber) {
  // Payload is the requested size less the 13 framing words, clamped to 0, so a size of 20 gives 7
  // payload words and any size under 13 gives none.
  Words payload(sizeWords < kFramingWords ? 0 : sizeWords - kFramingWords);
  // Filler counts up from 0x01000000, so the payload words differ from one another.
  for (std::size_t i = 0; i < payload.size(); ++i) payload[i] = 0x01000000u + static_cast<uint32_t>(i);
  return simulated::eventWords(payload.data(), payload.size(), 42, eventNumber);
}

FileLayout eventFile(const std::vector<uint32_t>& eventSizes) {
  FileLayout layout;
  for (const Words& event : eventsOfSizes(eventSizes)) {
    // Offset in bytes of the event's first word, taken before its words are appended: four times
    // the words already laid out.
    layout.events.push_back(static_cast<long>(4 * layout.words.size()));
    layout.words.insert(layout.words.end(), event.begin(), event.end());
  }
  return layout;
}

FileLayout runFile(const std::vector<uint32_t>& eventSizes) {
  return simulated::runFileAround(42, eventsOfSizes(eventSizes));
}

std::string writeFile(const quortest::TempDir& dir, const std::string& name, const void* data, std::size_t bytes) {
  const std::string path = dir.path() + "/" + name;
  // The file is opened in binary mode and truncated, so the bytes land as given and any earlier
  // file of that name is replaced.
  std::ofstream(path, std::ios::binary).write(static_cast<const char*>(data), static_cast<std::streamsize>(bytes));
  return path;
}

std::string writeFile(const quortest::TempDir& dir, const std::string& name, const Words& words) {
  // Four bytes per word, matching the byte offsets in FileLayout.
  return writeFile(dir, name, words.data(), 4 * words.size());
}

}  // namespace rawtest
