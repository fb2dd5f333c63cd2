#ifndef RAWRECORDS_TEST_RECORDWORDS_H
#define RAWRECORDS_TEST_RECORDWORDS_H

#include <cstdint>
#include <vector>

#include "RawRecords/RawDAQData.h"

// The words a record uses, as many as its size says.
inline std::vector<uint32_t> recordWords(const rawrecords::RawDAQData& record) {
  const uint32_t* w = static_cast<const uint32_t*>(record.getBuffer());
  return std::vector<uint32_t>(w, w + record.sizeofdata());
}

#endif
