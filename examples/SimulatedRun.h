#ifndef EXAMPLES_SIMULATEDRUN_H
#define EXAMPLES_SIMULATEDRUN_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "examples/EventSimulation.h"

namespace simulated {

typedef std::vector<uint32_t> Words;

/// A raw run file and where its blocks start, in bytes.
struct RunFile {
  Words words;
  long header = -1;
  long configStart = -1;
  long configEnd = -1;  ///< the "CONF" "ENDD" words of the configuration tail
  long tail = -1;
  std::vector<long> events;
};

/// A closed event around `payload`: an 8-word header (marker 0xB3C7B3C7,
/// size, version 1, run, 40-bit event number, checksum flag), the payload, a
/// 4-word tail (marker 0xEEEE, event number, size, 0x3C7B3C7B) and the
/// checksum word.
Words eventWords(const uint32_t* payload, std::size_t payloadWords, uint32_t run, uint64_t eventNumber);

/// A run file of `run` around the given events: run header, configuration
/// block with two systems, the events, run tail.
RunFile runFileAround(uint32_t run, const std::vector<Words>& events);

/// A run file around the events of the simulated readout chain of `plan`
/// (run number `plan.run`): run header, configuration block with two
/// systems, the events, run tail.
RunFile simulatedRun(const eventsim::Plan& plan);

/// The same with the plan's defaults: `events` events of run `run`, each
/// with `microSlices` microslices per DCM.
RunFile simulatedRun(uint32_t run, uint32_t events, uint32_t microSlices);

/// Writes `file` to `path`, a file that must not exist yet. 0, or -1 with
/// errno set.
int writeNewFile(const char* path, const Words& words);

}  // namespace simulated

#endif  // EXAMPLES_SIMULATEDRUN_H
