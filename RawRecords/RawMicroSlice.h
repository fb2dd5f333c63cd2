#ifndef RAWRECORDS_RAWMICROSLICE_H
#define RAWRECORDS_RAWMICROSLICE_H

#include <memory>

#include "RawRecords/FEBSimulator.h"  // DEFAULT_HIT_PROBABILITY
#include "RawRecords/RawDAQData.h"
#include "RawRecords/RawMicroSliceHeader.h"
#include "RawRecords/RawNanoSlice.h"
#include "RawRecords/RawTimingMarker.h"

namespace rawrecords {

namespace rawmicro {
const uint32_t PREDETERMINED_MICROSLICE_SIZE = 3;  ///< header and timing marker: an empty microslice
const uint32_t DEFAULT_MICROSLICE_SIZE = 16384;
const uint32_t MAXIMUM_FRONTEND_BOARDS = 64;
const uint32_t MAXIMUM_BYTE_COUNT = 0xFFFF;  ///< what the 16-bit ByteCount can hold
}  // namespace rawmicro

/// What one DCM collects from its boards in one time slice: a header word, a
/// two-word timing marker and nanoslices of one size packed behind them.
class RawMicroSlice : public RawDAQData {
 public:
  RawMicroSlice(uint32_t size, bool resize_buffer, version_t version);
  RawMicroSlice(const void* microslice_buffer, uint32_t size, version_t microsliceheader_version);
  RawMicroSlice(const RawMicroSlice& other);
  RawMicroSlice& operator=(const RawMicroSlice& other);
  ~RawMicroSlice();

  version_t getVersion() const { return _microSliceHeaderVersion; }
  /// Fixes the header version once; a second call throws.
  bool setVersion(version_t version);

  /// Appends the nanoslice at `buffer`; throws if ByteCount would pass 65535.
  void addNanoSlice(const void* buffer, bool check_mc_flag);
  /// Appends `nwords` words of nanoslices; throws if ByteCount would pass 65535.
  void addData(const void* buffer, uint32_t nwords, bool check_mc_flag);
  /// Fills the microslice with simulated hits of 64 boards x 32 pixels.
  void generate(version_t version_of_nanoslice);

  RawMicroSliceHeader* getHeader() const { return _Header.get(); }
  RawTimingMarker* getTimingMarker() const { return _TimingMarker.get(); }
  RawNanoSlice* getFloatingNanoSlice() const { return _FloatingNanoSlice.get(); }

  bool getDataPresent() const { return _Header->getDataPresent(); }
  bool getMonteCarloFlag() const { return _Header->getMonteCarloFlag(); }
  uint32_t getByteCount() const { return _Header->getByteCount(); }
  uint32_t getLowWord() const { return _TimingMarker->getLowWord(); }
  uint32_t getHighWord() const { return _TimingMarker->getHighWord(); }
  uint64_t getTime() const { return _TimingMarker->getTime(); }
  bool setMonteCarloFlag(bool v) { return _Header->setMonteCarloFlag(v); }
  bool setLowWord(uint32_t v) { return _TimingMarker->setLowWord(v); }
  bool setHighWord(uint32_t v) { return _TimingMarker->setHighWord(v); }
  bool setTime(uint64_t v) { return _TimingMarker->setTime(v); }
  float getHitProbability() const { return _HitProbability; }
  bool setHitProbability(float p) {
    _HitProbability = p;
    return true;
  }

  uint32_t getNumNanoSlices() const;
  uint32_t getNanoSliceSize() const;
  /// Points the floating view at nanoslice `inano`; false (view unmoved) when
  /// there is no such nanoslice inside the microslice.
  bool setFloatingNanoSlice(uint32_t inano) const;
  void dropFloatingViews() const override { _FloatingNanoSlice.reset(); }

  /// Reads one microslice from `fd`, looping over short reads.
  readDataStatus readData(int fd) override;
  using RawDAQData::readData;

  void init();
  /// The header's size, read from word 0 where the header view stands.
  uint32_t sizeofdata() const { return RawMicroSliceHeader::microSliceSizeAt(_Buffer); }
  bool setBufferSource(const void* pointer);

  version_t figureOutTheVersion(const void*) const override { return 0; }
  bool setFunctionPointers() override { return true; }

 protected:
  bool areThereNanoSlices() const;
  void* readDataFromBuffer(const void* microslice_buffer);
  void printStandard(std::ostream& out) const;
  uint32_t getPredeterminedSize() const { return rawmicro::PREDETERMINED_MICROSLICE_SIZE; }
  uint32_t minimalWords() const override { return rawmicro::PREDETERMINED_MICROSLICE_SIZE; }

 private:
  /// Slots and members every constructor starts from; refuses a size below 3.
  RawMicroSlice(version_t header_version, uint32_t size);
  static void checkSize(uint32_t size);
  /// Members every constructor and assignment start from; views made anew.
  void resetViews();
  void checkRoomFor(uint32_t nwords) const;
  /// The floating nanoslice made on the first one, if it ends within `size` words.
  bool placeFirstNanoSlice(uint64_t size) const;

  std::unique_ptr<RawMicroSliceHeader> _Header;
  std::unique_ptr<RawTimingMarker> _TimingMarker;
  mutable std::unique_ptr<RawNanoSlice> _FloatingNanoSlice;
  float _HitProbability;
  mutable version_t _nanosliceVersion;
  version_t _microSliceHeaderVersion;
};

}  // namespace rawrecords

#endif
