// Millislices of any content, read from memory or from a descriptor fed in
// chunks, then printed, checksummed and walked through their floating views.
#include <algorithm>

#include "RawRecords/DataFormatException.h"
#include "RawRecords/RawMilliSlice.h"
#include "fuzz/FuzzSupport.h"

using rawrecords::RawMicroSlice;
using rawrecords::RawMilliSlice;

namespace {

void walk(const RawMilliSlice& milli) {
  NullStream out;
  milli.print(out);
  milli.calculateCheckSum(0);
  const uint32_t n = std::min<uint32_t>(milli.getMicrosliceNumber(), 64);
  for (uint32_t i = 0; i < n && milli.setFloatingMicroSlice(i); ++i) {
    const RawMicroSlice* micro = milli.getFloatingMicroSlice();
    micro->print(out);
    const uint32_t nanos = std::min<uint32_t>(micro->getNumNanoSlices(), 64);
    for (uint32_t j = 0; j < nanos && micro->setFloatingNanoSlice(j); ++j) micro->getFloatingNanoSlice()->print(out);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  quorfuzz::RecordInput in;
  if (!quorfuzz::RecordInput::Split(data, size, in)) return 0;
  try {
    if (in.fromDescriptor) {
      RawMilliSlice milli(9, 0);
      quorfuzz::ChunkedPipe pipe(in.bytes, in.size, in.chunk);
      quorfuzz::ReadStream(milli, pipe, walk);
      return 0;
    }
    std::vector<uint32_t> words = in.Words();
    if (words.size() < rawrecords::rawmillihdr::MILLISLICE_HEADER_SIZE) return 0;
    RawMilliSlice view(words.data(), static_cast<uint32_t>(words.size()));
    // A caller hands a buffer that holds the record its header describes.
    if (view.sizeofdata() > words.size()) return 0;
    walk(view);
    RawMilliSlice own(9, 0);
    own.readData(words.data());
    walk(own);
  } catch (const rawrecords::DataFormatException&) {
  }
  return 0;
}
