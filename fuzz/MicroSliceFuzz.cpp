// Microslices of unknown version, read from memory or from a descriptor fed
// in chunks, then printed and walked through their nanoslices.
#include <algorithm>

#include "RawRecords/DataFormatException.h"
#include "RawRecords/RawMicroSlice.h"
#include "fuzz/FuzzSupport.h"

using rawrecords::RawMicroSlice;

namespace {

const rawrecords::version_t kUnknown = rawrecords::rawrawrecord::RAWRECORD_UNKNOWN_VERSION;

void walk(const RawMicroSlice& micro) {
  NullStream out;
  micro.print(out);
  micro.calculateCheckSum(0);
  // The cap of 64 keeps a header that counts, say, 0xFFFFFFFF nanoslices from making one input
  // slow; the loop also stops at the first index setFloatingNanoSlice refuses.
  const uint32_t n = std::min<uint32_t>(micro.getNumNanoSlices(), 64);
  for (uint32_t i = 0; i < n && micro.setFloatingNanoSlice(i); ++i) micro.getFloatingNanoSlice()->print(out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  quorfuzz::RecordInput in;
  if (!quorfuzz::RecordInput::Split(data, size, in)) return 0;
  try {
    if (in.fromDescriptor) {
      // A microslice with its own 3-word start buffer is read from the pipe, and ReadStream walks
      // each complete record it returns.
      RawMicroSlice micro(3, false, kUnknown);
      quorfuzz::ChunkedPipe pipe(in.bytes, in.size, in.chunk);
      quorfuzz::ReadStream(micro, pipe, walk);
      return 0;
    }
    std::vector<uint32_t> words = in.Words();
    if (words.size() < 3) return 0;
    RawMicroSlice view(words.data(), static_cast<uint32_t>(words.size()), kUnknown);
    // Example: 6 words given, but the header describes 10; the input is skipped rather than read
    // past the vector.
    if (view.sizeofdata() > words.size()) return 0;
    walk(view);
    // The same words are also copied into an own buffer, so that both the view path and the copy
    // path are walked.
    RawMicroSlice own(3, false, kUnknown);
    own.readData(words.data());
    walk(own);
  } catch (const rawrecords::DataFormatException&) {
  }
  return 0;
}
