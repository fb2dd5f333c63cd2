/*
 * Defines the exported geometry constants and the pixel/fiber tables, and hands out the single map
 * of each detector id.
 */
#include "ReadoutTopology/ReadoutTopology.h"

#include <iostream>

#include "ReadoutTopology/DudOdoReadoutTopology.h"
#include "ReadoutTopology/DuvoRerReadoutTopology.h"
#include "ReadoutTopology/KovraReadoutTopology.h"

namespace readouttopology {

const int FD_NUM_CELLS_DCM = 64;
const int FD_NUM_PLANES_DIBLOCK = 64;
const int FD_NUM_PLANES_BLOCK = 32;
const int FD_NUM_CELLS_PLANE = 384;
const int FD_NUM_DIBLOCKS = 14;
const int FD_NUM_DCMS = 12;
const int ND_NUM_CELLS_DCM = 64;
const int ND_NUM_PLANES_DIBLOCK = 64;
const int ND_NUM_PLANES_BLOCK = 24;
const int ND_NUM_CELLS_PLANE = 96;
const int ND_NUM_CELLS_YPLANE_MC = 96;
const int ND_NUM_CELLS_XPLANE_MC = 64;
const int ND_NUM_DIBLOCKS = 4;
const int ND_NUM_DCMS = 4;
const int ND_MC_NUM_DCMS = 2;

const uint32_t p2f[32] = {25, 24, 27, 26, 29, 28, 31, 30, 17, 16, 19, 18, 21, 20, 22, 23,
                          15, 14, 12, 13, 10, 11, 8,  9,  6,  7,  4,  5,  2,  3,  0,  1};
const uint32_t f2p[32] = {30, 31, 28, 29, 26, 27, 24, 25, 22, 23, 20, 21, 18, 19, 17, 16,
                          9,  8,  11, 10, 13, 12, 14, 15, 1,  0,  3,  2,  5,  4,  7,  6};

// Each map lives to the end of the process, so a pointer handed out stays valid;
// the one-time initialisation of a function-local static is thread-safe.
ReadoutTopology* ReadoutTopology::getInstance(int detector) {
  // The first request for an id builds its map; every later request returns the same pointer, and
  // a map never asked for is never built.
  switch (detector) {
    case 1: {
      static ReadoutTopology* const nearMap = new DuvoRerReadoutTopology;
      return nearMap;
    }
    case 2: {
      static ReadoutTopology* const farMap = new DudOdoReadoutTopology;
      return farMap;
    }
    case 3: {
      // Building this map also fetches the legacy map through KovraReadoutTopology's constructor.
      static ReadoutTopology* const kovraMap = new KovraReadoutTopology;
      return kovraMap;
    }
    default:
      // Id 0 and ids above 3 get null, so callers must check before use.
      std::cerr << " No valid detector specified!!!!!" << std::endl;
      return nullptr;
  }
}

}  // namespace readouttopology
