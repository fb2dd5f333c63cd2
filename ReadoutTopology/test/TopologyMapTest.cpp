// The channel words, getInstance and the far, near and Kovra maps.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ReadoutTopology/DudOdoReadoutTopology.h"
#include "ReadoutTopology/DuvoRerReadoutTopology.h"
#include "ReadoutTopology/ReadoutTopology.h"
#include "ReadoutTopology/ReadoutTopologyOLD.h"

namespace rt = readouttopology;

namespace {

// The four DAQ fields that one DAQ word should decode to, in the order expectFields compares them.
struct Daq {
  uint32_t diblock, dcm, feb, pixel;
};

// One offline channel and the DAQ fields it maps to.
struct ChannelCase {
  // Label printed after each failed expectation, so a failure names its case.
  const char* name;
  uint32_t plane, cell;
  Daq daq;
};

// Reads each field back from the DAQ word dchan through its getter. It checks decoding only, so
// the caller must supply a word that has already been encoded.
void expectFields(const rt::ReadoutTopology& map, uint32_t dchan, const Daq& d, const char* name) {
  EXPECT_EQ(map.getDiBlock(dchan), d.diblock) << name;
  EXPECT_EQ(map.getDCM(dchan), d.dcm) << name;
  EXPECT_EQ(map.getFEB(dchan), d.feb) << name;
  EXPECT_EQ(map.getPixel(dchan), d.pixel) << name;
}

// Converts each case both ways through the map of detector det.
void checkChannels(int det, const std::vector<ChannelCase>& cases) {
  // getInstance returns the shared map of that detector. When it is null, the ASSERT ends only
  // this helper and not the calling test.
  const rt::ReadoutTopology* map = rt::ReadoutTopology::getInstance(det);
  ASSERT_NE(map, nullptr);
  for (const ChannelCase& c : cases) {
    // Each case goes from offline word to DAQ word, where the detector and the fields are checked,
    // and then back again. One table therefore tests both directions of the map.
    const uint32_t lchan = map->encodeLChan(det, c.plane, c.cell);
    const uint32_t dchan = map->encodeDChan(lchan);
    EXPECT_EQ(map->getDetector(dchan), static_cast<uint32_t>(det)) << c.name;
    expectFields(*map, dchan, c.daq, c.name);
    EXPECT_EQ(map->encodeLChan(dchan), lchan) << c.name;
  }
}

// Counts the offline words of the given planes and cells whose round trip differs.
template <typename CellsOf>
int roundTripFailures(int det, uint32_t firstPlane, uint32_t lastPlane, uint32_t planeStep, CellsOf cellsOf) {
  // Walks planes from firstPlane to lastPlane inclusive, in steps of planeStep, and cells 0 to
  // cellsOf(plane) - 1. A step of 2 lets the near-detector test walk odd and even muon-catcher
  // planes, which have different cell counts.
  const rt::ReadoutTopology* map = rt::ReadoutTopology::getInstance(det);
  int failures = 0;
  for (uint32_t plane = firstPlane; plane <= lastPlane; plane += planeStep)
    for (uint32_t cell = 0; cell < cellsOf(plane); ++cell) {
      const uint32_t lchan = map->encodeLChan(det, plane, cell);
      // Mismatches are only counted, so a broken map gives one failed expectation rather than one
      // per channel.
      if (map->encodeLChan(map->encodeDChan(lchan)) != lchan) ++failures;
    }
  return failures;
}

}  // namespace

// 0x20470000 carries detector 2 in the top nibble and (1 * 64 + 7) = 0x47 shifted left by 16. So
// the DCM takes six bits from bit 16 and the diblock starts at bit 22.
TEST(ChannelWordTest, BaseWordsPackAndCutTheirFields) {
  const rt::ReadoutTopology* map = rt::ReadoutTopology::getInstance(2);
  const uint32_t dchan = map->encodeDChan(2, 1, 7, 0, 0);
  EXPECT_EQ(dchan, 0x20470000u);
  expectFields(*map, dchan, {1, 7, 0, 0}, "2/1/7/0/0");
  EXPECT_EQ(map->getDetector(dchan), 2u);

  const uint32_t lchan = map->encodeLChan(1, 3, 95);
  // 0x10000C5F is detector 1 in the top nibble, plus plane 3 times 1024 (0xC00), plus cell 95
  // (0x5F).
  EXPECT_EQ(lchan, 0x10000C5Fu);
  EXPECT_EQ(map->getPlane(lchan), 3u);
  EXPECT_EQ(map->getCell(lchan), 95u);

  // A DCM of 71 comes back as 7: only its low six bits are kept, so it cannot spill into the
  // diblock field.
  EXPECT_EQ(map->getDCM(map->encodeDChan(2, 1, 64 + 7, 0, 0)), 7u);
  // Detectors 18 and -1 keep only their low four bits (2 and 15). The offline word cuts 19 to 3
  // the same way.
  EXPECT_EQ(map->encodeDChan(18, 0, 0, 0, 0), 0x20000000u);
  EXPECT_EQ(map->encodeDChan(-1, 0, 0, 0, 0), 0xF0000000u);
  EXPECT_EQ(map->encodeLChan(16 + 3, 0, 0), 0x30000000u);
}

// p2f and f2p must be inverse 32-entry tables. f2p[0] = 30 means fiber 0 reads out on pixel 30,
// which is the pixel the far and near cases expect for cell 0 of plane 1.
TEST(ChannelWordTest, FiberTableInvertsPixelTable) {
  for (uint32_t pixel = 0; pixel < 32; ++pixel) {
    EXPECT_EQ(rt::f2p[rt::p2f[pixel]], pixel);
    EXPECT_EQ(rt::ReadoutTopology::FiberToPixel(rt::ReadoutTopology::PixelToFiber(pixel)), pixel);
  }
  EXPECT_EQ(rt::p2f[0], 25u);
  EXPECT_EQ(rt::f2p[0], 30u);
  // Only the low five bits of an index count.
  EXPECT_EQ(rt::ReadoutTopology::PixelToFiber(32 + 6), rt::p2f[6]);
  // 255 keeps only its low five bits, giving index 31.
  EXPECT_EQ(rt::ReadoutTopology::FiberToPixel(255), rt::f2p[31]);
}

// A repeat request for a detector must give the same pointer and another detector a different one.
// Creating the other maps must not invalidate a pointer already held.
TEST(GetInstanceTest, SameMapForOneDetectorAndKeptPointersStayValid) {
  rt::ReadoutTopology* far = rt::ReadoutTopology::getInstance(2);
  ASSERT_NE(far, nullptr);
  EXPECT_EQ(rt::ReadoutTopology::getInstance(2), far);
  ASSERT_NE(rt::ReadoutTopology::getInstance(1), nullptr);
  ASSERT_NE(rt::ReadoutTopology::getInstance(3), nullptr);
  EXPECT_NE(rt::ReadoutTopology::getInstance(1), far);
  // The far map still converts after the other detectors were asked for.
  const uint32_t lchan = far->encodeLChan(2, 1, 0);
  EXPECT_EQ(far->encodeLChan(far->encodeDChan(lchan)), lchan);
  EXPECT_EQ(rt::ReadoutTopology::getInstance(2), far);
}

// Ids 0, 4, 5, 7 and -1 have no map. Each call must return null and write exactly this line to
// stderr, which is captured with gtest's internal helpers.
TEST(GetInstanceTest, UnknownDetectorGivesNullAndMessage) {
  for (int id : {0, 4, 5, 7, -1}) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(rt::ReadoutTopology::getInstance(id), nullptr) << id;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), " No valid detector specified!!!!!\n") << id;
  }
}

// Plane 63 in diblock 1 and plane 64 in diblock 2 put 64 planes in a far diblock, so planes 0 to
// 895 fill the 14 diblocks counted below. On plane 1, cell 0 is fiber 0 (pixel 30). On plane 0,
// cell 0 is fiber 383 (DCM 12, FEB 32, pixel 6).
TEST(FarDetectorTest, SingleChannels) {
  checkChannels(2, {{"plane 1 cell 0, odd plane, fiber 0", 1, 0, {1, 1, 0, 30}},
                    {"plane 0 cell 0, even plane, fiber 383", 0, 0, {1, 12, 32, 6}},
                    {"plane 63, last of diblock 1", 63, 0, {1, 1, 31, 30}},
                    {"plane 64, first of diblock 2", 64, 0, {2, 12, 32, 6}},
                    {"plane 895 cell 383, last channel", 895, 383, {14, 6, 63, 6}}});
}

// Plane 70 is plane 6 (70 - 64) of block 2. DCM 6 reads as X and DCM 7 as Y. Pixel 6, the pixel of
// fiber 383 above, must be fiber 31 within its module.
TEST(FarDetectorTest, OtherOperations) {
  rt::DudOdoReadoutTopology far;
  const uint32_t lchan = far.encodeLChan(2, 70, 100);
  EXPECT_EQ(far.computeBlock(lchan), 2u);
  EXPECT_EQ(far.computePlaneInBlock(lchan), 6u);
  EXPECT_EQ(far.computeModule(lchan), 3u);
  EXPECT_EQ(far.getView(far.encodeDChan(2, 1, 6, 0, 0)), rt::X_VIEW);
  EXPECT_EQ(far.getView(far.encodeDChan(2, 1, 7, 0, 0)), rt::Y_VIEW);
  EXPECT_EQ(far.computeFiberInModule(far.encodeDChan(2, 1, 1, 0, 6)), 31u);
  EXPECT_EQ(far.getTotalNumberOfDiblocks(), 14u);
  EXPECT_EQ(far.getNumberOfDCM(rt::MC_DIBLOCK), 12u);
  // An all-ones word still gets a defined diblock type.
  EXPECT_EQ(far.getDiBlockType(0xFFFFFFFFu), rt::AFULLAFULL_DIBLOCK);
}

TEST(FarDetectorTest, EveryValidChannelRoundTrips) {
  // All 896 far planes, each with 384 cells, must survive the round trip.
  EXPECT_EQ(roundTripFailures(2, 0, 895, 1, [](uint32_t) { return 384u; }), 0);
}

// The rows sit on either side of DCM boundaries. On plane 1, fibers 31 and 32 fall in DCMs 1 and
// 2. On plane 0, fibers 63 and 64 fall in DCMs 3 and 4. The diblock 4 rows cover planes 192 and
// 193.
TEST(NearDetectorTest, DCMTable) {
  struct Row {
    uint32_t diblock, plane, fiber, dcm;
  };
  const Row rows[] = {{1, 1, 31, 1}, {3, 1, 32, 2}, {2, 0, 63, 3}, {3, 0, 64, 4}, {4, 193, 95, 1}, {4, 192, 0, 2}};
  rt::DuvoRerReadoutTopology near;
  for (const Row& r : rows)
    EXPECT_EQ(near.computeDCM(r.plane, r.fiber, r.diblock), r.dcm)
        << "diblock " << r.diblock << " plane " << r.plane << " fiber " << r.fiber;
}

TEST(NearDetectorTest, FEBTable) {
  struct Row {
    uint32_t diblock, plane, fiber, feb;
  };
  // Planes 4 and 5 (or 196 and 197) have b = 2.
  const Row rows[] = {{1, 4, 31, 34},         {2, 4, 32, 2},    {3, 5, 63, 2},    {1, 5, 64, 34},
                      {4, 197, 31, 2},        {4, 197, 32, 13}, {4, 197, 63, 13}, {4, 197, 64, 24},
                      {4, 196, 31, 2},        {4, 196, 32, 13}, {4, 196, 63, 13}, {5, 4, 0, 0xFFFFFFFFu},
                      {7, 5, 70, 0xFFFFFFFFu}};
  // The last two rows use diblocks 5 and 7, which computeFEB answers with 0xFFFFFFFF.
  rt::DuvoRerReadoutTopology near;
  for (const Row& r : rows)
    EXPECT_EQ(near.computeFEB(r.plane, r.fiber, r.diblock), r.feb)
        << "diblock " << r.diblock << " plane " << r.plane << " fiber " << r.fiber;
}

// Plane 0 runs the other way round: cell 0 is fiber 95 and cell 95 is fiber 0. Plane 1 cell 0 is
// fiber 0 on pixel 30, and planes 192 and 193 map to diblock 4.
TEST(NearDetectorTest, SingleChannels) {
  checkChannels(1, {{"plane 1 cell 0", 1, 0, {1, 1, 0, 30}},
                    {"plane 1 cell 95", 1, 95, {1, 2, 32, 6}},
                    {"plane 0 cell 0, fiber 95", 0, 0, {1, 4, 0, 6}},
                    {"plane 0 cell 95, fiber 0", 0, 95, {1, 3, 32, 30}},
                    {"plane 192 cell 0, muon catcher even", 192, 0, {4, 2, 11, 6}},
                    {"plane 193 cell 70, muon catcher odd", 193, 70, {4, 1, 22, 24}}});
}

// Plane 256 lies past the muon catcher, yet its DAQ word must still hold diblock 5 and FEB 255.
TEST(NearDetectorTest, PlanePastMuonCatcherKeepsPort255) {
  const rt::ReadoutTopology* near = rt::ReadoutTopology::getInstance(1);
  const uint32_t dchan = near->encodeDChan(near->encodeLChan(1, 256, 0));
  EXPECT_EQ(near->getDiBlock(dchan), 5u);
  EXPECT_EQ(near->getFEB(dchan), 255u);
}

// Plane 50 cell 40 must give block 2, plane 2 within the block, and module 1. Views alternate with
// the DCM: in diblock 3, DCM 2 reads as X and DCM 3 as Y; in diblock 4, DCM 1 reads as X and DCM 2
// as Y. Diblock 4 has the MC_ND type.
TEST(NearDetectorTest, OtherOperations) {
  rt::DuvoRerReadoutTopology near;
  const uint32_t lchan = near.encodeLChan(1, 50, 40);
  EXPECT_EQ(near.computeBlock(lchan), 2u);
  EXPECT_EQ(near.computePlaneInBlock(lchan), 2u);
  EXPECT_EQ(near.computeModule(lchan), 1u);
  EXPECT_EQ(near.getView(near.encodeDChan(1, 3, 2, 0, 0)), rt::X_VIEW);
  EXPECT_EQ(near.getView(near.encodeDChan(1, 3, 3, 0, 0)), rt::Y_VIEW);
  EXPECT_EQ(near.getView(near.encodeDChan(1, 4, 1, 0, 0)), rt::X_VIEW);
  EXPECT_EQ(near.getView(near.encodeDChan(1, 4, 2, 0, 0)), rt::Y_VIEW);
  EXPECT_EQ(near.getDiBlockType(near.encodeDChan(1, 3, 1, 0, 0)), rt::AFULLAFULL_DIBLOCK);
  EXPECT_EQ(near.getDiBlockType(near.encodeDChan(1, 4, 1, 0, 0)), rt::MC_ND_DIBLOCK);
  EXPECT_EQ(near.getTotalNumberOfDiblocks(), 4u);
  EXPECT_EQ(near.getNumberOfDCM(rt::AB_DIBLOCK), 4u);
}

TEST(NearDetectorTest, EveryValidChannelRoundTrips) {
  const auto cells96 = [](uint32_t) { return 96u; };
  // Planes 0 to 191 have 96 cells each. Past that point, odd planes keep 96 cells and even planes
  // have 64, so those planes are walked in two passes with step 2.
  EXPECT_EQ(roundTripFailures(1, 0, 191, 1, cells96), 0);
  EXPECT_EQ(roundTripFailures(1, 193, 213, 2, cells96), 0);
  EXPECT_EQ(roundTripFailures(1, 192, 212, 2, [](uint32_t) { return 64u; }), 0);
}

TEST(KovraTest, SingleChannel) {
  checkChannels(3, {{"plane 0 cell 0", 0, 0, {1, 1, 0, 30}}});
  // The offline word 0x30000000 (detector 3, plane 0, cell 0) becomes 0x3041001E. That word holds
  // diblock 1 and DCM 1 as 0x41 above bit 16, and pixel 30 (0x1E) at the bottom.
  EXPECT_EQ(rt::ReadoutTopology::getInstance(3)->encodeDChan(0x30000000u), 0x3041001Eu);
}

TEST(KovraTest, InterfaceAnswersFromTheLegacyMap) {
  const rt::ReadoutTopology* kovra = rt::ReadoutTopology::getInstance(3);
  const uint32_t lchan = kovra->encodeLChan(3, 62 + 33, 70);  // diblock 2, block 3, plane 2 in it
  const uint32_t dchan = kovra->encodeDChan(lchan);
  EXPECT_EQ(kovra->computeBlock(lchan), 3u);
  EXPECT_EQ(kovra->computePlaneInBlock(lchan), 2u);
  EXPECT_EQ(kovra->computeModule(lchan), 2u);
  EXPECT_EQ(kovra->getView(dchan), rt::Y_VIEW);
  EXPECT_EQ(kovra->getDiBlockType(dchan), rt::AB_DIBLOCK);
  // The fiber within the module must be p2f of the pixel that the same word carries.
  EXPECT_EQ(kovra->computeFiberInModule(dchan), rt::p2f[kovra->getPixel(dchan)]);
  EXPECT_EQ(kovra->getTotalNumberOfDiblocks(), 4u);
  EXPECT_EQ(kovra->getNumberOfDCM(rt::MC_DIBLOCK), 2u);
  EXPECT_EQ(kovra->getNumberOfDCM(rt::AB_DIBLOCK), 3u);
}

TEST(KovraTest, EveryValidChannelRoundTrips) {
  const rt::ReadoutTopologyOLD* legacy = rt::ReadoutTopologyOLD::getInstance();
  // The cell count of each plane comes from the legacy map, because Kovra planes do not all have
  // the same count.
  EXPECT_EQ(roundTripFailures(3, 0, 211, 1,
                              [legacy](uint32_t plane) { return legacy->getNumberOfChannelsInPlane(3, plane); }),
            0);
}

// The Kovra map's arrays give the legacy map's answers, inside and just outside their range.
TEST(KovraTest, AgreesWithTheLegacyMap) {
  const rt::ReadoutTopology* kovra = rt::ReadoutTopology::getInstance(3);
  rt::ReadoutTopologyOLD* legacy = rt::ReadoutTopologyOLD::getInstance();
  int failures = 0;
  // Every loop runs one past its last valid value (plane 212, cell 96, diblock 5, DCM 4, link 64,
  // pixel 33), so out-of-range words must match the legacy map as well.
  for (uint32_t plane = 0; plane <= 212; ++plane)
    for (uint32_t cell = 0; cell <= 96; ++cell) {
      const uint32_t lchan = kovra->encodeLChan(3, plane, cell);
      if (kovra->encodeDChan(lchan) != legacy->encodeDChan(lchan)) ++failures;
    }
  for (uint32_t diblock = 0; diblock <= 5; ++diblock)
    for (uint32_t dcm = 0; dcm <= 4; ++dcm)
      for (uint32_t link = 0; link <= 64; ++link)
        for (uint32_t pixel = 0; pixel <= 33; ++pixel) {
          const uint32_t dchan = kovra->encodeDChan(3, diblock, dcm, link, pixel);
          if (kovra->encodeLChan(dchan) != legacy->encodeLChan(dchan)) ++failures;
        }
  EXPECT_EQ(failures, 0);
}

// Malformed DAQ words: wide pixels, foreign detector nibbles, diblocks past the
// detector. Every map answers with defined values (and ASan sees no stray read).
TEST(MalformedWordTest, EveryMapGivesDefinedResults) {
  for (int det : {1, 2, 3}) {
    const rt::ReadoutTopology* map = rt::ReadoutTopology::getInstance(det);
    for (uint32_t pixel = 32; pixel < 256; ++pixel) {
      // Pixels 32 to 255 must act exactly like pixel & 31 in both fiber lookup and conversion.
      const uint32_t wide = map->encodeDChan(det, 1, 1, 0, pixel);
      const uint32_t cut = map->encodeDChan(det, 1, 1, 0, pixel & 31);
      EXPECT_EQ(map->computeFiberInModule(wide), map->computeFiberInModule(cut)) << det << " " << pixel;
      EXPECT_EQ(map->encodeLChan(wide), map->encodeLChan(cut)) << det << " " << pixel;
    }
    for (uint32_t nibble = 6; nibble < 16; ++nibble)
      for (uint32_t diblock = 0; diblock < 64; ++diblock) {
        // The nibble is ORed onto a word built with detector 0, giving detector nibbles 6 to 15
        // that no map owns. Link 40 and pixel 200 are out of range too.
        const uint32_t dchan = (nibble << 28) | map->encodeDChan(0, diblock, 3, 40, 200);
        // The volatile store keeps the calls from being dropped. Only the absence of a crash or a
        // stray read is checked, not the values.
        volatile uint32_t sink = map->encodeLChan(dchan) + map->getView(dchan) + map->getDiBlockType(dchan) +
                                 map->computeFiberInModule(dchan);
        (void)sink;
      }
  }
  const rt::ReadoutTopology* kovra = rt::ReadoutTopology::getInstance(3);
  // Kovra diblocks 5 to 63 must give offline word 0 and diblock type 0.
  for (uint32_t diblock = 5; diblock < 64; ++diblock) {
    const uint32_t dchan = kovra->encodeDChan(3, diblock, 1, 0, 0);
    EXPECT_EQ(kovra->encodeLChan(dchan), 0u) << diblock;
    EXPECT_EQ(kovra->getDiBlockType(dchan), 0) << diblock;
  }
  // A Kovra word whose detector nibble is 7 must give offline word 0 as well.
  EXPECT_EQ(kovra->encodeLChan(0x70000000u | kovra->encodeDChan(0, 1, 1, 0, 0)), 0u);
}
