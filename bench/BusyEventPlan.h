#ifndef BENCH_BUSYEVENTPLAN_H
#define BENCH_BUSYEVENTPLAN_H

#include "examples/EventSimulation.h"

// The events the event benchmarks walk: 32 events of 12 DCMs of 32 boards,
// 4 microslices each, one pixel in five hit.
inline eventsim::Plan busyEventPlan() {
  eventsim::Plan plan;
  plan.dcms = 12;
  plan.events = 32;
  plan.microslicesPerEvent = 4;
  plan.boardMask = 0xFFFFFFFF;
  plan.hitProbability = 0.2f;
  return plan;
}

#endif  // BENCH_BUSYEVENTPLAN_H
