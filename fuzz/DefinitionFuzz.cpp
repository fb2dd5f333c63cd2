// Table definitions of any content: the parser either builds a model or
// throws std::runtime_error, within the time and memory limits.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "QuorDatabase/TableDefinitionParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The parser reads a file: an anonymous one, named through /proc.
  const int fd = ::memfd_create("definition", MFD_CLOEXEC);
  if (fd < 0) return 0;
  if (::write(fd, data, size) == static_cast<ssize_t>(size)) {
    try {
      quor::database::dBTable table =
          quor::database::TableDefinitionParser::Parse("/proc/self/fd/" + std::to_string(fd));
      for (const std::string& name : table.getColumnOrder()) table.getColumn(name);
    } catch (const std::runtime_error&) {
    }
  }
  ::close(fd);
  return 0;
}
