/*
 * Simulates one front-end board. Each generation overwrites the board's single RawNanoSlice with
 * either an empty record or a hit. Every hit overload funnels into the four-argument one, and only
 * that overload advances the frame sequence number.
 */
#include "RawRecords/FEBSimulator.h"

#include <cstdlib>

#include "RawRecords/RawTimingMarker.h"

namespace rawrecords {

namespace {
// Status bit 6 marks simulated data.
const uint32_t kSimulatedFEBStatus = 64;
// The largest value rand() returns on this platform.
const double kRandMax = 2147483647.0;
// Pulse heights keep 12 bits, 0 to 4095.
const uint32_t kPulseHeightMask = 0xFFF;
// Random pixels keep 5 bits, 0 to 31.
const uint32_t kPixelMask = 0x1F;
}  // namespace

FEBSimulator::FEBSimulator(version_t versionNanoSlice) : FEBSimulator(0, DEFAULT_HIT_PROBABILITY, versionNanoSlice) {}

FEBSimulator::FEBSimulator(link_id_t linkID, version_t versionNanoSlice)
    : FEBSimulator(linkID, DEFAULT_HIT_PROBABILITY, versionNanoSlice) {}

FEBSimulator::FEBSimulator(link_id_t linkID, float probability, version_t versionNanoSlice)
    : fSEQ(0),
      fFEBLinkID(linkID),
      fHitProbability(probability),
      fVersionNanoSlice(static_cast<uint32_t>(versionNanoSlice)),
      fLastNanoSlice(new RawNanoSlice(versionNanoSlice)) {}

FEBSimulator::~FEBSimulator() {}

void FEBSimulator::advanceSEQ() { ++fSEQ; }
void FEBSimulator::resetSEQ() { fSEQ = 0; }

bool FEBSimulator::setLinkID(link_id_t linkID) {
  fFEBLinkID = linkID;
  return true;
}

bool FEBSimulator::setHitProbability(float probability) {
  fHitProbability = probability;
  return true;
}

NanoSlice FEBSimulator::nanoSliceRecord(uint32_t PixelID, bool dataPresent, uint32_t timeStamp,
                                        uint32_t pulseHeight) const {
  NanoSlice record = {};
  record.Header.FrameSequenceNumber = fSEQ;
  record.Header.PixelAddress = PixelID;
  record.Header.FEBStatus = kSimulatedFEBStatus;
  record.Header.FEBLinkID = fFEBLinkID;
  record.Header.Version = fVersionNanoSlice;
  record.Header.DebugMode = false;
  record.Header.DataPresent = dataPresent;
  record.Header.LinkStatus = true;
  record.TimeStamp = timeStamp;
  record.PulseHeight = pulseHeight;
  return record;
}

void FEBSimulator::generateNanoSlice() { generateNanoSlice(static_cast<uint32_t>(std::rand()) & kPixelMask); }

void FEBSimulator::generateNanoSlice(uint32_t PixelID) {
  const int r = std::rand();
  // r / kRandMax lies in [0, 1]: probability 0.1 hits when r is below about 214748365, probability
  // 0 never hits, and probability 1 misses only when r equals the maximum.
  if (fHitProbability > r / kRandMax) {
    generateNanoSlice(PixelID, true);
    return;
  }
  // An empty record carries the current sequence number without advancing it.
  fLastNanoSlice->setParameters(nanoSliceRecord(PixelID, false, 0, 0));
}

void FEBSimulator::generateNanoSlice(uint32_t PixelID, bool) {
  const uint32_t time = static_cast<uint32_t>(tsc() & 0xFFFFFFFFu);
  // The random pulse height is cut to 12 bits by the next overload.
  generateNanoSlice(PixelID, time, static_cast<uint32_t>(std::rand()), true);
}

void FEBSimulator::generateNanoSlice(uint32_t PixelID, uint32_t iTimeStamp, uint32_t iPulseHeight, bool) {
  const NanoSlice record = nanoSliceRecord(PixelID, true, iTimeStamp, iPulseHeight & kPulseHeightMask);
  // The record was filled before this increment, so a board's first hit carries sequence 0 and the
  // next hit carries 1.
  advanceSEQ();
  fLastNanoSlice->setParameters(record);
}

void FEBSimulator::generateNanoSlice(uint32_t PixelID, uint32_t TimeStamp, const std::vector<uint32_t>& data) {
  const bool needsSamples = fVersionNanoSlice == 1 || fVersionNanoSlice == 2;
  // Versions 1 and 2 require at least three values and the other versions one; a shorter vector
  // leaves the last nanoslice and the sequence number as they were.
  if (data.empty() || (needsSamples && data.size() < 3)) return;
  generateNanoSlice(PixelID, TimeStamp, data[0], true);
  // Version 1 takes one extra value and version 2 takes two; other versions keep only the pulse
  // height.
  if (fVersionNanoSlice == 1) {
    fLastNanoSlice->setValue1(data[1]);
  } else if (fVersionNanoSlice == 2) {
    fLastNanoSlice->setValue(0, data[1]);
    fLastNanoSlice->setValue(1, data[2]);
  }
}

bool FEBSimulator::nonEmptyNanoSlice() const {
  // A nanoslice of unknown version has no header view.
  const RawNanoSliceHeader* header = fLastNanoSlice->getHeader();
  return header != nullptr && header->getDataPresent();
}

}  // namespace rawrecords
