/*
 * Tests the DCM simulator: what each constructor sets, the active front-end-board list that
 * initFEBList builds from a 32-bit mask, and the microslice that generateMicroSlice hands back.
 * The tests read public members directly: the ids, the mask and the hit probability, the clock,
 * the data buffer and its write pointer, the board list, and the FEBSimulator array held inside
 * the simulator.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "RawRecords/DCMSimulator.h"

using rawrecords::DCMSimulator;
using rawrecords::FEBSimulator;

namespace {

// Every member that init() clears, as init() leaves it.
void expectCleared(const DCMSimulator& dcm) {
  // A cleared simulator has its clock at zero and its write pointer at the start of databuffer.
  EXPECT_EQ(dcm.clock, 0u);
  EXPECT_EQ(dcm.nextWord, dcm.databuffer.data());
  for (uint32_t word : dcm.databuffer) ASSERT_EQ(word, 0u);
  // An unused board-list entry is null.
  for (const FEBSimulator* board : dcm.ActiveFEBList) ASSERT_EQ(board, nullptr);
}

}  // namespace

TEST(DCMSimulator, ConstructorsStartFromAClearedState) {
  struct Case {
    const char* name;
    // Each row holds a simulator made by a different constructor overload, and every overload
    // leaves the hit probability at 0.1 unless it is given one.
    std::unique_ptr<DCMSimulator> dcm;
    uint32_t diblock, dcmId, mask;
    float probability;
  };
  Case cases[] = {
      {"default", std::make_unique<DCMSimulator>(), 0, 0, 0, 0.1f},
      {"diblock and DCM", std::make_unique<DCMSimulator>(7u, 10u), 7, 10, 0, 0.1f},
      {"mask", std::make_unique<DCMSimulator>(0x5u), 0, 0, 0x5, 0.1f},
      {"mask and probability", std::make_unique<DCMSimulator>(0x5u, 0.25f), 0, 0, 0x5, 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.dcm->diblockID, c.diblock);
    EXPECT_EQ(c.dcm->dcmID, c.dcmId);
    EXPECT_EQ(c.dcm->febMask, c.mask);
    EXPECT_FLOAT_EQ(c.dcm->hit_probability, c.probability);
    expectCleared(*c.dcm);
    const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(c.dcm.get());
    for (const FEBSimulator& board : c.dcm->FrontEndBoards) {
      // The boards are members of the simulator, not separate allocations.
      const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(&board);
      EXPECT_TRUE(at >= first && at < first + sizeof(DCMSimulator));
      // Every board's last nanoslice reports version 4 from its raw words.
      EXPECT_EQ(rawrecords::RawNanoSlice::figureOutTheVersionStatic(board.getLastNanoSlice()->getBuffer()), 4);
    }
  }
}

TEST(DCMSimulator, BoardListFollowsTheMask) {
  struct Case {
    const char* name;
    uint32_t mask;
    std::vector<uint32_t> boards;
  } cases[] = {
      {"boards 0 and 2", 0x5, {0, 2}},
      {"no board", 0, {}},
      {"boards 31 and 1", 0x80000002, {1, 31}},
      {"all 32 bits select boards 0 to 31 only", 0xFFFFFFFF, {}},
  };
  // The all-ones row has its 32 boards filled in here rather than in the initializer.
  for (uint32_t i = 0; i < 32; ++i) cases[3].boards.push_back(i);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto dcm = std::make_unique<DCMSimulator>(c.mask);
    // initFEBList lists the boards in ascending bit order, so mask 0x80000002 gives board 1 then
    // board 31, and the entries after the selected boards stay null.
    ASSERT_TRUE(dcm->initFEBList());
    for (std::size_t i = 0; i < dcm->ActiveFEBList.size(); ++i) {
      const FEBSimulator* expected = i < c.boards.size() ? &dcm->FrontEndBoards[c.boards[i]] : nullptr;
      EXPECT_EQ(dcm->ActiveFEBList[i], expected) << "entry " << i;
    }
  }
}

TEST(DCMSimulator, GenerateMicroSliceHandsBackTheSameEmptyMicroSlice) {
  auto dcm = std::make_unique<DCMSimulator>();
  // generateMicroSlice returns the address of the member LastMicroSlice, and a second call returns
  // the same object, still 3 words long with no nanoslices and version -1.
  const rawrecords::RawMicroSlice* first = dcm->generateMicroSlice();
  EXPECT_EQ(first, &dcm->LastMicroSlice);
  EXPECT_EQ(dcm->generateMicroSlice(), first);
  EXPECT_EQ(first->sizeofdata(), 3u);
  EXPECT_EQ(first->getNumNanoSlices(), 0u);
  EXPECT_EQ(first->getVersion(), -1);
}
