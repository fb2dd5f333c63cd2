// Microblocks of unknown version, read from memory or from a descriptor fed
// in chunks, then printed with their microslice.
#include <algorithm>

#include "RawRecords/DataFormatException.h"
#include "RawRecords/RawMicroBlock.h"
#include "fuzz/FuzzSupport.h"

using rawrecords::RawMicroBlock;

namespace {

const rawrecords::version_t kUnknown = rawrecords::rawrawrecord::RAWRECORD_UNKNOWN_VERSION;

void walk(const RawMicroBlock& block) {
  NullStream out;
  block.print(out);
  block.calculateCheckSum(0);
  if (const auto* micro = block.getMicroSlice()) {
    micro->print(out);
    const uint32_t n = std::min<uint32_t>(micro->getNumNanoSlices(), 64);
    for (uint32_t i = 0; i < n && micro->setFloatingNanoSlice(i); ++i) micro->getFloatingNanoSlice()->print(out);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  quorfuzz::RecordInput in;
  if (!quorfuzz::RecordInput::Split(data, size, in)) return 0;
  std::vector<uint32_t> words = in.Words();
  if (words.size() < 4) return 0;
  try {
    RawMicroBlock view(words.data(), kUnknown, static_cast<uint32_t>(words.size()));
    // A caller hands a buffer that holds the record its header describes.
    if (view.sizeofdata() > words.size()) return 0;
    RawMicroBlock own(kUnknown, 16);
    own.readData(words.data());
    if (in.fromDescriptor) {
      // The generic descriptor read takes the size the record holds, learnt
      // from the read from memory.
      quorfuzz::ChunkedPipe pipe(in.bytes, in.size, in.chunk);
      quorfuzz::ReadStream(own, pipe, walk);
      return 0;
    }
    walk(view);
    walk(own);
  } catch (const rawrecords::DataFormatException&) {
  }
  return 0;
}
