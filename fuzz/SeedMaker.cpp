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

#include "DispatchCommands/DispatcherCMD.h"
#include "MilliRing/RawMilliBlock.h"
#include "RawRecords/FEBSimulator.h"
#include "RawRecords/RawMicroBlock.h"
#include "RawRecords/RawMicroSlice.h"
#include "RawRecords/RawMilliSlice.h"
#include "RawRecords/RawNanoSliceHeader.h"
#include "examples/SimulatedMilliBlock.h"
#include "examples/SimulatedMilliSlice.h"
#include "fuzz/MilliBlockInput.h"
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

// One seed of exactly these bytes.
void writeSeed(const std::string& target, const std::string& name, const std::vector<uint8_t>& bytes) {
  const std::string dir = gRoot + "/" + target;
  ::mkdir(dir.c_str(), 0755);
  std::ofstream out(dir + "/" + name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Ring buffers holding milliblocks of simulated millislices, with the shared
// values of a sound ring and of damaged ones.
void milliBlockSeeds() {
  using quorfuzz::MilliBlockInput;
  std::vector<RawMilliSlice> slices;
  slices.reserve(2);
  for (uint32_t i = 0; i < 2; ++i) {
    slices.emplace_back(4096, 0);
    buildSimulatedMilliSlice(slices.back(), 1000 + 500 * i, 1);
  }
  const std::vector<uint8_t> block = packMilliBlock(7, 1000, 2000, 0, slices);
  const uint16_t truncated = RawMilliBlockHeader::TRUNCATED;
  struct Seed {
    const char* name;
    MilliBlockInput values;
    std::vector<uint8_t> buffer;
  };
  auto with = [](uint8_t use, void (*set)(MilliBlockInput&)) {
    MilliBlockInput in;
    in.use = use;
    set(in);
    return in;
  };
  auto none = [](MilliBlockInput&) {};
  const Seed seeds[] = {
      {"two-slices", with(0, none), block},
      {"truncated-waiting", with(MilliBlockInput::kWait, none), packMilliBlock(8, 0, 5, truncated, slices)},
      {"no-slices", with(0, none), packMilliBlock(9, 0, 0, 0, {})},
      {"lapped-reader",
       with(MilliBlockInput::kWriterCounters | MilliBlockInput::kGroupRecord | MilliBlockInput::kWait,
            [](MilliBlockInput& in) {
              in.idx_wr_start = in.idxcnt_wr_complete = 9;
              in.idx_rd_start = in.idxcnt_rd_complete = 2;
            }),
       block},
      {"read-in-progress",
       with(MilliBlockInput::kGroupRecord,
            [](MilliBlockInput& in) {
              in.idx_rd_start = 1;
              in.rd_offset = 64;
            }),
       block},
      {"data-bytes-past-the-buffer",
       with(MilliBlockInput::kDataBytes, [](MilliBlockInput& in) { in.data_bytes = uint64_t{1} << 40; }), block},
      // A faulty member's counters past their modulus: the reader once looped for ever.
      {"counters-past-modulus",
       with(MilliBlockInput::kWriterCounters | MilliBlockInput::kWait,
            [](MilliBlockInput& in) { in.idx_wr_start = in.idxcnt_wr_complete = 0xFFFFFFFF; }),
       block},
      // A header buffer size of 2^46 bytes: the reader once sized its copy area by it.
      {"header-buffer-size-2-46",
       with(MilliBlockInput::kHeaderBufferBytes, [](MilliBlockInput& in) { in.buf_sz_bytes = uint64_t{1} << 46; }),
       block},
  };
  for (const Seed& seed : seeds) writeSeed("milliblock_fuzz", seed.name, seed.values.Bytes(seed.buffer));
}

// Command frames as the builder makes them, and acknowledgement buffers
// holding one at byte 1.
void dispatcherSeeds() {
  using Cmd = DispatcherCMD;
  struct Frame {
    const char* name;
    Cmd::DispatcherCommands command;
    std::vector<int32_t> values;
    bool ack;
    bool defaults;      // the command's default values instead of `values`
    bool thenDataflow;  // DSPCMD_START_DATAFLOW appended
    bool alsoAsAck;     // a seed with the frame at byte 1 as well
  };
  const Frame frames[] = {
      {"max-events", Cmd::DSPCMD_SET_EVENTSTREAM_MAX_EVENTS, {}, false, true, false, true},
      {"trigger-mask-2-ack", Cmd::DSPCMD_SET_TRIGGER_MASK_2, {}, true, true, false, true},
      {"two-commands", Cmd::DSPCMD_SET_EVENTSTREAM_MAX_EVENTS, {1000}, false, false, true, false},
      {"empty", Cmd::DSPCMD_NOT_SET, {}, false, false, false, false},
      {"length-255-ack", Cmd::DSPCMD_SET_PRESCALE, std::vector<int32_t>(63, -1), true, false, false, false},
  };
  for (const Frame& f : frames) {
    std::vector<uint8_t> out(Cmd::BUFFER_BYTES);
    Cmd cmd = f.defaults                         ? Cmd(f.command, out.data(), f.ack)
              : f.command == Cmd::DSPCMD_NOT_SET ? Cmd(out.data(), f.ack)
                                                 : Cmd(f.command, f.values, out.data(), f.ack);
    if (f.thenDataflow) cmd.addCommand(Cmd::DSPCMD_START_DATAFLOW, std::vector<int32_t>{});
    out.resize(static_cast<size_t>(cmd.write()));
    writeSeed("dispatcher_fuzz", f.name, out);
    if (!f.alsoAsAck) continue;
    out.insert(out.begin(), 0);
    writeSeed("dispatcher_fuzz", std::string("ack-") + f.name, out);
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
  milliBlockSeeds();
  dispatcherSeeds();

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
