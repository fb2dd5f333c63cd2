/*
 * Reads and writes a two-word timing marker held in a RawDAQData buffer. The low and high words
 * are separate fields, and getTime and setTime join them into one 64-bit value or split one back
 * out. The default constructor binds this class's size, print and buffer-reading routines into the
 * base's slots, and buffer construction and copying then go through those slots. generate fills
 * the marker from the processor's time-stamp counter, and CPUSpeed reports the clock rate listed
 * in /proc/cpuinfo.
 */
#include "RawRecords/RawTimingMarker.h"

#include <boost/format.hpp>
#include <cstdio>
#include <cstring>
#include <iostream>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace rawrecords {

using namespace timmarker;

// The base's own init and setBufferSource are bound alongside this class's size, print and reader
// routines. The fixed-size default construction runs only after that binding is in place.
RawTimingMarker::RawTimingMarker()
    : RawDAQData(0, &RawDAQData::init, slot_cast<RawDAQData>(&RawTimingMarker::sizeofdata),
                 &RawDAQData::setBufferSource, slot_cast<RawDAQData>(&RawTimingMarker::printStandard),
                 slot_cast<RawDAQData>(&RawTimingMarker::readDataFromBuffer)) {
  defaultConstructorFixedSize();
}

// Delegates to the default constructor so the slots are bound before copy(buffer) calls through
// them.
RawTimingMarker::RawTimingMarker(const void* buffer) : RawTimingMarker() { copy(buffer); }

RawTimingMarker::RawTimingMarker(const RawTimingMarker& other) : RawDAQData(other) { lastOperationsInDeepCopy(other); }

RawTimingMarker::~RawTimingMarker() {}

uint32_t RawTimingMarker::getLowWord() const { return getField(FIELD_Lo); }
uint32_t RawTimingMarker::getHighWord() const { return getField(FIELD_Hi); }
uint64_t RawTimingMarker::getTime() const { return getUint64_t(getLowWord(), getHighWord()); }
bool RawTimingMarker::setLowWord(uint32_t value) { return setField(FIELD_Lo, value); }
bool RawTimingMarker::setHighWord(uint32_t value) { return setField(FIELD_Hi, value); }

// The high word is written first, and only the low-word write's result is returned.
bool RawTimingMarker::setTime(uint64_t value) {
  uint32_t low = 0, high = 0;
  getLoAndHi(value, low, high);
  setHighWord(high);
  return setLowWord(low);
}

// Splits the count directly instead of going through setTime. Where the counter is not available,
// tsc returns 0 and both words become zero.
void RawTimingMarker::generate() {
  const uint64_t t = tsc();
  setLowWord(static_cast<uint32_t>(t & 0xFFFFFFFFu));
  setHighWord(static_cast<uint32_t>(t >> 32));
}

// The 2 matches sizeofdata.
void* RawTimingMarker::readDataFromBuffer(const void* buffer) { return readDataGeneral(buffer, 2, 0); }

void RawTimingMarker::printStandard(std::ostream& out) const {
  out << boost::format("\nTiming Marker: HighWord=%u LowWord=%u") % getHighWord() % getLowWord();
  out << "  RAW=";
  printWordHex(_Buffer[0], out);
  out << " ";
  printWordHex(_Buffer[1], out);
  out << "\n";
}

uint64_t tsc() {
#if defined(__x86_64__) || defined(__i386__)
  return __rdtsc();
#else
  return 0;
#endif
}

// Only the first 1024 bytes are read, so a "cpu MHz" line beyond them is not found. The spare byte
// holds the terminator, which is written even when the open fails and got stays 0.
float CPUSpeed() {
  char text[1025] = {0};
  std::size_t got = 0;
  if (FILE* file = std::fopen("/proc/cpuinfo", "r")) {
    got = std::fread(text, 1, 1024, file);
    std::fclose(file);
  }
  text[got] = '\0';
  const char* found = got > 0 ? std::strstr(text, "cpu MHz") : nullptr;
  float mhz = -1.0f;
  if (found == nullptr) {
    std::cout << "Timer::Timer: Warning cpu clock speed not found" << std::endl;
    return mhz;
  }
  // A space in the format matches any run of blanks or tabs, so a tab-padded line still parses.
  // Any other text before the colon gives -1.0.
  if (std::sscanf(found, "cpu MHz : %f", &mhz) != 1) return -1.0f;
  return mhz;
}

}  // namespace rawrecords
