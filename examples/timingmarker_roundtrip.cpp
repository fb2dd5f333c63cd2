// Builds a timing marker, writes it to a file, reads it back and prints it.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "RawRecords/RawTimingMarker.h"

namespace {

const int kExitOk = 0;
const int kExitUsage = 1;
const int kExitIo = 2;

// A generated marker is written and must be 8 bytes. A single readData call must then return
// rds_complete, and the two times must agree.
int roundTrip(const char* path) {
  rawrecords::RawTimingMarker written;
  written.generate();

  const int out = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Both a failed open and a short write are reported through perror.
  if (out < 0 || written.writeData(out) != 8) {
    std::perror(path);
    return kExitIo;
  }
  ::close(out);

  rawrecords::RawTimingMarker read;
  const int in = ::open(path, O_RDONLY);
  if (in < 0 || read.readData(in) != rawrecords::rds_complete) {
    std::perror(path);
    return kExitIo;
  }
  ::close(in);

  std::cout << "written:" << written << "read back:" << read;
  std::cout << (read.getTime() == written.getTime() ? "times agree\n" : "times DIFFER\n");
  // A time mismatch also gives kExitIo, since no other failure code exists here.
  return read.getTime() == written.getTime() ? kExitOk : kExitIo;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: timingmarker_roundtrip <file>\n";
    return kExitUsage;
  }
  return roundTrip(argv[1]);
}
