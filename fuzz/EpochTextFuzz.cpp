// Time texts of any content, read and converted as epochconvert's argument:
// each gives the conversion or the usage text, and nothing it does is undefined.
#include <cstdint>
#include <string>

#include "dbtools/EpochConverter.h"
#include "examples/NullStream.h"

using dbtools::EpochConverter;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An argument ends at its first NUL, as one from the command line does.
  std::string text(reinterpret_cast<const char*>(data), size);
  text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
  NullStream quiet;
  const EpochConverter converter("epochconvert", quiet, quiet);
  const int code = converter.Convert(text);
  if (code != EpochConverter::kExitOk && code != EpochConverter::kExitUsage) __builtin_trap();
  return 0;
}
