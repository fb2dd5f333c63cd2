// Table files of any content: byte 0 chooses CSV (even) or SSV (odd); every
// field parsed is then read as each column type's value.
#include <cstdint>
#include <string>

#include "QuorDatabase/Column.h"
#include "QuorDatabase/DelimitedFile.h"
#include "examples/StreamRedirect.h"
#include "fuzz/FuzzSupport.h"

using quor::database::Column;
using quor::database::DelimitedFile;

namespace {

template <class T>
void readAs(const Column& c) {
  T value{};
  c.Get(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  DelimitedFile::Records records;
  std::string error;
  const bool ok =
      (data[0] & 1) ? DelimitedFile::ParseSSV(text, records, error) : DelimitedFile::ParseCSV(text, records, error);
  if (!ok) return 0;
  // Conversion failures print a line each: keep them off the fuzzer's output.
  NullStream quiet;
  const StreamRedirect redirect(std::cerr, quiet.rdbuf());
  for (const auto& record : records) {
    for (const DelimitedFile::Field& field : record) {
      Column c("c", "string", true);
      c.Assign(field.first, field.second);
      readAs<short>(c);
      readAs<unsigned short>(c);
      readAs<int>(c);
      readAs<long>(c);
      readAs<unsigned long>(c);
      readAs<float>(c);
      readAs<double>(c);
      readAs<bool>(c);
      readAs<std::string>(c);
      DelimitedFile::CSVField(field.first, field.second);
    }
  }
  return 0;
}
