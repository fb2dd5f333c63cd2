/*
 * Plain holder of one version's encoding and sample counts; the setters always succeed, and print
 * writes one line.
 */
#include "RawRecords/FEBVersioningRegisters.h"

namespace rawrecords {

// A default-built row reads as unknown: encoding ENCODE_UNKNOWN with both counts 0.
FEBVersioningRegisters::FEBVersioningRegisters() : FEBVersioningRegisters(ENCODE_UNKNOWN, 0, 0) {}

FEBVersioningRegisters::FEBVersioningRegisters(Encode_Type encode, uint32_t nSamples, uint32_t nPretriggeredSamples)
    : _encode(encode), _nSamples(nSamples), _nPretriggeredSamples(nPretriggeredSamples) {}

bool FEBVersioningRegisters::setEncode(Encode_Type encode) {
  _encode = encode;
  return true;
}

bool FEBVersioningRegisters::setNSamples(uint32_t nSamples) {
  _nSamples = nSamples;
  return true;
}

bool FEBVersioningRegisters::setNPretriggeredSamples(uint32_t nPretriggeredSamples) {
  _nPretriggeredSamples = nPretriggeredSamples;
  return true;
}

std::ostream& FEBVersioningRegisters::print(std::ostream& out) const {
  // The unscoped enum prints as its number, so ENCODE_UNKNOWN shows as 1048575.
  return out << "Encode=" << _encode << " NSamples=" << _nSamples << " NPretriggeredSamples=" << _nPretriggeredSamples
             << "\n";
}

}  // namespace rawrecords
