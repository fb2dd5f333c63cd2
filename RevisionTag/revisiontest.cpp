// Prints the version numbers of one fixed revision keyword. Reads no input:
// arguments are ignored and the exit code is always 0.
#include <cstdio>

#include "RevisionTag/RevisionTag.h"

namespace {
const char* const kKeyword = "$Revision: 1.3 $";
const char* const kFormat = "The Version Number of Revision Tag is: Major: %d Minor: %d\n";
}  // namespace

int main() {
  std::printf(kFormat, RevisionMajor(kKeyword), RevisionMinor(kKeyword));
  return 0;
}
