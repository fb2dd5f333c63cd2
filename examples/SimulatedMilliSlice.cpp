/*
 * Fills a millislice with board-simulator microslices spaced 50 apart, from timeStart 1000 giving
 * 1000, 1050, 1100, 1150, adds each with checks and then closes it.
 */
#include "examples/SimulatedMilliSlice.h"

#include "RawRecords/RawMicroSlice.h"

void buildSimulatedMilliSlice(rawrecords::RawMilliSlice& milli, uint32_t timeStart, uint32_t microSlices) {
  milli.setGlobalDCMID(0x2A05);
  milli.setPartition(1);
  milli.setTimeStart(timeStart);
  for (uint32_t i = 0; i < microSlices; ++i) {
    rawrecords::RawMicroSlice micro(rawrecords::rawmicro::DEFAULT_MICROSLICE_SIZE, false, 1);
    micro.setHitProbability(0.02f);
    micro.generate(0);
    micro.setTime(timeStart + 50 * i);
    milli.addMicroSlice(micro.getBuffer(), true, true);
  }
  milli.close(true);
}
