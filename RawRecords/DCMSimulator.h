#ifndef RAWRECORDS_DCMSIMULATOR_H
#define RAWRECORDS_DCMSIMULATOR_H

#include <array>
#include <cstdint>

#include "RawRecords/FEBSimulator.h"
#include "RawRecords/RawMicroSlice.h"

namespace rawrecords {

namespace dcmsim {
/// Nanoslice version the boards of a simulated DCM produce.
const version_t BOARD_NANOSLICE_VERSION = 4;
/// Words of the DCM's data buffer.
const uint32_t DATA_BUFFER_SIZE = 65536;
/// Boards the 32-bit board mask can select (boards 0 to 31).
const uint32_t MASKABLE_BOARDS = 32;
}  // namespace dcmsim

/// The state of one simulated DCM: its boards, a board mask, a data buffer
/// and a microslice. The object holds 65536 words inline; create it on the heap.
class DCMSimulator {
 public:
  DCMSimulator();
  DCMSimulator(uint32_t diblock_number, uint32_t dcm_number);
  explicit DCMSimulator(uint32_t FEBMask);
  DCMSimulator(uint32_t FEBMask, float probability);
  // The boards own their nanoslices and are not copied.
  DCMSimulator(const DCMSimulator&) = delete;
  DCMSimulator& operator=(const DCMSimulator&) = delete;
  ~DCMSimulator();

  /// Clears ids, clock and mask, hit probability 0.1, zeroes the buffer and
  /// empties the active board list.
  bool init();
  bool initFEB(int);
  /// Lists the boards selected by the mask, packed from entry 0. The mask has
  /// 32 bits: boards 32 to 63 are never selected.
  bool initFEBList();
  bool setFEBMask(uint32_t mask);
  bool setHitProbability(float probability);

  /// Takes a time stamp and hands back the DCM's microslice, unchanged.
  RawMicroSlice* generateMicroSlice();
  void printMicroSlice() {}

  uint32_t dcmID;
  uint32_t diblockID;
  uint32_t clock;  ///< spare, nothing reads it
  uint32_t febMask;
  std::array<FEBSimulator, rawmicro::MAXIMUM_FRONTEND_BOARDS> FrontEndBoards;
  std::array<FEBSimulator*, rawmicro::MAXIMUM_FRONTEND_BOARDS> ActiveFEBList;  ///< borrowed from FrontEndBoards
  float hit_probability;  ///< stored only; the boards keep their own
  std::array<uint32_t, dcmsim::DATA_BUFFER_SIZE> databuffer;
  uint32_t* nextWord;  ///< write position in databuffer
  RawMicroSlice LastMicroSlice;
};

}  // namespace rawrecords

#endif
