// Links the installed record library and prints a timing marker.
#include <iostream>

#include "RawRecords/RawTimingMarker.h"

int main() {
  rawrecords::RawTimingMarker marker;
  marker.setTime(0x0000001200003039ull);
  std::cout << "installed library:" << marker;
  return marker.getTime() == 0x0000001200003039ull ? 0 : 1;
}
