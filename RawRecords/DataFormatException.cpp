/*
 * Builds the exception's whole text once, in the constructors, and appends a stack trace of at
 * most kMaxStackFrames frames taken at that moment, so the trace begins inside the constructor.
 */
#include "RawRecords/DataFormatException.h"

#include <execinfo.h>

#include <cstdlib>
#include <memory>

namespace rawrecords {

namespace {
const int kMaxStackFrames = 10;
}

DataFormatException::DataFormatException(const std::string& pretty_function, const std::string& file_name, int line,
                                         const std::string& message, std::string dataformat_class_name,
                                         std::string dataformat_constructor) {
  _fullText = message + "\n" + " DataFormatException generated";
  if (!pretty_function.empty()) _fullText += " in function" + pretty_function;
  if (!file_name.empty()) _fullText += " in File " + file_name;
  // A line number of zero or below is left out, as are the empty strings above and below.
  if (line > 0) _fullText += " Line:" + std::to_string(line) + ".";
  if (!dataformat_class_name.empty()) _fullText += "\nDataFormat Class: " + dataformat_class_name + ".";
  if (!dataformat_constructor.empty()) _fullText += " DataFormat Constructor: " + dataformat_constructor + ".";
  _fullText += ".";
  _fullText += stackTrace();
}

DataFormatException::DataFormatException(const std::string& message)
    : _fullText(message + "\n" + " DataFormatException generated" + "." + stackTrace()) {}

DataFormatException::~DataFormatException() noexcept {}

// Points into _fullText, so it is valid only while the exception lives.
const char* DataFormatException::what() const noexcept { return _fullText.c_str(); }

std::string DataFormatException::stackTrace() {
  void* frames[kMaxStackFrames];
  const int n = backtrace(frames, kMaxStackFrames);
  std::string text = "\n    Stack trace:\n";
  // backtrace_symbols returns one malloc'd block for all the strings, which is freed here once;
  // when it returns null, each frame prints as ?.
  std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames, n), &std::free);
  for (int i = 0; i < n; ++i) {
    text += "      ";
    text += symbols ? symbols.get()[i] : "?";
    text += "\n";
  }
  return text;
}

}  // namespace rawrecords
