// Converts one channel of each detector to its DAQ word and back, and prints
// the legacy diagnostics of the Kovra word.
#include <cstdio>
#include <string>
#include <iostream>

#include "ReadoutTopology/ReadoutTopology.h"
#include "ReadoutTopology/ReadoutTopologyOLD.h"

namespace {

const int kExitOk = 0;
const int kExitMismatch = 1;

struct Lookup {
  const char* name;
  int detector;
  unsigned plane;
  unsigned cell;
};

// The detector numbers are passed both to getInstance and to the three-argument encodeLChan.
const Lookup kLookups[] = {{"far", 2, 1, 0}, {"near", 1, 1, 0}, {"Kovra", 3, 0, 0}};

std::string hex(unsigned word) {
  char text[16];
  // "0x%08x" prints 10 characters, which fit in 16 with the terminating null.
  std::snprintf(text, sizeof text, "0x%08x", word);
  return text;
}

int lookUp() {
  unsigned kovraWord = 0;
  for (const Lookup& l : kLookups) {
    const readouttopology::ReadoutTopology* map = readouttopology::ReadoutTopology::getInstance(l.detector);
    // The three-argument encodeLChan gives the offline channel, encodeDChan turns it into the DAQ
    // word, and the one-argument encodeLChan must turn that back into the same offline channel.
    const unsigned lchan = map->encodeLChan(l.detector, l.plane, l.cell);
    const unsigned dchan = map->encodeDChan(lchan);
    const unsigned back = map->encodeLChan(dchan);
    std::cout << l.name << " plane " << l.plane << " cell " << l.cell << ": offline " << hex(lchan) << " -> DAQ "
              << hex(dchan) << " -> offline " << hex(back) << "\n";
    if (back != lchan) {
      std::cerr << "topology_lookup: the " << l.name << " round trip gives " << hex(back) << " for " << hex(lchan)
                << "\n";
      return kExitMismatch;
    }
    // Only the DAQ word of detector 3 is kept for the legacy print.
    if (l.detector == 3) kovraWord = dchan;
  }
  // This is reached only after all three round trips match.
  readouttopology::ReadoutTopologyOLD::getInstance()->print(kovraWord);
  return kExitOk;
}

}  // namespace

int main() { return lookUp(); }
