// Nanoslices of unknown version, read from memory or from a descriptor fed
// in chunks, then printed.
#include "RawRecords/DataFormatException.h"
#include "RawRecords/RawNanoSlice.h"
#include "fuzz/FuzzSupport.h"

using rawrecords::RawNanoSlice;

namespace {

const rawrecords::version_t kUnknown = rawrecords::rawrawrecord::RAWRECORD_UNKNOWN_VERSION;

void walk(const RawNanoSlice& nano) {
  NullStream out;
  nano.print(out);
  nano.calculateCheckSum(0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  quorfuzz::RecordInput in;
  if (!quorfuzz::RecordInput::Split(data, size, in)) return 0;
  std::vector<uint32_t> words = in.Words();
  if (words.size() < 2) return 0;
  try {
    RawNanoSlice view(words.data(), kUnknown);
    if (view.sizeofdata() > words.size()) return 0;
    if (in.fromDescriptor) {
      // The generic descriptor read takes the size the record's version gives.
      RawNanoSlice nano(kUnknown);
      nano.readData(words.data());
      quorfuzz::ChunkedPipe pipe(in.bytes, in.size, in.chunk);
      quorfuzz::ReadStream(nano, pipe, walk);
      return 0;
    }
    walk(view);
    RawNanoSlice own(kUnknown);
    own.readData(words.data());
    walk(own);
  } catch (const rawrecords::DataFormatException&) {
  }
  return 0;
}
