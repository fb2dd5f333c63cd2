// Enters a private IPC namespace before the cases run: CTest starts each case
// as a process of its own, so each begins with no segment or set.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "RingFixture.h"
#include "examples/IpcNamespace.h"

namespace ringtest {

bool& privateNamespace() {
  static bool entered = false;
  return entered;
}

void enterPrivateNamespace() {
  privateNamespace() = enterPrivateIpcNamespace();
  if (!privateNamespace())
    std::fprintf(stderr, "ring tests: no private IPC namespace (%s); cases use keys of their own\n",
                 std::strerror(errno));
}

}  // namespace ringtest

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ringtest::enterPrivateNamespace();
  return RUN_ALL_TESTS();
}
