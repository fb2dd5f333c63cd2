// Holds a background process or a process listing until it is killed, so
// that tests can kill the owner while its child runs.
//   processowner sleep <pidfile>  runs "echo $$ > <pidfile>; sleep 30"
//   processowner list             lists its own children with the ps on PATH
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "DaqKit/BackgroundProcess.h"
#include "DaqKit/ProcessUtils.h"

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "sleep") == 0) {
    quordaq::BackgroundProcess process("echo $$ > '" + std::string(argv[2]) + "'; sleep 30", "held by the owner");
    process.waitForDone();
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "list") == 0) {
    std::vector<int32_t> children;
    return quordaq::ProcessUtils::getChildProcessIds(getpid(), children) == 0 ? 0 : 1;
  }
  return 2;
}
