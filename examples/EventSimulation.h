#ifndef EXAMPLES_EVENTSIMULATION_H
#define EXAMPLES_EVENTSIMULATION_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "RawRecords/RawEvent.h"

// Simulated readout: DCM simulators fill microslices from their active
// boards, each DCM closes a millislice per trigger, the millislices become
// data blocks and the data blocks events of a raw event file. The seed is
// fixed, so every run builds the same hits.
namespace eventsim {

typedef std::vector<uint32_t> Words;

struct Versions {
  rawrecords::version_t nanoslice;
  rawrecords::version_t microblock;
  rawrecords::version_t datablock;
  rawrecords::version_t event;
};

struct Plan {
  Versions versions{4, 1, 2, 1};
  uint32_t run = 1000;
  uint32_t dcms = 3;
  uint32_t events = 4;
  uint32_t microslicesPerEvent = 2;
  uint32_t boardMask = 0x0000000F;  ///< boards 0-3 of every DCM
  float hitProbability = 0.05f;
  unsigned seed = 20261214;
};

// What was built for one event, to compare a read-back against.
struct BuiltEvent {
  uint32_t run;
  uint64_t number;
  uint64_t triggerNumber;
  uint64_t triggerStart;
  Words event;                             ///< the event's words
  std::vector<Words> blocks;               ///< each data block's words
  std::vector<std::vector<Words>> slices;  ///< per block, each microslice's words
};

struct EventFile {
  Words words;  ///< the events end to end, as a raw event file holds them
  std::vector<BuiltEvent> events;
  bool written = true;  ///< false when the writer refused an event
};

// Hands each closed event to its destination; false stops the simulation.
typedef std::function<bool(const rawrecords::RawEvent&)> EventWriter;

// Seeds rand() with the plan's seed and builds the events, each handed to
// `write` (when given) between close and nextEvent.
EventFile simulate(const Plan& plan, const EventWriter& write = EventWriter());

struct Summary {
  uint32_t events = 0;
  uint32_t dataBlocks = 0;
  uint32_t microBlocks = 0;
  uint32_t microSlices = 0;
  uint32_t nanoSlices = 0;
  uint32_t goodEventChecksums = 0;
  uint32_t goodBlockChecksums = 0;
  std::vector<std::string> mismatches;  ///< "event N block B: what", one per fault
};

// Lays one event of `event_version` over each event in `words` (stepping by
// its size), walks every level with fresh reader objects and compares each
// field with `built`.
Summary check(const uint32_t* words, std::size_t n, rawrecords::version_t event_version,
              const std::vector<BuiltEvent>& built);

// "events E, data blocks B, microblocks M, microslices S, nanoslices N; checksums good: events e/E, data blocks b/B"
std::string summaryLine(const Summary& summary);

}  // namespace eventsim

#endif
