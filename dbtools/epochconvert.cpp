// epochconvert: converts one point in time between a calendar text, a UNIX
// time and the experiment's base time, and prints the other two forms.
#include <iostream>
#include <string>

#include "dbtools/EpochConverter.h"

int main(int argc, char** argv) {
  const dbtools::EpochConverter converter(argc > 0 ? argv[0] : "epochconvert", std::cout, std::cerr);
  if (argc < 2) return converter.Usage();
  return converter.Convert(argv[1]);
}
