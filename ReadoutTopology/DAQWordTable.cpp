/*
 * Fills the lookup table in three regions: each port and pixel's place within a row, each
 * detector-diblock-DCM row's start, stored at the unit's own value, and each row's answers from
 * convert. Entries that are never filled keep kOutsidePart. A word whose unit or port-pixel part
 * was never filled therefore sums to an index with a high bit set, and holds rejects it.
 */
#include "ReadoutTopology/DAQWordTable.h"

namespace readouttopology {

namespace {
const uint32_t kPorts = 64;
const uint32_t kPixels = 32;
const uint32_t kRow = kPorts * kPixels;
}  // namespace

DAQWordTable::DAQWordTable(int detector, uint32_t diblocks, uint32_t dcms,
                           const std::function<uint32_t(uint32_t)>& convert)
    : _data(kAnswersAt + diblocks * dcms * kRow, kOutsidePart) {
  for (uint32_t port = 0; port < kPorts; ++port)
    for (uint32_t pixel = 0; pixel < kPixels; ++pixel)
      _data[kPlacesAt + ((port << SHIFT_DCMPORT) | pixel)] = port * kPixels + pixel;
  uint32_t row = kAnswersAt;
  for (uint32_t diblock = 1; diblock <= diblocks; ++diblock)
    for (uint32_t dcm = 1; dcm <= dcms; ++dcm, row += kRow) {
      // Built so that a DAQ word shifted right by SHIFT_DCMID equals unit, which is how index()
      // finds this row's start.
      const uint32_t unit = ((static_cast<uint32_t>(detector) & 0xFu) << (SHIFT_DETECTOR - SHIFT_DCMID)) |
                            (diblock << (SHIFT_DIBLOCK - SHIFT_DCMID)) | dcm;
      _data[unit] = row;
      for (uint32_t place = 0; place < kRow; ++place)
        _data[row + place] = convert((unit << SHIFT_DCMID) | ((place / kPixels) << SHIFT_DCMPORT) | (place % kPixels));
    }
}

}  // namespace readouttopology
