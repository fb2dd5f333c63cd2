#ifndef DATAAUDIT_TEST_READOUTWORDS_H
#define DATAAUDIT_TEST_READOUTWORDS_H

#include <cstdint>
#include <vector>

using Words = std::vector<uint32_t>;

// A version-0 nanoslice: header (data present, FEB status), time stamp, pulse height.
struct Nano {
  bool present;
  uint32_t status;
  uint32_t pulse;
  uint32_t version;
};

// A version-0 microblock holding one microslice with the given nanoslices.
struct MicroBlockWords {
  uint32_t partition = 3;
  bool present = true;
  bool mc = false;
  std::vector<Nano> nanos = {{true, 0, 7, 0}, {true, 0, 9, 0}};
  int byteCountChange = 0;  // added to the byte count the nanoslices give

  Words words() const {
    Words nanoWords;
    for (const Nano& n : nanos) {
      nanoWords.push_back((n.present ? 0x2u : 0u) | (n.status << 9) | (n.version << 21));
      nanoWords.push_back(0x100);
      nanoWords.push_back(n.pulse << 16);
    }
    const uint32_t bytes = 8 + 4 * nanoWords.size() + byteCountChange;
    Words w = {partition << 26, (present ? 0x80000000u : 0u) | (mc ? 0x40000000u : 0u) | bytes, 0x1111, 0x22};
    w.insert(w.end(), nanoWords.begin(), nanoWords.end());
    return w;
  }
};

#endif
