// Builds a millislice from simulated microslices, closes it with its
// checksum, writes it to a file, reads it back incrementally and walks it.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <memory>

#include "RawRecords/RawMicroSlice.h"
#include "RawRecords/RawMilliSlice.h"
#include "examples/SimulatedMilliSlice.h"

namespace {

const int kExitOk = 0;
const int kExitUsage = 1;
const int kExitIo = 2;
const int kExitCorrupt = 3;

// Calls readData until it reports rds_complete or rds_error. Any other status calls it again on
// the same descriptor, so the millislice is read in as many steps as readData needs.
int readBack(int fd, rawrecords::RawMilliSlice& milli) {
  for (;;) {
    const rawrecords::readDataStatus status = milli.readData(fd);
    if (status == rawrecords::rds_complete) return kExitOk;
    if (status == rawrecords::rds_error) return kExitIo;
  }
}

int roundTrip(const char* path) {
  rawrecords::RawMilliSlice written(65536, 0);
  buildSimulatedMilliSlice(written, 1000);

  const int out = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out < 0) {
    std::perror(path);
    return kExitIo;
  }
  // writeData returns a byte count and sizeofdata counts 4-byte words. A millislice of 500 words
  // must write 2000 bytes.
  const bool whole = written.writeData(out) == static_cast<ssize_t>(4 * written.sizeofdata());
  ::close(out);
  if (!whole) {
    std::cerr << path << ": the millislice was not written whole\n";
    return kExitIo;
  }

  rawrecords::RawMilliSlice read(9, 0);
  const int in = ::open(path, O_RDONLY);
  if (in < 0) {
    std::perror(path);
    return kExitIo;
  }
  // read now holds whatever readData assembled from the file; its size comes from the file and not
  // from the writer.
  const int readStatus = readBack(in, read);
  ::close(in);
  if (readStatus != kExitOk) {
    std::cerr << path << ": the millislice could not be read back\n";
    return readStatus;
  }

  // The checksum is taken as good when calculateCheckSum(0) gives 0. A millislice without an index
  // reports 0 entries.
  std::cout << "millislice of " << read.sizeofdata() << " words, " << read.getMicrosliceNumber()
            << " microslices, checksum " << (read.calculateCheckSum(0) == 0 ? "good" : "BAD") << ", index of "
            << (read.getMilliSliceIndex() ? read.getMilliSliceIndex()->getIndexNumber() : 0) << " entries\n";
  // setFloatingMicroSlice returns false once i passes the last microslice, which ends the walk.
  for (uint32_t i = 0; read.setFloatingMicroSlice(i); ++i) {
    const rawrecords::RawMicroSlice* micro = read.getFloatingMicroSlice();
    std::cout << "  microslice " << i << ": time " << micro->getTime() << ", " << micro->getNumNanoSlices()
              << " hits, simulated " << micro->getMonteCarloFlag() << "\n";
  }
  // A bad checksum gives kExitCorrupt, after the microslices have been printed.
  return read.calculateCheckSum(0) == 0 ? kExitOk : kExitCorrupt;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: millislice_roundtrip <file>\n";
    return kExitUsage;
  }
  return roundTrip(argv[1]);
}
