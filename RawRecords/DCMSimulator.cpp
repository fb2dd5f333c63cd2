/*
 * Builds a simulated DCM whose boards all use nanoslice version 4, then resets its plain state in
 * init. The constructors that take arguments delegate to the default one first, so their
 * assignments land after init has cleared the fields.
 */
#include "RawRecords/DCMSimulator.h"

#include <utility>

#include "RawRecords/RawMicroSliceHeader.h"
#include "RawRecords/RawTimingMarker.h"

namespace rawrecords {

namespace {

typedef std::array<FEBSimulator, rawmicro::MAXIMUM_FRONTEND_BOARDS> Boards;

// The index is unused; it only lets makeBoards expand one call per board.
FEBSimulator makeBoard(std::size_t) { return FEBSimulator(dcmsim::BOARD_NANOSLICE_VERSION); }

// The boards can be neither copied nor moved: each is built in its place.
template <std::size_t... I>
Boards makeBoards(std::index_sequence<I...>) {
  // Each call yields a prvalue that initialises its element in place, with no copy or move.
  return Boards{{makeBoard(I)...}};
}

}  // namespace

DCMSimulator::DCMSimulator()
    : FrontEndBoards(makeBoards(std::make_index_sequence<rawmicro::MAXIMUM_FRONTEND_BOARDS>())),
      LastMicroSlice(rawmicro::DEFAULT_MICROSLICE_SIZE, false, rawrawrecord::RAWRECORD_UNKNOWN_VERSION) {
  init();
}

DCMSimulator::DCMSimulator(uint32_t diblock_number, uint32_t dcm_number) : DCMSimulator() {
  diblockID = diblock_number;
  dcmID = dcm_number;
}

DCMSimulator::DCMSimulator(uint32_t FEBMask) : DCMSimulator(FEBMask, DEFAULT_HIT_PROBABILITY) {}

DCMSimulator::DCMSimulator(uint32_t FEBMask, float probability) : DCMSimulator() {
  febMask = FEBMask;
  hit_probability = probability;
}

DCMSimulator::~DCMSimulator() {}

bool DCMSimulator::init() {
  dcmID = 0;
  diblockID = 0;
  clock = 0;
  febMask = 0;
  hit_probability = DEFAULT_HIT_PROBABILITY;
  databuffer.fill(0);
  nextWord = databuffer.data();
  ActiveFEBList.fill(nullptr);
  return true;
}

bool DCMSimulator::initFEB(int) { return true; }

bool DCMSimulator::initFEBList() {
  uint32_t counter = 0;
  // Mask 0b101 sets entry 0 to board 0 and entry 1 to board 2; entries past the count keep what
  // they held.
  for (uint32_t board = 0; board < dcmsim::MASKABLE_BOARDS; ++board)
    if ((febMask >> board) & 1u) ActiveFEBList[counter++] = &FrontEndBoards[board];
  return true;
}

bool DCMSimulator::setFEBMask(uint32_t mask) {
  febMask = mask;
  return true;
}

bool DCMSimulator::setHitProbability(float probability) {
  hit_probability = probability;
  return true;
}

RawMicroSlice* DCMSimulator::generateMicroSlice() {
  // The header and the marker are built and then dropped; the returned pointer stays valid as long
  // as this simulator lives.
  const RawMicroSliceHeader header(0);
  RawTimingMarker marker;
  marker.generate();
  return &LastMicroSlice;
}

}  // namespace rawrecords
