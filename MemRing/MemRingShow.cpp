// The dump entry point carried by the library: attaches to the ring of
// MRING_KEY as a reader and prints its dump. Arguments are ignored.
//
// Every executable that links libMemRing defines main in a source of its own,
// which takes precedence over this one.
#include <cstdio>
#include <iostream>

#include "MemRing/MemRing.h"

int main(int, char**) {
  MemRing ring(0, 0);
  const int sts = ring.attach();
  if (sts != 0) {
    std::printf("attach error sts=%d\n", sts);
    return 1;
  }
  std::cout << ring;
  return 0;
}
