// The far, near and Kovra maps answer their two conversions from tables built
// by their constructors; each table must give the answer of the map's own
// computation for every word it holds, for words just outside it and for words
// of any shape.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <sstream>
#include <string>

#include "ReadoutTopology/DudOdoReadoutTopology.h"
#include "ReadoutTopology/DuvoRerReadoutTopology.h"
#include "ReadoutTopology/ReadoutTopology.h"
#include "ReadoutTopology/ReadoutTopologyOLD.h"

namespace rt = readouttopology;

namespace {

using Conversion = std::function<uint32_t(uint32_t)>;

// A map, its computation without tables, and the field ranges to walk (one
// past the table's own on each side).
struct MapCase {
  const char* name;
  int detector;
  const rt::ReadoutTopology* map;
  Conversion computeDChan;
  Conversion computeLChan;
  uint32_t planes;
  uint32_t diblocks;
  uint32_t dcms;
};

// Counts the words whose table answer differs from the computed one and names the first.
class Mismatches {
 public:
  void check(const char* what, uint32_t word, uint32_t fast, uint32_t slow) {
    if (fast == slow) return;
    if (_count++ == 0) {
      std::ostringstream s;
      s << what << " of 0x" << std::hex << word << ": 0x" << fast << " instead of 0x" << slow;
      _first = s.str();
    }
  }
  int count() const { return _count; }
  const std::string& first() const { return _first; }

 private:
  int _count = 0;
  std::string _first;
};

void checkOfflineWords(const MapCase& c, Mismatches& m) {
  const auto check = [&](uint32_t lchan) {
    m.check("encodeDChan", lchan, c.map->encodeDChan(lchan), c.computeDChan(lchan));
  };
  for (uint32_t plane = 0; plane <= c.planes; ++plane)
    for (uint32_t cell = 0; cell < 1024; ++cell) check(c.map->encodeLChan(c.detector, plane, cell));
  for (uint32_t nibble = 0; nibble < 16; ++nibble)
    for (uint32_t plane : {0u, 1u, 64u, c.planes - 1, 0x3FFFFu}) check(c.map->encodeLChan(nibble, plane, 5));
}

void checkDAQWords(const MapCase& c, Mismatches& m) {
  const auto check = [&](uint32_t dchan) {
    m.check("encodeLChan", dchan, c.map->encodeLChan(dchan), c.computeLChan(dchan));
  };
  for (uint32_t diblock = 0; diblock <= c.diblocks + 1; ++diblock)
    for (uint32_t dcm : {0u, 1u, 2u, c.dcms - 1, c.dcms, c.dcms + 1, 63u})
      for (uint32_t port = 0; port <= 65; ++port)
        for (uint32_t pixel = 0; pixel <= 33; ++pixel) check(c.map->encodeDChan(c.detector, diblock, dcm, port, pixel));
  for (uint32_t nibble = 0; nibble < 16; ++nibble)
    for (uint32_t port : {0u, 63u, 128u, 255u})
      for (uint32_t pixel : {0u, 31u, 32u, 224u, 255u}) check(c.map->encodeDChan(nibble, 1, 1, port, pixel));
}

void checkRandomWords(const MapCase& c, Mismatches& m) {
  std::mt19937 random(20261214);
  for (int i = 0; i < 200000; ++i) {
    // Half of the words carry the map's detector, where the tables are.
    uint32_t word = random();
    if (i & 1) word = (word & ~rt::MASK_DETECTOR) | (static_cast<uint32_t>(c.detector) << rt::SHIFT_DETECTOR);
    m.check("encodeDChan", word, c.map->encodeDChan(word), c.computeDChan(word));
    m.check("encodeLChan", word, c.map->encodeLChan(word), c.computeLChan(word));
  }
}

}  // namespace

TEST(ConversionTableTest, TablesGiveTheComputedAnswers) {
  const rt::DudOdoReadoutTopology far;
  const rt::DuvoRerReadoutTopology near;
  rt::ReadoutTopologyOLD* legacy = rt::ReadoutTopologyOLD::getInstance();
  const MapCase cases[] = {
      {"far", 2, &far, [&](uint32_t l) { return far.computeDChan(l); }, [&](uint32_t d) { return far.computeLChan(d); },
       896, 14, 12},
      {"near", 1, &near, [&](uint32_t l) { return near.computeDChan(l); },
       [&](uint32_t d) { return near.computeLChan(d); }, 214, 4, 4},
      {"Kovra", 3, rt::ReadoutTopology::getInstance(3), [&](uint32_t l) { return legacy->encodeDChan(l); },
       [&](uint32_t d) { return legacy->encodeLChan(d); }, 212, 4, 3}};
  for (const MapCase& c : cases) {
    Mismatches m;
    checkOfflineWords(c, m);
    checkDAQWords(c, m);
    checkRandomWords(c, m);
    EXPECT_EQ(m.count(), 0) << c.name << ": " << m.first();
  }
}
