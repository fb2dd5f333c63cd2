// Writes the seed corpus of the record targets from the simulators:
// fuzz_seeds <corpus directory>. Each seed is the two control bytes of the
// record targets (read from memory or from a descriptor, feed size) and
// the record's words; the run-file reader and quality-check targets take
// small simulated run files.
#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "RawRecords/FEBSimulator.h"
#include "RawRecords/RawMicroBlock.h"
#include "RawRecords/RawMicroSlice.h"
#include "RawRecords/RawMilliSlice.h"
#include "RawRecords/RawNanoSliceHeader.h"
#include "examples/SimulatedRun.h"

using namespace rawrecords;

namespace {

std::string gRoot;

std::vector<uint32_t> wordsOf(const RawDAQData& r) {
  const uint32_t* w = static_cast<const uint32_t*>(r.getBuffer());
  return std::vector<uint32_t>(w, w + r.sizeofdata());
}

// One seed per read: from memory, and from a descriptor in 64- and 1024-byte feeds.
void write(const std::string& target, const std::string& name, const std::vector<uint32_t>& words) {
  const std::string dir = gRoot + "/" + target;
  ::mkdir(dir.c_str(), 0755);
  const uint8_t reads[][2] = {{0, 0}, {1, 3}, {1, 63}};
  const char* suffix[] = {"memory", "fd64", "fd1024"};
  for (int i = 0; i < 3; ++i) {
    std::ofstream out(dir + "/" + name + "-" + suffix[i], std::ios::binary);
    out.write(reinterpret_cast<const char*>(reads[i]), 2);
    out.write(reinterpret_cast<const char*>(words.data()), static_cast<std::streamsize>(words.size() * 4));
  }
}

std::unique_ptr<RawMicroSlice> microslice(version_t version, version_t nanoVersion, float hits) {
  auto micro = std::make_unique<RawMicroSlice>(rawmicro::DEFAULT_MICROSLICE_SIZE, false, version);
  micro->setHitProbability(hits);
  micro->generate(nanoVersion);
  micro->setTime(1000);
  return micro;
}

std::vector<uint32_t> millislice(uint32_t microslices, float hits) {
  RawMilliSlice milli(65536, 0);
  milli.setGlobalDCMID(0x2A05);
  milli.setTimeStart(1000);
  for (uint32_t i = 0; i < microslices; ++i) {
    auto micro = microslice(1, 0, hits);
    micro->setTime(1000 + 50 * i);
    milli.addMicroSlice(micro->getBuffer(), true, true);
  }
  milli.close(true);
  return wordsOf(milli);
}

// Seeds of the targets that read whole files: `prefix` (their control
// bytes, if any), then the file's words.
void writeFile(const std::string& target, const std::string& name, const std::vector<uint8_t>& prefix,
               const std::vector<uint32_t>& words) {
  const std::string dir = gRoot + "/" + target;
  ::mkdir(dir.c_str(), 0755);
  std::ofstream out(dir + "/" + name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(prefix.data()), static_cast<std::streamsize>(prefix.size()));
  out.write(reinterpret_cast<const char*>(words.data()), static_cast<std::streamsize>(words.size() * 4));
}

// simulatedRun(1234, 2, 1), with events of `event_version`: 2 KB.
simulated::RunFile smallRun(version_t event_version) {
  eventsim::Plan plan;
  plan.run = 1234;
  plan.events = 2;
  plan.microslicesPerEvent = 1;
  plan.versions.event = event_version;
  return simulated::simulatedRun(plan);
}

void writeRunFileSeeds() {
  for (version_t v = 0; v <= 1; ++v) {
    const simulated::RunFile run = smallRun(v);
    const std::string name = "run-events-v" + std::to_string(v);
    writeFile("runfilereader_fuzz", name, {}, run.words);
    writeFile("qualitycheck_fuzz", name, {static_cast<uint8_t>(v)}, run.words);
    // The events alone: an event file.
    const std::vector<uint32_t> events(run.words.begin() + run.events.front() / 4, run.words.begin() + run.tail / 4);
    writeFile("runfilereader_fuzz", "event-file-v" + std::to_string(v), {}, events);

    // The second event's trigger header names version 65, which no trigger has.
    simulated::RunFile damaged = run;
    uint32_t& trigger = damaged.words[damaged.events[1] / 4 + 8];
    trigger = (trigger & ~0xFFFu) | 65;
    writeFile("qualitycheck_fuzz", "trigger-version-65-v" + std::to_string(v), {static_cast<uint8_t>(v)},
              damaged.words);
  }
  // An event of header and one data block of 5 words, its header alone, that
  // counts one microblock: the block ends where the event ends.
  const std::vector<uint32_t> headerOnlyBlock = {0xB3C7B3C7, 13, 1, 0, 0, 0, 0, 1, 0xDABC0002, 5, 0x00010000, 0, 0};
  writeFile("qualitycheck_fuzz", "microblock-past-its-block", {1}, headerOnlyBlock);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_seeds <corpus directory>\n";
    return 1;
  }
  gRoot = argv[1];
  ::mkdir(gRoot.c_str(), 0755);

  write("millislice_fuzz", "two-microslices", millislice(2, 0.002f));
  std::vector<uint32_t> stream = millislice(1, 0.002f), second = millislice(3, 0.001f);
  stream.insert(stream.end(), second.begin(), second.end());
  write("millislice_fuzz", "stream-of-two", stream);

  for (version_t v = 0; v <= 1; ++v)
    for (version_t nano : {0, 4}) {
      auto micro = microslice(v, nano, 0.002f);
      write("microslice_fuzz", "v" + std::to_string(v) + "-nano" + std::to_string(nano), wordsOf(*micro));
      RawMicroBlock block(v, 8192);
      block.setMicroSlice(micro->getBuffer());
      write("microblock_fuzz", "v" + std::to_string(v) + "-nano" + std::to_string(nano), wordsOf(block));
    }

  for (version_t v = 0; v <= nanosliceheader::RAWNANOSLICE_LATEST_VERSION; ++v) {
    FEBSimulator feb(v);
    feb.generateNanoSlice(5, 77, 300, true);
    write("nanoslice_fuzz", "v" + std::to_string(v), wordsOf(*feb.getLastNanoSlice()));
  }

  writeRunFileSeeds();
  return 0;
}
