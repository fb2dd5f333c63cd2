// The legacy geometry tables and channel map.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "ReadoutTopology/ReadoutTopologyOLD.h"

namespace rt = readouttopology;

namespace {

// Every test uses the same instance from getInstance.
rt::ReadoutTopologyOLD& legacy() { return *rt::ReadoutTopologyOLD::getInstance(); }

// Runs the callback with standard output captured by Google Test and returns what it wrote.
std::string captured(const std::function<void()>& print) {
  testing::internal::CaptureStdout();
  print();
  return testing::internal::GetCapturedStdout();
}

}  // namespace

// For each detector id, walks the diblocks (numbered from 1) and the blocks (numbered from 0),
// checking the plane counts and the planes before each unit, and that each unit's first plane maps
// back to that unit.
TEST(LegacyGeometryTest, DetectorLists) {
  struct Case {
    int det;
    std::vector<uint32_t> diblockPlanes;  // diblocks from 1
    std::vector<uint32_t> blockPlanes;    // blocks from 0
    uint32_t totalPlanes;
  };
  const std::vector<uint32_t> far64(15, 64);
  // Kovra: 62 × 3 + 26 = 212 planes, which is also 31 × 6 + 13 × 2. Near: 64 × 3 + 44 = 236. Far:
  // 15 diblocks of 64 make 960. Id 5 has one diblock of 64, and id 0 has no units.
  const Case cases[] = {{3, {62, 62, 62, 26}, {31, 31, 31, 31, 31, 31, 13, 13}, 212},
                        {1, {64, 64, 64, 44}, {32, 32, 32, 32, 32, 32, 22, 22}, 236},
                        {2, far64, std::vector<uint32_t>(30, 32), 960},
                        {5, {64}, {32, 32}, 64},
                        {0, {}, {}, 0}};
  const rt::ReadoutTopologyOLD& g = legacy();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.det);
    EXPECT_EQ(g.getTotalNumberOfDiblocks(c.det), c.diblockPlanes.size());
    EXPECT_EQ(g.getTotalNumberOfBlocks(c.det), c.blockPlanes.size());
    EXPECT_EQ(g.getTotalNumberOfPlanes(c.det), c.totalPlanes);
    // Running sum of the plane counts of the units already walked, which is where the next unit
    // starts.
    uint32_t before = 0;
    for (uint32_t d = 1; d <= c.diblockPlanes.size(); ++d) {
      EXPECT_EQ(g.getNumberOfPlanesInDiblock(c.det, d), c.diblockPlanes[d - 1]) << "diblock " << d;
      EXPECT_EQ(g.getNumberOfPlanesBeforeDiblock(c.det, d), before) << "diblock " << d;
      EXPECT_EQ(g.getDiblockNumber(c.det, before), d) << "diblock " << d;
      before += c.diblockPlanes[d - 1];
    }
    before = 0;
    for (uint32_t b = 0; b < c.blockPlanes.size(); ++b) {
      EXPECT_EQ(g.getNumberOfPlanesInBlock(c.det, b), c.blockPlanes[b]) << "block " << b;
      EXPECT_EQ(g.getNumberOfPlanesBeforeBlock(c.det, b), before) << "block " << b;
      EXPECT_EQ(g.getBlockNumber(c.det, before), b) << "block " << b;
      EXPECT_EQ(g.getLocalPlaneInBlock(c.det, before), 0u) << "block " << b;
      before += c.blockPlanes[b];
    }
    // Planes beyond the last unit give the list lengths.
    EXPECT_EQ(g.getBlockNumber(c.det, c.totalPlanes), c.blockPlanes.size());
    EXPECT_EQ(g.getDiblockNumber(c.det, c.totalPlanes), c.diblockPlanes.size() + 1);
  }
  // Kovra blocks 0 and 1 hold 31 planes each.
  EXPECT_EQ(g.getNumberOfPlanesBeforeBlock(3, 2), 62u);
}

TEST(LegacyGeometryTest, KovraPlanes) {
  const rt::ReadoutTopologyOLD& g = legacy();
  // Plane 62 opens diblock 2 and block 2, and plane 186 = 3 × 62 opens diblock 4, the MC diblock.
  EXPECT_EQ(g.getDiblockNumber(3, 62), 2u);
  EXPECT_EQ(g.getBlockNumber(3, 62), 2u);
  EXPECT_EQ(g.getDiblockNumber(3, 61), 1u);
  EXPECT_EQ(g.getDiblockNumber(3, 186), 4u);
  EXPECT_EQ(g.getDiBlockType(3, 4), rt::MC_DIBLOCK);
  // Plane types alternate from XZ at plane 0 across block ends: A's 31 planes end with an XZ plane
  // at 30, so B starts with YZ at 31 and plane 32 is XZ again.
  EXPECT_EQ(g.getPlaneType(3, 0), rt::XZ_PLANE);
  EXPECT_EQ(g.getPlaneType(3, 1), rt::YZ_PLANE);
  EXPECT_EQ(g.getPlaneType(3, 31), rt::YZ_PLANE);
  EXPECT_EQ(g.getPlaneType(3, 32), rt::XZ_PLANE);
  // Plane 93 lies 93 - 62 = 31 planes into diblock 2.
  EXPECT_EQ(g.getLocalPlaneInDiblock(3, 93), 31u);
  // Kovra XZ planes read out 64 channels and YZ planes 96.
  EXPECT_EQ(g.getNumberOfChannelsInPlane(3, 0u), 64u);
  EXPECT_EQ(g.getNumberOfChannelsInPlane(3, 31u), 96u);
}

TEST(LegacyGeometryTest, TypeTables) {
  const rt::ReadoutTopologyOLD& g = legacy();
  struct BlockRow {
    rt::DetBlock_TYPE type;
    uint32_t planes, x, y;
    rt::DetPlane_TYPE first;
  };
  // In each row the X and Y counts add up to the block's planes, and only A starts with an XZ
  // plane.
  const BlockRow blocks[] = {{rt::A_BLOCK, 31, 16, 15, rt::XZ_PLANE},
                             {rt::B_BLOCK, 31, 15, 16, rt::YZ_PLANE},
                             {rt::AFULL_BLOCK, 32, 16, 16, rt::YZ_PLANE},
                             {rt::M_BLOCK, 13, 6, 7, rt::YZ_PLANE},
                             {rt::MC_ND_BLOCK, 22, 11, 11, rt::YZ_PLANE}};
  for (const BlockRow& r : blocks) {
    SCOPED_TRACE(r.type);
    EXPECT_EQ(g.getNumberOfPlanesInBlock(r.type), r.planes);
    EXPECT_EQ(g.getNumberOfPlaneTypeInBlock(r.type, rt::XZ_PLANE), r.x);
    EXPECT_EQ(g.getNumberOfPlaneTypeInBlock(r.type, rt::YZ_PLANE), r.y);
    EXPECT_EQ(g.getStartPlaneTypeInBlock(r.type), r.first);
  }
  struct DiblockRow {
    rt::DiBlock_TYPE type;
    rt::DetBlock_TYPE first, second;
    uint32_t planes, cellsPerDCM;
  };
  // Each diblock's planes are the sum of its two blocks' planes (A + B = 31 + 31 = 62, two M
  // blocks make 26, two MC_ND blocks make 44). The MC types have 128 cells per DCM, the others 64.
  const DiblockRow diblocks[] = {{rt::AB_DIBLOCK, rt::A_BLOCK, rt::B_BLOCK, 62, 64},
                                 {rt::BA_DIBLOCK, rt::B_BLOCK, rt::A_BLOCK, 62, 64},
                                 {rt::AA_DIBLOCK, rt::A_BLOCK, rt::A_BLOCK, 62, 64},
                                 {rt::AFULLAFULL_DIBLOCK, rt::AFULL_BLOCK, rt::AFULL_BLOCK, 64, 64},
                                 {rt::MC_DIBLOCK, rt::M_BLOCK, rt::M_BLOCK, 26, 128},
                                 {rt::MC_ND_DIBLOCK, rt::MC_ND_BLOCK, rt::MC_ND_BLOCK, 44, 128}};
  for (const DiblockRow& r : diblocks) {
    SCOPED_TRACE(r.type);
    EXPECT_EQ(g.getBlockType(r.type, 0), r.first);
    EXPECT_EQ(g.getBlockType(r.type, 1), r.second);
    EXPECT_EQ(g.getNumberOfPlanesInDiblock(r.type), r.planes);
    EXPECT_EQ(
        g.getNumberOfPlaneTypeInDiblock(r.type, rt::XZ_PLANE) + g.getNumberOfPlaneTypeInDiblock(r.type, rt::YZ_PLANE),
        r.planes);
    EXPECT_EQ(g.getNumberOfCellsPerDCM(r.type), r.cellsPerDCM);
  }
  // DCM counts depend on both the detector and the diblock type: Kovra's AB diblock has 3 DCMs and
  // its MC diblock 2, while far's AFULLAFULL diblock has 6 X-view DCMs.
  EXPECT_EQ(g.getNumberOfDCM(3, rt::MC_DIBLOCK), 2u);
  EXPECT_EQ(g.getNumberOfDCM(3, rt::AB_DIBLOCK), 3u);
  EXPECT_EQ(g.getNumberOfDCM(1, rt::MC_ND_DIBLOCK), 2u);
  EXPECT_EQ(g.getNumberOfXDCM(2, rt::AFULLAFULL_DIBLOCK), 6u);
  // Valid detector ids run from 1 to 5.
  EXPECT_EQ(rt::ReadoutTopologyBaseOLD::getDetectorIDMinimum(), 1);
  EXPECT_EQ(rt::ReadoutTopologyBaseOLD::getDetectorIDMaximum(), 5);
}

// Every index out of its table gives 0; the terminator is never a diblock type.
TEST(LegacyGeometryTest, OutOfRangeLookupsGiveZero) {
  const rt::ReadoutTopologyOLD& g = legacy();
  // Held as long long, so the enum, int and unsigned results can all be compared with 0 in one
  // loop.
  const long long values[] = {
      g.getDiBlockType(3, 0),
      g.getDiBlockType(3, 5),
      g.getDiBlockType(2, 16),
      g.getDiBlockType(6, 1),
      g.getDiBlockType(-1, 1),
      g.getNumberOfPlanesInBlock(3, 8),
      g.getNumberOfPlanesInDiblock(3, 5),
      g.getNumberOfPlanesBeforeDiblock(3, 5),
      g.getNumberOfPlanesBeforeBlock(3, 9),
      g.getNumberOfPlanesInBlock(rt::DetBlock_TYPE(6)),
      g.getNumberOfPlanesInDiblock(rt::DiBlock_TYPE(7)),
      g.getNumberOfPlanesInDiblock(rt::DiBlock_TYPE(0)),
      g.getBlockType(rt::DiBlock_TYPE(7), 0),
      g.getNumberOfPlaneTypeInBlock(rt::A_BLOCK, rt::DetPlane_TYPE(0)),
      g.getNumberOfPlaneTypeInDiblock(rt::AB_DIBLOCK, rt::DetPlane_TYPE(3)),
      g.getBlockType(rt::AB_DIBLOCK, 2),
      g.getStartPlaneTypeInBlock(rt::DetBlock_TYPE(0)),
      g.getNumberOfCellsPerDCM(rt::DiBlock_TYPE(7)),
      g.getNumberOfXDCM(7, rt::AB_DIBLOCK),
      g.getNumberOfYDCM(3, rt::DiBlock_TYPE(9)),
      g.getNumberOfChannelsInXPlane(9),
      g.getNumberOfChannelsInYPlane(-2),
      g.getTotalNumberOfPlanes(6),
      g.getBlockNumber(7, 0),
      g.getPlaneType(3, 212),
      g.getLocalPlaneInBlock(3, 212),
      g.getLocalPlaneInDiblock(2, 960),
      g.getPlaneType(6, 0),
      g.getNumberOfChannelsInPlane(3, 10000u),
  };
  // The index in the message names the lookup that gave a nonzero value.
  for (std::size_t i = 0; i < sizeof values / sizeof values[0]; ++i) EXPECT_EQ(values[i], 0) << "lookup " << i;
  EXPECT_EQ(g.getNumberOfChannelsInXPlane(8), 64u);
}

// Codes 0x70010000 to 0x70010011 each have their own text, while 0x70010012 and the unlisted 0
// both give "Error Code Not Found".
TEST(LegacyGeometryTest, ErrorTexts) {
  struct Row {
    uint32_t code;
    const char* text;
  };
  const Row rows[] = {
      {0x7000FFFF, "General Error"},        {0x70010000, "Unknown Error"},        {0x70010001, "Undefined Error"},
      {0x70010002, "Channel Out of Range"}, {0x70010003, "Plane Out of Range"},   {0x70010004, "Block Out of Range"},
      {0x70010005, "DiBlock Out of Range"}, {0x70010006, "DCM Out of Range"},     {0x70010007, "Port Out of Range"},
      {0x70010008, "Pixel Out of Range"},   {0x70010009, "Cell Out of Range"},    {0x7001000A, "Module Out of Range"},
      {0x7001000B, "Unknown Diblock"},      {0x7001000C, "Unknown Diblock Type"}, {0x7001000D, "Unknown DCM"},
      {0x7001000E, "Unknown Link"},         {0x7001000F, "Unknown Readout View"}, {0x70010010, "Unknown Detector"},
      {0x70010011, "Unknown Cell"},         {0x70010012, "Error Code Not Found"}, {0, "Error Code Not Found"}};
  for (const Row& r : rows)
    EXPECT_EQ(rt::ReadoutTopologyBaseOLD::errorString(static_cast<rt::DAQChanMapErrorCodes>(r.code)), r.text)
        << std::hex << r.code;
}

TEST(LegacyGeometryTest, NotCopyable) {
  // Checked at compile time, for the base class as well.
  static_assert(!std::is_copy_constructible<rt::ReadoutTopologyBaseOLD>::value, "copy");
  static_assert(!std::is_copy_assignable<rt::ReadoutTopologyBaseOLD>::value, "assign");
  static_assert(!std::is_copy_constructible<rt::ReadoutTopologyOLD>::value, "copy");
  static_assert(!std::is_copy_assignable<rt::ReadoutTopologyOLD>::value, "assign");
  // Two calls give the same address.
  EXPECT_EQ(rt::ReadoutTopologyOLD::getInstance(), &legacy());
}

TEST(LegacyPrintTest, Geometry) {
  // Prints the geometry of Kovra plane 0, with no trailing newline.
  EXPECT_EQ(captured([] { legacy().print(3, 0); }),
            "Plane=0 Diblock type=1 Block type=1 local_block_number_in_diblock=0 Plane type=1 "
            "NumberOfChannels=64");
  // For ids 0, 1, 2, 3 and 5 the printed count is one more than getTotalNumberOfDiblocks: Kovra
  // prints 5 for its 4 diblocks, and far prints 16 for its 15.
  EXPECT_EQ(captured([] { legacy().printDiBlockConfigVector(); }),
            "Printing DiBlockConfigVector\n"
            "Detector 0\nN diblocks = 1\n"
            "Detector 1\nN diblocks = 5\n"
            "Detector 2\nN diblocks = 16\n"
            "Detector 3\nN diblocks = 5\n"
            "Detector 4\nN diblocks = 5\n"
            "Detector 5\nN diblocks = 2\n");
  const std::string all = captured([] { legacy().print(); });
  // rfind from position 0 checks only that the whole-table dump starts with its header line,
  // followed by detector 1 and its plane 0.
  EXPECT_EQ(all.rfind("bool readouttopology::ReadoutTopologyBaseOLD::print() const\nDetector ID1\nPlane=0 ", 0), 0u);
  // Detector 3's section must contain the same plane 0 line that print(3, 0) writes.
  EXPECT_NE(all.find("\nDetector ID3\nPlane=0 Diblock type=1 Block type=1 local_block_number_in_diblock=0 "
                     "Plane type=1 NumberOfChannels=64\nPlane=1 "),
            std::string::npos);
}

TEST(LegacyPrintTest, Channels) {
  // printBinary writes 8-bit groups, most significant first, each followed by a space; printHex
  // writes lowercase digits after 0x.
  EXPECT_EQ(captured([] { legacy().printBinary(1); }), "00000000 00000000 00000000 00000001 ");
  EXPECT_EQ(captured([] { legacy().printHex(0x3041001Eu); }), "0x3041001e");
  // 0x3041001E decodes to detector 3, diblock 1, DCM 1, link 0, pixel 30 and converts to offline
  // 0x30000000; printOffline below prints the same pair in reverse order.
  EXPECT_EQ(captured([] { legacy().print(0x3041001Eu); }),
            "DAQChannel=0x3041001e(00110000 01000001 00000000 00011110 )\n"
            " Detector=3(Kovra) Diblock=1 DCM=1 DCMLink=0 Pixel=30                Plane=0 Cell=0\n"
            " OfflineChannel=0x30000000(00110000 00000000 00000000 00000000 )\n");
  EXPECT_EQ(captured([] { legacy().printOffline(0x30000000u); }),
            "OfflineChannel=0x30000000(00110000 00000000 00000000 00000000 )\n"
            "Detector=3(Kovra) Plane=0 Cell=0                Diblock=1 DCM=1 DCMLink=0 Pixel=30\n"
            "DAQChannel=0x3041001e(00110000 01000001 00000000 00011110 )\n");
}

TEST(LegacyMapTest, KovraChannels) {
  rt::ReadoutTopologyOLD& m = legacy();
  struct Row {
    // One Kovra channel per row: an offline plane and cell set against the DAQ diblock, DCM, link
    // and APD pixel.
    uint32_t plane, cell, diblock, dcm, link, apdPixel;
  };
  // Plane 31 opens the B block (Y view after A's 15 Y planes); plane 186 the muon catcher.
  const Row rows[] = {
      {0, 0, 1, 1, 0, 30}, {31, 0, 1, 3, 15, 6}, {1, 0, 1, 3, 0, 6}, {186, 0, 4, 2, 32, 6}, {187, 63, 4, 1, 16, 6}};
  // Each row is checked through encodeDChan, getDCMOffline, getPlane, getCell and l2d, so every
  // route must agree.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.plane);
    const uint32_t dchan = m.encodeDChan(3, r.plane, r.cell);
    EXPECT_EQ(dchan, m.encodeDChan(3, r.diblock, r.dcm, r.link, r.apdPixel));
    EXPECT_EQ(m.getDCMOffline(m.encodeLChan(3, r.plane, r.cell)), r.dcm);
    EXPECT_EQ(m.getPlane(dchan), r.plane);
    EXPECT_EQ(m.getCell(dchan), r.cell);
    EXPECT_EQ(m.l2d(r.plane, r.cell, 3), dchan);
  }
}

// Every far plane and cell, 960 × 384 = 368640 words, must come back unchanged after going to a
// DAQ word and back.
TEST(LegacyMapTest, FarDetectorRoundTrips) {
  rt::ReadoutTopologyOLD& m = legacy();
  int failures = 0;
  for (uint32_t plane = 0; plane < 960; ++plane)
    for (uint32_t cell = 0; cell < 384; ++cell) {
      const uint32_t lchan = m.encodeLChan(2, plane, cell);
      if (m.encodeLChan(m.encodeDChan(lchan)) != lchan) ++failures;
    }
  EXPECT_EQ(failures, 0);
}

TEST(LegacyMapTest, OfflineViews) {
  rt::ReadoutTopologyOLD& m = legacy();
  const uint32_t lchan = m.encodeLChan(3, 62 + 33, 70);  // diblock 2, block 3, local plane 2
  // Diblock 2 covers planes 62 to 123, so this is local plane 33. Blocks 0 to 2 hold 93 planes, so
  // it falls in block 3, a B block, at local plane 95 - 93 = 2, and B is the second block of its
  // diblock.
  EXPECT_EQ(m.getBlockOffline(lchan), 3u);
  EXPECT_EQ(m.getDiBlockOffline(lchan), 2u);
  EXPECT_EQ(m.getBlockType(lchan), rt::B_BLOCK);
  EXPECT_EQ(m.getDiBlockTypeOffline(lchan), rt::AB_DIBLOCK);
  EXPECT_EQ(m.getLocalPlaneInDiblockOffline(lchan), 33u);
  EXPECT_EQ(m.getLocalPlaneInBlockOffline(lchan), 2u);
  EXPECT_EQ(m.getLocalBlockInDiblockOffline(lchan), 1u);
  // B starts with YZ, so its local plane 2 is YZ too.
  EXPECT_EQ(m.getPlaneTypeOffline(lchan), rt::YZ_PLANE);
  EXPECT_EQ(m.getViewOffline(lchan), rt::Y_VIEW);
  // The diblock's Y planes are counted on from A's 15, which makes this B plane Y plane 16.
  // Diblock 1 holds 15 + 16 = 31 Y planes, so across the detector it is 31 + 16 = 47.
  EXPECT_EQ(m.getLocalPlaneInDiblockViewOffline(lchan), 15u + 1u);
  EXPECT_EQ(m.getPlaneViewOffline(lchan), 31u + 16u);
  // On this 96-channel Y plane, offline cell 70 is online cell 95 - 70 = 25.
  EXPECT_EQ(m.getOnlineCellOffline(lchan), 95u - 70u);
  // The AB diblock has 3 DCMs, and this Y view reads out through DCMs 2 and 3.
  EXPECT_EQ(m.getFirstDCMInViewOffline(lchan), 2u);
  EXPECT_EQ(m.getLastDCMInViewOffline(lchan), 3u);
}

// A plane past the detector or an unknown detector gives 0, never a division by zero.
TEST(LegacyMapTest, OutsideTheTablesGivesZero) {
  rt::ReadoutTopologyOLD& m = legacy();
  // A plane far past Kovra's 212 and far's 960, and detector ids 7 and 0, which no table holds.
  for (const auto& pc : {std::pair<int, uint32_t>{3, 10000}, {2, 10000}, {7, 0}, {0, 0}}) {
    const uint32_t lchan = m.encodeLChan(pc.first, pc.second, 5);
    SCOPED_TRACE(lchan);
    EXPECT_EQ(m.encodeDChan(lchan), 0u);
    EXPECT_EQ(m.getDCMOffline(lchan), 0u);
    EXPECT_EQ(m.getDCMLinkOffline(lchan), 0u);
    EXPECT_EQ(m.getPixelOffline(lchan), 0u);
    EXPECT_EQ(m.getLocalModuleInDCMOffline(lchan), 0u);
    EXPECT_EQ(m.getFirstDCMInViewOffline(lchan), 0u);
  }
  // DiBlock_TYPE(0) is no diblock type, so both the DCM and the cell in the DCM come out as 0.
  EXPECT_EQ(m.getDCM(3, rt::XZ_PLANE, rt::DiBlock_TYPE(0), 70), 0u);
  EXPECT_EQ(m.getLocalCellInDCM(70, rt::DiBlock_TYPE(0)), 0u);
  // A DAQ word for detector 7 converts to offline 0.
  EXPECT_EQ(m.encodeLChan(m.encodeDChan(7, 1, 1, 0, 0)), 0u);
}
