#ifndef EXAMPLES_SIMULATEDMILLISLICE_H
#define EXAMPLES_SIMULATEDMILLISLICE_H

#include <cstdint>

#include "RawRecords/RawMilliSlice.h"

/// Fills `milli` with simulated microslices (hits from the board simulator)
/// starting at `timeStart`, then closes it with its index and checksum.
void buildSimulatedMilliSlice(rawrecords::RawMilliSlice& milli, uint32_t timeStart, uint32_t microSlices = 4);

#endif  // EXAMPLES_SIMULATEDMILLISLICE_H
