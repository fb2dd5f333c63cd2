#include "RawRecords/test/support/RunFileBuilder.h"

#include <fstream>

#include "RawRecords/QuorCheckSum.h"
#include "RawRecords/RawConfigurationBlock.h"
#include "RawRecords/RawConfigurationName.h"
#include "RawRecords/RawConfigurationSystemID.h"
#include "RawRecords/RawRunHeader.h"
#include "RawRecords/RawRunTail.h"

namespace rawtest {

namespace {

Words wordsOf(const rawrecords::RawDAQData& record) {
  const uint32_t* first = static_cast<const uint32_t*>(record.getBuffer());
  return Words(first, first + record.sizeofdata());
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
  block.close(true);
  return wordsOf(block);
}

Words eventWords(uint32_t sizeWords, uint64_t eventNumber) {
  Words w(sizeWords < 13 ? 13 : sizeWords, 0);
  w[0] = 0xB3C7B3C7;
  w[1] = static_cast<uint32_t>(w.size());
  w[2] = 1;
  w[5] = static_cast<uint32_t>(eventNumber);
  w[6] = static_cast<uint32_t>(eventNumber >> 32) & 0xFF;
  for (std::size_t i = 8; i + 5 < w.size(); ++i) w[i] = 0x01000000u + static_cast<uint32_t>(i);
  const std::size_t tail = w.size() - 5;
  w[tail] = 0xEEEE0000u | static_cast<uint32_t>(eventNumber >> 32 & 0xFF);
  w[tail + 1] = static_cast<uint32_t>(eventNumber);
  w[tail + 2] = static_cast<uint32_t>(w.size());
  w[tail + 3] = 0x3C7B3C7B;
  w.back() = rawrecords::QuorCheckSum::getInstance()->processCRC(w.data(), static_cast<uint32_t>(w.size() - 1));
  return w;
}

long append(FileLayout& layout, const Words& block) {
  const long at = static_cast<long>(4 * layout.words.size());
  layout.words.insert(layout.words.end(), block.begin(), block.end());
  return at;
}

FileLayout eventFile(const std::vector<uint32_t>& eventSizes) {
  FileLayout layout;
  for (std::size_t i = 0; i < eventSizes.size(); ++i)
    layout.events.push_back(append(layout, eventWords(eventSizes[i], i)));
  return layout;
}

FileLayout runFile(const std::vector<uint32_t>& eventSizes) {
  FileLayout layout;
  layout.header = append(layout, runHeaderWords(42));
  const Words config = configBlockWords(42, 2);
  layout.configStart = append(layout, config);
  layout.configEnd = layout.configStart + 4 * static_cast<long>(config.size() - 3);
  for (std::size_t i = 0; i < eventSizes.size(); ++i)
    layout.events.push_back(append(layout, eventWords(eventSizes[i], i)));
  layout.tail = append(layout, runTailWords(42));
  return layout;
}

std::string writeFile(const quortest::TempDir& dir, const std::string& name, const void* data,
                      std::size_t bytes) {
  const std::string path = dir.path() + "/" + name;
  std::ofstream(path, std::ios::binary).write(static_cast<const char*>(data), static_cast<std::streamsize>(bytes));
  return path;
}

std::string writeFile(const quortest::TempDir& dir, const std::string& name, const Words& words) {
  return writeFile(dir, name, words.data(), 4 * words.size());
}

}  // namespace rawtest
