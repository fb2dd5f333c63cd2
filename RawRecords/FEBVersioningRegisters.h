/*
 * Declares the sample encodings and a value type holding one nanoslice version's encoding, sample
 * count and pretriggered sample count.
 */
#ifndef RAWRECORDS_FEBVERSIONINGREGISTERS_H
#define RAWRECORDS_FEBVERSIONINGREGISTERS_H

#include <cstdint>
#include <ostream>

namespace rawrecords {

/// How the samples of a nanoslice are encoded.
enum Encode_Type { DCSENCODE_12_in_16 = 0, RAWENCODE_12_in_16 = 1, ENCODE_UNKNOWN = 0xFFFFF };

/// The front-end readout settings that one nanoslice version stands for.
class FEBVersioningRegisters {
 public:
  FEBVersioningRegisters();
  FEBVersioningRegisters(Encode_Type encode, uint32_t nSamples, uint32_t nPretriggeredSamples);
  // The members are plain values only, so rows copy memberwise, for example when a table of them
  // is copied into a vector.
  FEBVersioningRegisters(const FEBVersioningRegisters& other) = default;
  FEBVersioningRegisters& operator=(const FEBVersioningRegisters& other) = default;

  Encode_Type getEncode() const { return _encode; }
  uint32_t getNSamples() const { return _nSamples; }
  uint32_t getNPretriggeredSamples() const { return _nPretriggeredSamples; }

  bool setEncode(Encode_Type encode);
  bool setNSamples(uint32_t nSamples);
  bool setNPretriggeredSamples(uint32_t nPretriggeredSamples);

  std::ostream& print(std::ostream& out) const;

 private:
  Encode_Type _encode;
  // Nothing checks _nPretriggeredSamples against _nSamples; each setter accepts any value.
  uint32_t _nSamples;
  uint32_t _nPretriggeredSamples;
};

}  // namespace rawrecords

#endif
